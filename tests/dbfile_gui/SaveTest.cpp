/*
 * These tests drive the database window's Mentés and Mentés másként commands and its
 * unsaved-changes prompt, then check the file on disk against the table the window shows. The
 * fixture's fake services record every dialog, message and question, and hand queued file names
 * and answers to the next call that asks. The constructor writes a three-entry file and opens it,
 * so each test starts from a saved database that has a name. The unsaved mark is checked in three
 * places that must agree: the " *" suffix on the caption, its bold font and State().DbSaved.
 */
#include "DbWindowFixture.h"
#include "support/DatabaseTestAccess.h"
#include "support/InputBlocked.h"

#include "dbfile/db_changed.h"
#include "platform/SortableComboBox.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QProcess>

#include <functional>

namespace {
class DbSaveWindowTest : public DbWindowTest
{
protected:
    // The file is written and opened here rather than in each test, so every test begins with
    // DbSaved at 1 and the name "adatok.tvx".
    DbSaveWindowTest()
    {
        WriteDatabase(DbPath, Password, ThreeEntries);
        Open(DbPath, Password);
    }

    // The table as the window holds it, in its order.
    QList<TEntry> Shown() const { return Records(form.Database().Entries()); }

    // Only the file name part shows in the caption, which is why the title checks compare against
    // "adatok.tvx".
    const QString DbPath = Path(QStringLiteral("adatok.tvx"));
};
} // namespace

TEST_F(DbSaveWindowTest, SaveRewritesTheFileEachTimeAndClearsTheUnsavedMark)
{
    // MarkUnsaved sets only the mark and leaves the entries alone, so both saves below must still
    // decrypt to exactly the shown table.
    MarkUnsaved();
    EXPECT_EQ(form.GroupBoxMain->title(), QStringLiteral("adatok.tvx *"));
    EXPECT_TRUE(CaptionBold());
    // The dialog count is taken before the saves so the later comparison shows that neither save
    // opened a file dialog.
    const std::size_t dialogs = services.DialogCalls.size();

    QList<QByteArray> saved;
    // Saving twice with no change in between isolates the nonce: any difference between the two
    // snapshots must come from the encryption and not from the table.
    for (int i = 0; i < 2; ++i) {
        form.Mentes->trigger();
        saved << ReadBytes(DbPath);
    }
    EXPECT_EQ(services.DialogCalls.size(), dialogs); // the file has a name: no dialog
    EXPECT_EQ(form.Database().State().DbSaved, 1);
    EXPECT_EQ(form.GroupBoxMain->title(), QStringLiteral("adatok.tvx"));
    EXPECT_FALSE(CaptionBold());
    EXPECT_NE(saved[0], saved[1]); // a fresh nonce every time
    // Each snapshot goes to a separate copy before it is decrypted, so both must hold the window's
    // table even though their bytes differ.
    for (const QByteArray& bytes : saved) {
        WriteBytes(Path(QStringLiteral("masolat.tvx")), bytes);
        EXPECT_EQ(ReadDatabase(Path(QStringLiteral("masolat.tvx")), Password), Shown());
    }
}

TEST_F(DbSaveWindowTest, SaveAsWritesTheChosenFileWhichLaterSavesUse)
{
    // The original bytes are kept to show, at the end, that saves after Save As go only to the
    // chosen file.
    const QByteArray original = ReadBytes(DbPath);
    MarkUnsaved();
    form.Mentesmaskent->trigger(); // cancelled: nothing changes
    EXPECT_EQ(form.Database().State().DbFileName, DbPath);
    EXPECT_EQ(form.Database().State().DbSaved, 0);
    EXPECT_TRUE(CaptionBold());
    // back() is the call made by the cancelled trigger. It asked for a save dialog with the tvx
    // filter and suffix, and with no preset folder or name.
    const TFakeServices::TDialogCall& dialog = services.DialogCalls.back();
    EXPECT_TRUE(dialog.Save);
    EXPECT_EQ(dialog.Options.Filter, QString::fromUtf8(".tvx fájl|*.tvx"));
    EXPECT_EQ(dialog.Options.DefaultSuffix, QStringLiteral("tvx"));
    EXPECT_TRUE(dialog.Options.Directory.isEmpty() && dialog.Options.FileName.isEmpty());

    const QString other = Path(QStringLiteral("masik.tvx"));
    // The queued name is consumed by the next file dialog, so this Save As writes "masik.tvx"
    // instead of being cancelled.
    services.FileAnswers.push_back(other);
    form.Mentesmaskent->trigger();
    EXPECT_EQ(form.Database().State().DbFileName, other);
    EXPECT_EQ(form.GroupBoxMain->title(), QStringLiteral("masik.tvx"));
    EXPECT_EQ(form.Database().State().DbSaved, 1);
    EXPECT_EQ(ReadDatabase(other, Password), Shown());

    // After Save As, Mentes writes to the new name without asking, and "adatok.tvx" keeps its
    // original bytes.
    MarkUnsaved();
    const QByteArray first = ReadBytes(other);
    form.Mentes->trigger();
    EXPECT_NE(ReadBytes(other), first);
    EXPECT_EQ(ReadBytes(DbPath), original);
}

