/*
 * Tests of the main window's new-database dialog, its password change dialog, the eye buttons that
 * show a password and the focus after a dialog closes. Most tests use a fixture that writes
 * ThreeEntries under Password to a file in the test folder and opens it through the menu and the
 * password prompt. The tests type and click as a user would, and they queue answers for the fake
 * file dialogs and questions in `services`. To force a save to fail, they swap the database's file
 * calls for faulty ones. Each test then checks what the dialog shows, the database's password and
 * saved flag, and the bytes on disk.
 */
#include "DbWindowFixture.h"
#include "support/DatabaseTestAccess.h"
#include "support/FaultyFileCalls.h"
#include "support/InputBlocked.h"
#include "support/SettingsSandbox.h"

#include "dbfile/NewDBandPass.h"
#include "dbfile/db_changed.h"
#include "dbfile/dbpass_change.h"
#include "dialogs/item_add.h"
#include "platform/ClickableImage.h"
#include "platform/SortableComboBox.h"

#include <QAction>
#include <QLabel>

#include <functional>

namespace {
// The password a change or a new database moves to. Its non-ASCII letter needs TypeText, since
// QTest::keyClicks only types ASCII.
const QString NewPassword = QString::fromUtf8("új jelszó");

// Focuses the field before typing into it, as a user clicking into it would. The dialog's focus
// widget is then the field typed into last, which later checks compare.
void Type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    TypeText(field, text);
}

// A field counts as marked wrong only when its Base palette colour is exactly red. Any other
// colour, the default palette included, counts as unmarked.
bool IsRed(const QLineEdit* field)
{
    return field->palette().color(QPalette::Base) == QColor(Qt::red);
}

// Every test of this fixture starts with the database open and saved. DbPath gets its in-class
// initialiser before the constructor body runs, and the base's folder already exists by then, so
// Path works there.
class DbOpenWindowTest : public DbWindowTest
{
protected:
    DbOpenWindowTest()
    {
        WriteDatabase(DbPath, Password, ThreeEntries);
        Open(DbPath, Password);
    }

    // Opens the password change and types the old password and the new one twice, as a user would.
    Tdbpasschange& TypePasswordChange()
    {
        // The dialog object exists before the command shows it, so the reference can be taken
        // first.
        Tdbpasschange& dialog = *windows->dbpasschange;
        form.AdatbazisJelszoModositas->trigger();
        // The fields are filled in order, so the focus ends on the second new-password field, and
        // nothing has been submitted yet.
        Type(dialog.LabeledEditOldPass, Password);
        Type(dialog.LabeledEditNewPass1, NewPassword);
        Type(dialog.LabeledEditNewPass2, NewPassword);
        return dialog;
    }

    const QString DbPath = Path(QStringLiteral("adatok.tvx"));
};
} // namespace

