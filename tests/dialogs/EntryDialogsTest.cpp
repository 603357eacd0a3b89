// What the add, edit and delete dialogs and the search window have in common.
#include "DialogsFixture.h"
#include "support/DatabaseTestAccess.h"

#include "platform/ClickableImage.h"

#include <QCheckBox>
#include <QLineEdit>

#include <functional>

namespace {
// This is the text of the single message shown when a dialog command finds no database it can work
// on.
const QString NoDatabase = QStringLiteral("Nincs megnyitva adatbázis!");
// These are the eye image's tooltips while the password is masked and while it is shown.
const QString ShowHint = QStringLiteral("Rákattintva megmutatja a jelszót");
const QString HideHint = QStringLiteral("Rákattintva elrejti a jelszót");
} // namespace

TEST_F(DialogsTest, WithoutAnOpenDatabaseNoDialogOpens)
{
    // For each case, the command must leave its dialog hidden and show one message at offset from
    // the main window's position.
    struct Case
    {
        std::function<void()> command;
        const QDialog* dialog;
        QPoint offset;
    };
    const Case cases[] = {
        {[&] { form.BejegyzesHozzadasaClick(); }, &add, {5, 100}},
        {[&] { form.BejegyzesSzerkeszteseClick(); }, &edit, {80, 100}},
        {[&] { form.BejegyzesTorleseClick(); }, &erase, {80, 100}},
        {[&] { form.KeresesClick(); }, &search, {80, 100}},
    };
    for (const Case& c : cases) {
        // Messages are cleared per case so the single message counted belongs to this command.
        services.Messages.clear();
        c.command();
        EXPECT_FALSE(c.dialog->isVisible());
        ASSERT_EQ(services.Messages.size(), 1u);
        EXPECT_EQ(services.Messages[0].Text, NoDatabase);
        EXPECT_EQ(services.Messages[0].TopLeft, FromMainWindow(c.offset.x(), c.offset.y()));
    }

    // A new database not saved yet takes additions and edits, but no deletion.
    OpenWith({MakeEntry(QStringLiteral("alfa"))}, QString());
    services.Messages.clear();
    form.BejegyzesTorleseClick();
    EXPECT_FALSE(erase.isVisible());
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Text, NoDatabase);
    // The edit dialog opens for this database, which has no file name, while delete was refused
    // just above.
    form.BejegyzesSzerkeszteseClick();
    EXPECT_TRUE(edit.isVisible());
}

TEST_F(DialogsTest, DialogsOpenAtTheirPlacesWithTheDatabaseNameAndTheirSizes)
{
    OpenWith({MakeEntry(QStringLiteral("alfa"))});
    struct Case
    {
        std::function<void()> command;
        QDialog* dialog;
        QGroupBox* frame;
        QPoint offset;
        QSize size;
    };
    // The offsets and sizes differ per dialog; the delete dialog is smaller and sits further
    // right.
    const Case cases[] = {
        {[&] { form.BejegyzesHozzadasaClick(); }, &add, add.GroupBox1, {5, 50}, {305, 300}},
        {[&] { form.BejegyzesSzerkeszteseClick(); }, &edit, edit.GroupBox1, {0, 30}, {305, 300}},
        {[&] { form.BejegyzesTorleseClick(); }, &erase, erase.GroupBox1, {18, 50}, {266, 276}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog->windowTitle().toStdString());
        c.command();
        ASSERT_TRUE(c.dialog->isVisible());
        EXPECT_EQ(c.dialog->pos(), FromMainWindow(c.offset.x(), c.offset.y()));
        EXPECT_EQ(c.dialog->size(), c.size);
        EXPECT_EQ(c.frame->title(), QStringLiteral("minta.tvx"));
        EXPECT_EQ(c.dialog->parentWidget(), nullptr); // usable while the main window is disabled
        EXPECT_TRUE(c.dialog->isEnabled());
        c.dialog->close();
        ExpectClosed(*c.dialog);
        // After a dialog closes, the focus returns to the main window's entry list.
        EXPECT_EQ(form.focusWidget(), form.ComboBox1);
    }
    EXPECT_TRUE(add.LabeledEditPageName->font().bold()); // the add dialog types in bold, the edit dialog not
    EXPECT_FALSE(edit.LabeledEditPageName->font().bold());
}

