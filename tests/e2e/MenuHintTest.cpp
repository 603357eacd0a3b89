// Menu hints: an item highlighted with the pointer or the arrow keys, enabled or not, shows its hint in a
// small window beside the pointer after a short pause; the window goes again by itself.
#include "AtSpi.h"
#include "E2eSteps.h"
#include "TestDatabase.h"

namespace {
enum class TItem
{
    First, // "Bejegyzés hozzáadása"
    Last   // "Beállítások"
};

struct THintCase
{
    const char* Name;
    bool WithDatabase; // without one, the entry commands are disabled
    TItem Item;
    const char* Hint;
};

void PrintTo(const THintCase& c, std::ostream* os)
{
    *os << c.Name;
}

class MenuHint : public testing::TestWithParam<THintCase>
{
protected:
    // Starts the program, with a database open or none, and opens "Szerkesztés" with a click on its title.
    void OpenEditMenu(bool withDatabase)
    {
        QStringList arguments;
        if (withDatabase) {
            const QString db = Home.File(QStringLiteral("jelszavak.tvx"));
            ASSERT_TRUE(WriteTestDatabase(db, {TestEntry("alfa", "jelszo-alfa")}));
            arguments << db;
        }
        Run = std::make_unique<TProgramRun>(Home, arguments);
        ASSERT_NE(Run->MainWindow(), 0u);
        if (withDatabase) {
            ASSERT_TRUE(EnterPassword(*Run, TestPassword));
        }
        TXDesktop& desktop = Run->Desktop();
        ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == Run->MainWindow(); }));
        const TScreenRect main = desktop.Geometry(Run->MainWindow());
        desktop.Click(main.X + 65, main.Y + 10); // "Szerkesztés", right of "Fájl"
        ASSERT_TRUE(WaitUntil([&] { return (Menu = desktop.OpenMenu()) != 0; }));
    }

    // Down over the menu's first two items, each hint beside the pointer the click left; `enter` presses Return
    // on each.
    void WalkFirstItems(bool enter)
    {
        TXDesktop& desktop = Run->Desktop();
        const TScreenRect main = desktop.Geometry(Run->MainWindow());
        const QPoint pointer(main.X + 65, main.Y + 10);
        for (const char* hint : {"Új bejegyzés hozzáadása az adatbázishoz", "Az aktuális bejegyzés szerkesztése"}) {
            desktop.Key("Down");
            ExpectHintBeside(pointer, hint);
            ASSERT_FALSE(HasFatalFailure());
            if (enter)
                desktop.Key("Return");
        }
    }

    // The hint as a screen reader gets it: the program's tool tip on the screen.
    QString HintRead()
    {
        for (const TAccessible& window : TAtSpi::Get().Windows(Run->Pid())) {
            if (window.Role() == QStringLiteral("tool tip"))
                return window.Name();
        }
        return {};
    }

    // Waits for the hint window to show `hint` beside `pointer` (right of and below it), then to go.
    void ExpectHintBeside(const QPoint& pointer, const char* hint)
    {
        TXDesktop& desktop = Run->Desktop();
        Window shown = 0;
        QString read;
        ASSERT_TRUE(WaitUntil([&] {
            shown = desktop.OpenHint();
            read = HintRead();
            return shown != 0 && read == QString::fromUtf8(hint);
        })) << "no hint \""
            << hint << "\"" << (shown ? " but \"" + read.toStdString() + '"' : "");
        const QRect placed = ToRect(desktop.Geometry(shown));
        EXPECT_TRUE(QRect(pointer, QSize(40, 40)).contains(placed.topLeft())) << "the hint is not beside the pointer";
        EXPECT_GT(placed.width(), 50);
        EXPECT_TRUE(WaitUntil([&] { return desktop.OpenHint() == 0; })) << "the hint stays";
    }

    TProgramHome Home;
    std::unique_ptr<TProgramRun> Run;
    Window Menu = 0;
};

TEST_P(MenuHint, ShowsBesideThePointerOverTheItemAndGoesAgain)
{
    const THintCase& c = GetParam();
    OpenEditMenu(c.WithDatabase);
    ASSERT_FALSE(HasFatalFailure());
    TXDesktop& desktop = Run->Desktop();
    const QRect menu = ToRect(desktop.Geometry(Menu));
    // The middle of the first or the last item: a menu item is taller than twice this.
    constexpr int IntoItem = 10;
    const QPoint pointer(menu.x() + 40, c.Item == TItem::First ? menu.top() + IntoItem : menu.bottom() - IntoItem);
    desktop.MovePointer(pointer.x(), pointer.y());
    ExpectHintBeside(pointer, c.Hint);
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuHint,
    testing::Values(THintCase{"Enabled", false, TItem::Last, "A program beállításai"},
                    THintCase{"Disabled", false, TItem::First, "Új bejegyzés hozzáadása az adatbázishoz"},
                    THintCase{"EnabledEntryCommand", true, TItem::First, "Új bejegyzés hozzáadása az adatbázishoz"}),
    [](const testing::TestParamInfo<THintCase>& info) { return std::string(info.param.Name); });

TEST_F(MenuHint, ArrowKeysShowTheHintOfEachItem)
{
    OpenEditMenu(true);
    ASSERT_FALSE(HasFatalFailure());
    WalkFirstItems(false);
}

// With no database open the arrow keys stop on the greyed items too and show their hints; Enter on one
// chooses nothing: the menu stays open and no window comes up.
TEST_F(MenuHint, ArrowKeysShowTheHintsOfGreyedItemsThatEnterCannotChoose)
{
    OpenEditMenu(false);
    ASSERT_FALSE(HasFatalFailure());
    WalkFirstItems(true);
    ASSERT_FALSE(HasFatalFailure());
    TXDesktop& desktop = Run->Desktop();
    // The second hint came after the first Return was handled; the last one is given time to act.
    ASSERT_TRUE(desktop.Settle(Run->MainWindow()));
    EXPECT_EQ(desktop.OpenMenu(), Menu) << "Enter closed the menu";
    EXPECT_EQ(desktop.WindowsOf(Run->Pid()), QList<Window>{Run->MainWindow()}) << "Enter opened a window";
    desktop.Key("Escape");
}
} // namespace
