/*
 * Drives the text export and import menu commands of a whole program on the fake desktop. Each
 * test checks the files written, the table and list contents, the database state and the single
 * centred message each command shows. SetUp starts the program with --debug, and states are
 * reached through OpenAsIfLoaded rather than real loads. Import writes its bytes into the test's
 * temporary folder and queues that path as the dialog's answer, so every import reads a real file.
 */
#include "support/DatabaseTestAccess.h"
#include "support/OpenDatabase.h"
#include "support/SettingsProgram.h"

#include "dbfile/DbTestSupport.h"
#include "dialogs/MailMenu.h"
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"
#include "store/AnsiText.h"
#include "textio/TextExport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>

namespace {
using namespace Qt::Literals::StringLiterals;

// One record of an export file, in the code page the file uses.
QByteArray Record(const char* name, const char* url = "", const char* password = "")
{
    // Fields go in a fixed order, each on its own CRLF line, and a record ends with a line of 32
    // '=' signs. Only name, URL and password carry text; the username, e-mail and comment lines
    // stay empty.
    return ToAnsiBytes(u"<NAME>"_s + QString::fromUtf8(name) + u"\r\n<URL>"_s + QString::fromUtf8(url) +
                       u"\r\n<USERNAME>\r\n<PASSWORD>"_s + QString::fromUtf8(password) +
                       u"\r\n<EMAIL>\r\n<COMMENT>\r\n================================\r\n"_s);
}

class TextCommandsTest : public SettingsProgramTest
{
protected:
    // A test may call this again after putting values into the settings store; Start then builds
    // new windows that read them, replacing the previous program.
    void SetUp() override { form = &Start({u"--debug"_s}); }

    // The password becomes "jelszo", which OpenAsIfLoaded sets, so a test can tell whether an
    // import replaced it.
    void OpenWith(const QList<TEntry>& entries, const QString& fileName) { OpenAsIfLoaded(*form, entries, fileName); }

    // Imports `bytes` through the menu command, answering its file dialog.
    void Import(const QByteArray& bytes)
    {
        const QString path = dir.filePath(u"import.txt"_s);
        WriteBytes(path, bytes);
        // Consumed by the open dialog the import command shows.
        services.FileAnswers.push_back(path);
        form->menuiTXT->trigger();
    }

    // The list shows the table in the same order.
    void ExpectListMatchesTable() const
    {
        // Asserted first so the loop cannot index past the table; list row i shows table entry i +
        // 1 because the table counts from 1.
        ASSERT_EQ(form->ComboBox1->count(), form->Database().Entries().EntryCount);
        for (int i = 0; i < form->ComboBox1->count(); ++i)
            EXPECT_EQ(form->ComboBox1->itemText(i), form->Database().Entries()[i + 1].Name) << i;
    }

    TForm1* form = nullptr;
};
} // namespace

TEST_F(TextCommandsTest, ExportWritesBesideTheOpenDatabaseAndSaysWhere)
{
    // Only the file's own ".tvx" ending, in any case, becomes ".txt"; a folder named "régi.tvx"
    // keeps its name. Without that ending, ".txt" is appended.
    const struct
    {
        QString Database, Export;
    } cases[] = {
        {u"régi.tvx/Jelszavak.TVX"_s, u"régi.txt/Jelszavak.txt"_s},
        {u"jelszavak"_s, u"jelszavak.txt"_s}, // no ".tvx": the database itself stays as it was
    };
    // Both folders must exist, because the database sits in one and the export lands in the other.
    for (const QString& folder : {u"régi.tvx"_s, u"régi.txt"_s})
        ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
    const QList<TEntry> entries = {Entry("Bank", "https://bank.hu", "én", "titok", "", "megjegyzés"), Entry("Üres")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Database.toStdString());
        const QString database = dir.filePath(c.Database);
        WriteBytes(database, "[TVXfile3]\r\n");
        OpenWith(entries, database);
        // Cleared so that each case expects exactly one report.
        services.Messages.clear();
        form->menueTXT->trigger();
        // The file must match BuildExportBytes for the same table byte for byte.
        EXPECT_EQ(ReadBytes(dir.filePath(c.Export)), BuildExportBytes(form->Database().Entries()));
        EXPECT_EQ(ReadBytes(database), "[TVXfile3]\r\n");
        ASSERT_EQ(services.Messages.size(), 1u);
        EXPECT_TRUE(services.Messages[0].Centred);
        EXPECT_EQ(services.Messages[0].Text,
                  u"Az exportálás elkészült:\r"_s + dir.filePath(c.Export) + u"\rExportált elemek száma: 2"_s);
    }
}

