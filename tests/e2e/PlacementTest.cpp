// Windows stand where the program puts them, measured by their frames as a person sees them: the main
// window where the settings say, start after start, and every dialog and message box at its offset from the
// main window from its first showing on.
#include "E2eSteps.h"
#include "TestDatabase.h"

#include <QFile>
#include <QSettings>

#include <functional>
#include <optional>

namespace {
const QPoint StoredCorner(200, 150);

void StoreMainWindowCorner(TProgramHome& home, const QPoint& corner)
{
    home.WriteSettings({{QStringLiteral("windowleft"), QString::number(corner.x())},
                        {QStringLiteral("windowtop"), QString::number(corner.y())}});
}

QPoint StoredMainWindowCorner(TProgramHome& home)
{
    const QSettings settings(home.File(QStringLiteral("home/.config/Brightfold/Zarka.conf")), QSettings::IniFormat);
    return {settings.value(QStringLiteral("windowleft")).toInt(), settings.value(QStringLiteral("windowtop")).toInt()};
}

// The window's frame once the window manager has framed it and it stopped moving; nothing when it kept moving.
std::optional<QRect> SteadyFrame(TXDesktop& desktop, Window window)
{
    return WaitForSteady([&] { return ToRect(desktop.FrameGeometry(window)); });
}

std::string Where(const std::optional<QRect>& frame)
{
    return frame ? std::to_string(frame->x()) + "," + std::to_string(frame->y()) : std::string("moving");
}

// The frame stands still at the stored corner; closing writes the same corner back.
TEST(Placement, MainWindowStaysWhereItWasStoredStartAfterStart)
{
    TProgramHome home;
    StoreMainWindowCorner(home, StoredCorner);
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        TProgramRun run(home);
        TXDesktop& desktop = run.Desktop();
        const Window main = run.MainWindow();
        ASSERT_NE(main, 0u);
        const std::optional<QRect> frame = SteadyFrame(desktop, main);
        ASSERT_TRUE(frame) << "the main window kept moving";
        EXPECT_EQ(frame->topLeft(), StoredCorner) << "frame at " << Where(frame);
        desktop.CloseByWindowManager(main);
        ASSERT_TRUE(run.WaitForExit()) << "the program did not end";
        EXPECT_EQ(StoredMainWindowCorner(home), StoredCorner);
    }
}

// Near the screen's right edge the main window makes room for the search window beside it, from the first
// showing on: the search window's frame ends at the screen's edge.
TEST(Placement, SearchWindowAtTheScreensEdgeStandsBesideTheMainWindowWhichMakesRoom)
{
    TProgramHome home;
    const int screenWidth = TXDesktop::Get().ScreenGeometry().Width;
    StoreMainWindowCorner(home, QPoint(screenWidth - 400, 150));
    const QString db = WriteTwoEntryDatabase(home);
    ASSERT_FALSE(db.isEmpty());
    TProgramRun run(home, {db});
    TXDesktop& desktop = run.Desktop();
    ASSERT_NO_FATAL_FAILURE(EnterPasswordAtStart(run));
    const Window main = run.MainWindow();
    desktop.Key("f", {"Control"});
    const Window search = run.WaitForWindow(QStringLiteral("Keresés"));
    ASSERT_NE(search, 0u);
    const std::optional<QRect> frame = SteadyFrame(desktop, search);
    const std::optional<QRect> mainFrame = SteadyFrame(desktop, main);
    ASSERT_TRUE(frame && mainFrame) << "a window kept moving";
    EXPECT_EQ(frame->right() + 1, screenWidth) << "search window's frame at " << Where(frame);
    EXPECT_EQ(frame->topLeft(), mainFrame->topLeft() + QPoint(mainFrame->width(), 20))
        << "main window's frame at " << Where(mainFrame) << ", the search window's at " << Where(frame);
}

struct TPlacementCase
{
    const char* Name;
    bool WithDatabase; // started with a database of two entries, its password entered
    std::function<void(TProgramRun&, TProgramHome&)> Open;
    // The window's frame corner from the main window's frame corner; the search window's left is the main
    // window's frame width (it stands beside it).
    QPoint Offset;
    bool BesideMainWindow = false;
    // A message box is made anew for each showing, so each one is a first; the other windows are made once.
    int Showings = 1;
};

void PrintTo(const TPlacementCase& c, std::ostream* os)
{
    *os << c.Name;
}

