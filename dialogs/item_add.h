#pragma once

#include "platform/OwnedDialog.h"

class TForm1;

// Adding an entry; filled in by its own issue.
class TItemAdd : public TOwnedDialog
{
    Q_OBJECT

public:
    explicit TItemAdd(TForm1& form1);

private:
    TForm1& FForm1;
};
