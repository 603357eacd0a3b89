#pragma once

#include "platform/OwnedDialog.h"

class TForm1;

// The settings dialog; filled in by the settings issue.
class TOptions : public TOwnedDialog
{
    Q_OBJECT

public:
    explicit TOptions(TForm1& form1);

private:
    TForm1& FForm1;
};
