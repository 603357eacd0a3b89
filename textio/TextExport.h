#pragma once

#include "store/Entries.h"
#include "store/Outcomes.h"
#include "store/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class TFileCalls;

// The tagged plain-text form of the entry list: seven lines per entry, CR LF, the ANSI code page.

// Where the export of `dbFileName` goes: every ".tvx" (any case) becomes ".txt". A path without ".tvx"
// gets ".txt" appended, so the export never lands on the database itself.
QString ExportFileName(const QString& dbFileName);

// Positions 1..EntryCount as tagged text; empty for an empty table.
QByteArray BuildExportBytes(const TEntryTable& table);

// Writes the export of the table beside the database (see ExportFileName) through `calls`, owner-only.
// Fails with a readable reason when the file cannot be written, or when a link or anything but a regular
// file has its name (never written through); what is there is then left whole. The plain text is wiped
// once written.
TOutcome ExportEntries(const TEntryTable& table, const QString& dbFileName, TFileCalls& calls);

// Appends the records of a tagged text file's bytes after those already in the table. Lines end at LF
// or CR LF; a record is taken by line position, each line losing every occurrence of its own tag.
// A "»" in a field becomes "›", which the database file can carry.
TImportCounts ImportRecords(QByteArrayView bytes, TEntryTable& table);

// Reads `fileName` and imports it as above, and tells how many records went in. Fails with a readable
// reason (table unchanged) when it cannot be read. The file's bytes and their decoded text are wiped once
// read.
TResult<TImportCounts> ImportFile(const QString& fileName, TEntryTable& table);
