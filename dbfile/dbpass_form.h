#pragma once

#include "platform/OwnedDialog.h"

class TForm1;

// The password prompt of an open database; filled in by the database-opening issue.
class Tdbpassform : public TOwnedDialog
{
    Q_OBJECT

public:
    explicit Tdbpassform(TForm1& form1);

private:
    TForm1& FForm1;
};
