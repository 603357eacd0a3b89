#include "dialogs/item_edit.h"

#include "app/Unit1.h"

TItemEdit::TItemEdit(TForm1& form1) : TOwnedDialog(form1, QStringLiteral("Bejegyzés módosítása")), FForm1(form1) {}
