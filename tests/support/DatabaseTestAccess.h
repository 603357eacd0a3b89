#pragma once

#include "database/Database.h"
#include "database/DatabaseParts.h"

// The parts of a database object, for a test to set up a state its operations cannot reach (an open
// database without a file behind it, a full table) or to look inside (the cipher's key, the ".bak" copies
// still being written). A change made here passes neither the unsaved mark nor a signal.
class TDatabaseTestAccess
{
public:
    static TEntryTable& Entries(TDatabase& database) { return database.FEntries; }
    static TDatabaseState& State(TDatabase& database) { return database.FState; }
    static const TCodec& Codec(const TDatabase& database) { return database.FParts->Codec; }
    // What the database's files (saves, ".bak" copies, exports) are written through; a test puts a faulty
    // set in and the system's own back.
    static TFileCalls*& FileCalls(TDatabase& database) { return database.FParts->FileCalls; }
    // After a state set up here: sorted as loads are, the first entry current and every signal sent, as a
    // load ends.
    static void AnnounceLoad(TDatabase& database)
    {
        database.SortByNameOrder();
        database.FEntries.CurrentEntry = 1;
        emit database.OpenChanged(database.IsOpen());
        emit database.FileNameChanged();
        emit database.EntriesChanged();
    }
    // Returns once every ".bak" copy started has been written.
    static void WaitForBackups(TDatabase& database) { database.FParts->Backups.Wait(); }
};

// Until its end, the database's files are written through `calls`; then every copy started meanwhile is
// waited for and the system's calls are back.
class TFileCallsInUse
{
public:
    TFileCallsInUse(TDatabase& database, TFileCalls& calls) : FDatabase(database)
    {
        TDatabaseTestAccess::FileCalls(database) = &calls;
    }
    ~TFileCallsInUse()
    {
        TDatabaseTestAccess::WaitForBackups(FDatabase);
        TDatabaseTestAccess::FileCalls(FDatabase) = &SystemFileCalls();
    }
    TFileCallsInUse(const TFileCallsInUse&) = delete;
    TFileCallsInUse& operator=(const TFileCallsInUse&) = delete;

private:
    TDatabase& FDatabase;
};
