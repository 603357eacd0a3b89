#include "dbfile/dbpass_form.h"

#include "app/Unit1.h"

Tdbpassform::Tdbpassform(TForm1& form1) : TOwnedDialog(form1, QStringLiteral("Adatbázis jelszó")), FForm1(form1) {}