TEST_F(DialogsTest, TheEyeTogglesTheMaskAndKeepsItsStateBetweenOpenings)
{
    OpenWith({MakeEntry(QStringLiteral("alfa"))});
    struct Case
    {
        std::function<void()> command;
        QDialog* dialog;
        QLineEdit* password;
        TClickableImage* eye;
    };
    const Case cases[] = {
        {[&] { form.BejegyzesHozzadasaClick(); }, &add, add.LabeledEditPass, add.ImageEye},
        {[&] { form.BejegyzesSzerkeszteseClick(); }, &edit, edit.LabeledEditPass, edit.ImageEye},
        {[&] { form.BejegyzesTorleseClick(); }, &erase, erase.LabeledEditPass, erase.ImageEye},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog->windowTitle().toStdString());
        c.command();
        // The first opening starts masked; one click unmasks the password and swaps the tooltip.
        EXPECT_EQ(c.password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(c.eye->toolTip(), ShowHint);
        QTest::mouseClick(c.eye, Qt::LeftButton);
        EXPECT_EQ(c.password->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(c.eye->toolTip(), HideHint);
        c.dialog->close();

        // Reopening keeps the unmasked state, so it is not reset when the dialog is shown. The
        // second click masks it again.
        c.command();
        EXPECT_EQ(c.password->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(c.eye->toolTip(), HideHint);
        QTest::mouseClick(c.eye, Qt::LeftButton);
        EXPECT_EQ(c.password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(c.eye->toolTip(), ShowHint);
        c.dialog->close();
    }
}

// The database file separates fields with "»" and entries with line breaks (which come in with pasted
// text): the dialogs refuse both, say which, and keep the dialog open.
TEST_F(DialogsTest, WhatTheFileCannotKeepIsRefusedInTheDialog)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("egy»kettő"), QStringLiteral("»")},
        {QStringLiteral("egy\nkettő"), QStringLiteral("sortörés")},
        {QStringLiteral("egy\r\nkettő"), QStringLiteral("sortörés")},
    };
    OpenWith(EntriesNamed({"alfa"}));
    // A generic lambda serves both dialogs because the add and edit dialogs are different types
    // that share these member names.
    const auto refuse = [&](auto* dialog, const std::function<void()>& command) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        for (TLabeledEdit* field : {dialog->LabeledEditPageName, dialog->LabeledEditURL, dialog->LabeledEditName,
                                    dialog->LabeledEditPass, dialog->LabeledEditEmail, dialog->LabeledEditComment}) {
            SCOPED_TRACE(field->objectName().toStdString());
            // Each of the six fields is tried with each of the three texts, giving eighteen rounds
            // per dialog.
            for (const auto& [text, named] : cases) {
                command();
                // A valid page name is set first so only `field` carries the bad text. When
                // `field` is the page name, the next line overwrites it.
                dialog->LabeledEditPageName->setText(QStringLiteral("béta"));
                field->setText(text);
                QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);

                EXPECT_TRUE(dialog->isVisible());
                EXPECT_TRUE(dialog->LabelInputError->isVisible());
                EXPECT_TRUE(dialog->LabelInputError->text().contains(named));
                EXPECT_EQ(dialog->focusWidget(), field);
                EXPECT_EQ(field->text(), text); // the user's text stays to be corrected
                // A refused OK changes nothing: the single entry, its URL and the saved flag stay
                // as they were.
                EXPECT_EQ(form.Database().Entries().Names(), QStringList{"alfa"});
                EXPECT_EQ(form.Database().Entries()[1].URL, QStringLiteral("alfa.hu"));
                EXPECT_EQ(form.Database().State().DbSaved, 1);

                // The error label hides as soon as the text is valid, before OK is pressed again.
                field->setText(QStringLiteral("egy kettő")); // corrected: the error goes, OK stores
                EXPECT_FALSE(dialog->LabelInputError->isVisible());
                QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
                EXPECT_FALSE(dialog->isVisible());
                EXPECT_EQ(form.Database().State().DbSaved, 0);
                // Clearing the table, discarding the changes and opening again restores one saved
                // "alfa", so the next round again starts from DbSaved 1.
                TDatabaseTestAccess::Entries(form.Database()).Clear(); // back to the one entry "alfa"
                form.Database().DiscardChanges();
                OpenWith(EntriesNamed({"alfa"}));
            }
        }
    };
    refuse(&add, [&] { form.BejegyzesHozzadasaClick(); });
    refuse(&edit, [&] { form.BejegyzesSzerkeszteseClick(); });
}

TEST_F(DialogsTest, TabWalksEachWindowInItsOrder)
{
    OpenWith(EntriesNamed({"alfa", "béta"}));
    // Presses Tab in the opened `dialog` from `first` until the focus is back there; the names it stopped at.
    const auto pressTab = [](QDialog& dialog, QWidget* first) {
        first->setFocus();
        QStringList names{first->objectName()};
        // The 20-press limit ends the walk even if Tab never returns to `first`.
        for (int presses = 0; presses < 20; ++presses) {
            // Each press goes to whatever widget holds the focus now, as a user's key would.
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            if (dialog.focusWidget() == first)
                break;
            names << dialog.focusWidget()->objectName();
        }
        dialog.close();
        return names;
    };
    const QStringList entryOrder{"LabeledEditPageName", "LabeledEditURL",     "LabeledEditName", "LabeledEditPass",
                                 "LabeledEditEmail",    "LabeledEditComment", "OKBtn",           "CancelBtn"};
    form.BejegyzesHozzadasaClick();
    EXPECT_EQ(pressTab(add, add.LabeledEditPageName), entryOrder);
    form.BejegyzesSzerkeszteseClick();
    EXPECT_EQ(pressTab(edit, edit.LabeledEditPageName), entryOrder);
    form.BejegyzesTorleseClick();
    // The delete dialog starts at OKBtn, and its order has no LabeledEditComment stop.
    EXPECT_EQ(pressTab(erase, erase.OKBtn), (QStringList{"OKBtn", "CancelBtn", "LabeledEditPageName", "LabeledEditURL",
                                                         "LabeledEditName", "LabeledEditPass", "LabeledEditEmail"}));
    // With rows in the result list Tab leaves it; the hidden Mégse under the list is no tab stop.
    form.KeresesClick();
    search.LabelSearch->setText(QStringLiteral("a"));
    search.ButtonSearchClick();
    // A hit count above zero ensures the result list has rows, which the expected order needs
    // before Tab moves on from ListView1.
    ASSERT_GT(search.HitCount, 0);
    EXPECT_EQ(pressTab(search, search.LabelSearch), (QStringList{"LabelSearch", "CheckBoxWord", "CheckBoxCase",
                                                                 "ListView1", "ButtonSearch", "CheckBoxPasswords"}));
}