TEST_F(DbOpenWindowTest, NewDatabaseRefusesMismatchedOrEmptyPasswordsAndCancelChangesNothing)
{
    // Exercises the new-database dialog's refusals and its three ways of closing: Esc, the close
    // box and "Mégse".
    TNewDB& dialog = *windows->NewDB;
    form.UjAdatbazis->trigger();
    ASSERT_TRUE(dialog.isVisible());
    // The dialog is placed at a fixed offset from the main window, and the window takes no input
    // while it is up.
    EXPECT_EQ(dialog.pos(), MainAt(25, 100));
    EXPECT_TRUE(InputBlocked(form));
    EXPECT_EQ(dialog.focusWidget(), dialog.LabeledEditPass1);

    Type(dialog.LabeledEditPass1, QStringLiteral("Alma"));
    Type(dialog.LabeledEditPass2, QStringLiteral("alma"));
    // Enter in the second field submits. "Alma" and "alma" count as different passwords, so the
    // mismatch message comes and both texts are kept.
    QTest::keyClick(dialog.LabeledEditPass2, Qt::Key_Return);
    EXPECT_EQ(dialog.LabelPasswordHint->text(), QString::fromUtf8("A  két jelszó nem egyezik"));
    EXPECT_EQ(dialog.LabeledEditPass1->text(), QStringLiteral("Alma")); // both keep their text
    EXPECT_EQ(dialog.LabeledEditPass2->text(), QStringLiteral("alma"));
    EXPECT_EQ(dialog.focusWidget(), dialog.LabeledEditPass2);
    QTest::keyClick(dialog.LabeledEditPass2, Qt::Key_X); // only the first field clears the message
    EXPECT_FALSE(dialog.LabelPasswordHint->text().isEmpty());
    QTest::keyClick(dialog.LabeledEditPass1, Qt::Key_X);
    EXPECT_TRUE(dialog.LabelPasswordHint->text().isEmpty());

    // With both fields empty, OK gives the no-password message, puts the focus back in the first
    // field and keeps the dialog up.
    dialog.LabeledEditPass1->clear();
    dialog.LabeledEditPass2->clear();
    QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
    EXPECT_EQ(dialog.LabelPasswordHint->text(), QString::fromUtf8("Nincs megadva jelszó"));
    EXPECT_EQ(dialog.focusWidget(), dialog.LabeledEditPass1);
    EXPECT_TRUE(dialog.isVisible());

    // Esc hides the dialog and clears the message. The open database is untouched: the same
    // password and file name, and all three names still in the list.
    QTest::keyClick(dialog.LabeledEditPass1, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.LabelPasswordHint->text().isEmpty());
    EXPECT_FALSE(InputBlocked(form));
    EXPECT_EQ(form.Database().State().DbPassword, Password);
    EXPECT_EQ(form.Database().State().DbFileName, DbPath);
    EXPECT_EQ(form.ComboBox1->count(), 3);
    // DialogCalls records each file dialog asked for. The single one is from opening, so no save
    // dialog came.
    EXPECT_TRUE(services.DialogCalls.size() == 1u); // only the open

    // The close box only closes: its message greets the next showing, unlike after Esc or "Mégse".
    form.UjAdatbazis->trigger();
    Type(dialog.LabeledEditPass1, QStringLiteral("a"));
    QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
    ASSERT_EQ(dialog.LabelPasswordHint->text(), QString::fromUtf8("A  két jelszó nem egyezik"));
    // A plain close(), unlike Esc or CancelBtn, keeps the mismatch message, which the next trigger
    // shows again.
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(InputBlocked(form));
    form.UjAdatbazis->trigger();
    EXPECT_EQ(dialog.LabelPasswordHint->text(), QString::fromUtf8("A  két jelszó nem egyezik"));
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    EXPECT_TRUE(dialog.LabelPasswordHint->text().isEmpty());
}