TEST_F(TextCommandsTest, ExportNeedsAnOpenDatabaseWithAFile)
{
    const QString database = dir.filePath(u"adat.tvx"_s);
    // A file name without a password, then a password without a file name; neither state may
    // export.
    const std::pair<QString, QString> states[] = {{database, QString()}, {QString(), u"jelszo"_s}};
    for (const auto& [fileName, password] : states) {
        form->Database().SetFileName(fileName);
        TDatabaseTestAccess::State(form->Database()).DbPassword = password;
        form->menueTXT->trigger();
    }
    EXPECT_TRUE(services.Messages.empty());
    // An empty folder shows that no export was written and no database file was created.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// A link in the export's place (which another user may have put in a shared folder) is refused, not
// followed: the file it leads to keeps what it holds.
TEST_F(TextCommandsTest, ExportThatCannotBeWrittenSaysSoInsteadOfDone)
{
    const QString linked = dir.filePath(u"adat.txt"_s);
    const QString victim = dir.filePath(u"sajat.txt"_s);
    WriteBytes(victim, "mine");
    ASSERT_TRUE(QFile::link(victim, linked));
    const struct
    {
        QString database;
        QString reason; // empty: the system's, not checked
    } cases[] = {
        {dir.filePath(u"nincs ilyen mappa/adat.tvx"_s), QString()},
        {dir.filePath(u"adat.tvx"_s),
         u"Hivatkozás (link) vagy nem közönséges fájl, ezért nem írható felül: "_s + linked},
    };
    // The first case fails because the folder is missing, with the system's cause. The second
    // targets adat.txt, the link made above, and the message must name the link and the refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        services.Messages.clear();
        OpenWith({Entry("a", "", "", "titok")}, c.database);
        form->menueTXT->trigger();
        ASSERT_EQ(services.Messages.size(), 1u);
        EXPECT_TRUE(services.Messages[0].Text.startsWith(u"Az exportálás nem sikerült:\r"_s));
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(services.Messages[0].Text, u"Az exportálás nem sikerült:\r"_s + linked + u'\r' + c.reason);
        }
        EXPECT_TRUE(services.Messages[0].Centred);
    }
    EXPECT_EQ(ReadBytes(victim), "mine");
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
}

TEST_F(TextCommandsTest, ImportIntoAnEmptyProgramOpensItUnderTheImportPassword)
{
    const struct
    {
        const char* Stored; // "importpassword"; null: not stored
        QString Password;
    } cases[] = {{nullptr, u"kapu"_s}, {"", u"kapu"_s}, {"saját jelszó", u"saját jelszó"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored ? c.Stored : "none");
        if (c.Stored)
            TSettingsSandbox::Put(u"importpassword"_s, QString::fromUtf8(c.Stored));
        // The last database of an earlier run, never opened in this one.
        const QString lastDb = dir.filePath(u"utolsó.tvx"_s);
        WriteBytes(lastDb, "[TVXfile3]\r\n");
        TSettingsSandbox::Put(u"dbase"_s, lastDb);
        // Rebuilds the program so that it reads the "dbase" and "importpassword" values just
        // stored; the last database is remembered as the file name, but its entries are not
        // loaded.
        SetUp();
        ASSERT_EQ(form->Database().State().DbFileName, lastDb);
        services.Messages.clear();
        services.DialogCalls.clear();

        // The name written with "»" is expected back with "›".
        Import(Record("Posta", "https://posta.hu", "p1") + Record("Bank » másik"));
        ASSERT_EQ(services.DialogCalls.size(), 1u);
        EXPECT_FALSE(services.DialogCalls[0].Save);
        EXPECT_EQ(services.DialogCalls[0].Options.Filter, u".txt fájl (*.txt)|*.txt"_s);
        EXPECT_EQ(Records(form->Database().Entries()),
                  (QList<TEntry>{Entry("Posta", "https://posta.hu", "", "p1"), Entry("Bank › másik")}));
        ExpectListMatchesTable();
        EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
        EXPECT_EQ(form->LabeledEditURL->text(), u"https://posta.hu"_s);
        EXPECT_EQ(form->Database().State().DbPassword, c.Password);
        // The title shows no file name, only the unsaved star.
        EXPECT_EQ(form->Database().State().DbSaved, 0); // in no file yet: unsaved, marked so
        EXPECT_EQ(form->GroupBoxMain->title(), u" *"_s);
        EXPECT_TRUE(form->GroupBoxMain->font().bold());
        EXPECT_TRUE(form->Mentes->isEnabled());
        ASSERT_EQ(services.Messages.size(), 1u);
        EXPECT_TRUE(services.Messages[0].Centred);
        EXPECT_EQ(services.Messages[0].Text,
                  u"Az importálás elkészült.\rImportált elemek száma: 2\rAz ideiglenes jelszó: "_s + c.Password);

        // Saving asks for a name instead of writing over the last database.
        form->Mentes->trigger();
        // The second dialog is a save dialog, and the last database keeps its bytes, so saving did
        // not reuse the remembered name.
        ASSERT_EQ(services.DialogCalls.size(), 2u);
        EXPECT_TRUE(services.DialogCalls[1].Save);
        EXPECT_EQ(ReadBytes(lastDb), "[TVXfile3]\r\n");
        EXPECT_FALSE(form->close()); // leaving asks before the imported entries are lost
    }
}

