#pragma once

#include "app/Unit1.h"

#include <QString>

// As if a database file had been opened: the table filled, the password known, the load finished.
template <typename Entries> void OpenAsIfLoaded(TForm1& form, const Entries& entries, const QString& fileName)
{
    form.Database().State().DbFileName = fileName;
    form.Database().State().DbPassword = QStringLiteral("jelszo");
    form.Database().Entries().Clear();
    for (const TEntry& entry : entries)
        form.Database().Entries().Append(entry);
    form.ShowLoadedEntries();
}