TEST_F(DbOpenWindowTest, NewDatabaseEmptiesTheWindowAndIsSavedAtOnce)
{
    TNewDB& dialog = *windows->NewDB;
    // An empty answer queues nothing for the fake file dialog, so the save dialog comes back
    // cancelled and the database has no file name.
    const auto create = [&](const QString& answer) {
        form.UjAdatbazis->trigger();
        if (!answer.isEmpty())
            services.FileAnswers.push_back(answer);
        QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        // The question appears only while the open database has unsaved changes. After MarkUnsaved
        // the first create meets it, and "Nem" drops the changes. By the second create DbSaved is
        // already 1, so no question comes.
        if (windows->dbchanged->isVisible()) // the open database's changes go only once the user says so
            QTest::mouseClick(windows->dbchanged->ButtonNem, Qt::LeftButton);
        EXPECT_FALSE(InputBlocked(form));
        EXPECT_TRUE(services.DialogCalls.back().Save);
        EXPECT_EQ(form.Database().State().DbPassword, NewPassword);
        EXPECT_EQ(form.Database().State().DbFileName, answer);
        EXPECT_EQ(form.Database().Entries().EntryCount, 0);
        EXPECT_EQ(form.ComboBox1->count(), 0);
        EXPECT_TRUE(form.LabeledEditURL->text().isEmpty());
        EXPECT_EQ(form.LabelPage->text(), QStringLiteral("- / -"));
        EXPECT_EQ(windows->ItemAdd->pos(), MainAt(0, 70));
    };
    // The first create is thereby made to meet the unsaved-changes question.
    MarkUnsaved();
    // The fields are set directly rather than typed; only the texts matter to OK.
    dialog.LabeledEditPass1->setText(NewPassword);
    dialog.LabeledEditPass2->setText(NewPassword);
    create(QString()); // the save dialog is cancelled: a database without a file
    EXPECT_EQ(form.GroupBoxMain->title(), QString::fromUtf8("NINCS / ÜRES"));
    EXPECT_TRUE(CaptionBold());                    // the type is left as it was
    EXPECT_EQ(form.Database().State().DbSaved, 1); // the changes were dropped at the question

    // Once taken, the password is no longer in the hidden dialog for the next Ctrl+N and the eye to show.
    EXPECT_TRUE(dialog.LabeledEditPass1->text().isEmpty());
    EXPECT_TRUE(dialog.LabeledEditPass2->text().isEmpty());

    const QString target = Path(QStringLiteral("uj.tvx"));
    dialog.LabeledEditPass1->setText(NewPassword);
    dialog.LabeledEditPass2->setText(NewPassword);
    create(target);
    EXPECT_TRUE(dialog.LabeledEditPass1->text().isEmpty());
    EXPECT_EQ(form.GroupBoxMain->title(), QStringLiteral("uj.tvx"));
    EXPECT_FALSE(CaptionBold());
    EXPECT_EQ(form.Database().State().DbSaved, 1);
    EXPECT_TRUE(form.Mentes->isEnabled());
    // An empty table gives a file of two lines.
    EXPECT_EQ(ReadBytes(target).count('\n'), 2); // the marker and the verification block
    EXPECT_EQ(ReadDatabase(target, NewPassword), QList<TEntry>());
}

TEST_F(DbWindowTest, PasswordChangeNeedsAnOpenDatabase)
{
    // The handler is called directly with no database open. It shows a message at a fixed offset
    // and neither shows the dialog nor blocks the window.
    form.AdatbazisJelszoModositasClick();
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages.back().Text, QString::fromUtf8("Nincs megnyitva adatbázis!"));
    EXPECT_EQ(services.Messages.back().TopLeft, MainAt(80, 100));
    EXPECT_FALSE(windows->dbpasschange->isVisible());
    EXPECT_FALSE(InputBlocked(form));
}

