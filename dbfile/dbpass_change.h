#pragma once

#include "platform/OwnedDialog.h"

class TForm1;

// Changing the database password; filled in by its own issue.
class Tdbpasschange : public TOwnedDialog
{
    Q_OBJECT

public:
    explicit Tdbpasschange(TForm1& form1);

private:
    TForm1& FForm1;
};
