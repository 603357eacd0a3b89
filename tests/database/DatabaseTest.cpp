// The database object on its own, without a window: each operation's outcome, what it leaves in the state
// and on disk, and the signals it gives.
#include "database/Database.h"
#include "fileio/FileAccess.h"
#include "support/DatabaseTestAccess.h"
#include "support/FaultyFileCalls.h"
#include "support/ResultKind.h"
#include "textio/TextExport.h"

#include "dbfile/DbTestSupport.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <optional>

#include <unistd.h>

namespace {
using namespace Qt::Literals::StringLiterals;

// The password every file in these tests is written and opened with; the wrong passwords tried in
// the open test differ from it only in the case of the first letter or by a trailing space.
const QString Password = u"Titkos jelszó"_s;

// Records with accented letters, empty fields and names that sorting reorders, so a write and read
// back covers non-ASCII text and empty fields and the sort test sees a changed order.
const QList<TEntry> ThreeEntries = {
    Entry("Ügyfélkapu", "https://ugyfelkapu.gov.hu", "kovács.éva", "ÁrvíztűrőTükörfúrógép", "eva@példa.hu", "ősz"),
    Entry("bank", "bank.hu", "eva", "b4nk", "eva@bank.hu", ""),
    Entry("Posta", "posta.hu", "e.k", "p", "", "csomag"),
};

// Maps a load result to the word that the signal log and the assertions compare: a failed result
// is "NotValid", and a successful one is "Damaged" or "Loaded" by its Damaged flag.
QString LoadStatusName(const TLoadResult& result)
{
    if (!result)
        return u"NotValid"_s;
    return result.Value().Damaged ? u"Damaged"_s : u"Loaded"_s;
}

// Each test gets its own temporary folder, a codec for writing files apart from the database, and
// a database whose signals are logged as short strings in emission order, so a test can compare a
// whole sequence at once.
class DatabaseTest : public testing::Test
{
protected:
    DatabaseTest()
    {
        QObject::connect(&db, &TDatabase::EntriesChanged, [this] { Signals << u"entries"_s; });
        // The flag is logged as 1 or 0, for example "open 1" after a load and "open 0" after a
        // close.
        QObject::connect(&db, &TDatabase::OpenChanged, [this](bool open) { Signals << u"open %1"_s.arg(open); });
        QObject::connect(&db, &TDatabase::SavedChanged, [this](bool saved) { Signals << u"saved %1"_s.arg(saved); });
        QObject::connect(&db, &TDatabase::Loaded,
                         [this](const TLoadResult& result) { Signals << u"loaded "_s + LoadStatusName(result); });
    }

    // Every file a test makes lives in the temporary folder, which goes away with the fixture.
    QString Path(const QString& name) const { return Dir.filePath(name); }

    // Writes through SaveDatabaseFile with the fixture's own codec rather than through db, so db's
    // state and its signal log are untouched; a failed ASSERT here ends only this helper, not the
    // calling test.
    void WriteDatabase(const QString& path, const QList<TEntry>& entries, const QString& password = Password)
    {
        TEntryTable table;
        Fill(table, entries);
        const TOutcome saved = SaveDatabaseFile(OwnCodec, password, table, path);
        ASSERT_TRUE(saved) << saved.Reason().toStdString();
    }

    // The three steps of an open with the right password; the signals of the set-up are dropped.
    TLoadResult Open(const QString& path)
    {
        // EXPECT rather than ASSERT, since gtest's fatal assertions need a void function and this
        // one returns the load result.
        EXPECT_TRUE(db.ReadFile(path));
        EXPECT_TRUE(db.CheckPassword(Password));
        const TLoadResult result = db.Load(Password);
        // The copy is written in the background, so the wait comes before the log is cleared and
        // before any test reads the copy's bytes.
        TDatabaseTestAccess::WaitForBackups(db);
        Signals.clear();
        return result;
    }

    // The three entries written to `name` in the folder and opened.
    QString OpenThree(const QString& name)
    {
        // The path is handed back so the caller can open, save or compare against the same file.
        const QString path = Path(name);
        WriteDatabase(path, ThreeEntries);
        EXPECT_TRUE(Open(path));
        return path;
    }

