#pragma once

#include "platform/OwnedDialog.h"

class TForm1;

// Deleting the shown entry after a question; filled in by its own issue.
class TItemErase : public TOwnedDialog
{
    Q_OBJECT

public:
    explicit TItemErase(TForm1& form1);

private:
    TForm1& FForm1;
};
