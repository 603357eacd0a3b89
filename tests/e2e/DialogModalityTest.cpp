// Every dialog over the main window: it comes up above the main window with the keyboard focus; while it is
// up the main window takes no close (title bar, Alt+F4) and keeps its look.
#include "E2eSteps.h"
#include "TestDatabase.h"

#include <functional>

namespace {
struct TDialogCase
{
    const char* Name;
    const char* Title;
    std::function<void(TProgramRun&)> Open; // empty: the password prompt at start is the dialog
};

void PrintTo(const TDialogCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DialogOverMainWindow : public testing::TestWithParam<TDialogCase>
{
};

void Keys(TProgramRun& run, const char* key, const QList<const char*>& modifiers = {})
{
    run.Desktop().Key(key, modifiers);
}

// Strips of the main window no dialog opened from it covers: the menu bar right of "Fájl" (where the
// pointer was) and the bottom row with the version and the position labels.
QList<QRect> UncoveredStrips(TXDesktop& desktop, Window main)
{
    const QRect client = ToRect(desktop.Geometry(main));
    const int menuHeight = client.height() - 354;
    return {QRect(client.x() + 50, client.y(), client.width() - 50, menuHeight),
            QRect(client.x(), client.bottom() - 24, client.width(), 24)};
}

// The strips side by side, once they are steady (empty when they kept changing).
QByteArray MainWindowLook(TXDesktop& desktop, Window main, const QList<QRect>& covered)
{
    const auto look = WaitForSteady([&] {
        QByteArray pixels;
        for (const QRect& strip : UncoveredStrips(desktop, main))
            pixels += PixelsInView(desktop, strip, covered);
        return pixels;
    });
    return look.value_or(QByteArray());
}

QByteArray SteadyPicture(TXDesktop& desktop, Window window)
{
    return WaitForSteady([&] { return desktop.Pixels(desktop.Geometry(window)); }).value_or(QByteArray());
}

TEST_P(DialogOverMainWindow, IsOnTopWithTheFocusAndTheMainWindowTakesNoCloseNorGreys)
{
    const TDialogCase& c = GetParam();
    TProgramHome home;
    const QString db = WriteTwoEntryDatabase(home);
    ASSERT_FALSE(db.isEmpty());
    TProgramRun run(home, {db});
    TXDesktop& desktop = run.Desktop();
    const Window main = run.MainWindow();
    ASSERT_NE(main, 0u);
    if (c.Open) {
        ASSERT_TRUE(EnterPassword(run, TestPassword));
        ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == main; }));
        c.Open(run);
    }

    const Window dialog = run.WaitForWindow(QString::fromUtf8(c.Title));
    ASSERT_NE(dialog, 0u) << c.Title << " did not come up";
    EXPECT_TRUE(WaitUntil([&] { return desktop.IsAbove(dialog, main); })) << "below the main window";
    EXPECT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == dialog; })) << "no keyboard focus";
    desktop.MovePointer(1270, 1010); // off every window: no hover effects
    const QList<QRect> covered = {ToRect(desktop.FrameGeometry(dialog))};
    const QByteArray lookWithDialog = MainWindowLook(desktop, main, covered);
    ASSERT_FALSE(lookWithDialog.isEmpty()) << "the main window never stopped changing";

    // The title bar's close button of the main window.
    desktop.CloseByWindowManager(main);
    ASSERT_TRUE(desktop.Settle(main)) << "the main window closed under the dialog";
    EXPECT_TRUE(desktop.IsMapped(dialog));

    // Something typed into the dialog, a click on the main window, and Alt+F4 for the window that then holds
    // the focus: the window manager may hand the focus on to the dialog or leave it on the main window.
    desktop.Type(QStringLiteral("7"));
    const QRect mainArea = ToRect(desktop.Geometry(main));
    desktop.Click(mainArea.right() - 4, mainArea.bottom() - 4);
    desktop.MovePointer(1270, 1010);
    const Window focused = WaitForSteady([&] { return desktop.ActiveWindow(); }).value_or(0);
    ASSERT_TRUE(focused == dialog || focused == main) << "the focus went to neither window";
    EXPECT_TRUE(desktop.IsAbove(dialog, main))
        << "the click raised the main window above the dialog; the focus is on the "
        << (focused == main ? "main window" : "dialog");
    // Unfocused, the dialog shows no blinking text cursor.
    const QByteArray dialogBefore = focused == main ? SteadyPicture(desktop, dialog) : QByteArray();
    desktop.Key("F4", {"Alt"});
    if (focused == dialog) {
        // The dialog's own close, as its close box does it.
        EXPECT_TRUE(WaitUntil([&] { return !desktop.IsMapped(dialog); })) << "Alt+F4 did not close the dialog";
        ASSERT_TRUE(desktop.Settle(main)) << "Alt+F4 closed the main window too";
    } else {
        ASSERT_TRUE(desktop.Settle(main)) << "Alt+F4 closed the main window under the dialog";
        ASSERT_TRUE(desktop.IsMapped(dialog)) << "Alt+F4 on the main window closed the dialog";
        EXPECT_EQ(SteadyPicture(desktop, dialog), dialogBefore) << "the dialog lost what was typed into it";
    }
    EXPECT_TRUE(run.Running());
    EXPECT_EQ(desktop.FindWindow(run.Pid(), Seen::UnsavedPrompt), 0u);

    // Closed, the dialog leaves the main window looking as it did under it.
    if (desktop.IsMapped(dialog)) {
        desktop.Activate(dialog);
        ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == dialog; }));
        desktop.Key("Escape");
        ASSERT_TRUE(WaitUntil([&] { return !desktop.IsMapped(dialog); }));
    }
    desktop.MovePointer(1270, 1010);
    EXPECT_TRUE(WaitUntil([&] { return MainWindowLook(desktop, main, covered) == lookWithDialog; }))
        << "the main window under the dialog looked different";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogOverMainWindow,
    testing::Values(
        TDialogCase{"PasswordPromptAtStart", "Adatbázis jelszó", {}},
        TDialogCase{"Add", "Bejegyzés hozzáadása", [](TProgramRun& r) { Keys(r, "Insert"); }},
        TDialogCase{"Edit", "Bejegyzés módosítása", [](TProgramRun& r) { Keys(r, "Insert", {"Shift"}); }},
        TDialogCase{"Delete", "Bejegyzés törlésének jóváhagyása", [](TProgramRun& r) { Keys(r, "Delete", {"Shift"}); }},
        TDialogCase{"Search", "Keresés", [](TProgramRun& r) { Keys(r, "f", {"Control"}); }},
        TDialogCase{"Options", "Beállítások", [](TProgramRun& r) { Keys(r, "p", {"Control"}); }},
        TDialogCase{"NewDatabase", "Új adatbázis létrehozása", [](TProgramRun& r) { Keys(r, "n", {"Control"}); }},
        TDialogCase{"PasswordChange", "Adatbázis jelszó cseréje",
                    [](TProgramRun& r) { PickMenuItem(r, TMenu::Szerkesztes, 2); }},
        TDialogCase{"About", "Névjegy - Titokvar 3+", [](TProgramRun& r) { PickMenuItem(r, TMenu::Sugo, 1); }}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