    // The records of the file at `path`, opened by a database of its own.
    static QList<TEntry> RecordsIn(const QString& path)
    {
        TDatabase other;
        // The && chain stops at the first failed step, so Load runs only after the file was read
        // and the password accepted; db is not touched.
        const bool opened = other.ReadFile(path) && other.CheckPassword(Password) && other.Load(Password);
        EXPECT_TRUE(opened) << path.toStdString();
        return Records(other.Entries());
    }

    // An open database with entries and unsaved changes.
    void OpenChanged(const QString& path)
    {
        WriteDatabase(path, ThreeEntries);
        ASSERT_TRUE(Open(path));
        // Adding a record leaves db unsaved, which the save, close and new-database tests start
        // from.
        ASSERT_TRUE(db.Add(Entry("új")));
        // The log is cleared after the Add so a test sees only the signals of its own step.
        Signals.clear();
    }

    // Declared first, so the folder outlives the database and the files it may still be using.
    QTemporaryDir Dir;
    TCodec OwnCodec;
    QStringList Signals; // before the database, which signals into it
    TDatabase db;
};

TEST_F(DatabaseTest, OpenReadsChecksThePasswordLoadsAndKeepsACopy)
{
    const QString path = Path(u"jelszavak.tvx"_s);
    WriteDatabase(path, ThreeEntries);

    // Reading the file sets the name but opens nothing yet; only Load does.
    EXPECT_TRUE(db.ReadFile(path));
    EXPECT_EQ(db.FileName(), path);
    EXPECT_FALSE(db.IsOpen());
    // An empty password, a case change and a trailing space are all refused, so the password must
    // match exactly.
    for (const QString& wrong : {QString(), u"titkos jelszó"_s, Password + u" "_s})
        EXPECT_FALSE(db.CheckPassword(wrong)) << wrong.toStdString();
    EXPECT_TRUE(db.CheckPassword(Password));

    EXPECT_EQ(LoadStatusName(db.Load(Password)), u"Loaded"_s);
    // One Load gives these three signals in this order: open, then the table, then the outcome.
    EXPECT_EQ(Signals, (QStringList{u"open 1"_s, u"entries"_s, u"loaded Loaded"_s}));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(db.IsSaved());
    EXPECT_EQ(Records(db.Entries()), ThreeEntries);
    // Nothing of the file is held once it is loaded.
    EXPECT_TRUE(db.State().VerificationBlock.isEmpty());
    EXPECT_TRUE(db.State().DbFileLines.isEmpty());
    EXPECT_TRUE(db.State().DbFileBytes.isEmpty());
    // The copy beside the file has the database's base name with the ".bak" suffix and its exact
    // bytes.
    TDatabaseTestAccess::WaitForBackups(db);
    EXPECT_EQ(ReadBytes(Path(u"jelszavak.bak"_s)), ReadBytes(path));
}

TEST_F(DatabaseTest, AFileThatCannotBeOpenedSaysWhyAndOnlyAFoundOneDropsTheOpenDatabase)
{
    const QString garbage = Path(u"szemét.tvx"_s);
    WriteBytes(garbage, "nem adatbázis\r\n");
    const QString folder = Path(u"mappa.tvx"_s);
    ASSERT_TRUE(QDir(Dir.path()).mkdir(u"mappa.tvx"_s));
    // Each case pairs a file with the read status, whether a reason text comes with it, and
    // whether the database opened before survives the failed read.
    const struct
    {
        QString File;
        TDbReadError Status;
        bool ReasonGiven;
        bool StillOpen;
    } cases[] = {
        {Path(u"nincs.tvx"_s), TDbReadError::Missing, false, true},
        {garbage, TDbReadError::NotValid, false, false},
        {folder, TDbReadError::Unreadable, true, false},
    };
    for (const auto& c : cases) {
        // New before every case gives an open database, so whether the read keeps or drops it can
        // be checked.
        db.New(Password);
        const TDbReadResult read = db.ReadFile(c.File);
        EXPECT_EQ(KindOf(read), c.Status) << c.File.toStdString();
        EXPECT_EQ(!read.Reason().isEmpty(), c.ReasonGiven) << c.File.toStdString();
        EXPECT_EQ(db.IsOpen(), c.StillOpen) << c.File.toStdString();
        EXPECT_EQ(db.FileName(), c.File); // kept as the last database, as the settings store it
        // Whatever the outcome, no bytes of the file are left in the state.
        EXPECT_TRUE(db.State().DbFileBytes.isEmpty());
    }
}

TEST_F(DatabaseTest, AnOpenGivenUpAtThePasswordKeepsNothing)
{
    const QString path = Path(u"jelszavak.tvx"_s);
    WriteDatabase(path, ThreeEntries);
    ASSERT_TRUE(db.ReadFile(path));
    ASSERT_FALSE(db.CheckPassword(u"rossz"_s));
    // A refused password still leaves its derived key in the codec, which is what CancelOpen must
    // clear.
    ASSERT_TRUE(TDatabaseTestAccess::Codec(db).HasKey()); // the key of the password tried

    db.CancelOpen();
    EXPECT_FALSE(TDatabaseTestAccess::Codec(db).HasKey());
    EXPECT_FALSE(TDatabaseTestAccess::Codec(db).HasPassword());
    EXPECT_TRUE(db.State().VerificationBlock.isEmpty());
    EXPECT_TRUE(db.State().DbFileLines.isEmpty());
    EXPECT_TRUE(db.State().DbFileBytes.isEmpty());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.Entries().EntryCount, 0);
    TDatabaseTestAccess::WaitForBackups(db);
    // The load never ran, so no copy of the file was made.
    EXPECT_FALSE(QFileInfo::exists(Path(u"jelszavak.bak"_s)));
}

