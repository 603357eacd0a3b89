#pragma once

#include "app/Unit1.h"
#include "support/DatabaseTestAccess.h"

#include <QString>

// As if a database file had been opened: the table filled, the password known, the load finished.
template <typename Entries> void OpenAsIfLoaded(TForm1& form, const Entries& entries, const QString& fileName)
{
    form.Database().SetFileName(fileName);
    TDatabaseTestAccess::State(form.Database()).DbPassword = QStringLiteral("jelszo");
    TDatabaseTestAccess::Entries(form.Database()).Clear();
    for (const TEntry& entry : entries)
        TDatabaseTestAccess::Entries(form.Database()).Append(entry);
    TDatabaseTestAccess::AnnounceLoad(form.Database());
    form.BuildMailMenu();
}
