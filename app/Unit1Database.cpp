// Opening, closing and leaving an open database, as the main window does them.
#include "app/Unit1.h"

// Filled in by the database-opening issue: checks the file named by Db.DbFileName and asks for its
// password.
void TForm1::OpenDatabaseFile() {}

// Filled in by the database-opening issue: empties the table and the window, no database open.
void TForm1::BezarasClick() {}

// Filled in by the database-saving issue: refuses while DbSaved is 0 and asks about the changes.
bool TForm1::FormCloseQuery()
{
    return true;
}
