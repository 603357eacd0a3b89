#pragma once

#include "platform/OwnedDialog.h"

class TForm1;

// The search window; filled in by its own issue.
class TSearch : public TOwnedDialog
{
    Q_OBJECT

public:
    explicit TSearch(TForm1& form1);

private:
    TForm1& FForm1;
};
