/*
 * Drives the options dialog through the main window's menu action and checks its layout and which
 * choice it checks from the stored start-up option. It also checks when the browse button is
 * enabled and what OK, Mégse, Esc and the close box leave stored. Each test starts a program
 * through SettingsProgramTest, shows the main form and opens the dialog with Open. The fake
 * services record every file-dialog call and answer from the FileAnswers queue, so an empty queue
 * behaves as a cancelled chooser. TSettingsSandbox reads back what reached settings, which happens
 * on OK or when the main form closes.
 */
#include "support/InputBlocked.h"
#include "support/SettingsProgram.h"

#include "app/OptionsForm.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {
using namespace Qt::Literals::StringLiterals;

// Fixture keeping the started main form and its options dialog for the test body.
class OptionsTest : public SettingsProgramTest
{
protected:
    // The dialog pointer is read only after Start has built the program, so a test that restarts
    // the program must call SetUp again to refresh both pointers.
    void SetUp() override
    {
        form = &Start();
        form->show();
        options = windows->Options.get();
    }

    // Opens the dialog as the menu does, by triggering the main form's action, and fails when it
    // did not become visible, since every later check reads its widgets.
    void Open()
    {
        form->Beallitasok->trigger();
        ASSERT_TRUE(options->isVisible());
    }

    // Both pointers are replaced on each SetUp call.
    TForm1* form = nullptr;
    TOptions* options = nullptr;
};
} // namespace

// With nothing stored, the dialog is a fixed-size window placed relative to the main form's
// position and transient for it. The main form's input is blocked while the dialog itself stays
// enabled.
TEST_F(OptionsTest, ShowsItsControlsBesideTheDisabledMainWindow)
{
    Open();
    EXPECT_EQ(options->windowTitle(), u"Beállítások"_s);
    EXPECT_EQ(options->size(), QSize(321, 158));
    EXPECT_EQ(options->pos(), form->pos() + QPoint(10, 50));
    EXPECT_EQ(options->windowHandle()->transientParent(), form->windowHandle());
    EXPECT_TRUE(InputBlocked(*form));
    EXPECT_TRUE(options->isEnabled());

    // Texts are read through the generic text property, so radio buttons and push buttons share
    // one table.
    const std::pair<QWidget*, QString> texts[] = {
        {options->RadioButtonIgen, u"Igen"_s},
        {options->RadioButtonNem, u"Nem"_s},
        {options->RadioButtonDefault, u"Alapértelmezett adatbázis megnyitása"_s},
        {options->ButtonTalloz, u"Tallóz"_s},
        {options->ButtonOK, u"OK"_s},
        {options->ButtonMegse, u"Mégse"_s},
    };
    for (const auto& [widget, text] : texts)
        EXPECT_EQ(widget->property("text").toString(), text);
    EXPECT_EQ(options->RadioGroup1->title(), u"Utoljára használt adatbázis automatikus megnyitása"_s);
    // The buttons lie over the frame, not in it, and the field and "Tallóz" sit below the last one.
    EXPECT_EQ(options->RadioButtonDefault->parentWidget(), options);
    EXPECT_TRUE(options->RadioGroup1->geometry().contains(options->RadioButtonDefault->geometry()));
    EXPECT_GT(options->EditdbName->y(), options->RadioButtonDefault->y());
    EXPECT_GT(options->ButtonTalloz->x(), options->EditdbName->geometry().right());
    EXPECT_LT(options->ButtonOK->x(), options->ButtonMegse->x());
    EXPECT_GT(options->ButtonOK->y(), options->RadioGroup1->geometry().bottom());
    EXPECT_TRUE(options->EditdbName->isReadOnly());
    // Nothing stored means the Nem choice is checked, and browsing stays off because only the
    // default-database choice turns it on.
    EXPECT_TRUE(options->RadioButtonNem->isChecked());
    EXPECT_FALSE(options->ButtonTalloz->isEnabled());
}

