/*
 * Starts the program against sandboxed settings and checks what it reads at start and writes at
 * close: window position, start count, last database, start-up choice and default database. Cases
 * put raw text under each key with TSettingsSandbox::Put and call Start, sometimes with
 * command-line arguments. They then inspect the main form, its file menu and the messages the fake
 * services recorded. MakeFile creates real files in the test's temporary folder, so an existing
 * file and a refused open can both be seen. The last test makes the write at close fail.
 */
#include "support/DatabaseTestAccess.h"
#include "support/SettingsProgram.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace {
using namespace Qt::Literals::StringLiterals;

// The order matches the expected values in the first test, index by index.
const QStringList SixKeys = {u"windowleft"_s, u"windowtop"_s, u"dbase"_s,
                             u"start"_s,      u"dboption"_s,  u"dbdefaultname"_s};

QSize DesktopSize()
{
    // Virtual geometry spans every screen, so placement limits are judged against the whole
    // desktop rather than one monitor.
    return QGuiApplication::primaryScreen()->virtualGeometry().size();
}

// A file that exists but is no database: opening it is refused with a message.
QString MakeFile(const QString& path)
{
    // Opening write-only creates the file. Its text is no database, so opening this path is
    // refused with one message.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("nem adatbázis\r\n");
    return path;
}
} // namespace

// Nothing stored gives position 150,150, start count 1 and the choice Nem. Closing writes exactly
// six keys, each as a string even for numbers, with empty text for the unset database and default.
TEST_F(SettingsProgramTest, FirstStartUsesTheDefaultsAndClosingStoresAllSixValuesAsText)
{
    TForm1& form = Start();
    form.show();
    EXPECT_EQ(form.pos(), QPoint(150, 150));
    EXPECT_EQ(form.StartCount, 1);
    EXPECT_EQ(form.StartOptions.DbOption.Stored(), u"Nem"_s);
    EXPECT_TRUE(form.Database().State().DbFileName.isEmpty());
    EXPECT_EQ(form.FDefaultDatabaseItem, nullptr);
    EXPECT_TRUE(services.Messages.empty());

    form.move(200, 210);
    EXPECT_TRUE(form.close());
    // Read through a separate QSettings object, so the check sees what reached storage rather than
    // the form's memory.
    QSettings stored(QSettings::NativeFormat, QSettings::UserScope, "Brightfold", "Zarka");
    EXPECT_EQ(stored.allKeys().size(), 6);
    const QStringList expected = {u"200"_s, u"210"_s, QString(), u"1"_s, u"Nem"_s, QString()};
    for (qsizetype i = 0; i < SixKeys.size(); ++i) {
        ASSERT_TRUE(stored.contains(SixKeys[i])) << SixKeys[i].toStdString();
        EXPECT_EQ(stored.value(SixKeys[i]).typeId(), QMetaType::QString) << SixKeys[i].toStdString();
        EXPECT_EQ(stored.value(SixKeys[i]).toString(), expected[i]) << SixKeys[i].toStdString();
    }
}

// Worked boundary: left width−317 and top height−355 are kept, but one pixel further, width−316
// and height−354, falls back to 150,150. Zero, negative, non-numeric and oversized values fall
// back too. Each coordinate is judged on its own: an empty left with top 70 gives 150,70.
TEST_F(SettingsProgramTest, WindowIsPlacedOnlyWhereItFitsTheWholeDesktop)
{
    const QSize desktop = DesktopSize();
    const QString fitsLeft = QString::number(desktop.width() - 317);
    const QString fitsTop = QString::number(desktop.height() - 355);
    const struct
    {
        QString Left, Top;
        QPoint Expected;
    } cases[] = {
        {u"40"_s, u"60"_s, {40, 60}},
        {fitsLeft, fitsTop, {desktop.width() - 317, desktop.height() - 355}},
        {QString::number(desktop.width() - 316), QString::number(desktop.height() - 354), {150, 150}},
        {u"0"_s, u"0"_s, {150, 150}},
        {u"-20"_s, u"-1"_s, {150, 150}},
        {u"abc"_s, u"12px"_s, {150, 150}},
        {u"99999999999"_s, u"2147483647"_s, {150, 150}},
        {QString(), u"70"_s, {150, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.Left + u", "_s + c.Top).toStdString());
        TSettingsSandbox::Put(u"windowleft"_s, c.Left);
        TSettingsSandbox::Put(u"windowtop"_s, c.Top);
        EXPECT_EQ(Start().pos(), c.Expected);
    }
}

