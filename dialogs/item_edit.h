#pragma once

#include "platform/OwnedDialog.h"

class TForm1;

// Editing the shown entry; filled in by its own issue.
class TItemEdit : public TOwnedDialog
{
    Q_OBJECT

public:
    explicit TItemEdit(TForm1& form1);

private:
    TForm1& FForm1;
};
