// The ".bak" copy and the text export lie beside the database, where others may have put names: neither is
// ever written through a link or onto anything but a regular file. A database named like its own copy is
// never copied over itself.
#include "DbTestSupport.h"
#include "FileWriters.h"

#include "dbfile/BackupWriter.h"
#include "support/FaultyFileCalls.h"
#include "support/FileMode.h"
#include "textio/TextExport.h"

#include <QDir>
#include <QFileInfo>

#include <deque>
#include <functional>

#include <unistd.h>

namespace {
const QByteArray Mine = "a file of the user's";

bool MakeLink(const QString& target, const QString& link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

QStringList Names(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString Refusal(const QString& path)
{
    return QString::fromUtf8("Hivatkozás (link) vagy nem közönséges fájl, ezért nem írható felül: %1").arg(path);
}
} // namespace

TEST_F(DbFileTest, CopyAndExportGoOnlyWhereNothingOrARegularFileIs)
{
    TEntryTable table;
    Fill(table, {Entry("bank", "bank.hu", "eva", "b4nk")});
    const QString db = Path("adatok.tvx");
    const QString victim = Path("sajat.txt");
    const struct
    {
        const char* what;
        QString target;
        std::function<TOutcome()> write;
        QByteArray bytes;
    } writers[] = {
        {"copy", Path("adatok.bak"), [&] { return WithoutKind(WriteBackupCopy(db, "the bytes read")); },
         "the bytes read"},
        {"export", Path("adatok.txt"), [&] { return ExportEntries(table, db, SystemFileCalls()); },
         BuildExportBytes(table)},
    };
    const struct
    {
        const char* what;
        std::function<bool(const QString& target)> make;
        bool written;
    } targets[] = {
        {"nothing yet", [](const QString&) { return true; }, true},
        {"an earlier file others may read",
         [](const QString& target) {
             WriteBytes(target, "earlier");
             return ::chmod(QFile::encodeName(target).constData(), 0644) == 0;
         },
         true},
        {"a link to another file", [&](const QString& target) { return MakeLink(victim, target); }, false},
        {"a link to nothing", [&](const QString& target) { return MakeLink(Path("nincs"), target); }, false},
        {"a folder", [](const QString& target) { return QDir().mkdir(target); }, false},
        {"a pipe", [](const QString& target) { return ::mkfifo(QFile::encodeName(target).constData(), 0600) == 0; },
         false},
    };
    for (const auto& w : writers) {
        for (const auto& t : targets) {
            SCOPED_TRACE(testing::Message() << w.what << " over " << t.what);
            for (const QString& name : Names(Dir.path()))
                ASSERT_TRUE(QFile::remove(Path(name)) || QDir(Path(name)).removeRecursively());
            WriteBytes(db, "the database");
            ASSERT_EQ(::chmod(QFile::encodeName(db).constData(), 0600), 0);
            WriteBytes(victim, Mine);
            ASSERT_TRUE(t.make(w.target));
            QStringList expectedNames = Names(Dir.path());
            if (t.written && !expectedNames.contains(QFileInfo(w.target).fileName())) {
                expectedNames.append(QFileInfo(w.target).fileName());
                expectedNames.sort();
            }
            const bool wasLink = QFileInfo(w.target).isSymLink();
            const bool wasFolder = QFileInfo(w.target).isDir();

            EXPECT_EQ(w.write().Ok(), t.written);
            EXPECT_EQ(ReadBytes(victim), Mine);
            EXPECT_FALSE(QFileInfo::exists(Path("nincs")));
            EXPECT_EQ(Names(Dir.path()), expectedNames) << "a temporary file left behind";
            const QFileInfo now(w.target);
            if (t.written) {
                EXPECT_TRUE(now.isFile() && !now.isSymLink());
                EXPECT_EQ(ReadBytes(w.target), w.bytes);
                EXPECT_EQ(ModeOf(w.target), 0600u);
            } else {
                EXPECT_EQ(now.isSymLink(), wasLink);
                EXPECT_EQ(now.isDir(), wasFolder);
            }
        }
    }
}

// A link put in place after the first look, while the file is written, is seen right before the rename.
TEST_F(DbFileTest, LinkPutInPlaceWhileWritingIsSeenBeforeTheRename)
{
    const QString target = Path("adatok.txt");
    const QString victim = Path("sajat.txt");
    WriteBytes(victim, Mine);
    TFaultyFileCalls calls;
    calls.Before = [&](TFileCall call) {
        if (call == TFileCall::Close) {
            ASSERT_TRUE(MakeLink(victim, target));
        }
    };
    const TWriteOutcome saved = SaveRegularFileAtomically(target, "plain text", OwnerOnly, calls);
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.Reason(), Refusal(target));
    EXPECT_EQ(ReadBytes(victim), Mine);
    EXPECT_TRUE(QFileInfo(target).isSymLink());
    EXPECT_EQ(Names(Dir.path()), QStringList({"adatok.txt", "sajat.txt"}));
}

// The file written beside the target is made new: a link put beforehand at the name it is given is never
// opened. The writer passes the name over for another, or fails when it finds none free.
TEST_F(DbFileTest, TemporaryFileIsMadeNewNeverThroughALinkAtItsName)
{
    TEntryTable table;
    Fill(table, {Entry("bank", "bank.hu", "eva", "b4nk")});
    const QString db = Path("adatok.tvx");
    const QString victim = Path("sajat.txt");
    constexpr quint32 Planted = 0xABCDEF;
    for (const TFileWriter& w : FileWriters(Codec, "jelszo", table, db)) {
        for (const bool anotherNameFree : {true, false}) {
            SCOPED_TRACE(testing::Message() << w.What << (anotherNameFree ? ", another name free" : ", no name free"));
            for (const QString& name : Names(Dir.path()))
                ASSERT_TRUE(QFile::remove(Path(name)));
            WriteBytes(db, "the database");
            WriteBytes(victim, Mine);
            const QString link = TemporaryName(w.Target, Planted);
            ASSERT_TRUE(MakeLink(victim, link));
            const QByteArray before = ReadBytes(w.Target);
            TFaultyFileCalls calls;
            calls.Names = std::deque<quint32>(64, Planted);
            if (anotherNameFree)
                calls.Names = {Planted, Planted + 1};

            const TOutcome written = w.Write(calls);
            EXPECT_EQ(written.Ok(), anotherNameFree) << written.Reason().toStdString();
            EXPECT_EQ(ReadBytes(victim), Mine);
            EXPECT_EQ(QFileInfo(link).symLinkTarget(), victim);
            EXPECT_EQ(ReadBytes(w.Target) == before, !anotherNameFree);
            QStringList expected = {QFileInfo(db).fileName(), QFileInfo(link).fileName(), "sajat.txt"};
            if (anotherNameFree && w.Target != db)
                expected.append(QFileInfo(w.Target).fileName());
            expected.sort();
            EXPECT_EQ(Names(Dir.path()), expected);
        }
    }
}

// The copy queued at opening comes after a save of "x.bak" made meanwhile: the saved file stays. So it does
// when the database is reached through a link whose ".bak" name is the database itself, or is a hard
// link of it.
TEST_F(DbFileTest, DatabaseNamedLikeItsCopyIsNeverCopiedOverItself)
{
    ASSERT_TRUE(QDir(Dir.path()).mkdir("mappa"));
    ASSERT_TRUE(MakeLink(Path("x.bak"), Path("y.bak")));
    ASSERT_TRUE(MakeLink(Path("x.bak"), Path("x.tvx")));
    WriteBytes(Path("x.bak"), "saved since");
    ASSERT_EQ(::link(QFile::encodeName(Path("x.bak")).constData(), QFile::encodeName(Path("h.tvx")).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(Path("x.bak")).constData(), QFile::encodeName(Path("h.bak")).constData()), 0);
    const QString names[] = {Path("x.bak"), Path("mappa/../x.bak"), Path("y.bak"), Path("x.tvx"), Path("h.tvx")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        WriteBytes(Path("x.bak"), "saved since"); // into the file all the names share
        {
            TBackupWriter writer;
            writer.Write(name, "read at opening", SystemFileCalls());
        }
        const TWriteOutcome copied = WriteBackupCopy(name, "read at opening");
        EXPECT_FALSE(copied);
        EXPECT_FALSE(copied.Reason().isEmpty());
        EXPECT_EQ(ReadBytes(Path("x.bak")), "saved since");
        EXPECT_EQ(ReadBytes(Path("h.bak")), "saved since"); // still the same file as h.tvx
        EXPECT_TRUE(IsSameFile(Path("h.tvx"), Path("h.bak")));
    }
}