TEST_F(DbSaveWindowTest, LeavingWithoutChangesAsksNothing)
{
    // With nothing unsaved, close succeeds at once and the prompt never appears.
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(windows->dbchanged->isVisible());
}

TEST_F(DbSaveWindowTest, UnsavedPromptAnswers)
{
    Tdbchanged& prompt = *windows->dbchanged;
    const QString newFile = Path(QStringLiteral("uj.tvx"));
    // withoutName clears the file name just before an answer, which turns Igen into a save that
    // must first ask for a name. The answer is copied into the returned lambda because the
    // std::function argument is a temporary that dies when withoutName returns.
    const auto withoutName = [&](const std::function<void()>& answer) {
        return [&, answer] {
            form.Database().SetFileName({}); // a new database whose first save was abandoned
            answer();
        };
    };
    const auto igen = [&] { QTest::mouseClick(prompt.ButtonIgen, Qt::LeftButton); };
    // Ends means the window closed; PromptStays means the question still stands and blocks the
    // main window; Saved means the file holds the changed table.
    const struct
    {
        const char* What;
        std::function<void()> Answer;
        bool Ends;
        bool PromptStays;
        bool Saved; // the file holds the changed table
    } cases[] = {
        {"Igen", igen, true, false, true},
        {"Igen, a name asked first", withoutName([&] {
             services.FileAnswers.push_back(newFile);
             igen();
         }),
         true, false, true},
        {"Igen, file dialog cancelled", withoutName(igen), false, true, false},
        {"Nem", [&] { QTest::mouseClick(prompt.ButtonNem, Qt::LeftButton); }, true, false, false},
        {"Esc", [&] { QTest::keyClick(&prompt, Qt::Key_Escape); }, true, false, false},
        {"close box", [&] { prompt.close(); }, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Changes are discarded before BezarasClick so the reset itself raises no prompt. The
        // close-box case leaves its changes pending.
        form.Database().DiscardChanges(); // the last case may have left changes
        form.BezarasClick();
        WriteDatabase(DbPath, Password, ThreeEntries);
        form.show();
        Open(DbPath, Password);
        // Entry 3 is removed from both the table and the list (index 2, zero-based), so the table
        // really differs from the file, not only by its mark.
        TDatabaseTestAccess::Entries(form.Database()).Remove(3); // an entry was deleted
        form.ComboBox1->removeItem(2);
        MarkUnsaved();
        const QByteArray before = ReadBytes(DbPath);

        // close is refused while changes are unsaved. The prompt shows at (30, 70) from the main
        // window and blocks its input.
        EXPECT_FALSE(form.close());
        ASSERT_TRUE(prompt.isVisible());
        EXPECT_EQ(prompt.pos(), MainAt(30, 70));
        EXPECT_TRUE(InputBlocked(form));

        c.Answer();
        EXPECT_EQ(form.isVisible(), !c.Ends);
        EXPECT_EQ(prompt.isVisible(), c.PromptStays);
        EXPECT_EQ(InputBlocked(form), c.PromptStays);
        // Every ending case reports DbSaved 1, even Nem and Esc, which write nothing. Saved
        // therefore decides the file check, not DbSaved.
        EXPECT_EQ(form.Database().State().DbSaved, c.Ends ? 1 : 0);
        // The saved file is read through State().DbFileName because the case that asks for a name
        // writes "uj.tvx" instead of DbPath.
        if (c.Saved)
            EXPECT_EQ(ReadDatabase(form.Database().State().DbFileName, Password), Shown());
        else
            EXPECT_EQ(ReadBytes(DbPath), before);
        // The prompt is closed so the next case starts with it hidden, whatever this answer left.
        prompt.close();
    }
}

// Each time the prompt becomes active it is placed again, as when a file dialog of "Igen" that was
// cancelled hands the focus back to it after the user had moved it.
TEST_F(DbSaveWindowTest, UnsavedPromptIsPlacedAgainWhenItIsActivated)
{
    Tdbchanged& prompt = *windows->dbchanged;
    MarkUnsaved();
    EXPECT_FALSE(form.close());
    // The test waits for activation first, so the move below happens on an active prompt and the
    // reactivation later is a real change of focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt));
    prompt.move(MainAt(90, 5));
    QWidget elsewhere; // another window takes the focus meanwhile
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    // Losing the focus leaves the moved position alone; only activating the prompt again puts it
    // back at (30, 70).
    EXPECT_EQ(prompt.pos(), MainAt(90, 5));
    prompt.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt));
    EXPECT_EQ(prompt.pos(), MainAt(30, 70));
    prompt.close();
}

