// What a screen reader gets from the program: a name for every control a person uses, in every window; the
// messages with their line breaks; the dialogs' status lines; the about box's start count.
#include "AtSpi.h"
#include "E2eSteps.h"
#include "TestDatabase.h"

#include <functional>
#include <utility>

namespace {
const QString MissingFile = QStringLiteral("nincs.tvx");

// The program's window on the screen named `title` in the role `role`, once it is there.
TAccessible WaitForAccessibleWindow(int pid, const QString& title, const QString& role)
{
    TAccessible found;
    WaitUntil([&] {
        for (const TAccessible& window : TAtSpi::Get().Windows(pid)) {
            if (window.Name() == title && window.Role() == role)
                found = window;
        }
        return !found.IsNull();
    });
    return found;
}

// What the labels of `window` say, one a line: for messages.
QString Labels(const TAccessible& window)
{
    QStringList names;
    for (const TAccessible& label : window.FindAll([](const TAccessible& a) { return a.Role() == "label"; }))
        names << QLatin1Char('"') + label.Name() + QLatin1Char('"');
    return names.join(QLatin1Char('\n'));
}

bool HasLabel(const TAccessible& window, const QString& text)
{
    return !window.Find(QStringLiteral("label"), text).IsNull();
}

// --- every control has a name --------------------------------------------------------------------------------

enum class TStart
{
    NoDatabase,
    Prompt,      // a database named on the command line, its password not yet given
    Open,        // the same, opened
    MissingFile, // a database named on the command line that is not there: a message
};

struct TWindowCase
{
    const char* Name;
    TStart Start;
    const char* Title;
    const char* Role;
    std::function<void(TProgramRun&)> Open; // empty: the window is up after the start
};

void PrintTo(const TWindowCase& c, std::ostream* os)
{
    *os << c.Name;
}

void Keys(TProgramRun& run, const char* key, const QList<const char*>& modifiers = {})
{
    run.Desktop().Key(key, modifiers);
}

// Something a person uses: reached with the keyboard, or pointed at for its hint (the pictures).
bool UsedByAPerson(const TAccessible& a)
{
    return a.Showing() && (a.Focusable() || !a.Description().isEmpty());
}

// A line for each control of `window` a screen reader has no name for: its role and its hint.
std::string NamelessControls(const TAccessible& window)
{
    QStringList nameless;
    for (const TAccessible& control : window.FindAll(UsedByAPerson)) {
        if (control.SpokenName().isEmpty())
            nameless << control.Role() + QStringLiteral(" (hint \"") + control.Description() + QStringLiteral("\")");
    }
    return nameless.join(QLatin1Char('\n')).toStdString();
}

class EveryWindow : public testing::TestWithParam<TWindowCase>
{
};

TEST_P(EveryWindow, NamesEachControlAPersonUses)
{
    const TWindowCase& c = GetParam();
    TProgramHome home;
    const QString db = WriteTwoEntryDatabase(home);
    ASSERT_FALSE(db.isEmpty());
    QStringList arguments;
    if (c.Start == TStart::Prompt || c.Start == TStart::Open)
        arguments << db;
    if (c.Start == TStart::MissingFile)
        arguments << home.File(MissingFile);
    TProgramRun run(home, arguments);
    TXDesktop& desktop = run.Desktop();
    ASSERT_NE(run.MainWindow(), 0u);
    if (c.Start == TStart::Open) {
        ASSERT_TRUE(EnterPassword(run, TestPassword));
    }
    if (c.Open) {
        ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == run.MainWindow(); }));
        c.Open(run);
    }
    const TAccessible window =
        WaitForAccessibleWindow(run.Pid(), QString::fromUtf8(c.Title), QString::fromLatin1(c.Role));
    ASSERT_TRUE(window) << c.Title << " did not come up";
    EXPECT_EQ(NamelessControls(window), "");
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EveryWindow,
    testing::Values(
        TWindowCase{"MainWithoutDatabase", TStart::NoDatabase, "Titokvar 3+", "frame", {}},
        TWindowCase{"MainWithDatabase", TStart::Open, "Titokvar 3+", "frame", {}},
        TWindowCase{"PasswordPrompt", TStart::Prompt, "Adatbázis jelszó", "dialog", {}},
        TWindowCase{"Message", TStart::MissingFile, "Titokvar 3+", "alert", {}},
        TWindowCase{"Add", TStart::Open, "Bejegyzés hozzáadása", "dialog", [](TProgramRun& r) { Keys(r, "Insert"); }},
        TWindowCase{"Edit", TStart::Open, "Bejegyzés módosítása", "dialog",
                    [](TProgramRun& r) { Keys(r, "Insert", {"Shift"}); }},
        TWindowCase{"Delete", TStart::Open, "Bejegyzés törlésének jóváhagyása", "dialog",
                    [](TProgramRun& r) { Keys(r, "Delete", {"Shift"}); }},
        TWindowCase{"Search", TStart::Open, "Keresés", "dialog", [](TProgramRun& r) { Keys(r, "f", {"Control"}); }},
        TWindowCase{"Options", TStart::Open, "Beállítások", "dialog",
                    [](TProgramRun& r) { Keys(r, "p", {"Control"}); }},
        TWindowCase{"NewDatabase", TStart::Open, "Új adatbázis létrehozása", "dialog",
                    [](TProgramRun& r) { Keys(r, "n", {"Control"}); }},
        TWindowCase{"PasswordChange", TStart::Open, "Adatbázis jelszó cseréje", "dialog",
                    [](TProgramRun& r) { PickMenuItem(r, TMenu::Szerkesztes, 2); }},
        TWindowCase{"About", TStart::NoDatabase, "Névjegy - Titokvar 3+", "dialog",
                    [](TProgramRun& r) { PickMenuItem(r, TMenu::Sugo, 1); }},
        TWindowCase{"UnsavedChanges", TStart::Open, "Adatbázis változás", "dialog",
                    [](TProgramRun& r) {
                        AddEntry(r, QStringLiteral("gamma"), QStringLiteral("gamma.hu"), QStringLiteral("jelszo3"));
                        ASSERT_TRUE(WaitUntil([&] { return r.Desktop().ActiveWindow() == r.MainWindow(); }));
                        PickMenuItem(r, TMenu::Fajl, 1); // "Kilépés"
                    }}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- texts read as a screen reader reads them ----------------------------------------------------------------

TEST(ScreenReader, ReadsAMessageLineByLineInTheBoxThatStandsWhereTheProgramPutsIt)
{
    TProgramHome home;
    home.WriteSettings(
        {{QStringLiteral("windowleft"), QStringLiteral("200")}, {QStringLiteral("windowtop"), QStringLiteral("150")}});
    const QString missing = home.File(MissingFile);
    TProgramRun run(home, {missing});
    TXDesktop& desktop = run.Desktop();
    // The message comes once the main window is first shown, above it; both bear the program's title.
    QList<Window> windows;
    ASSERT_TRUE(WaitUntil([&] { return (windows = desktop.WindowsOf(run.Pid())).size() == 2; }));
    const Window main = windows.first(); // bottom to top
    const Window shown = windows.last();
    ASSERT_EQ(desktop.Title(shown), Seen::MainTitle);
    TAccessible box = WaitForAccessibleWindow(run.Pid(), Seen::MainTitle, QStringLiteral("alert"));
    ASSERT_TRUE(box) << "no message";
    // The program writes its line break as a carriage return.
    const QString text = QString::fromUtf8("Az adatbázis nem található!\n") + missing;
    EXPECT_TRUE(WaitUntil([&] { return HasLabel(box, text); })) << "the message reads:\n" << Labels(box).toStdString();
    const TScreenRect boxFrame = desktop.FrameGeometry(shown);

    // A screen reader's user presses OK; the main window stays.
    ASSERT_TRUE(box.Find(QStringLiteral("push button"), QStringLiteral("OK")).DoDefaultAction());
    EXPECT_TRUE(WaitUntil([&] { return !desktop.IsMapped(shown); }));
    EXPECT_TRUE(desktop.IsMapped(main));
    // The message's top-left corner was at the main window's left + 10 and top + 100, both with their frames.
    const TScreenRect mainFrame = desktop.FrameGeometry(main);
    EXPECT_EQ(std::make_pair(boxFrame.X, boxFrame.Y), std::make_pair(mainFrame.X + 10, mainFrame.Y + 100))
        << "main window at " << mainFrame.X << "," << mainFrame.Y;
}

TEST(ScreenReader, ReadsTheStartCountOfTheAboutBoxFromTheStoredSettings)
{
    TProgramHome home;
    home.WriteSettings({{QStringLiteral("start"), QStringLiteral("41")}});
    TProgramRun run(home);
    ASSERT_NE(run.MainWindow(), 0u);
    ASSERT_TRUE(WaitUntil([&] { return run.Desktop().ActiveWindow() == run.MainWindow(); }));
    PickMenuItem(run, TMenu::Sugo, 1);
    const TAccessible about =
        WaitForAccessibleWindow(run.Pid(), QString::fromUtf8("Névjegy - Titokvar 3+"), QStringLiteral("dialog"));
    ASSERT_TRUE(about) << "no about box";
    EXPECT_TRUE(WaitUntil([&] { return HasLabel(about, QString::fromUtf8("Indítások száma: 42")); }))
        << "the about box reads:\n"
        << Labels(about).toStdString();
}

// A dialog's status line after what a screen reader's user typed and pressed there.
struct TStatusCase
{
    const char* Name;
    const char* Title;
    std::function<void(TProgramRun&)> Open; // empty: the password prompt at start
    const char* Edit;                       // the role of the fields filled, in their order
    QList<const char*> Typed;
    const char* Button;
    const char* Status;
};

void PrintTo(const TStatusCase& c, std::ostream* os)
{
    *os << c.Name;
}

class StatusLine : public testing::TestWithParam<TStatusCase>
{
};

TEST_P(StatusLine, ReadsWhatTheDialogSays)
{
    const TStatusCase& c = GetParam();
    TProgramHome home;
    const QString db = WriteTwoEntryDatabase(home);
    ASSERT_FALSE(db.isEmpty());
    TProgramRun run(home, {db});
    ASSERT_NE(run.MainWindow(), 0u);
    if (c.Open) {
        ASSERT_TRUE(EnterPassword(run, TestPassword));
        ASSERT_TRUE(WaitUntil([&] { return run.Desktop().ActiveWindow() == run.MainWindow(); }));
        c.Open(run);
    }
    const TAccessible dialog = WaitForAccessibleWindow(run.Pid(), QString::fromUtf8(c.Title), QStringLiteral("dialog"));
    ASSERT_TRUE(dialog) << c.Title << " did not come up";
    const QString role = QString::fromLatin1(c.Edit);
    QList<TAccessible> fields = dialog.FindAll([&](const TAccessible& a) { return a.Role() == role && a.Showing(); });
    ASSERT_GE(fields.size(), c.Typed.size());
    for (qsizetype i = 0; i < c.Typed.size(); ++i)
        ASSERT_TRUE(fields[i].SetText(QString::fromUtf8(c.Typed[i])));
    ASSERT_TRUE(dialog.Find(QStringLiteral("push button"), QString::fromUtf8(c.Button)).DoDefaultAction());
    EXPECT_TRUE(WaitUntil([&] { return HasLabel(dialog, QString::fromUtf8(c.Status)); }))
        << "the dialog reads:\n"
        << Labels(dialog).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, StatusLine,
    testing::Values(
        TStatusCase{"WrongPassword", "Adatbázis jelszó", {}, "password text", {"rossz"}, "OK", "Hibás jelszó"},
        TStatusCase{"EmptyPassword", "Adatbázis jelszó", {}, "password text", {}, "OK", "A jelszó üres"},
        TStatusCase{"NewDatabaseMismatch",
                    "Új adatbázis létrehozása",
                    [](TProgramRun& r) { Keys(r, "n", {"Control"}); },
                    "password text",
                    {"egy", "ketto"},
                    "OK",
                    "A  két jelszó nem egyezik"},
        TStatusCase{"PasswordChangeWrongOld",
                    "Adatbázis jelszó cseréje",
                    [](TProgramRun& r) { PickMenuItem(r, TMenu::Szerkesztes, 2); },
                    "password text",
                    {"rossz", "uj-jelszo", "uj-jelszo"},
                    "OK",
                    "Régi jelszó hibás"},
        TStatusCase{"SearchHits",
                    "Keresés",
                    [](TProgramRun& r) { Keys(r, "f", {"Control"}); },
                    "text",
                    {"alfa"},
                    "Keresés",
                    "Keresés eredménye: 1 találat"}),
    [](const auto& info) { return std::string(info.param.Name); });
} // namespace
