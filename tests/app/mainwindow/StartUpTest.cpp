/*
 * Checks the main window as the program starts it and the rules that hold from then on: its size,
 * place and title, the menus with their captions, keys, hints and enabled states, the command line
 * and the default database, the dialogs as separate windows, files dropped onto the window, the
 * about box and the tab order. Most tests use the ProgramTest fixture's form and windows;
 * CommandLineTest hands its parameter to the fixture's constructor, and
 * FirstArgumentOrTheDefaultDatabaseIsOpened builds a TApplicationWindows of its own for each case.
 * FileDrop and Drop deliver drops through Qt's window system interface, so Qt chooses the
 * receiving control.
 */
#include "support/InputBlocked.h"
#include "support/ProgramFixture.h"

#include "app/AppInfo.h"
#include "app/OptionsForm.h"
#include "app/about.h"
#include "dbfile/NewDBandPass.h"
#include "dbfile/db_changed.h"
#include "dbfile/dbpass_change.h"
#include "dbfile/dbpass_form.h"
#include "dialogs/Search_form11.h"
#include "dialogs/item_add.h"
#include "dialogs/item_edit.h"
#include "dialogs/item_erase.h"
#include "platform/ClickableImage.h"
#include "platform/LabeledEdit.h"
#include "platform/MenuItemHint.h"
#include "platform/PasswordStyle.h"
#include "platform/SortableComboBox.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

TEST_F(ProgramTest, StartsWithNoDatabaseAndTheDatabaseCommandsOff)
{
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Titokvar 3+"));
    EXPECT_EQ(form.centralWidget()->size(), QSize(316, 354));
    EXPECT_EQ(form.pos(), QPoint(150, 150));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    // StartCount is 1 after the first showing, and the stored start choice is "Nem".
    EXPECT_EQ(form.StartCount, 1);
    EXPECT_EQ(form.StartOptions.DbOption.Stored(), QStringLiteral("Nem"));
    EXPECT_EQ(form.Database().State().DbSaved, 1);
    EXPECT_EQ(form.Database().Entries().EntryCount, 0);

    EXPECT_EQ(form.LabelPage->text(), QStringLiteral("- / -"));
    EXPECT_EQ(form.LabelBottomVersion->text(), QStringLiteral("verzió: 3.0.0.0"));
    EXPECT_TRUE(form.GroupBoxMain->title().isEmpty());
    EXPECT_FALSE(form.LabelPWhint->isVisible());
    EXPECT_TRUE(form.ComboBox1->isEnabled());
    EXPECT_TRUE(form.TimerMain->isActive());
    // TimerMain runs from the start with a 4000 ms interval; the copy notice is hidden on its
    // tick.
    EXPECT_EQ(form.TimerMain->interval(), 4000);
    for (TClickableImage* picture : {form.ImageEye, form.ImageClipboard}) {
        EXPECT_FALSE(picture->isEnabled());
        // Without a database the pictures show their greyed image files, whose names end in
        // "_greyed.svg".
        EXPECT_TRUE(picture->CurrentPicture().endsWith(QStringLiteral("_greyed.svg")));
    }
    // The text menu stays hidden unless a debug argument was given.
    EXPECT_FALSE(form.menuieTXT->menuAction()->isVisible());
}

