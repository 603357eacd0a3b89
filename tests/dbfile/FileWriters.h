#pragma once

#include "DbTestSupport.h"

#include "textio/TextExport.h"

#include <QList>

#include <functional>

// One of the program's writes of a file beside a database. The save, the ".bak" copy and the export all go
// through one writer, and each is tried.
struct TFileWriter
{
    const char* What;
    QString Target; // the file written
    std::function<TOutcome(TFileCalls&)> Write;
};

// The save of `table` under `password` to `db` (a name ending in ".tvx"), its ".bak" copy and its export.
inline QList<TFileWriter> FileWriters(TCodec& codec, const QString& password, const TEntryTable& table,
                                      const QString& db)
{
    const QString stem = db.chopped(4);
    return {
        {"database", db,
         [&codec, password, &table, db](TFileCalls& calls) {
             return SaveDatabaseFile(codec, password, table, db, calls);
         }},
        {"copy", stem + QStringLiteral(".bak"),
         [db](TFileCalls& calls) { return WithoutKind(WriteBackupCopy(db, QByteArray(300, 'b'), calls)); }},
        {"export", stem + QStringLiteral(".txt"),
         [&table, db](TFileCalls& calls) { return ExportEntries(table, db, calls); }},
    };
}