TEST_F(DatabaseTest, ADamagedFileOpensWithWhatCouldBeReadAndNeverReplacesAnEarlierCopy)
{
    const QString path = Path(u"sérült.tvx"_s);
    const QString backup = Path(u"sérült.bak"_s);
    // The second record is cut short: the text ends without "»" CR LF.
    const QByteArray damaged = FileWithRecordText(OwnCodec, Password, u"egy»a»b»c»d»e»\r\nkettő»x»"_s);
    // First round: no copy yet, so the damaged bytes become the copy (Made); second round: an
    // earlier copy is there and is left as it was (Kept).
    for (const bool earlierCopy : {false, true}) {
        // Removes the copy the first round made, so the round without an earlier copy really
        // starts with none.
        QFile::remove(backup);
        if (earlierCopy)
            WriteBytes(backup, "az előző, ép másolat");
        const QByteArray before = ReadBytes(backup);
        WriteBytes(path, damaged);

        const TLoadResult result = Open(path);
        ASSERT_EQ(LoadStatusName(result), u"Damaged"_s);
        EXPECT_EQ(result.Value().Backup, earlierCopy ? TDamagedCopy::Kept : TDamagedCopy::Made);
        EXPECT_EQ(result.Value().BackupName, backup);
        EXPECT_TRUE(db.IsOpen());
        // Only the first, whole record is sure to be read; what becomes of the cut one is not
        // checked.
        EXPECT_GE(db.Entries().EntryCount, 1);
        // Records are counted from 1 here: index 1 is the first record.
        EXPECT_EQ(db.Entries()[1].Name, u"egy"_s);
        EXPECT_EQ(ReadBytes(backup), earlierCopy ? before : damaged);
        db.Close();
    }
}