TEST_F(DbSaveWindowTest, EnterAndSpaceDoNotAnswerTheUnsavedPrompt)
{
    Tdbchanged& prompt = *windows->dbchanged;
    MarkUnsaved();
    const QByteArray before = ReadBytes(DbPath);
    EXPECT_FALSE(form.close());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&prompt));
    // Neither button is default or auto-default, so the dialog's Enter handling has no button it
    // could press.
    for (QPushButton* button : {prompt.ButtonIgen, prompt.ButtonNem})
        EXPECT_FALSE(button->isDefault() || button->autoDefault());

    // Each key goes to the focused widget. That widget must lie inside the prompt and must not be
    // a push button, because Space on a focused button would click it.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->window(), &prompt);
        EXPECT_EQ(qobject_cast<QPushButton*>(focus), nullptr);
        QTest::keyClick(focus, key);
        EXPECT_TRUE(prompt.isVisible());
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.Database().State().DbSaved, 0);
    }
    EXPECT_EQ(ReadBytes(DbPath), before);
    prompt.close();
}

// A sync tool or another computer may write the file between the open and a save. "Mentés" then asks before
// it replaces that file; the bytes decide, not the modification time.
TEST_F(DbSaveWindowTest, SaveAsksBeforeReplacingAFileAnotherProgramChanged)
{
    const QString elsewhere = Path(QStringLiteral("masik_gep.tvx"));
    // The system cp runs as a separate process, so the file changes outside the window's own
    // writes.
    const auto copyOver = [&](const QString& from) {
        // Another process writes the file, as a sync tool would.
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {from, DbPath}), 0);
    };
    // Asked means a question is expected; Overwrite is the queued answer to it; Saved means the
    // changed table reached DbPath.
    const struct
    {
        const char* What;
        std::function<void()> Meanwhile;
        bool Asked;
        bool Overwrite; // the answer, when asked
        bool Saved;
    } cases[] = {
        {"unchanged", [] {}, false, false, true},
        {"only touched", [&] { ASSERT_EQ(QProcess::execute(QStringLiteral("touch"), {DbPath}), 0); }, false, false,
         true},
        {"deleted", [&] { QFile::remove(DbPath); }, false, false, true},
        {"another table, Felülírás",
         [&] {
             WriteDatabase(elsewhere, Password, {Entry("máshol")});
             copyOver(elsewhere);
         },
         true, true, true},
        {"another table, Mégse",
         [&] {
             WriteDatabase(elsewhere, Password, {Entry("máshol")});
             copyOver(elsewhere);
         },
         true, false, false},
        {"the same table saved again, same size", // a fresh nonce changes every byte but not the size
         [&] {
             WriteDatabase(elsewhere, Password, ThreeEntries);
             copyOver(elsewhere);
         },
         true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        form.Database().DiscardChanges();
        form.BezarasClick();
        WriteDatabase(DbPath, Password, ThreeEntries);
        Open(DbPath, Password);
        TDatabaseTestAccess::Entries(form.Database()).Remove(3);
        form.ComboBox1->removeItem(2);
        MarkUnsaved();
        c.Meanwhile();
        // The disk state is read after Meanwhile. A deleted file gives empty bytes, and the save
        // then writes without asking.
        const bool existed = QFileInfo::exists(DbPath);
        const QByteArray onDisk = existed ? ReadBytes(DbPath) : QByteArray();
        services.Questions.clear();
        // One answer is queued in every case; it is consumed only where a question comes.
        services.QuestionAnswers = {c.Overwrite};

        form.Mentes->trigger();
        ASSERT_EQ(services.Questions.size(), c.Asked ? 1u : 0u);
        if (c.Asked) {
            const TFakeServices::TQuestion& question = services.Questions[0];
            // The message lines are separated by "\r", and the middle line is the full path.
            EXPECT_EQ(question.Text,
                      QString::fromUtf8("Az adatbázis fájlt időközben egy másik program megváltoztatta!\r") + DbPath +
                          QString::fromUtf8("\rFelülírod a mentéssel?"));
            EXPECT_EQ(question.Yes, QString::fromUtf8("&Felülírás"));
            EXPECT_EQ(question.No, QString::fromUtf8("&Mégse"));
            // The question appears at (10, 100) from the main window.
            EXPECT_EQ(question.TopLeft, MainAt(10, 100));
        }
        EXPECT_EQ(form.Database().State().DbSaved, c.Saved ? 1 : 0);
        if (c.Saved) {
            EXPECT_EQ(ReadDatabase(DbPath, Password), Shown());
        } else {
            EXPECT_EQ(ReadBytes(DbPath), onDisk); // the other program's file stays
            EXPECT_EQ(form.GroupBoxMain->title(), QStringLiteral("adatok.tvx *"));
        }
    }

    // Once overwritten the file is ours again: the next saves ask nothing.
    services.QuestionAnswers = {true};
    // The last case, Mégse on a same-size rewrite, left a foreign file and pending changes.
    // Queuing true lets this save ask once and overwrite.
    form.Mentes->trigger();
    ASSERT_EQ(form.Database().State().DbSaved, 1);
    services.Questions.clear();
    MarkUnsaved();
    // Later saves compare against bytes the window wrote itself, so no question is expected.
    form.Mentes->trigger();
    MarkUnsaved();
    form.Mentes->trigger();
    EXPECT_TRUE(services.Questions.empty());
    EXPECT_EQ(form.Database().State().DbSaved, 1);
}