TEST_F(DbOpenWindowTest, PasswordChangeRefusalsEmptyEveryFieldAndMarkTheWrongOnes)
{
    Tdbpasschange& dialog = *windows->dbpasschange;
    const QByteArray original = ReadBytes(DbPath);
    // The wrong old password differs only in the case of its first letter, and the second new
    // password only by a trailing space. Each refusal marks the fields named in the case.
    const struct
    {
        QString Old, New1, New2;
        const char* Status;
        bool OldRed, NewRed;
    } cases[] = {
        {QString::fromUtf8("titkos jelszó"), NewPassword, NewPassword, "Régi jelszó hibás", true, false},
        {Password, NewPassword, QString::fromUtf8("új jelszó "), "A két jelszó nem egyezik", false, true},
        {Password, {}, {}, "Nincs megadva jelszó", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Status);
        form.AdatbazisJelszoModositas->trigger();
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.pos(), MainAt(30, 50));
        EXPECT_EQ(dialog.Labeldbname->text(), QStringLiteral("adatok.tvx"));
        EXPECT_TRUE(InputBlocked(form));
        EXPECT_EQ(dialog.focusWidget(), dialog.LabeledEditOldPass);
        Type(dialog.LabeledEditOldPass, c.Old);
        Type(dialog.LabeledEditNewPass1, c.New1);
        Type(dialog.LabeledEditNewPass2, c.New2);
        QTest::keyClick(dialog.LabeledEditNewPass2, Qt::Key_Return);

        EXPECT_EQ(dialog.LabelStatus->text(), QString::fromUtf8(c.Status));
        // Every refusal empties all three fields, whichever were wrong, and returns the focus to
        // the old-password field.
        for (TLabeledEdit* field : {dialog.LabeledEditOldPass, dialog.LabeledEditNewPass1, dialog.LabeledEditNewPass2})
            EXPECT_TRUE(field->text().isEmpty());
        EXPECT_EQ(IsRed(dialog.LabeledEditOldPass), c.OldRed);
        EXPECT_EQ(IsRed(dialog.LabeledEditNewPass1), c.NewRed);
        EXPECT_EQ(IsRed(dialog.LabeledEditNewPass2), c.NewRed);
        EXPECT_EQ(dialog.focusWidget(), dialog.LabeledEditOldPass);
        // Unlike the new-database dialog, typing here leaves the status message in place.
        QTest::keyClick(dialog.LabeledEditOldPass, Qt::Key_A); // typing leaves the message
        EXPECT_EQ(dialog.LabelStatus->text(), QString::fromUtf8(c.Status));
        EXPECT_EQ(form.Database().State().DbPassword, Password);
        // No refusal writes the file or changes the password in force.
        EXPECT_EQ(ReadBytes(DbPath), original);

        // Esc clears the status, all three fields and every red mark, ready for the next case.
        QTest::keyClick(dialog.LabeledEditOldPass, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(InputBlocked(form));
        EXPECT_TRUE(dialog.LabelStatus->text().isEmpty());
        for (TLabeledEdit* field : {dialog.LabeledEditOldPass, dialog.LabeledEditNewPass1, dialog.LabeledEditNewPass2})
            EXPECT_TRUE(field->text().isEmpty() && !IsRed(field));
    }
}

TEST_F(DbOpenWindowTest, ChangedPasswordIsSavedAtOnceAndAFailedSaveKeepsTheDialog)
{
    Tdbpasschange& dialog = *windows->dbpasschange;
    const QByteArray original = ReadBytes(DbPath);
    form.AdatbazisJelszoModositas->trigger();
    const auto submit = [&] {
        // The old password is read from the database's state. The retry then reuses the fields the
        // failed save kept, without typing again.
        Type(dialog.LabeledEditOldPass, form.Database().State().DbPassword);
        Type(dialog.LabeledEditNewPass1, NewPassword);
        Type(dialog.LabeledEditNewPass2, NewPassword);
        QTest::mouseClick(dialog.ButtonOk, Qt::LeftButton);
    };

    // The save's rename fails with EIO, so the file on disk is never replaced.
    TFaultyFileCalls failing(TFileCall::Rename, EIO);
    // Each install through the test access lasts until the next one, so the system's calls are put
    // back before the retry.
    TDatabaseTestAccess::FileCalls(form.Database()) = &failing;
    submit();
    EXPECT_TRUE(services.LastMessage().startsWith(QString::fromUtf8("Az adatbázis mentése nem sikerült!\r")));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.LabelStatus->text(), QString::fromUtf8("A jelszó nem változott"));
    EXPECT_TRUE(InputBlocked(form));
    // The file is still under the old password, and so is the open database; the fields stay for a retry.
    EXPECT_EQ(form.Database().State().DbPassword, Password);
    EXPECT_EQ(ReadBytes(DbPath), original);
    EXPECT_EQ(dialog.LabeledEditNewPass1->text(), NewPassword);

    // The retry, the fields as they were.
    TDatabaseTestAccess::FileCalls(form.Database()) = &SystemFileCalls();
    QTest::mouseClick(dialog.ButtonOk, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(InputBlocked(form));
    EXPECT_EQ(form.Database().State().DbSaved, 1);
    EXPECT_EQ(ReadDatabase(DbPath, NewPassword), ThreeEntries);
    // After the retry only the new password opens the file.
    EXPECT_FALSE(ReadDatabase(DbPath, Password).has_value());
    TDatabaseTestAccess::WaitForBackups(form.Database());
    // The copy was queued at opening, so it holds the file as it was then, still under the old
    // password. The wait lets the queued copy finish first.
    EXPECT_EQ(ReadDatabase(Path(QStringLiteral("adatok.bak")), Password), ThreeEntries); // the copy made at opening
}