// The stored count is raised by one: 41 gives 42, while text that is no number and an empty value
// both give 1. The value 2147483647 stays as it is rather than overflowing. An empty choice reads
// as Nem, and any other text is kept.
TEST_F(SettingsProgramTest, StoredValuesAreReadIntoTheProgramState)
{
    const struct
    {
        QString Start, DbOption, DbBase;
        int ExpectedCount;
        QString ExpectedOption;
    } cases[] = {
        {u"41"_s, u"Igen"_s, u"/tmp/utolsó.tvx"_s, 42, u"Igen"_s},
        {u"egy"_s, u"Default"_s, QString(), 1, u"Default"_s},
        {u"2147483647"_s, QString(), QString(), 2147483647, u"Nem"_s},
        {QString(), u"valami más"_s, QString(), 1, u"valami más"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Start.toStdString());
        TSettingsSandbox::Put(u"start"_s, c.Start);
        TSettingsSandbox::Put(u"dboption"_s, c.DbOption);
        TSettingsSandbox::Put(u"dbase"_s, c.DbBase);
        TForm1& form = Start();
        EXPECT_EQ(form.StartCount, c.ExpectedCount);
        EXPECT_EQ(form.StartOptions.DbOption.Stored(), c.ExpectedOption);
        // The stored dbase becomes the database file name at start, before any window is shown.
        EXPECT_EQ(form.Database().State().DbFileName, c.DbBase);
    }
}

// The choice is written back character for character, wrong case and trailing space included; only
// an empty value becomes Nem.
TEST_F(SettingsProgramTest, TheStartUpChoiceIsWrittenBackAsItWasStored)
{
    const std::pair<QString, QString> cases[] = {
        {u"Igen"_s, u"Igen"_s},         {u"Nem"_s, u"Nem"_s},   {u"Default"_s, u"Default"_s},
        {QString(), u"Nem"_s},          {u"igen"_s, u"igen"_s}, {u"valami más"_s, u"valami más"_s},
        {u"Default "_s, u"Default "_s},
    };
    for (const auto& [stored, written] : cases) {
        SCOPED_TRACE(stored.toStdString());
        TSettingsSandbox::Put(u"dboption"_s, stored);
        // Each pass starts a new program with the new stored value, and close must succeed for the
        // write to happen.
        EXPECT_TRUE(Start().close());
        EXPECT_EQ(TSettingsSandbox::Stored(u"dboption"_s), written);
    }
}