TEST_F(TextCommandsTest, ImportIntoAnOpenDatabaseAppendsAndReplacesItsPassword)
{
    const QString database = dir.filePath(u"adat.tvx"_s);
    OpenWith({Entry("Régi", "", "", "regi@posta.hu")}, database);
    // New records go after the existing one, in file order; with no import password stored, the
    // password becomes "kapu".
    Import(Record("Új", "", "uj@posta.hu") + Record("Másik"));
    EXPECT_EQ(Records(form->Database().Entries()), (QList<TEntry>{Entry("Régi", "", "", "regi@posta.hu"),
                                                                  Entry("Új", "", "", "uj@posta.hu"), Entry("Másik")}));
    ExpectListMatchesTable();
    // The e-mail suggestions follow the table, imports too.
    EXPECT_EQ(form->MailMenu().Addresses(), (QStringList{u"regi@posta.hu"_s, u"uj@posta.hu"_s}));
    EXPECT_EQ(form->Database().State().DbFileName, database);
    EXPECT_EQ(form->Database().State().DbPassword, u"kapu"_s);
    EXPECT_EQ(form->Database().State().DbSaved, 0);
    EXPECT_EQ(form->GroupBoxMain->title(), u"adat.tvx *"_s);
    // The count is the table's total after the import: 1 existing + 2 imported gives 3, not 2.
    EXPECT_EQ(services.LastMessage(),
              u"Az importálás elkészült.\rImportált elemek száma: 3\rAz ideiglenes jelszó: kapu"_s);

    // An empty file adds nothing and still reports.
    Import({});
    EXPECT_EQ(form->Database().Entries().EntryCount, 3);
    EXPECT_TRUE(services.LastMessage().contains(u"Importált elemek száma: 3"_s));
}

TEST_F(TextCommandsTest, ImportIntoASortedListKeepsListAndTableInStep)
{
    OpenWith({Entry("kő"), Entry("Alma")}, dir.filePath(u"adat.tvx"_s));
    // Sorting puts the list into a mode in which an import must still leave list and table in the
    // same order, with the first entry current.
    form->SortEntries(u"kő"_s); // from now on the list is sorted
    Import(Record("cica") + Record("Ág") + Record("zebra"));
    ExpectListMatchesTable();
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(form->Database().Entries().CurrentEntry, 1);
    EXPECT_EQ(form->ComboBox1->currentText(), form->Database().Entries()[1].Name);
}

TEST_F(TextCommandsTest, ImportStopsAtTheTableLimitAndSaysHowManyWereLeftOut)
{
    QList<TEntry> entries;
    // 9,999 existing entries leave room for one: "utolsó" becomes entry 10,000 and the other two
    // records are left out. The expected text assumes MaxEntries is 10,000.
    for (int i = 0; i < MaxEntries - 1; ++i)
        entries << Entry("régi");
    OpenWith(entries, dir.filePath(u"adat.tvx"_s));
    Import(Record("utolsó") + Record("kimarad") + Record("ez is"));
    EXPECT_EQ(form->Database().Entries().EntryCount, MaxEntries);
    EXPECT_EQ(form->Database().Entries()[MaxEntries].Name, u"utolsó"_s);
    EXPECT_EQ(form->ComboBox1->count(), MaxEntries);
    EXPECT_EQ(services.LastMessage(), u"Az importálás elkészült.\rImportált elemek száma: 10000\r"
                                      "Az ideiglenes jelszó: kapu\r"
                                      "Nem importált elemek száma (a 10000-es korlát miatt): 2"_s);
}

TEST_F(TextCommandsTest, CancelledOrUnreadableImportChangesNothing)
{
    const QString database = dir.filePath(u"adat.tvx"_s);
    OpenWith({Entry("marad")}, database);
    // With no queued answer, the dialog returns an empty name and the command shows nothing.
    form->menuiTXT->trigger(); // the dialog cancelled
    EXPECT_TRUE(services.Messages.empty());

    // Reading fails on a folder; afterwards the entries, the password "jelszo" and the file name
    // must all be as OpenWith left them.
    services.FileAnswers.push_back(dir.path()); // a folder cannot be read as a file
    form->menuiTXT->trigger();
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_TRUE(services.Messages[0].Text.startsWith(u"Az importálás nem sikerült:\r"_s));
    EXPECT_EQ(Records(form->Database().Entries()), QList<TEntry>{Entry("marad")});
    EXPECT_EQ(form->Database().State().DbPassword, u"jelszo"_s);
    EXPECT_EQ(form->Database().State().DbFileName, database);
}
