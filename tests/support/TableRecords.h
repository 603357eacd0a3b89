#pragma once

// Used by the tests and by the fuzz targets alike: no test framework here.

#include "store/Entries.h"

#include <QList>

// The table's records in table order, each a copy of its own.
inline QList<TEntry> Records(const TEntryTable& table)
{
    QList<TEntry> records;
    for (int i = 1; i <= table.EntryCount; ++i) {
        records.append(table[i]);
        records.back().Password = OwnCopy(table[i].Password); // the table wipes its own when it empties
    }
    return records;
}