// The item exists only when the stored default path is an existing file, otherwise Bezaras sits at
// index 2. With a real file it goes between Megnyitas and Bezaras and carries the file name as its
// icon text. It also has a status tip and an icon but no shortcut.
TEST_F(SettingsProgramTest, DefaultDatabaseItemIsMadeOnlyForAnExistingFile)
{
    const QString missing = dir.path() + u"/nincs.tvx"_s;
    TSettingsSandbox::Put(u"dbdefaultname"_s, missing);
    TForm1& without = Start();
    EXPECT_EQ(without.FDefaultDatabaseItem, nullptr);
    EXPECT_EQ(without.FajlMenu->actions().at(2), without.Bezaras);

    const QString existing = MakeFile(dir.path() + u"/Kovács & társa.tvx"_s);
    TSettingsSandbox::Put(u"dbdefaultname"_s, existing);
    TForm1& form = Start();
    QAction* item = form.FDefaultDatabaseItem;
    ASSERT_NE(item, nullptr);
    const QList<QAction*> fileMenu = form.FajlMenu->actions();
    EXPECT_EQ(fileMenu.at(1), form.Megnyitas);
    EXPECT_EQ(fileMenu.at(2), item);
    EXPECT_EQ(fileMenu.at(3), form.Bezaras);
    EXPECT_EQ(item->iconText(), u"Kovács & társa.tvx"_s); // the text shown, "&" included
    EXPECT_EQ(item->statusTip(), u"Alapértelmezett adatbázis megnyitása"_s);
    EXPECT_FALSE(item->icon().isNull());
    EXPECT_TRUE(item->shortcut().isEmpty());

    // The item works whatever the database state, and closes the open database before it opens.
    form.Database().SetFileName(u"/tmp/másik.tvx"_s);
    TDatabaseTestAccess::State(form.Database()).DbPassword = u"jelszo"_s;
    form.SetDatabaseControls(true);
    item->trigger();
    EXPECT_FALSE(form.Database().State().IsOpen());
    EXPECT_EQ(form.Database().State().DbFileName, existing);
    EXPECT_EQ(services.Messages.size(), 1u); // the open looked at the file and refused it
}

// Without arguments Default opens the default file and Igen the last one. An empty default name
// tries nothing, a command-line argument wins over the option, and Nem opens nothing.
TEST_F(SettingsProgramTest, StartWithoutArgumentsOpensWhatTheOptionAsksFor)
{
    const QString defaultDb = MakeFile(dir.path() + u"/alap.tvx"_s);
    const QString lastDb = MakeFile(dir.path() + u"/utolsó.tvx"_s);
    const QString gone = dir.path() + u"/törölt.tvx"_s;
    const QString argument = MakeFile(dir.path() + u"/argumentum.tvx"_s);
    const struct
    {
        QStringList Arguments;
        QString DbOption, DbDefaultName, DbBase;
        QString Opened; // DbFileName after the first showing; empty when nothing was tried
    } cases[] = {
        {{}, u"Default"_s, defaultDb, lastDb, defaultDb},
        {{}, u"Default"_s, QString(), lastDb, QString()},
        {{}, u"Default"_s, gone, lastDb, gone}, // the open says the default is missing
        {{argument}, u"Default"_s, defaultDb, lastDb, argument},
        {{}, u"Igen"_s, defaultDb, lastDb, lastDb},
        {{}, u"Igen"_s, defaultDb, gone, QString()}, // a lost last database is passed over in silence
        {{}, u"Nem"_s, defaultDb, lastDb, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.DbOption + u" "_s + c.DbDefaultName + u" "_s + c.DbBase).toStdString());
        TSettingsSandbox::Put(u"dboption"_s, c.DbOption);
        TSettingsSandbox::Put(u"dbdefaultname"_s, c.DbDefaultName);
        TSettingsSandbox::Put(u"dbase"_s, c.DbBase);
        services.Messages.clear();
        TForm1& form = Start(c.Arguments);
        form.show();
        // Every file here is refused or missing, so each attempted open leaves one message; a
        // missing last database is the exception and stays silent. The message count therefore
        // shows whether an open was tried.
        EXPECT_EQ(services.Messages.size(), c.Opened.isEmpty() ? 0u : 1u);
        if (!c.Opened.isEmpty()) {
            EXPECT_EQ(form.Database().State().DbFileName, c.Opened);
        }
    }
}

// Settings are pointed below a plain file so the folder cannot be made. The close still succeeds,
// and the one message starts with the failure text and sits 20,100 from the form's position.
TEST_F(SettingsProgramTest, FailedWriteIsReportedAndTheProgramStillCloses)
{
    TForm1& form = Start();
    form.show();
    // A folder that cannot be made: its parent is a file.
    const QString blocker = MakeFile(dir.path() + u"/fájl"_s);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker + u"/beállítások"_s);
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_TRUE(services.Messages[0].Text.startsWith(u"A beállítások mentése nem sikerült"_s));
    EXPECT_EQ(services.Messages[0].TopLeft, form.pos() + QPoint(20, 100));
}