class FirstShowing : public testing::TestWithParam<TPlacementCase>
{
};

void Keys(TProgramRun& run, const char* key, const QList<const char*>& modifiers = {})
{
    run.Desktop().Key(key, modifiers);
}

// "Megnyitás" with the name typed into the open dialog.
void OpenThroughTheOpenDialog(TProgramRun& run, const QString& path)
{
    TXDesktop& desktop = run.Desktop();
    desktop.Key("o", {"Control"});
    const Window dialog = WaitForNewActiveWindow(run, {run.MainWindow()});
    ASSERT_NE(dialog, 0u) << "no open dialog";
    desktop.Type(path);
    desktop.Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return !desktop.IsMapped(dialog); }));
}

// A database: its password prompt comes up.
void OpenTheDatabase(TProgramRun& run, TProgramHome& home)
{
    OpenThroughTheOpenDialog(run, home.File(QStringLiteral("jelszavak.tvx")));
}

// A file that is no database: a message says so.
void OpenAFileThatIsNoDatabase(TProgramRun& run, TProgramHome& home)
{
    const QString path = home.File(QStringLiteral("level.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.write("Kedves Anna!\n") > 0);
    file.close();
    OpenThroughTheOpenDialog(run, path);
}

void OpenTheAboutBox(TProgramRun& run, TProgramHome&)
{
    PickMenuItem(run, TMenu::Sugo, 1);
}

TEST_P(FirstShowing, StandsAtItsOffsetFromTheMainWindow)
{
    const TPlacementCase& c = GetParam();
    TProgramHome home;
    StoreMainWindowCorner(home, StoredCorner);
    const QString db = WriteTwoEntryDatabase(home);
    ASSERT_FALSE(db.isEmpty());
    TProgramRun run(home, c.WithDatabase ? QStringList{db} : QStringList{});
    TXDesktop& desktop = run.Desktop();
    const Window main = run.MainWindow();
    ASSERT_NE(main, 0u);
    if (c.WithDatabase) {
        ASSERT_NO_FATAL_FAILURE(EnterPasswordAtStart(run));
    }
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == main; }));

    for (int showing = 1; showing <= c.Showings; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        c.Open(run, home);
        const Window shown = WaitForNewActiveWindow(run, {main});
        ASSERT_NE(shown, 0u) << "nothing came up";
        const std::optional<QRect> mainFrame = SteadyFrame(desktop, main);
        const std::optional<QRect> frame = SteadyFrame(desktop, shown);
        ASSERT_TRUE(mainFrame && frame) << "a window kept moving";
        const QPoint offset = c.BesideMainWindow ? QPoint(mainFrame->width(), c.Offset.y()) : c.Offset;
        EXPECT_EQ(frame->topLeft(), mainFrame->topLeft() + offset)
            << "main window's frame at " << Where(mainFrame) << ", this one's at " << Where(frame);
        desktop.Key("Escape");
        ASSERT_TRUE(WaitUntil([&] { return !desktop.IsMapped(shown); }));
        ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == main; }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FirstShowing,
    testing::Values(
        TPlacementCase{"Options", false, [](TProgramRun& r, TProgramHome&) { Keys(r, "p", {"Control"}); }, {10, 50}},
        TPlacementCase{"About", false, OpenTheAboutBox, {27, 50}},
        TPlacementCase{
            "NewDatabase", false, [](TProgramRun& r, TProgramHome&) { Keys(r, "n", {"Control"}); }, {25, 100}},
        TPlacementCase{"PasswordPromptOfTheOpenCommand", false, OpenTheDatabase, {50, 100}},
        TPlacementCase{"Message", false, OpenAFileThatIsNoDatabase, {10, 100}, false, 2},
        TPlacementCase{"Search", true, [](TProgramRun& r, TProgramHome&) { Keys(r, "f", {"Control"}); }, {0, 20}, true},
        TPlacementCase{"Add", true, [](TProgramRun& r, TProgramHome&) { Keys(r, "Insert"); }, {5, 50}},
        TPlacementCase{"Edit", true, [](TProgramRun& r, TProgramHome&) { Keys(r, "Insert", {"Shift"}); }, {0, 30}},
        TPlacementCase{"Delete", true, [](TProgramRun& r, TProgramHome&) { Keys(r, "Delete", {"Shift"}); }, {18, 50}}),
    [](const auto& info) { return std::string(info.param.Name); });
} // namespace
