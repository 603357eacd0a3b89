#include "DbTestSupport.h"
#include "FileWriters.h"

#include "support/FaultyFileCalls.h"

#include <QDir>

namespace {
const QString Password = "jelszo";

QStringList FolderContents(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

// The database save, the ".bak" copy and the export share one writer. Whichever of its steps fails, with
// the error number the system gives there, the old file stays byte for byte, nothing is left beside it,
// and the failure names the file and the cause.
TEST_F(DbFileTest, FailedWriteLeavesTheOldFileWholeAndSaysWhy)
{
    TEntryTable oldTable, newTable;
    Fill(oldTable, {TEntry{"régi", "", "", "", "", ""}});
    Fill(newTable, {TEntry{"új", "https://uj.hu", "u", "p", "e", QString(5000, u'c')}});
    const QString db = Path("db.tvx");
    const TFaultyFileCalls faults[] = {
        {TFileCall::CreateNew, EACCES},                              // a folder that takes no new file
        {TFileCall::SetMode, EPERM},     {TFileCall::Write, ENOSPC}, // the disk is full from the first byte
        {TFileCall::Write, ENOSPC, 100},                             // part-way
        {TFileCall::Write, 0, 100},                                  // a short write, no reason given
        {TFileCall::Write, EIO, 100},    {TFileCall::Sync, EIO},     // a failing device
        {TFileCall::Sync, EDQUOT},                                   // a network file system's quota, told at the sync
        {TFileCall::Close, EDQUOT},      {TFileCall::Rename, EIO},
    };
    for (const TFileWriter& w : FileWriters(Codec, Password, newTable, db)) {
        for (const TFaultyFileCalls& fault : faults) {
            SCOPED_TRACE(testing::Message() << w.What << ", " << *fault.Fails << " fails with " << fault.Error);
            const TOutcome first = SaveDatabaseFile(Codec, Password, oldTable, db);
            ASSERT_TRUE(first) << first.Reason().toStdString();
            if (w.Target != db)
                WriteBytes(w.Target, "an earlier one");
            const QByteArray before = ReadBytes(w.Target);
            const QStringList names = FolderContents(Dir.path());

            TFaultyFileCalls calls = fault;
            const TOutcome written = w.Write(calls);
            EXPECT_FALSE(written);
            EXPECT_TRUE(written.Reason().contains(w.Target)) << written.Reason().toStdString();
            EXPECT_TRUE(written.Reason().endsWith(QLatin1Char('\n') + CauseText(fault.Error)))
                << written.Reason().toStdString();
            EXPECT_EQ(ReadBytes(w.Target), before);
            EXPECT_EQ(FolderContents(Dir.path()), names);
        }
    }
    TEntryTable loaded;
    ASSERT_TRUE(Open(db, Password, loaded));
    EXPECT_EQ(Records(loaded), Records(oldTable));
}

// The folder is synced after the rename, so that the new name survives a power cut. When that fails the
// new file is in place, and the write still fails with the cause.
TEST_F(DbFileTest, FailedFolderSyncIsReportedAfterTheRename)
{
    TEntryTable table;
    Fill(table, {TEntry{"új", "", "", "", "", ""}});
    for (const TFileWriter& w : FileWriters(Codec, Password, table, Path("db.tvx"))) {
        SCOPED_TRACE(w.What);
        for (const QString& name : FolderContents(Dir.path()))
            ASSERT_TRUE(QFile::remove(Path(name)));
        WriteBytes(Path("db.tvx"), "the old file");
        WriteBytes(w.Target, "the old file");
        TFaultyFileCalls calls(TFileCall::SyncFolder, EIO);
        const TOutcome written = w.Write(calls);
        EXPECT_FALSE(written);
        EXPECT_TRUE(written.Reason().contains(w.Target)) << written.Reason().toStdString();
        EXPECT_TRUE(written.Reason().endsWith(QLatin1Char('\n') + CauseText(EIO))) << written.Reason().toStdString();
        EXPECT_NE(ReadBytes(w.Target), "the old file");
        EXPECT_EQ(FolderContents(Dir.path()).size(), w.Target == Path("db.tvx") ? 1 : 2);
    }
}

TEST_F(DbFileTest, SaveIntoAPlaceThatCannotHoldAFileFails)
{
    TEntryTable table;
    Fill(table, {TEntry{"a", "", "", "", "", ""}});
    WriteBytes(Path("file.tvx"), "not a folder");
    for (const QString& path : {Path("nincs/db.tvx"), Path("file.tvx/db.tvx")}) {
        const TOutcome saved = SaveDatabaseFile(Codec, Password, table, path);
        EXPECT_FALSE(saved) << path.toStdString();
        EXPECT_FALSE(saved.Reason().isEmpty());
    }
    EXPECT_EQ(ReadBytes(Path("file.tvx")), "not a folder");

    EXPECT_FALSE(SaveDatabaseFile(Codec, QString(), table, Path("db.tvx")));
    EXPECT_FALSE(QFile::exists(Path("db.tvx")));
}

TEST_F(DbFileTest, FullTableSavesAndLoads)
{
    TEntryTable table, loaded;
    for (int i = 0; i < MaxEntries; ++i)
        table.Append(TEntry{QString("Oldal %1").arg(i), "https://example.com/" + QString::number(i), "user",
                            QString::fromUtf8("jelszó%1").arg(i), "mail@example.com", "megjegyzés"});
    ASSERT_TRUE(SaveDatabaseFile(Codec, Password, table, Path("teli.tvx")));
    ASSERT_TRUE(Open(Path("teli.tvx"), Password, loaded));
    EXPECT_EQ(Records(loaded), Records(table));
}