TEST_F(OptionsTest, ChecksTheCurrentChoiceWhenShown)
{
    // Worked rows: Default with a path checks the default button and shows just alap.tvx. Default
    // with no path falls back to Nem and also rewrites the choice to Nem. Nem with a path shows
    // nothing. An unknown stored word checks Nem yet keeps its text.
    const struct
    {
        QString DbOption, DbDefaultName;
        // Pointer to member, so each row can name its expected button before any dialog exists.
        QRadioButton* TOptions::*Checked;
        QString Shown;       // in EditdbName
        QString OptionAfter; // DbOption once the dialog is up
    } cases[] = {
        {u"Default"_s, u"/tmp/mappa/alap.tvx"_s, &TOptions::RadioButtonDefault, u"alap.tvx"_s, u"Default"_s},
        {u"Default"_s, QString(), &TOptions::RadioButtonNem, QString(), u"Nem"_s},
        {u"Igen"_s, QString(), &TOptions::RadioButtonIgen, QString(), u"Igen"_s},
        {u"Nem"_s, u"/tmp/alap.tvx"_s, &TOptions::RadioButtonNem, QString(), u"Nem"_s},
        {u"ismeretlen"_s, QString(), &TOptions::RadioButtonNem, QString(), u"ismeretlen"_s}, // the form's own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.DbOption + u" "_s + c.DbDefaultName).toStdString());
        SetUp(); // a fresh program each time: the dialog keeps its checks between showings
        // FromStored keeps unknown text, which is why the last row still reads back ismeretlen.
        form->StartOptions.DbOption = TDbOption::FromStored(c.DbOption);
        form->StartOptions.DbDefaultName = c.DbDefaultName;
        Open();
        EXPECT_TRUE((options->*c.Checked)->isChecked());
        EXPECT_EQ(options->EditdbName->text(), c.Shown);
        // Browsing is on exactly in the rows whose checked button is the default-database one.
        EXPECT_EQ(options->ButtonTalloz->isEnabled(), c.Checked == &TOptions::RadioButtonDefault);
        // Showing the dialog can change the form's choice: Default with an empty name comes back
        // as Nem.
        EXPECT_EQ(form->StartOptions.DbOption.Stored(), c.OptionAfter);
    }
}

// Clicks land at x 6 and half the button's height, inside each radio button. Each click checks its
// button, and Tallóz follows the default button both on and off again.
TEST_F(OptionsTest, BrowsingWorksOnlyWhileTheDefaultChoiceIsChecked)
{
    Open();
    const std::pair<QRadioButton*, bool> clicks[] = {{options->RadioButtonDefault, true},
                                                     {options->RadioButtonIgen, false},
                                                     {options->RadioButtonDefault, true},
                                                     {options->RadioButtonNem, false}};
    for (const auto& [button, browsing] : clicks) {
        // A real mouse click rather than setChecked, so the button's own click handling decides
        // the result.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        EXPECT_TRUE(button->isChecked()) << button->objectName().toStdString();
        EXPECT_EQ(options->ButtonTalloz->isEnabled(), browsing) << button->objectName().toStdString();
    }
}

// A browse with no queued answer is a cancel. One with an answer stores the chosen path at once
// and shows only its file name, while the start-up choice itself still waits for OK.
TEST_F(OptionsTest, BrowsedDefaultStaysAfterCancelAndIsStoredAtClose)
{
    Open();
    options->RadioButtonDefault->click();
    QTest::mouseClick(options->ButtonTalloz, Qt::LeftButton); // cancelled: nothing changes
    EXPECT_TRUE(form->StartOptions.DbDefaultName.isEmpty());
    EXPECT_TRUE(options->EditdbName->text().isEmpty());

    const QString chosen = u"/tmp/mappa/új alap.tvx"_s;
    services.FileAnswers.push_back(chosen);
    QTest::mouseClick(options->ButtonTalloz, Qt::LeftButton);
    // The first call was the cancelled browse, so index 1 is the answered one, an open rather than
    // a save dialog.
    ASSERT_EQ(services.DialogCalls.size(), 2u);
    EXPECT_FALSE(services.DialogCalls[1].Save);
    EXPECT_EQ(services.DialogCalls[1].Options.Filter, u".tvx fájl|*.tvx"_s);
    EXPECT_EQ(form->StartOptions.DbDefaultName, chosen);
    EXPECT_EQ(options->EditdbName->text(), u"új alap.tvx"_s);

    QTest::mouseClick(options->ButtonMegse, Qt::LeftButton);
    EXPECT_FALSE(options->isVisible());
    EXPECT_FALSE(InputBlocked(*form));
    EXPECT_EQ(form->StartOptions.DbOption.Stored(), u"Nem"_s); // only OK changes the choice
    EXPECT_EQ(form->StartOptions.DbDefaultName, chosen);
    // Mégse writes nothing to settings; the browsed name reaches them only when the main form
    // closes.
    EXPECT_TRUE(TSettingsSandbox::Stored(u"dbdefaultname"_s).isEmpty());
    form->close();
    EXPECT_EQ(TSettingsSandbox::Stored(u"dbdefaultname"_s), chosen);
    EXPECT_EQ(TSettingsSandbox::Stored(u"dboption"_s), u"Nem"_s);
}