// "Mégse" after a failed save: the old password stays in force, so a later save does not change it unasked,
// and the fields kept for the retry are emptied.
TEST_F(DbOpenWindowTest, CancelAfterAFailedPasswordSaveKeepsTheOldPassword)
{
    Tdbpasschange& dialog = TypePasswordChange();
    TFaultyFileCalls failing(TFileCall::Rename, EIO);
    TDatabaseTestAccess::FileCalls(form.Database()) = &failing;
    QTest::mouseClick(dialog.ButtonOk, Qt::LeftButton);
    ASSERT_TRUE(dialog.isVisible());
    // The system's calls are put back before the cancel, so the save at the end of the test is
    // real. That save proves the old password stayed in force.
    TDatabaseTestAccess::FileCalls(form.Database()) = &SystemFileCalls();
    QTest::mouseClick(dialog.ButtonMegse, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(form.Database().State().DbPassword, Password);
    for (TLabeledEdit* field : {dialog.LabeledEditOldPass, dialog.LabeledEditNewPass1, dialog.LabeledEditNewPass2})
        EXPECT_TRUE(field->text().isEmpty());
    MarkUnsaved();
    ASSERT_EQ(form.SaveDatabase(), TForm1::TSaveResult::Saved);
    // Opening with the old password must still work after a real save, and it must give back all
    // three records.
    const auto saved = ReadDatabase(DbPath, Password);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->size(), ThreeEntries.size());
}

