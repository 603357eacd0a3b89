#include "dbfile/dbpass_change.h"

#include "app/Unit1.h"

Tdbpasschange::Tdbpasschange(TForm1& form1)
    : TOwnedDialog(form1, QStringLiteral("Adatbázis jelszó cseréje")), FForm1(form1)
{
}
