#pragma once

#include "database/Database.h"

// The parts of a database object, for a test to set up a state its operations cannot reach (an open
// database without a file behind it, a full table) or to look inside (the cipher's key, the ".bak" copies
// still being written). A change made here passes neither the unsaved mark nor a signal.
class TDatabaseTestAccess
{
public:
    static TEntryTable& Entries(TDatabase& database) { return database.FEntries; }
    static TDatabaseState& State(TDatabase& database) { return database.FState; }
    static const TCodec& Codec(const TDatabase& database) { return database.FCodec; }
    static TSaveHooks& SaveHooks(TDatabase& database) { return database.FSaveHooks; }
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
    static void WaitForBackups(TDatabase& database) { database.FBackups.Wait(); }
};
