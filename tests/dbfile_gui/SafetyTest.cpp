// Damaged files open with what can be read and keep the good ".bak" copy; the files the program writes are
// owner-only whatever the umask.
#include "DbWindowFixture.h"
#include "support/DatabaseTestAccess.h"

#include "dbfile/NewDBandPass.h"
#include "support/FaultyFileCalls.h"
#include "support/FileMode.h"

#include <QFileInfo>

#include <functional>

namespace {
// The record text of ThreeEntries as the writer makes it.
QString WholeRecordText()
{
    TEntryTable table;
    Fill(table, ThreeEntries);
    return BuildRecordText(table);
}

// The message of a damaged file's open, for the entries `form` shows, ending with the line about the copy.
QString DamagedMessage(TForm1& form, const QString& copy)
{
    return QString::fromUtf8("Az adatbázis fájl sérült!\r%1 bejegyzést sikerült beolvasni.\r")
               .arg(form.Database().Entries().EntryCount) +
           copy;
}
} // namespace

TEST_F(DbWindowTest, DamagedFileOpensWhatCanBeReadAndKeepsTheBackupCopy)
{
    const QString path = Path(QStringLiteral("adatok.tvx"));
    const QString backup = Path(QStringLiteral("adatok.bak"));
    const QString text = WholeRecordText();
    const qsizetype secondLine = text.indexOf(QStringLiteral("\r\n")) + 2;
    const qsizetype insideField = text.indexOf(QStringLiteral("kovács"), 0) + 3;
    const qsizetype afterField = text.indexOf(QChar(FieldSeparator), secondLine) + 1;
    WriteDatabase(path, Password, ThreeEntries);
    const QByteArray good = ReadBytes(path);
    const qsizetype thirdLine = good.indexOf("\r\n", good.indexOf("\r\n") + 2) + 2;
    const qsizetype thirdLineEnd = good.size() - 2;
    const struct
    {
        const char* what;
        QByteArray bytes;
        int entries; // -1: as many as could be read
    } cases[] = {
        {"record text cut inside a field", FileWithRecordText(OwnCodec, Password, text.left(insideField)), 1},
        {"record text cut between fields", FileWithRecordText(OwnCodec, Password, text.left(afterField)), 2},
        {"last record without its line end", FileWithRecordText(OwnCodec, Password, text.chopped(2)), 3},
        {"a field too few", FileWithRecordText(OwnCodec, Password, text.left(secondLine - 3) + QStringLiteral("\r\n")),
         1},
        {"third line cut after a third", good.left(thirdLine + (thirdLineEnd - thirdLine) / 3), -1},
        {"third line cut at a group of four", good.left(thirdLine + (thirdLineEnd - thirdLine) / 8 * 4), -1},
        {"third line cut one short", good.left(thirdLineEnd - 1), -1},
        {"padding inside the third line", QByteArray(good).replace(thirdLine + 40, 1, "="), -1},
        {"a line after the entry line", good + "QUJD\r\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDatabase(backup, Password, {});
        const QByteArray earlierCopy = ReadBytes(backup);
        WriteBytes(path, c.bytes);
        services.Messages.clear();
        Open(path, Password);
        TDatabaseTestAccess::WaitForBackups(form.Database());
        if (c.entries >= 0) {
            EXPECT_EQ(form.Database().Entries().EntryCount, c.entries);
        }
        EXPECT_EQ(ReadBytes(backup), earlierCopy);
        ASSERT_EQ(services.Messages.size(), 1u);
        EXPECT_EQ(services.LastMessage(),
                  DamagedMessage(form, QString::fromUtf8("A biztonsági másolat megmaradt: ") + backup));
        EXPECT_EQ(services.Messages.back().TopLeft, MainAt(10, 100));
        EXPECT_TRUE(form.Database().State().IsOpen());
    }

    // With no copy yet, the damaged file is kept: it may still be recovered.
    QFile::remove(backup);
    const QByteArray damaged = good.left(thirdLineEnd - 1);
    WriteBytes(path, damaged);
    services.Messages.clear();
    Open(path, Password);
    TDatabaseTestAccess::WaitForBackups(form.Database());
    EXPECT_EQ(ReadBytes(backup), damaged);
    EXPECT_TRUE(services.LastMessage().endsWith(QString::fromUtf8("A sérült fájlról másolat készült: ") + backup));

    // A whole file still replaces the copy, and says nothing.
    WriteDatabase(path, Password, ThreeEntries);
    services.Messages.clear();
    Open(path, Password);
    TDatabaseTestAccess::WaitForBackups(form.Database());
    EXPECT_EQ(ReadBytes(backup), ReadBytes(path));
    EXPECT_TRUE(services.Messages.empty());
}

// With no copy yet and none to be made, the message says that none was made and why, rather than naming a
// copy that is not there. As root no folder is read-only: the system's answer comes through the calls.
TEST_F(DbWindowTest, DamagedFileWhoseCopyCannotBeMadeSaysSo)
{
    const QString path = Path(QStringLiteral("adatok.tvx"));
    const QString backup = Path(QStringLiteral("adatok.bak"));
    WriteDatabase(path, Password, ThreeEntries);
    const QByteArray good = ReadBytes(path);
    const QByteArray damaged = good.left(good.size() - 3); // the entry line cut one short
    const struct
    {
        const char* what;
        bool link;
        TFaultyFileCalls calls;
        QString why;
    } cases[] = {
        {"a link to nothing at the copy's name",
         true,
         {},
         QString::fromUtf8("Hivatkozás (link) vagy nem közönséges fájl, ezért nem írható felül: ") + backup},
        {"a read-only folder",
         false,
         {TFileCall::CreateNew, EACCES},
         QString::fromUtf8("A fájl nem hozható létre: ") + backup + QLatin1Char('\n') + CauseText(EACCES)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(backup);
        WriteBytes(path, damaged);
        if (c.link) {
            ASSERT_TRUE(QFile::link(Path(QStringLiteral("nincs")), backup));
        }
        TFaultyFileCalls calls = c.calls;
        const TFileCallsInUse faulty(form.Database(), calls);
        services.Messages.clear();

        Open(path, Password);
        ASSERT_EQ(services.Messages.size(), 1u);
        EXPECT_EQ(services.LastMessage(),
                  DamagedMessage(form, QString::fromUtf8("A sérült fájlról nem készült másolat!\r") + c.why));
        EXPECT_FALSE(QFileInfo::exists(backup));
    }
}

// The message names a copy only where one is: a damaged database opened at its own copy's name has none, and
// a copy whose folder could not be synced after it took its name is one.
TEST_F(DbWindowTest, DamagedFileMessageNamesOnlyACopyThatIsThere)
{
    const struct
    {
        const char* What;
        QString Opened;
        TFaultyFileCalls Calls;
        QString Copy; // the message's last line
    } cases[] = {
        {"opened at its copy's name",
         Path(QStringLiteral("adatok.bak")),
         {},
         QString::fromUtf8("A sérült fájlról nem készült másolat!\rA másolat helyén maga az adatbázis van, ezért nem "
                           "készül másolat: ") +
             Path(QStringLiteral("adatok.bak"))},
        // The copy took its name, but its folder could not be synced: it is there.
        {"a copy whose folder cannot be synced",
         Path(QStringLiteral("adatok.tvx")),
         {TFileCall::SyncFolder, EIO},
         QString::fromUtf8("A sérült fájlról másolat készült: ") + Path(QStringLiteral("adatok.bak"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const QString backup = BackupFileName(c.Opened);
        QFile::remove(backup);
        WriteDatabase(c.Opened, Password, ThreeEntries);
        const QByteArray good = ReadBytes(c.Opened);
        const QByteArray damaged = good.left(good.size() - 3); // the entry line cut one short
        WriteBytes(c.Opened, damaged);
        TFaultyFileCalls calls = c.Calls;
        const TFileCallsInUse faulty(form.Database(), calls);
        services.Messages.clear();

        Open(c.Opened, Password);
        ASSERT_EQ(services.Messages.size(), 1u);
        EXPECT_EQ(services.LastMessage(), DamagedMessage(form, c.Copy));
        EXPECT_EQ(ReadBytes(backup), damaged);
    }
}

// Each way a file comes to be, with the usual umask 022: the file is readable by its owner alone.
TEST_F(DbWindowTest, NewFilesAreOwnerOnlyWhateverTheUmask)
{
    const TUmask umask(022);
    const QString opened = Path(QStringLiteral("megnyitott.tvx"));
    WriteDatabase(opened, Password, ThreeEntries);
    const struct
    {
        const char* route;
        std::function<void()> act;
        QString file;
    } routes[] = {
        {"the copy made at opening",
         [&] {
             Open(opened, Password);
             TDatabaseTestAccess::WaitForBackups(form.Database());
         },
         Path(QStringLiteral("megnyitott.bak"))},
        {"save as",
         [&] {
             services.FileAnswers.push_back(Path(QStringLiteral("masolat.tvx")));
             form.MentesmaskentClick();
         },
         Path(QStringLiteral("masolat.tvx"))},
        {"new database",
         [&] {
             services.FileAnswers.push_back(Path(QStringLiteral("uj.tvx")));
             form.UjAdatbazisClick();
             TypeText(windows->NewDB->LabeledEditPass1, Password);
             TypeText(windows->NewDB->LabeledEditPass2, Password);
             windows->NewDB->OKButtonClick();
         },
         Path(QStringLiteral("uj.tvx"))},
        {"save of a database without a file",
         [&] {
             services.FileAnswers.push_back(QString()); // the new database's save dialog cancelled
             form.UjAdatbazisClick();
             TypeText(windows->NewDB->LabeledEditPass1, Password);
             TypeText(windows->NewDB->LabeledEditPass2, Password);
             windows->NewDB->OKButtonClick();
             services.FileAnswers.push_back(Path(QStringLiteral("mentett.tvx")));
             form.SaveDatabase();
         },
         Path(QStringLiteral("mentett.tvx"))},
    };
    for (const auto& r : routes) {
        SCOPED_TRACE(r.route);
        r.act();
        ASSERT_TRUE(QFileInfo::exists(r.file));
        EXPECT_EQ(ModeOf(r.file), 0600u);
    }
    form.menueTXTClick();
    EXPECT_EQ(ModeOf(Path(QStringLiteral("mentett.txt"))), 0600u) << "export";
}

// A replaced database keeps the mode its owner gave it; its ".bak" copy is never wider.
TEST_F(DbWindowTest, ReplacedFilesKeepTheirModeAndTheCopyIsNeverWider)
{
    const TUmask umask(022);
    const QString path = Path(QStringLiteral("adatok.tvx"));
    const QString backup = Path(QStringLiteral("adatok.bak"));
    const struct
    {
        mode_t database;
        mode_t earlierCopy; // 0: none
        mode_t copy;
    } cases[] = {
        {0600, 0, 0600}, {0640, 0, 0600}, {0600, 0644, 0600}, {0640, 0644, 0640}, {0644, 0644, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.database << " " << c.earlierCopy);
        QFile::remove(backup);
        if (c.earlierCopy != 0) {
            WriteBytes(backup, "korábbi");
            ASSERT_EQ(::chmod(QFile::encodeName(backup).constData(), c.earlierCopy), 0);
        }
        WriteDatabase(path, Password, ThreeEntries);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.database), 0);
        Open(path, Password);
        TDatabaseTestAccess::WaitForBackups(form.Database());
        EXPECT_EQ(ModeOf(backup), c.copy);
        MarkUnsaved();
        ASSERT_EQ(form.SaveDatabase(), TForm1::TSaveResult::Saved);
        EXPECT_EQ(ModeOf(path), c.database);
    }
    // Save as over an existing file keeps that file's mode too.
    const QString other = Path(QStringLiteral("masik.tvx"));
    WriteBytes(other, "régi");
    ASSERT_EQ(::chmod(QFile::encodeName(other).constData(), 0640), 0);
    services.FileAnswers.push_back(other);
    ASSERT_EQ(form.MentesmaskentClick(), TForm1::TSaveResult::Saved);
    EXPECT_EQ(ModeOf(other), 0640u);
}

// "Bezárás" takes the key and the password it was made from with the database; so does leaving the prompt.
TEST_F(DbWindowTest, ClosingBurnsTheKeyAndThePassword)
{
    const QString path = Path(QStringLiteral("adatok.tvx"));
    WriteDatabase(path, Password, ThreeEntries);
    Open(path, Password);
    ASSERT_TRUE(TDatabaseTestAccess::Codec(form.Database()).HasKey());
    form.Bezaras->trigger();
    EXPECT_FALSE(TDatabaseTestAccess::Codec(form.Database()).HasKey());
    EXPECT_FALSE(TDatabaseTestAccess::Codec(form.Database()).HasPassword());

    OpenThroughMenu(path);
    AnswerPrompt(QStringLiteral("rossz"));
    ASSERT_TRUE(TDatabaseTestAccess::Codec(form.Database()).HasKey()); // the key of the password tried
    QTest::keyClick(windows->dbpassform.get(), Qt::Key_Escape);
    EXPECT_FALSE(TDatabaseTestAccess::Codec(form.Database()).HasKey());
    EXPECT_FALSE(TDatabaseTestAccess::Codec(form.Database()).HasPassword());
}
