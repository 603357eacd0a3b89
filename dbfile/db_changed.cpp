#include "dbfile/db_changed.h"

#include "app/Unit1.h"

Tdbchanged::Tdbchanged(TForm1& form1) : TOwnedDialog(form1, QStringLiteral("Adatbázis változás")), FForm1(form1) {}
