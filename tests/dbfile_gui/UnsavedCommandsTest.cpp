// Every command that drops the table asks first while changes are unsaved, and each answer of the
// prompt does what it says: "Igen" saves and goes on, "Nem" and Esc drop the changes and go on, the close
// box and a save that failed or was cancelled keep everything as it was.
#include "DbWindowFixture.h"
#include "support/DatabaseTestAccess.h"
#include "support/FaultyFileCalls.h"
#include "support/InputBlocked.h"
#include "support/SettingsSandbox.h"

#include "dbfile/NewDBandPass.h"
#include "dbfile/db_changed.h"
#include "platform/SortableComboBox.h"

#include <QAction>

#include <functional>

namespace {
// The default database the settings name; its menu item is made at start-up only when the file exists.
struct TDefaultDatabase
{
    TDefaultDatabase()
    {
        TEntryTable table;
        Fill(table, {Entry("alap")});
        TCodec codec;
        EXPECT_TRUE(SaveDatabaseFile(codec, QStringLiteral("alap"), table, FilePath));
        TSettingsSandbox::Put(QStringLiteral("dbdefaultname"), FilePath);
    }
    QTemporaryDir Folder;
    const QString FilePath = Folder.filePath(QStringLiteral("alap.tvx"));
};

class UnsavedCommandTest : public TDefaultDatabase, public DbWindowTest
{
protected:
    // The open database with one entry deleted and not saved yet.
    void OpenAndChange()
    {
        WriteDatabase(DbPath, Password, ThreeEntries);
        Open(DbPath, Password);
        TDatabaseTestAccess::Entries(form.Database()).Remove(3);
        form.ComboBox1->removeItem(2);
        MarkUnsaved();
    }

    // A new database that has no file yet, its first save cancelled, with entries added and not saved.
    void NewWithoutFileAndChange()
    {
        WriteDatabase(DbPath, Password, ThreeEntries);
        Open(DbPath, Password);
        form.UjAdatbazis->trigger();
        windows->NewDB->LabeledEditPass1->setText(QStringLiteral("uj"));
        windows->NewDB->LabeledEditPass2->setText(QStringLiteral("uj"));
        QTest::mouseClick(windows->NewDB->OKButton, Qt::LeftButton); // its save dialog cancelled
        for (const TEntry& entry : ThreeEntries)
            form.AddEntry(entry);
        ASSERT_TRUE(form.Database().FileName().isEmpty());
        ASSERT_EQ(form.Database().State().DbSaved, 0);
    }

    // The password prompt asks for `fileName`: the command went on to open it.
    bool AsksPasswordOf(const QString& fileName) const
    {
        return windows->dbpassform->isVisible() && windows->dbpassform->LabelDBname->text() == fileName;
    }

    const QString DbPath = Path(QStringLiteral("adatok.tvx"));
    const QString Other = Path(QStringLiteral("masik.tvx"));
    const QString NewFile = Path(QStringLiteral("uj.tvx"));
};
} // namespace

