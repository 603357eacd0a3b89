#include "dbfile/NewDBandPass.h"

#include "app/Unit1.h"

TNewDB::TNewDB(TForm1& form1) : TOwnedDialog(form1, QStringLiteral("Új adatbázis létrehozása")), FForm1(form1) {}
