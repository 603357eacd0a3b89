#include "dialogs/item_add.h"

#include "app/Unit1.h"

TItemAdd::TItemAdd(TForm1& form1) : TOwnedDialog(form1, QStringLiteral("Bejegyzés hozzáadása")), FForm1(form1) {}