TEST_F(ProgramTest, MenuItemsHaveTheirCaptionsKeysHintsAndFollowTheDatabaseState)
{
    struct TItem
    {
        QAction* Action;
        const char* Caption;
        const char* Key;
        const char* Hint;
        bool NeedsDatabase;
    };
    // Each row holds the action, its caption, its shortcut (empty for none), its status-bar hint
    // and whether it needs an open database to be enabled.
    const TItem items[] = {
        {form.UjAdatbazis, "Új adatbázis", "Ctrl+N", "Új, üres adatbázis készítése", false},
        {form.Megnyitas, "Megnyitás", "Ctrl+O", "Meglévő adatbázis megnyitása", false},
        {form.Bezaras, "Bezárás", "", "Megnyitott adatbázis bezárása", true},
        {form.Mentes, "Mentés", "Ctrl+S", "Megnyitott adatbázis mentése", true},
        {form.Mentesmaskent, "Mentés másként", "", "Megnyitott adatbázis mentése más néven", true},
        {form.Kilepes, "Kilépés", "", "Kilépés a programból", false},
        {form.BejegyzesHozzadasa, "Bejegyzés hozzáadása", "Ins", "Új bejegyzés hozzáadása az adatbázishoz", true},
        {form.BejegyzesSzerkesztese, "Bejegyzés szerkesztése", "Shift+Ins", "Az aktuális bejegyzés szerkesztése", true},
        {form.BejegyzesTorlese, "Bejegyzés törlése", "Shift+Del", "Az aktuális bejegyzés törlése", true},
        {form.UgrasAzOldalra, "Ugrás a bejegyzés oldalára", "Ctrl+G", "Ugrás az aktuális bejegyzésben levő weboldalra",
         true},
        {form.Kereses, "Keresés", "Ctrl+F", "Keresés az adatbázisban", true},
        {form.AdatbazisJelszoModositas, "Adatbázis jelszó módosítás", "",
         "A megnyitott adatbázis jelszavának módosítása", true},
        {form.Beallitasok, "Beállítások", "Ctrl+P", "A program beállításai", false},
        {form.Honlap, "Honlap", "", "Ugrás a program honlapjára", false},
        {form.Nevjegy, "Névjegy", "", "A program névjegye", false},
        {form.menuiTXT, "iTXT", "", "", false},
        {form.menueTXT, "eTXT", "", "", false},
    };
    const std::pair<QMenu*, const char*> menus[] = {{form.FajlMenu, "Fájl"},
                                                    {form.SzerkesztesMenu, "Szerkesztés"},
                                                    {form.SugoMenu, "Súgó"},
                                                    {form.menuieTXT, "ieTXT"}};
    for (const auto& [menu, title] : menus)
        EXPECT_EQ(menu->title(), QString::fromUtf8(title));

    // The table is checked twice, with no database and then with one open, so the enabled column
    // is tested both ways.
    for (bool open : {false, true}) {
        if (open)
            OpenWith({MakeEntry(QStringLiteral("egy"))});
        for (const TItem& item : items) {
            SCOPED_TRACE(item.Caption);
            EXPECT_EQ(item.Action->text(), QString::fromUtf8(item.Caption));
            EXPECT_EQ(item.Action->shortcut(), QKeySequence(QString::fromUtf8(item.Key)));
            EXPECT_EQ(item.Action->statusTip(), QString::fromUtf8(item.Hint));
            // With none open only the rows marked false are on; with one open every row is.
            EXPECT_EQ(item.Action->isEnabled(), open || !item.NeedsDatabase);
            // An item has an icon exactly when it carries an "imageIndex" property.
            EXPECT_EQ(item.Action->icon().isNull(), item.Action->property("imageIndex").isNull());
        }
        EXPECT_EQ(form.ImageEye->isEnabled(), open);
        EXPECT_EQ(form.ImageClipboard->CurrentPicture(), open ? QStringLiteral(":/images/clipboard-19.svg")
                                                              : QStringLiteral(":/images/clipboard-19_greyed.svg"));
    }
    // The menu order of the file menu: the default-database item will go in at position 2.
    const QList<QAction*> fileItems = form.FajlMenu->actions();
    // At least three items, so that the indexes below exist.
    ASSERT_GE(fileItems.size(), 3);
    EXPECT_EQ(fileItems[1], form.Megnyitas);
    EXPECT_EQ(fileItems[2], form.Bezaras);
}