// With no copy yet, the damaged file is copied before the open ends, and the outcome says whether it was
// and, if not, why: a link at the copy's name (to nothing, or to a file that is not the copy), a folder that
// takes no new file (as root no folder is read-only, so the system's answer is given through the calls), a
// full disk.
TEST_F(DatabaseTest, ADamagedFileWhoseCopyCannotBeWrittenSaysWhy)
{
    const QString path = Path(u"sérült.tvx"_s);
    const QString backup = Path(u"sérült.bak"_s);
    const QString other = Path(u"más.txt"_s);
    const QByteArray damaged = FileWithRecordText(OwnCodec, Password, u"egy»a»b»c»d»e»\r\nkettő»x»"_s);
    const QString linkRefused = u"Hivatkozás (link) vagy nem közönséges fájl"_s;
    const struct
    {
        const char* What;
        QString LinkTo; // empty: no link at the copy's name
        TFaultyFileCalls Calls;
        QString Cause;
    } cases[] = {
        {"a link to nothing at the name", Path(u"nincs"_s), {}, linkRefused},
        {"a link to another file at the name", other, {}, linkRefused},
        {"a folder that takes no file", {}, {TFileCall::CreateNew, EACCES}, CauseText(EACCES)},
        {"a full disk", {}, {TFileCall::Write, ENOSPC, 10}, CauseText(ENOSPC)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QFile::remove(backup);
        WriteBytes(path, damaged);
        WriteBytes(other, "another file");
        if (!c.LinkTo.isEmpty()) {
            // The link is made before the folder is listed, so it belongs to the listing compared
            // after the open.
            ASSERT_TRUE(QFile::link(c.LinkTo, backup));
        }
        // The listing taken before the open is compared with one taken after it, so any file the
        // failed copy leaves behind, such as a partly written one, shows up.
        const QStringList names = QDir(Dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        // A fresh, modifiable set of calls for each round, taken from the const case table.
        TFaultyFileCalls calls = c.Calls;
        // For as long as this object lives, which is to the end of the loop body and so through
        // the Close, db's file calls go through the faulty set.
        const TFileCallsInUse faulty(db, calls);

        const TLoadResult result = Open(path);
        ASSERT_EQ(LoadStatusName(result), u"Damaged"_s);
        EXPECT_EQ(result.Value().Backup, TDamagedCopy::NotMade);
        EXPECT_EQ(result.Value().BackupName, backup);
        // Only the cause must appear in the failure text; the wording around it is not pinned
        // down.
        EXPECT_TRUE(result.Value().BackupFailure.contains(c.Cause)) << result.Value().BackupFailure.toStdString();
        EXPECT_TRUE(db.IsOpen());
        // An empty target means no link; otherwise the link still points where it did, so it was
        // neither replaced nor removed.
        EXPECT_EQ(QFileInfo(backup).symLinkTarget(), c.LinkTo);
        // The other file's bytes are unchanged, so nothing was written through the link to it.
        EXPECT_EQ(ReadBytes(other), "another file");
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), names);
        db.Close();
    }
}

