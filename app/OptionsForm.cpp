#include "app/OptionsForm.h"

#include "app/Unit1.h"

TOptions::TOptions(TForm1& form1) : TOwnedDialog(form1, QStringLiteral("Beállítások")), FForm1(form1) {}