// With no database open the arrow keys stop on the greyed entry commands too, under the program's style, and
// their hints show; Enter on one does nothing.
TEST_F(ProgramTest, ArrowKeysHighlightGreyedItemsAndShowTheirHintsButEnterDoesNothing)
{
    // Lives on the stack, so the guard below, destroyed first, gives the menu back its default
    // style before this style is destroyed.
    TPasswordStyle style; // the program's style, here for this menu only
    QMenu* menu = form.SzerkesztesMenu;
    menu->setStyle(&style);
    const auto restore = qScopeGuard([menu] { menu->setStyle(nullptr); });
    auto* hint = form.findChild<TMenuItemHint*>();
    ASSERT_NE(hint, nullptr);
    QSignalSpy adds(form.BejegyzesHozzadasa, &QAction::triggered);
    form.show();
    // Clicks the centre of the edit menu's title in the menu bar to open it, then waits until it
    // is shown.
    QTest::mouseClick(form.menuBar(), Qt::LeftButton, {}, form.menuBar()->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));

    for (QAction* item : {form.BejegyzesHozzadasa, form.BejegyzesSzerkesztese}) {
        SCOPED_TRACE(item->text().toStdString());
        // Each Down moves to the next item, the add command and then the edit command, though both
        // are disabled.
        QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_EQ(menu->activeAction(), item);
        EXPECT_FALSE(item->isEnabled());
        // Fires the hint's show timer at once instead of waiting for its delay; the hint then
        // shows the item's status-bar text.
        QMetaObject::invokeMethod(hint->findChild<QTimer*>(QStringLiteral("showTimer")), "timeout");
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->Caption(), item->statusTip());
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_TRUE(menu->isVisible());
    }
    EXPECT_EQ(adds.count(), 0);
    EXPECT_TRUE(services.Messages.empty()); // not even "no database open"
    EXPECT_FALSE(windows->ItemEdit->isVisible());
    // Escape closes the menu so it is not left open after the test.
    QTest::keyClick(menu, Qt::Key_Escape);
}

