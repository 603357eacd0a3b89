#include "DbTestSupport.h"
#include "FileWriters.h"

#include "support/FaultyFileCalls.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {
const QString Password = "jelszo";

QStringList FolderContents(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The text of the link at `path`, as written; empty where no link is.
QByteArray LinkText(const QString& path)
{
    char text[4096];
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return size < 0 ? QByteArray() : QByteArray(text, size);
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

// A link the user made is followed as the system follows it: its text is read from the folder the link
// really lies in, which may itself be reached through a linked folder, so ".." leads out of that folder and
// not out of the one the path names. The file at the end of the chain is replaced, or made where the chain
// leads when nothing is there yet, that folder is the one synced, and every link stays a link. A loop of
// links writes nothing.
TEST_F(DbFileTest, DatabaseIsSavedWhereTheLinkLeadsThroughALinkedFolder)
{
    TEntryTable table;
    Fill(table, {TEntry{"új", "https://uj.hu", "u", "p", "", ""}});
    const auto link = [this](const char* text, const char* at) {
        return ::symlink(text, QFile::encodeName(Path(at)).constData()) == 0;
    };
    for (const char* folder : {"d", "d/x", "d/x/y", "d/x/z"})
        ASSERT_TRUE(QDir(Dir.path()).mkdir(folder));
    WriteBytes(Path("d/x/z/db.tvx"), "the old file");
    ASSERT_TRUE(link("x/y", "d/ly"));
    ASSERT_TRUE(link("../z/db.tvx", "d/ly/link.tvx")); // to a file
    ASSERT_TRUE(link("../z/uj.tvx", "d/ly/uj.tvx"));   // to nothing yet
    ASSERT_TRUE(link("kozep.tvx", "d/ly/lanc.tvx"));   // a chain that ends in nothing yet
    ASSERT_TRUE(link("../z/masik.tvx", "d/ly/kozep.tvx"));
    ASSERT_TRUE(link("hurok2.tvx", "d/hurok1.tvx")); // a loop
    ASSERT_TRUE(link("hurok1.tvx", "d/hurok2.tvx"));
    const struct
    {
        const char* Link;
        const char* Written; // none: the save fails
    } cases[] = {
        {"d/ly/link.tvx", "d/x/z/db.tvx"},
        {"d/ly/uj.tvx", "d/x/z/uj.tvx"},
        {"d/ly/lanc.tvx", "d/x/z/masik.tvx"},
        {"d/hurok1.tvx", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Link);
        const QStringList links = {"d/ly",           "d/ly/link.tvx", "d/ly/uj.tvx", "d/ly/lanc.tvx",
                                   "d/ly/kozep.tvx", "d/hurok1.tvx",  "d/hurok2.tvx"};
        QByteArrayList texts;
        for (const QString& name : links)
            texts << LinkText(Path(name));

        TFaultyFileCalls calls; // the system's, the folders synced recorded
        const TOutcome saved = SaveDatabaseFile(Codec, Password, table, Path(c.Link), calls);
        EXPECT_EQ(saved.Ok(), c.Written != nullptr) << saved.Reason().toStdString();
        if (c.Written) {
            TEntryTable loaded;
            ASSERT_TRUE(Open(Path(c.Written), Password, loaded));
            EXPECT_EQ(Records(loaded), Records(table));
            EXPECT_EQ(calls.SyncedFolders,
                      QByteArrayList{QFile::encodeName(QFileInfo(Path("d/x/z")).canonicalFilePath())});
        } else {
            EXPECT_TRUE(saved.Reason().contains(Path(c.Link))) << saved.Reason().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(Path("d/z")));
        for (qsizetype k = 0; k < links.size(); ++k) {
            EXPECT_FALSE(texts[k].isEmpty()) << links[k].toStdString();
            EXPECT_EQ(LinkText(Path(links[k])), texts[k]) << links[k].toStdString();
        }
        EXPECT_EQ(FolderContents(Path("d/x/y")), QStringList({"kozep.tvx", "lanc.tvx", "link.tvx", "uj.tvx"}));
        EXPECT_EQ(FolderContents(Path("d")), QStringList({"hurok1.tvx", "hurok2.tvx", "ly", "x"}));
    }
    EXPECT_EQ(FolderContents(Path("d/x/z")), QStringList({"db.tvx", "masik.tvx", "uj.tvx"}));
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