// A default database already chosen stays when the file chooser is cancelled, shown and stored as before.
TEST_F(OptionsTest, ACancelledBrowseKeepsTheDefaultDatabase)
{
    const QString chosen = u"/tmp/mappa/régi alap.tvx"_s;
    // Set before Open so the dialog starts with the default choice checked and browsing enabled.
    form->StartOptions.DbOption = TStartChoice::Default;
    form->StartOptions.DbDefaultName = chosen;
    Open();
    ASSERT_TRUE(options->ButtonTalloz->isEnabled());
    ASSERT_EQ(options->EditdbName->text(), u"régi alap.tvx"_s);
    QTest::mouseClick(options->ButtonTalloz, Qt::LeftButton); // the chooser answers nothing: cancelled
    // A single call shows the chooser ran once, and its empty answer left the name and the field
    // alone.
    ASSERT_EQ(services.DialogCalls.size(), 1u);
    EXPECT_EQ(form->StartOptions.DbDefaultName, chosen);
    EXPECT_EQ(options->EditdbName->text(), u"régi alap.tvx"_s);
    // OK writes both values without the main form being closed.
    QTest::mouseClick(options->ButtonOK, Qt::LeftButton);
    EXPECT_EQ(TSettingsSandbox::Stored(u"dbdefaultname"_s), chosen);
    EXPECT_EQ(TSettingsSandbox::Stored(u"dboption"_s), u"Default"_s);
}

TEST_F(OptionsTest, OkStoresTheChoiceWithEverythingElse)
{
    // Position and last database are set to values other than the first-start ones, so the write
    // can be told apart from defaults.
    form->move(123, 134);
    form->Database().SetFileName(u"/tmp/utolsó.tvx"_s);
    Open();
    options->RadioButtonDefault->click(); // stored even with no default database chosen
    QTest::mouseClick(options->ButtonOK, Qt::LeftButton);
    EXPECT_FALSE(options->isVisible());
    EXPECT_FALSE(InputBlocked(*form));
    EXPECT_EQ(form->StartOptions.DbOption.Stored(), u"Default"_s);
    // OK stores every setting, not only the dialog's; start is 1 because this is the first run.
    const std::pair<QString, QString> expected[] = {
        {u"windowleft"_s, u"123"_s}, {u"windowtop"_s, u"134"_s},    {u"dbase"_s, u"/tmp/utolsó.tvx"_s},
        {u"start"_s, u"1"_s},        {u"dboption"_s, u"Default"_s},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(TSettingsSandbox::Stored(key), value) << key.toStdString();
}

// The same dialog is reopened for each way of closing it. Return on a radio button or on the
// read-only field must not act as OK, so the choice and settings stay untouched.
TEST_F(OptionsTest, EscCancelsAndEnterConfirmsNothing)
{
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Esc", [&] { QTest::keyClick(options->RadioButtonIgen, Qt::Key_Escape); }},
        {"close box", [&] { options->close(); }},
    };
    for (const auto& [name, closeIt] : ways) {
        SCOPED_TRACE(name);
        Open();
        options->RadioButtonIgen->click();
        options->RadioButtonIgen->setFocus();
        // Return is tried on both kinds of focused control, and the dialog must still be open
        // afterwards.
        for (QWidget* focused : std::initializer_list<QWidget*>{options->RadioButtonIgen, options->EditdbName})
            QTest::keyClick(focused, Qt::Key_Return);
        EXPECT_TRUE(options->isVisible());
        closeIt();
        EXPECT_FALSE(options->isVisible());
        EXPECT_FALSE(InputBlocked(*form));
        EXPECT_EQ(form->StartOptions.DbOption.Stored(), u"Nem"_s);
        // Empty means dboption was never written: neither way of closing stores the choice.
        EXPECT_TRUE(TSettingsSandbox::Stored(u"dboption"_s).isEmpty());
    }
}