TEST_F(UnsavedCommandTest, CommandsThatDropTheTableAskFirstAndFollowTheAnswer)
{
    WriteDatabase(Other, QStringLiteral("másik"), {Entry("egyetlen")});
    Tdbchanged& prompt = *windows->dbchanged;
    const struct
    {
        const char* What;
        std::function<void()> Start;
        std::function<bool()> WentOn;
    } commands[] = {
        {"Bezárás", [&] { form.Bezaras->trigger(); },
         [&] {
             return !form.Database().IsOpen() && form.ComboBox1->count() == 0 && !windows->dbpassform->isVisible();
         }},
        {"Megnyitás",
         [&] {
             services.FileAnswers.push_back(Other);
             form.Megnyitas->trigger();
         },
         [&] { return AsksPasswordOf(QStringLiteral("masik.tvx")); }},
        {"a dropped file", [&] { form.WMDropFiles({Other}); },
         [&] { return AsksPasswordOf(QStringLiteral("masik.tvx")); }},
        {"the default database", [&] { form.FDefaultDatabaseItem->trigger(); },
         [&] { return AsksPasswordOf(QStringLiteral("alap.tvx")); }},
        {"Új adatbázis",
         [&] {
             services.FileAnswers.push_back(NewFile); // the new database's name, asked once the changes are settled
             form.UjAdatbazis->trigger();
             TNewDB& dialog = *windows->NewDB;
             dialog.LabeledEditPass1->setText(QStringLiteral("uj"));
             dialog.LabeledEditPass2->setText(QStringLiteral("uj"));
             QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
         },
         [&] {
             return form.Database().FileName() == NewFile && form.Database().Entries().EntryCount == 0 &&
                    ReadDatabase(NewFile, QStringLiteral("uj")) == QList<TEntry>{};
         }},
    };
    // "Igen" whose save is cancelled: the file dialog of a database without a file, or "Mégse" at the question
    // about a file another program wrote meanwhile.
    const auto igenSaveCancelled = [&] {
        services.FileAnswers.push_front(QString()); // before the name a new database would take
        QTest::mouseClick(prompt.ButtonIgen, Qt::LeftButton);
    };
    const auto writtenElsewhere = [&] {
        OpenAndChange();
        WriteDatabase(DbPath, Password, {Entry("máshol írt")});
    };
    const struct
    {
        const char* What;
        std::function<void()> Answer;
        bool GoesOn;
        bool Saved;                       // the file holds the changed table
        bool PromptStays;                 // the save failed or was cancelled: the question stands
        std::function<void()> Setup = {}; // the changed database; by default an opened file with a change
    } answers[] = {
        {"Igen", [&] { QTest::mouseClick(prompt.ButtonIgen, Qt::LeftButton); }, true, true, false},
        {"Igen, the save fails",
         [&] {
             TFaultyFileCalls failing(TFileCall::Rename, EIO);
             TDatabaseTestAccess::FileCalls(form.Database()) = &failing;
             QTest::mouseClick(prompt.ButtonIgen, Qt::LeftButton);
             TDatabaseTestAccess::FileCalls(form.Database()) = &SystemFileCalls();
         },
         false, false, true},
        {"Nem", [&] { QTest::mouseClick(prompt.ButtonNem, Qt::LeftButton); }, true, false, false},
        {"Esc", [&] { QTest::keyClick(&prompt, Qt::Key_Escape); }, true, false, false},
        {"close box", [&] { prompt.close(); }, false, false, false},
        {"Igen, the save dialog of a database without a file cancelled", igenSaveCancelled, false, false, true,
         [&] { NewWithoutFileAndChange(); }},
        {"Igen, Mégse at the question about the file written elsewhere", igenSaveCancelled, false, false, true,
         writtenElsewhere},
    };
    ASSERT_NE(form.FDefaultDatabaseItem, nullptr);
    for (const auto& command : commands) {
        for (const auto& answer : answers) {
            SCOPED_TRACE(std::string(command.What) + ", " + answer.What);
            if (answer.Setup)
                answer.Setup();
            else
                OpenAndChange();
            const QByteArray before = ReadBytes(DbPath);
            const QList<TEntry> changed = Records(form.Database().Entries());
            const QString fileName = form.Database().FileName();
            const QString caption = form.GroupBoxMain->title();
            ASSERT_TRUE(caption.endsWith(QStringLiteral(" *")));

            command.Start();
            ASSERT_TRUE(prompt.isVisible());
            EXPECT_EQ(prompt.pos(), MainAt(30, 70));
            EXPECT_TRUE(InputBlocked(form));
            EXPECT_FALSE(command.WentOn());

            answer.Answer();
            EXPECT_EQ(command.WentOn(), answer.GoesOn);
            EXPECT_EQ(prompt.isVisible(), answer.PromptStays);
            if (answer.Saved)
                EXPECT_EQ(ReadDatabase(DbPath, Password), changed);
            else
                EXPECT_EQ(ReadBytes(DbPath), before);
            if (!answer.GoesOn) { // nothing was dropped
                EXPECT_EQ(form.Database().State().DbSaved, 0);
                EXPECT_EQ(Records(form.Database().Entries()), changed);
                EXPECT_EQ(form.Database().FileName(), fileName);
                EXPECT_EQ(form.GroupBoxMain->title(), caption);
            }

            // Back to a known state for the next case.
            prompt.close();
            windows->dbpassform->close();
            form.Database().DiscardChanges();
            form.BezarasClick();
            services.FileAnswers.clear(); // a cancelled command leaves its answer unused
            services.QuestionAnswers.clear();
            QFile::remove(NewFile);
        }
    }
}

TEST_F(UnsavedCommandTest, WithNothingUnsavedTheCommandsAskNothing)
{
    WriteDatabase(Other, QStringLiteral("másik"), {Entry("egyetlen")});
    WriteDatabase(DbPath, Password, ThreeEntries);
    Open(DbPath, Password);
    form.WMDropFiles({Other});
    EXPECT_FALSE(windows->dbchanged->isVisible());
    EXPECT_TRUE(AsksPasswordOf(QStringLiteral("masik.tvx")));
    EXPECT_EQ(form.ComboBox1->count(), 0);
}