// The new file took the name under the new password, but its folder could not be synced: the new password
// stays in force, as it is the only one that opens the file, the dialog closes as after a save, and the
// message says the file was written. The table stays unsaved, and the next save writes it again under the
// new password.
TEST_F(DbOpenWindowTest, APasswordChangeWhoseFolderCannotBeSyncedKeepsTheNewPassword)
{
    Tdbpasschange& dialog = TypePasswordChange();
    // Only the folder sync fails. The renamed file already holds the data under NewPassword.
    TFaultyFileCalls failing(TFileCall::SyncFolder, EIO);
    {
        // The failing calls are in use only for this click. The later save runs with the system's
        // calls.
        const TFileCallsInUse faulty(form.Database(), failing);
        QTest::mouseClick(dialog.ButtonOk, Qt::LeftButton);
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(InputBlocked(form));
    EXPECT_EQ(form.Database().State().DbPassword, NewPassword);
    EXPECT_EQ(ReadDatabase(DbPath, NewPassword), ThreeEntries);
    ASSERT_EQ(services.Messages.size(), 1u);
    const QString written = QString::fromUtf8("Az új fájl a helyére került, de a mappa lemezre írása nem sikerült: ");
    // The message is the fixed text, the native form of the path, a line break and the text for
    // EIO.
    EXPECT_EQ(services.Messages.back().Text,
              written + QDir::toNativeSeparators(DbPath) + QLatin1Char('\n') + CauseText(EIO));
    EXPECT_EQ(services.Messages.back().TopLeft, MainAt(10, 100));
    EXPECT_EQ(form.Database().State().DbSaved, 0);
    // The caption gets " *" while DbSaved is 0, and the next save brings it back to 1.
    EXPECT_EQ(form.GroupBoxMain->title(), QStringLiteral("adatok.tvx *"));

    ASSERT_EQ(form.SaveDatabase(), TForm1::TSaveResult::Saved);
    EXPECT_EQ(form.Database().State().DbSaved, 1);
    EXPECT_EQ(ReadDatabase(DbPath, NewPassword), ThreeEntries);
}

TEST_F(DbWindowTest, EyesShowTheirFieldOnlyWhileAButtonIsHeld)
{
    const Tdbpassform& prompt = *windows->dbpassform;
    const TNewDB& newDb = *windows->NewDB;
    const Tdbpasschange& change = *windows->dbpasschange;
    const std::pair<TClickableImage*, QLineEdit*> pairs[] = {
        {prompt.ImageEye, prompt.LabeledEditPass},         {newDb.ImageEye1, newDb.LabeledEditPass1},
        {newDb.ImageEye2, newDb.LabeledEditPass2},         {change.ImageEyeOld, change.LabeledEditOldPass},
        {change.ImageEyeNew1, change.LabeledEditNewPass1}, {change.ImageEyeNew2, change.LabeledEditNewPass2},
    };
    // For each eye, pressing with either the left or the right button shows its field as plain
    // text. Releasing hides it again.
    for (const auto& [eye, field] : pairs) {
        SCOPED_TRACE(eye->objectName().toStdString());
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            QTest::mousePress(eye, button);
            EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
            QTest::mouseRelease(eye, button);
            EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        }
        // One field from each window is checked to have stayed hidden; the field of the eye under
        // test is skipped.
        for (const QLineEdit* other : {prompt.LabeledEditPass, newDb.LabeledEditPass2, change.LabeledEditNewPass1})
            EXPECT_TRUE(other == field || other->echoMode() == QLineEdit::Password);
    }
}

// A change whose save is cancelled changes nothing: the file is still under the old password, which stays in
// force, and the dialog stays up saying so, the fields kept for another try, which then saves.
TEST_F(DbOpenWindowTest, APasswordChangeWhoseSaveIsCancelledKeepsTheOldPassword)
{
    Tdbpasschange& dialog = *windows->dbpasschange;
    const QString created = Path(QStringLiteral("uj.tvx"));
    const struct
    {
        const char* What;
        std::function<void()> Prepare; // before the dialog opens
        std::function<void()> Retry;   // the answer that lets the next save through
        QString SavedTo;
    } routes[] = {
        {"Mégse at the question about a file another program changed",
         [&] { WriteDatabase(DbPath, Password, {Entry("máshol írt")}); }, [&] { services.QuestionAnswers = {true}; },
         DbPath},
        {"the save dialog of a database without a file cancelled",
         [&] {
             // This route sets the password back to Password, which is why the old password typed
             // below is right for both routes, although the first route ended under NewPassword.
             form.UjAdatbazis->trigger();
             windows->NewDB->LabeledEditPass1->setText(Password);
             windows->NewDB->LabeledEditPass2->setText(Password);
             QTest::mouseClick(windows->NewDB->OKButton, Qt::LeftButton); // its save dialog cancelled
             ASSERT_TRUE(form.Database().FileName().isEmpty());
         },
         [&] { services.FileAnswers = {created}; }, created},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.What);
        route.Prepare();
        const QByteArray onDisk = ReadBytes(DbPath);
        const int saved = form.Database().State().DbSaved;
        const size_t dialogCalls = services.DialogCalls.size();
        const size_t questions = services.Questions.size();
        form.AdatbazisJelszoModositas->trigger();
        ASSERT_TRUE(dialog.isVisible());
        Type(dialog.LabeledEditOldPass, Password);
        Type(dialog.LabeledEditNewPass1, NewPassword);
        Type(dialog.LabeledEditNewPass2, NewPassword);
        QTest::mouseClick(dialog.ButtonOk, Qt::LeftButton);

        // Each attempt that is given up asks exactly one thing: either a question or a file
        // dialog.
        EXPECT_EQ(services.DialogCalls.size() + services.Questions.size(), dialogCalls + questions + 1);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(InputBlocked(form));
        EXPECT_EQ(dialog.LabelStatus->text(), QString::fromUtf8("A jelszó nem változott"));
        EXPECT_EQ(dialog.LabeledEditOldPass->text(), Password); // nothing typed was wrong
        EXPECT_EQ(dialog.LabeledEditNewPass1->text(), NewPassword);
        EXPECT_EQ(dialog.LabeledEditNewPass2->text(), NewPassword);
        for (TLabeledEdit* field : {dialog.LabeledEditOldPass, dialog.LabeledEditNewPass1, dialog.LabeledEditNewPass2})
            EXPECT_FALSE(IsRed(field));
        EXPECT_EQ(form.Database().State().DbPassword, Password);
        EXPECT_EQ(form.Database().State().DbSaved, saved);
        EXPECT_EQ(ReadBytes(DbPath), onDisk);
        // In the second route the save dialog was cancelled, so `created` must not exist yet.
        EXPECT_FALSE(QFile::exists(created));

        route.Retry();
        QTest::mouseClick(dialog.ButtonOk, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(InputBlocked(form));
        EXPECT_EQ(form.Database().State().DbPassword, NewPassword);
        EXPECT_TRUE(ReadDatabase(route.SavedTo, NewPassword).has_value());
        // Answers still queued would otherwise reach the next route.
        services.QuestionAnswers.clear();
    }
}

