#pragma once

#include "store/Result.h"

// The failure kinds and counts the file operations hand up through the database to the windows, which word
// the messages.

// Why a database file could not be read. The window turns Missing into "Az adatbázis nem található!" and
// NotValid into "Nem érvényes adatbázis fájl!"; Unreadable comes with the system's reason.
enum class TDbReadError
{
    Missing,
    NotValid,
    Unreadable
};
using TDbReadResult = TResult<void, TDbReadError>;

enum class TWriteFailure
{
    OldFileKept, // nothing changed at the name
    NotSynced    // the new file took the name, but its folder could not be made durable
};
using TWriteOutcome = TResult<void, TWriteFailure>;

// What an import of a tagged text file brought.
struct TImportCounts
{
    int Imported = 0;    // records appended to the table
    int NotImported = 0; // records left out because the table was full
};