// A damaged database that is itself at its copy's name (opened as "x.bak", or through a link or a hard link
// to it) has no copy: the outcome says none was made and why, and the file stays as it was.
TEST_F(DatabaseTest, ADamagedFileThatIsItsOwnCopyHasNoCopy)
{
    const QByteArray damaged = FileWithRecordText(OwnCodec, Password, u"egy»a»b»c»d»e»\r\nkettő»x»"_s);
    const auto makeLink = [](const QString& target, const QString& link) { return QFile::link(target, link); };
    const auto makeHardLink = [](const QString& target, const QString& link) {
        // POSIX link returns 0 on success; it makes a second name for the same file, unlike the
        // symbolic link above.
        return ::link(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
    };
    const struct
    {
        const char* What;
        QString Opened;
        std::function<bool(const QString& target, const QString& link)> Make; // none: opened at the copy's name
    } cases[] = {
        {"opened at the copy's name", Path(u"adatok.bak"_s), {}},
        {"a link to its copy's name", Path(u"link.tvx"_s), makeLink},
        {"a hard link of its copy's name", Path(u"kemeny.tvx"_s), makeHardLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // For the case opened at the copy's name, this gives that same name back; in the other
        // cases it is a different name, made to lead to the same file below.
        const QString backup = BackupFileName(c.Opened);
        // With a Make, the damaged bytes go to the copy's name and the opened name is made to lead
        // to them, so both names reach one file.
        WriteBytes(c.Make ? backup : c.Opened, damaged);
        if (c.Make) {
            ASSERT_TRUE(c.Make(backup, c.Opened));
        }

        const TLoadResult result = Open(c.Opened);
        ASSERT_EQ(LoadStatusName(result), u"Damaged"_s);
        EXPECT_EQ(result.Value().Backup, TDamagedCopy::NotMade);
        EXPECT_EQ(result.Value().BackupName, backup);
        EXPECT_EQ(result.Value().BackupFailure,
                  u"A másolat helyén maga az adatbázis van, ezért nem készül másolat: "_s + backup);
        // The file at the copy's name still holds exactly the damaged bytes, so the open wrote
        // nothing over it.
        EXPECT_EQ(ReadBytes(backup), damaged);
        db.Close();
    }
}

// A file cut right after its second line's line break is a whole, valid database without entries. An empty
// database holds nothing a copy could save, so it never replaces an earlier copy; with none yet it gets one.
TEST_F(DatabaseTest, AnEmptyDatabaseNeverReplacesAnEarlierCopy)
{
    const QString path = Path(u"jelszavak.tvx"_s);
    const QString backup = Path(u"jelszavak.bak"_s);
    WriteDatabase(path, ThreeEntries);
    const QByteArray whole = ReadBytes(path);
    // Keeps the file up to and including its second CR LF: with "AAA\r\nBB\r\nC…", the first CR LF
    // is at 3, the search from 5 finds the second at 7, and left(9) keeps "AAA\r\nBB\r\n".
    const QByteArray cut = whole.left(whole.indexOf("\r\n", whole.indexOf("\r\n") + 2) + 2);
    ASSERT_EQ(LoadStatusName(Open(path)), u"Loaded"_s);
    // Opening the whole file with no copy yet makes the copy from its bytes.
    ASSERT_EQ(ReadBytes(backup), whole);
    db.Close();

    WriteBytes(path, cut);
    EXPECT_EQ(LoadStatusName(Open(path)), u"Loaded"_s);
    EXPECT_EQ(db.Entries().EntryCount, 0);
    // The empty database loaded fine, yet the copy still holds the three-record file.
    EXPECT_EQ(ReadBytes(backup), whole);
    db.Close();

    QFile::remove(backup);
    EXPECT_EQ(LoadStatusName(Open(path)), u"Loaded"_s);
    // With the earlier copy gone, the empty file's own bytes become the copy.
    EXPECT_EQ(ReadBytes(backup), cut);
}

TEST_F(DatabaseTest, MoreRecordsThanTheTableHoldsAreRefusedWhole)
{
    QString text;
    // The loop runs MaxEntries + 1 times, one record past the table's limit; each record is the
    // name "n" with the other fields empty.
    for (int i = 0; i <= MaxEntries; ++i)
        text += u"n»»»»»»\r\n"_s;
    const QString path = Path(u"nagy.tvx"_s);
    WriteBytes(path, FileWithRecordText(OwnCodec, Password, text));

    EXPECT_EQ(LoadStatusName(Open(path)), u"NotValid"_s);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.Entries().EntryCount, 0);
    // A refused file is not copied, and none of its records are kept.
    EXPECT_FALSE(QFileInfo::exists(Path(u"nagy.bak"_s)));
}

TEST_F(DatabaseTest, SaveAsWritesTheTableAndTakesTheNewName)
{
    const QString path = Path(u"jelszavak.tvx"_s);
    OpenChanged(path);
    const QString other = Path(u"másik.tvx"_s);

    const TWriteOutcome saved = db.SaveAs(other);
    ASSERT_TRUE(saved) << saved.Reason().toStdString();
    // The table itself did not change, so only the saved mark is signalled.
    EXPECT_EQ(Signals, QStringList{u"saved 1"_s});
    EXPECT_EQ(db.FileName(), other);
    EXPECT_TRUE(db.IsSaved());
    EXPECT_EQ(RecordsIn(other), Records(db.Entries()));
}

TEST_F(DatabaseTest, AFailedSaveSaysWhyAndChangesNothing)
{
    const QString path = Path(u"jelszavak.tvx"_s);
    OpenChanged(path);
    const QByteArray before = ReadBytes(path);
    const struct
    {
        const char* Stage;
        TFaultyFileCalls Calls;
    } cases[] = {
        {"create", {TFileCall::CreateNew, EACCES}},
        {"write", {TFileCall::Write, ENOSPC, 64}},
        {"sync", {TFileCall::Sync, EIO}},
        {"commit", {TFileCall::Rename, EIO}},
    };
    const QString other = Path(u"másik.tvx"_s);
    for (const auto& c : cases) {
        // Each fault is tried both when saving over the open file and when saving to a new name.
        for (const QString& target : {path, other}) {
            TFaultyFileCalls calls = c.Calls;
            const TFileCallsInUse failing(db, calls);
            const TWriteOutcome saved = db.SaveAs(target);
            ASSERT_FALSE(saved) << c.Stage;
            EXPECT_EQ(saved.Kind(), TWriteFailure::OldFileKept) << c.Stage;
            EXPECT_FALSE(saved.Reason().isEmpty()) << c.Stage;
            // Neither the old file nor the new name is touched, whatever stage failed.
            EXPECT_EQ(ReadBytes(path), before) << c.Stage;
            EXPECT_FALSE(QFileInfo::exists(other)) << c.Stage;
            EXPECT_EQ(db.FileName(), path) << c.Stage;
            EXPECT_FALSE(db.IsSaved()) << c.Stage;
            // Nothing in the database changed, so no signal is given.
            EXPECT_TRUE(Signals.isEmpty()) << c.Stage;
        }
    }
    // With the faulty calls gone at the end of each round, a plain save goes through, so the
    // failures left nothing in the way.
    EXPECT_TRUE(db.SaveAs(path));
    EXPECT_TRUE(db.IsSaved());
}

// The new file took the name, but its folder could not be synced: the file is the database's, known as the
// one written here, and the table stays unsaved until a save gets through.
TEST_F(DatabaseTest, ASaveWhoseFolderCannotBeSyncedStaysUnsaved)
{
    const QString path = Path(u"jelszavak.tvx"_s);
    OpenChanged(path);
    const QString other = Path(u"másik.tvx"_s);
    TFaultyFileCalls calls(TFileCall::SyncFolder, EIO);
    {
        const TFileCallsInUse failing(db, calls);
        const TWriteOutcome saved = db.SaveAs(other);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.Kind(), TWriteFailure::NotSynced);
        EXPECT_TRUE(saved.Reason().endsWith(CauseText(EIO))) << saved.Reason().toStdString();
    }
    // The new name was taken even though the outcome is a failure.
    EXPECT_EQ(db.FileName(), other);
    EXPECT_FALSE(db.IsSaved());
    // The file written here is known as the database's own, so it does not count as changed by
    // someone else.
    EXPECT_FALSE(db.FileChangedOnDisk());
    EXPECT_EQ(RecordsIn(other), Records(db.Entries()));

    EXPECT_TRUE(db.SaveAs(other));
    EXPECT_TRUE(db.IsSaved());
}