// A new database whose first save is cancelled has no file: the caption says so, and the commands and the
// unsaved state stay as they were, also when the program still holds the name of an earlier file, which
// the caption never shows, not even for a moment.
TEST(NewDatabaseWindowTest, ACancelledFirstSaveLeavesTheCommandsAsTheyWere)
{
    // Runs without the fixture: each case builds its own windows, so the settings are put in place
    // before the window reads them.
    QTemporaryDir folder;
    const QString earlier = folder.filePath(QStringLiteral("korabbi.tvx"));
    TCodec codec;
    // An earlier database with no entries, to be named by the settings, opened, or given up at its
    // prompt.
    ASSERT_TRUE(SaveDatabaseFile(codec, Password, TEntryTable(), earlier));
    const struct
    {
        const char* What;
        bool Stored; // the settings name the last database
        std::function<void(TForm1&, TApplicationWindows&, TFakeServices&)> Before;
    } cases[] = {
        {"no earlier file", false, [](TForm1&, TApplicationWindows&, TFakeServices&) {}},
        {"the last database stored in the settings", true, [](TForm1&, TApplicationWindows&, TFakeServices&) {}},
        {"a password prompt given up", false,
         [&](TForm1& form, TApplicationWindows& windows, TFakeServices& services) {
             services.FileAnswers = {earlier};
             form.Megnyitas->trigger();
             windows.dbpassform->ButtonMegseClick();
         }},
        {"a file not found", false,
         [&](TForm1& form, TApplicationWindows&, TFakeServices& services) {
             services.FileAnswers = {folder.filePath(QStringLiteral("nincs.tvx"))};
             form.Megnyitas->trigger();
         }},
        {"an open database", false,
         [&](TForm1& form, TApplicationWindows& windows, TFakeServices& services) {
             services.FileAnswers = {earlier};
             form.Megnyitas->trigger();
             windows.dbpassform->LabeledEditPass->setText(Password);
             windows.dbpassform->ButtonOkClick();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // An empty value stands for settings that name no last database.
        TSettingsSandbox::Put(QStringLiteral("dbase"), c.Stored ? earlier : QString());
        TFakeServices services;
        TApplicationWindows windows(services);
        TForm1& form = *windows.Form1;
        form.show();
        c.Before(form, windows, services);
        // No case may leave a prompt up, or the new-database command below would meet it.
        ASSERT_FALSE(windows.dbpassform->isVisible());
        // Snapshots the enabled state of six commands, to compare before and after the cancelled
        // first save.
        const auto commands = [&] {
            std::vector<bool> enabled;
            for (const QAction* command : {form.Mentes, form.Mentesmaskent, form.Bezaras, form.BejegyzesHozzadasa,
                                           form.Kereses, form.AdatbazisJelszoModositas})
                enabled.push_back(command->isEnabled());
            return enabled;
        };
        const std::vector<bool> before = commands();
        const bool boldBefore = form.GroupBoxMain->font().bold();
        QStringList captions;                                                // every caption shown on the way
        const auto record = [&] { captions << form.GroupBoxMain->title(); }; // after the window's own handlers
        // With the form as context, these connections end when each case's windows are destroyed
        // at the end of the loop body.
        QObject::connect(&form.Database(), &TDatabase::OpenChanged, &form, record);
        QObject::connect(&form.Database(), &TDatabase::FileNameChanged, &form, record);
        QObject::connect(&form.Database(), &TDatabase::SavedChanged, &form, record);
        QObject::connect(&form.Database(), &TDatabase::EntriesChanged, &form, record);

        form.UjAdatbazis->trigger();
        windows.NewDB->LabeledEditPass1->setText(NewPassword);
        windows.NewDB->LabeledEditPass2->setText(NewPassword);
        QTest::mouseClick(windows.NewDB->OKButton, Qt::LeftButton); // its save dialog cancelled
        ASSERT_TRUE(services.DialogCalls.back().Save);

        EXPECT_EQ(form.GroupBoxMain->title(), QString::fromUtf8("NINCS / ÜRES"));
        // Several cases leave the program holding korabbi.tvx as a name: the stored setting, the
        // given-up prompt and the open database. No caption on the way may show it.
        EXPECT_FALSE(captions.contains(QStringLiteral("korabbi.tvx"))) << captions.join(u'|').toStdString();
        EXPECT_EQ(form.GroupBoxMain->font().bold(), boldBefore);
        EXPECT_EQ(commands(), before);
        // The new database counts as saved and takes the new password, even though it has no file.
        EXPECT_EQ(form.Database().State().DbSaved, 1);
        EXPECT_EQ(form.Database().State().DbPassword, NewPassword);
        EXPECT_TRUE(form.Database().FileName().isEmpty());
    }
}

// Every close of a window that finished its task gives the focus back to the name list; the password prompt
// and the unsaved-changes prompt stand in the middle of a command and leave the focus where it was.
TEST_F(DbOpenWindowTest, ClosingGivesTheFocusBackAsEachWindowChose)
{
    struct Case
    {
        const char* name;
        std::function<void()> open;
        QDialog* dialog;
        bool toNameList;
    };
    // The first two windows finish a task and hand the focus to ComboBox1. The two prompts
    // interrupt a command and leave the focus in LabeledEditURL.
    const Case cases[] = {
        {"password change", [&] { form.AdatbazisJelszoModositasClick(); }, windows->dbpasschange.get(), true},
        {"new database", [&] { form.UjAdatbazisClick(); }, windows->NewDB.get(), true},
        {"password prompt", [&] { OpenThroughMenu(DbPath); }, windows->dbpassform.get(), false},
        {"unsaved changes", [&] { windows->dbchanged->Ask(); }, windows->dbchanged.get(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The URL field holds the focus before each open, so a prompt that leaves the focus alone
        // is seen to keep it there.
        form.LabeledEditURL->setFocus();
        c.open();
        ASSERT_TRUE(c.dialog->isVisible());
        c.dialog->reject(); // as the close box does
        EXPECT_FALSE(c.dialog->isVisible());
        EXPECT_EQ(form.focusWidget(), c.toNameList ? static_cast<QWidget*>(form.ComboBox1) : form.LabeledEditURL);
    }
}
