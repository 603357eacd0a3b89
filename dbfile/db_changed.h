#pragma once

#include "platform/OwnedDialog.h"

class TForm1;

// The unsaved-changes prompt at exit; filled in by the database-saving issue.
class Tdbchanged : public TOwnedDialog
{
    Q_OBJECT

public:
    explicit Tdbchanged(TForm1& form1);

private:
    TForm1& FForm1;
};
