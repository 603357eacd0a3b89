#include "dialogs/item_erase.h"

#include "app/Unit1.h"

TItemErase::TItemErase(TForm1& form1)
    : TOwnedDialog(form1, QStringLiteral("Bejegyzés törlésének jóváhagyása")), FForm1(form1)
{
}