TEST_F(ProgramTest, EnabledMenuKeysWinOverTheNameListEditKeys)
{
    QSignalSpy deletes(form.BejegyzesTorlese, &QAction::triggered);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.ComboBox1->lineEdit()->setFocus();
    // Shift+Del is the delete command's key and also an edit key of the line edit; which one gets
    // it depends on the command being enabled.
    QTest::keyClick(form.ComboBox1->lineEdit(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(deletes.count(), 0); // switched off: the key stays the edit's

    OpenWith({MakeEntry(QStringLiteral("egy"))});
    QTest::keyClick(form.ComboBox1->lineEdit(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(deletes.count(), 1);
}

class CommandLineTest : public ProgramTest, public testing::WithParamInterface<QStringList>
{
protected:
    // Passes the test's argument list to the ProgramTest constructor.
    CommandLineTest() : ProgramTest(GetParam()) {}
};

TEST_P(CommandLineTest, DebugInAnyAsciiCaseShowsTheTextMenuAndOpensNothing)
{
    // A default database is set so that the debug argument is seen to open nothing, in the third
    // case not even the file given after it.
    form.StartOptions.DbOption = TStartChoice::Default;
    form.StartOptions.DbDefaultName = QStringLiteral("/tmp/alapértelmezett.tvx");
    form.show();
    EXPECT_TRUE(form.menuieTXT->menuAction()->isVisible());
    EXPECT_TRUE(form.Database().State().DbFileName.isEmpty());
}

// Three spellings of the argument, the last followed by a file path.
INSTANTIATE_TEST_SUITE_P(Debug, CommandLineTest,
                         testing::Values(QStringList{QStringLiteral("--debug")}, QStringList{QStringLiteral("--DEBUG")},
                                         QStringList{QStringLiteral("--DeBuG"), QStringLiteral("/tmp/b.tvx")}));

TEST(CommandLine, FirstArgumentOrTheDefaultDatabaseIsOpened)
{
    struct TCase
    {
        QStringList Arguments;
        QString DbOption;
        QString DbDefaultName;
        QString Opened; // DbFileName after the first showing
    };
    const QString defaultDb = QStringLiteral("/tmp/alap.tvx");
    // The first argument wins over the default database and later ones are ignored; "--debugger"
    // is not the debug argument and is taken as a file name; with no argument the default opens
    // only when the choice is "Default" and a name is set.
    const TCase cases[] = {
        {{QStringLiteral("/tmp/a.tvx"), QStringLiteral("/tmp/b.tvx")},
         QStringLiteral("Default"),
         defaultDb,
         QStringLiteral("/tmp/a.tvx")},
        {{QStringLiteral("--debugger")}, QStringLiteral("Nem"), {}, QStringLiteral("--debugger")},
        {{}, QStringLiteral("Default"), defaultDb, defaultDb},
        {{}, QStringLiteral("Default"), {}, {}},
        {{}, QStringLiteral("Nem"), defaultDb, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(QLatin1Char(' ')).toStdString() + " " + c.DbOption.toStdString());
        // A fresh services object and window set per case, because the arguments are given when
        // TApplicationWindows is built.
        TFakeServices services;
        TApplicationWindows windows(services, c.Arguments);
        windows.Form1->StartOptions.DbOption = TDbOption::FromStored(c.DbOption);
        windows.Form1->StartOptions.DbDefaultName = c.DbDefaultName;
        // The opening happens on showing, after the start options above were set.
        windows.Form1->show();
        EXPECT_EQ(windows.Form1->Database().State().DbFileName, c.Opened);
        EXPECT_FALSE(windows.Form1->menuieTXT->menuAction()->isVisible());
    }
}

// The dialogs are windows of their own, not children of the main window: a disabled main window leaves
// them usable, and the desktop still keeps each one over the main window.
TEST_F(ProgramTest, AllDialogsAreCreatedHiddenAsWindowsOfTheirOwnOverTheMainWindow)
{
    const std::pair<QWidget*, const char*> dialogs[] = {
        {windows->dbpassform.get(), "Adatbázis jelszó"},
        {windows->dbpasschange.get(), "Adatbázis jelszó cseréje"},
        {windows->Search.get(), "Keresés"},
        {windows->ItemAdd.get(), "Bejegyzés hozzáadása"},
        {windows->ItemEdit.get(), "Bejegyzés módosítása"},
        {windows->ItemErase.get(), "Bejegyzés törlésének jóváhagyása"},
        {windows->NewDB.get(), "Új adatbázis létrehozása"},
        {windows->dbchanged.get(), "Adatbázis változás"},
        {windows->Options.get(), "Beállítások"},
    };
    form.show();
    // The main window is disabled first, so each dialog being enabled shows it does not take on
    // the main window's state.
    form.setEnabled(false);
    for (const auto& [dialog, caption] : dialogs) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(caption));
        EXPECT_FALSE(dialog->isVisible());
        // No parent widget, yet the transient parent below is the main window's handle, which
        // keeps the dialog over it.
        EXPECT_EQ(dialog->parentWidget(), nullptr);
        dialog->show();
        EXPECT_TRUE(dialog->isEnabled());
        EXPECT_EQ(dialog->windowHandle()->transientParent(), form.windowHandle());
        dialog->hide();
    }
}

namespace {
// Files as a file manager offers them: their addresses, and their paths as text.
QMimeData* FileDrop(const QStringList& paths)
{
    // Made with new and no parent; the caller owns it, and the tests keep it in a unique_ptr.
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    // The paths also go in as text, one per line.
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
}

// Drags `data` over the middle of `target` and drops it there, delivered to the window as the window system
// delivers a file manager's drop: Qt itself picks the control under the point.
void Drop(QWidget* target, const QMimeData* data)
{
    QWidget* window = target->window();
    const QPoint point = target->mapTo(window, target->rect().center());
    // A failed ASSERT returns from Drop only; the test goes on, marked failed, with this message
    // as the cause.
    ASSERT_EQ(window->childAt(point), target) << "another control covers the middle";
    QWindow* handle = window->windowHandle();
    // A drag over the point comes first, then the drop at the same point, with the copy action and
    // the left button.
    QWindowSystemInterface::handleDrag(handle, data, point, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
    QWindowSystemInterface::handleDrop(handle, data, point, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
}
} // namespace

TEST_F(ProgramTest, DroppedFilesOpenTheLastOneWithItsWholePath)
{
    // A path segment of 300 characters checks that the whole path reaches the database, not a cut
    // one.
    const QString longPath =
        QStringLiteral("/tmp/") + QString(300, QLatin1Char('h')) + QStringLiteral("/adatbázis.tvx");
    // Two files, so the last one must be the one opened.
    const std::unique_ptr<QMimeData> data(FileDrop({QStringLiteral("/tmp/első.tvx"), longPath}));
    form.show();
    Drop(form.ComboBox1->lineEdit(), data.get());
    EXPECT_EQ(form.Database().State().DbFileName, longPath);
    EXPECT_TRUE(form.ComboBox1->currentText().isEmpty()); // not pasted into the name list

    // Text alone, with no file address, must open nothing, on a label or on the name list's edit.
    const std::unique_ptr<QMimeData> text(new QMimeData);
    text->setText(QStringLiteral("/tmp/szöveg.tvx"));
    for (QWidget* target : {static_cast<QWidget*>(form.LabelPage), static_cast<QWidget*>(form.ComboBox1->lineEdit())}) {
        // Clears the file name before each drop so each check sees only its own drop.
        form.Database().SetFileName({});
        Drop(target, text.get());
        EXPECT_TRUE(form.Database().State().DbFileName.isEmpty());
    }
}

// Wherever on the window a file is dropped, the read-only fields (which refuse a drag of their own) and
// the labels included, it is opened.
TEST_F(ProgramTest, FileDroppedOnAnyFieldOrLabelIsOpened)
{
    const QString path = QStringLiteral("/tmp/ejtett.tvx");
    const std::unique_ptr<QMimeData> data(FileDrop({path}));
    form.show();
    // Shown first because a hidden label is not found under the point, which Drop asserts.
    form.LabelPWhint->show(); // as after a copy
    std::vector<QWidget*> targets = {form.ComboBox1->lineEdit(), form.LabelComboBox1, form.LabelPWhint,
                                     form.LabelBottomVersion,    form.LabelPage,      form.ImageEye,
                                     form.ImageClipboard};
    for (TLabeledEdit* field : {form.LabeledEditURL, form.LabeledEditName, form.LabeledEditPass, form.LabeledEditEmail,
                                form.LabeledEditComment}) {
        targets.push_back(field);
        targets.push_back(field->EditLabel());
    }
    for (QWidget* target : targets) {
        const auto* label = qobject_cast<QLabel*>(target);
        // Names the target in failure output by its object name, or by its text for a nameless
        // label.
        SCOPED_TRACE((target->objectName().isEmpty() && label ? label->text() : target->objectName()).toStdString());
        form.Database().SetFileName({});
        Drop(target, data.get());
        EXPECT_EQ(form.Database().State().DbFileName, path);
    }
}

TEST_F(ProgramTest, AboutBoxDisablesTheMainWindowUntilItCloses)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Nevjegy->trigger();
    TAboutBox& about = *windows->AboutBox;
    EXPECT_TRUE(about.isVisible());
    // The about box opens 27 to the right of and 50 below the main window's position.
    EXPECT_EQ(about.pos(), form.pos() + QPoint(27, 50));
    EXPECT_TRUE(InputBlocked(form));
    EXPECT_TRUE(about.isEnabled());
    EXPECT_EQ(about.windowHandle()->transientParent(), form.windowHandle());

    // Emitting the box's signal directly stands for a click on its home page link.
    emit about.HomePageClicked();
    EXPECT_EQ(services.OpenedUrls, QStringList{AppInfo::HomePage()});

    about.close();
    EXPECT_FALSE(InputBlocked(form));
    // After the box closes the main window takes input again and the focus goes back to the name
    // list.
    EXPECT_EQ(QApplication::focusWidget(), form.ComboBox1);
}

TEST_F(ProgramTest, TabGoesThroughTheFieldsInTheWindowsOrder)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.ComboBox1->setFocus();
    // The order runs URL, password, e-mail, comment and only then user name, and wraps round to
    // the name list.
    const QWidget* order[] = {form.LabeledEditURL,     form.LabeledEditPass, form.LabeledEditEmail,
                              form.LabeledEditComment, form.LabeledEditName, form.ComboBox1};
    for (const QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}
