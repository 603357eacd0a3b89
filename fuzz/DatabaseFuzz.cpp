// The whole open of a database file as the program does it, on any file bytes: reading it, checking the
// password, loading (a damaged file opens with what could be read), the ".bak" copy of the file as it was
// read, and a save of what was loaded that opens again whole and the same.
#include "fuzz/FuzzSupport.h"
#include "tests/support/DatabaseTestAccess.h"

#include "database/Database.h"
#include "dbfile/DbFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <utility>

namespace {
const QString Password = QStringLiteral("jelszo"); // the password the seed files were saved with

struct TState
{
    QTemporaryDir Folder;
    TDatabase Database; // made once: a table is large
    TDatabase Reopened;
};

TState& State()
{
    static TState state;
    return state;
}

QByteArray Contents(const QString& path)
{
    TResult<QByteArray> bytes = ReadWholeFile(path);
    FUZZ_CHECK(bytes);
    return std::move(bytes).Value();
}

// What was loaded, saved under another name, opens again as a whole file with the same records.
void CheckSavedAgain(TState& state)
{
    const QString again = state.Folder.filePath(QStringLiteral("again.tvx"));
    FUZZ_CHECK(state.Database.SaveAs(again));
    TDatabase& reopened = state.Reopened;
    FUZZ_CHECK(reopened.ReadFile(again));
    FUZZ_CHECK(reopened.CheckPassword(Password));
    const TLoadResult loaded = reopened.Load(Password);
    FUZZ_CHECK(loaded && !loaded.Value().Damaged);
    TDatabaseTestAccess::WaitForBackups(reopened);
    FUZZ_CHECK(reopened.Entries().SameRecords(state.Database.Entries()));
    reopened.Close();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TState& state = State();
    FUZZ_CHECK(state.Folder.isValid());
    const QString path = state.Folder.filePath(QStringLiteral("fuzz.tvx"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QFile::remove(BackupFileName(path));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(bytes) == bytes.size());
    }

    TDatabase& database = state.Database;
    const TDbReadResult read = database.ReadFile(path);
    if (!read) {
        FUZZ_CHECK(read.Kind() == TDbReadError::NotValid);
        FUZZ_CHECK(!database.IsOpen());
        return 0;
    }
    if (!database.CheckPassword(Password)) { // right or wrong, never a failure
        database.CancelOpen();
        FUZZ_CHECK(!database.IsOpen());
        return 0;
    }
    const TLoadResult result = database.Load(Password);
    TDatabaseTestAccess::WaitForBackups(database);
    if (!result) {
        FUZZ_CHECK(!database.IsOpen());
        return 0;
    }
    FUZZ_CHECK(database.IsOpen());
    FUZZ_CHECK(database.Entries().EntryCount <= MaxEntries);
    // Whole or damaged, with no earlier copy the file as it was read is kept beside it.
    FUZZ_CHECK(Contents(BackupFileName(path)) == bytes);
    CheckSavedAgain(state);
    database.Close();
    return 0;
}