TEST_F(DatabaseTest, CloseForgetsTheDatabaseAndItsKey)
{
    OpenChanged(Path(u"jelszavak.tvx"_s));
    ASSERT_TRUE(TDatabaseTestAccess::Codec(db).HasKey());

    db.Close();
    // A close gives these three signals in this order, even with unsaved changes.
    EXPECT_EQ(Signals, (QStringList{u"open 0"_s, u"saved 1"_s, u"entries"_s}));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(db.IsSaved());
    EXPECT_TRUE(db.FileName().isEmpty());
    EXPECT_EQ(db.Entries().EntryCount, 0);
    EXPECT_FALSE(TDatabaseTestAccess::Codec(db).HasKey());
    EXPECT_FALSE(TDatabaseTestAccess::Codec(db).HasPassword());
}

TEST_F(DatabaseTest, ANewDatabaseIsEmptyWithoutAFileAndKeepsTheUnsavedMark)
{
    // One round discards the changes first and one keeps them, to show that New leaves the saved
    // mark as it found it.
    for (const bool unsaved : {false, true}) {
        OpenChanged(Path(u"jelszavak.tvx"_s));
        if (!unsaved)
            db.DiscardChanges();
        db.New(u"új jelszó"_s);
        EXPECT_TRUE(db.IsOpen());
        EXPECT_EQ(db.State().DbPassword, u"új jelszó"_s);
        EXPECT_TRUE(db.FileName().isEmpty());
        EXPECT_EQ(db.Entries().EntryCount, 0);
        EXPECT_EQ(db.IsSaved(), !unsaved);
        db.Close();
    }
}

