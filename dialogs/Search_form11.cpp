#include "dialogs/Search_form11.h"

#include "app/Unit1.h"

TSearch::TSearch(TForm1& form1) : TOwnedDialog(form1, QStringLiteral("Keresés")), FForm1(form1) {}
