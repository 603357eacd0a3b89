#pragma once

#include "platform/OwnedDialog.h"

class TForm1;

// Creating a new database; filled in by its own issue.
class TNewDB : public TOwnedDialog
{
    Q_OBJECT

public:
    explicit TNewDB(TForm1& form1);

private:
    TForm1& FForm1;
};