TEST_F(DatabaseTest, APasswordChangeChecksItsInputAndSwapsThePasswordInForce)
{
    const QString path = Path(u"jelszavak.tvx"_s);
    const QString newPassword = u"Új jelszó"_s;
    const struct
    {
        const char* Name;
        QString Old, New, Repeated;
        std::optional<TPasswordRefusal> Refusal;
    } cases[] = {
        {"right", Password, newPassword, newPassword, std::nullopt},
        {"wrong old", u"rossz"_s, newPassword, newPassword, TPasswordRefusal::WrongOld},
        {"mismatch", Password, newPassword, u"Új jelszó2"_s, TPasswordRefusal::Mismatch},
        {"empty", Password, QString(), QString(), TPasswordRefusal::NoPassword},
    };
    OpenChanged(path);
    for (const auto& c : cases) {
        // KindOf gives no refusal for an accepted change and the refusal kind otherwise, so
        // std::nullopt means the change may go ahead.
        EXPECT_EQ(KindOf(db.CheckPasswordChange(c.Old, c.New, c.Repeated)), c.Refusal) << c.Name;
        EXPECT_EQ(db.State().DbPassword, Password) << c.Name; // a check changes nothing
    }
    // The swap hands back the password it replaces, so that a failed save can put it back.
    EXPECT_EQ(db.SwapPassword(newPassword), Password);
    EXPECT_EQ(db.State().DbPassword, newPassword);
    EXPECT_TRUE(db.IsOpen());
    // An empty new password is not taken: nothing is handed back and the current password stays.
    EXPECT_TRUE(db.SwapPassword(QString()).isEmpty());
    EXPECT_EQ(db.State().DbPassword, newPassword);
    db.Close();
}

TEST_F(DatabaseTest, ChangesToTheTableLeaveItUnsaved)
{
    const QString path = Path(u"jelszavak.tvx"_s);
    WriteDatabase(path, ThreeEntries);
    const TEntry renamed = Entry("Alfa", "alfa.hu");
    const struct
    {
        const char* Name;
        // Each change reports whether it was taken; Replace is wrapped so that it fits this
        // signature.
        std::function<bool(TDatabase&)> Change;
        QStringList Names;
    } cases[] = {
        {"add", [](TDatabase& d) { return d.Add(Entry("Új")); }, {"Ügyfélkapu", "bank", "Posta", "Új"}},
        {"replace",
         [&](TDatabase& d) {
             // Position 2 is the second record, "bank", since records are counted from 1.
             d.Replace(2, renamed);
             return true;
         },
         {"Ügyfélkapu", "Alfa", "Posta"}},
        {"remove", [](TDatabase& d) { return d.Remove(1); }, {"bank", "Posta"}},
    };
    for (const auto& c : cases) {
        // Every case reopens the file, so each starts from the same three records.
        ASSERT_TRUE(Open(path)) << c.Name;
        EXPECT_TRUE(c.Change(db)) << c.Name;
        EXPECT_EQ(db.Entries().Names(), c.Names) << c.Name;
        // An accepted change gives the saved mark first, then the table.
        EXPECT_EQ(Signals, (QStringList{u"saved 0"_s, u"entries"_s})) << c.Name;
        EXPECT_FALSE(db.IsSaved()) << c.Name;
        // Only the saved mark is checked after the discard; the close and reopen give the next
        // case a fresh table.
        db.DiscardChanges();
        EXPECT_TRUE(db.IsSaved()) << c.Name;
        db.Close();
    }
}

TEST_F(DatabaseTest, RefusedChangesLeaveTableAndMarkAlone)
{
    OpenThree(u"a.tvx"_s);
    // With three records counted from 1, positions 0 and 4 and a negative one are all out of
    // range.
    for (const int position : {0, 4, -1})
        EXPECT_FALSE(db.Remove(position)) << position;
    // Filled through the test access straight into the table, so neither the saved mark nor the
    // signal log changes.
    for (int i = db.Entries().EntryCount; i < MaxEntries; ++i)
        TDatabaseTestAccess::Entries(db).Append(Entry("x"));
    // Cleared so that only the refused Add could add to the log.
    Signals.clear();
    EXPECT_FALSE(db.Add(Entry("egy túl sok")));
    EXPECT_EQ(db.Entries().EntryCount, MaxEntries);
    EXPECT_TRUE(db.IsSaved());
    EXPECT_TRUE(Signals.isEmpty());
}

TEST_F(DatabaseTest, SortOrdersByTheCollatorAndMarksNothing)
{
    OpenThree(u"a.tvx"_s);
    QCollator collator;
    // Case-insensitive, so "bank" sorts before "Posta" despite the capital letter.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    db.Sort(collator);
    EXPECT_EQ(db.Entries().Names(), (QStringList{"bank", "Posta", "Ügyfélkapu"}));
    // Sorting gives the table signal but leaves the saved mark alone; only MarkChanged clears it.
    EXPECT_EQ(Signals, QStringList{u"entries"_s});
    EXPECT_TRUE(db.IsSaved());
    db.MarkChanged();
    EXPECT_FALSE(db.IsSaved());
}

TEST_F(DatabaseTest, ExportGoesBesideTheDatabase)
{
    OpenThree(u"jelszavak.tvx"_s);
    const TOutcome exported = db.Export();
    ASSERT_TRUE(exported) << exported.Reason().toStdString();
    // The export has the database's base name with ".txt", in the same folder.
    EXPECT_EQ(db.ExportPath(), Path(u"jelszavak.txt"_s));
    EXPECT_EQ(ReadBytes(db.ExportPath()), BuildExportBytes(db.Entries()));

    ASSERT_TRUE(QDir(Dir.path()).mkdir(u"foglalt.txt"_s)); // a folder where the export would go
    // Setting only the name moves where the export goes, without opening another database.
    db.SetFileName(Path(u"foglalt.tvx"_s));
    const TOutcome refused = db.Export();
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.Reason().isEmpty());
}

TEST_F(DatabaseTest, ImportAppendsAndOpensUnderTheImportPassword)
{
    const QString database = Path(u"jelszavak.tvx"_s);
    WriteDatabase(database, ThreeEntries);
    const QString import = Path(u"import.txt"_s);
    TEntryTable one;
    Fill(one, {Entry("importált", "i.hu")});
    // The import file is built with the export's own format, so it holds exactly one record.
    WriteBytes(import, BuildExportBytes(one));
    const struct
    {
        const char* Name;
        bool OpenBefore;
        int Count;
        QString FileName;
    } cases[] = {
        {"nothing open", false, 1, QString()}, // the first save asks for a name
        {"database open", true, 4, database},
    };
    for (const auto& c : cases) {
        db.Close();
        db.SetFileName(database); // the last database of an earlier run
        if (c.OpenBefore) {
            ASSERT_TRUE(Open(database)) << c.Name;
        }
        Signals.clear();
        // The second argument becomes the password of the resulting database.
        const TResult<TImportCounts> counts = db.Import(import, u"import"_s);
        ASSERT_TRUE(counts) << c.Name;
        EXPECT_EQ(counts.Value().Imported, 1) << c.Name;
        EXPECT_EQ(db.Entries().EntryCount, c.Count) << c.Name;
        // The imported record is appended: its position is the new count, after any records
        // already open.
        EXPECT_EQ(db.Entries()[c.Count].Name, u"importált"_s) << c.Name;
        // In both cases the database now uses the import password.
        EXPECT_EQ(db.State().DbPassword, u"import"_s) << c.Name;
        // With nothing open, the name set before is dropped, so it is empty after the import.
        EXPECT_EQ(db.FileName(), c.FileName) << c.Name;
        EXPECT_TRUE(Signals.contains(u"entries"_s)) << c.Name;
    }

    const TResult<TImportCounts> missing = db.Import(Path(u"nincs.txt"_s), u"más"_s);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.Reason().isEmpty());
    // A failed import changes neither the password nor the table.
    EXPECT_EQ(db.State().DbPassword, u"import"_s);
    EXPECT_EQ(db.Entries().EntryCount, 4);
}
// The fingerprint a save compares against: one changed byte anywhere (in each of the hash's lanes, in the
// bytes after the last whole round of them) or a byte more or less is a changed file.
TEST(FileFingerprint, EveryChangedByteAndEverySizeChangeIsSeen)
{
    QByteArray bytes(200, '\0');
    // The bytes repeat the letters A to Z, so each byte differs from its neighbours.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('A' + i % 26);
    const TFileFingerprint original = TFileFingerprint::Of(bytes);
    // A separate copy of the same bytes gives the same fingerprint, so only the content counts.
    EXPECT_EQ(TFileFingerprint::Of(QByteArray(bytes)), original);
    for (int i = 0; i < bytes.size(); ++i) {
        QByteArray changed = bytes;
        // Each byte in turn has its lowest bit flipped, so every position is tried once.
        changed[i] = static_cast<char>(changed[i] ^ 1);
        EXPECT_NE(TFileFingerprint::Of(changed), original) << "byte " << i;
    }
    // One byte shorter and one byte longer: both must differ from the original.
    EXPECT_NE(TFileFingerprint::Of(QByteArrayView(bytes).first(199)), original);
    EXPECT_NE(TFileFingerprint::Of(bytes + 'A'), original);
}

} // namespace
