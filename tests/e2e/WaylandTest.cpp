// Wayland desktops, as weston on its headless back end stands in for them. Where the desktop offers an X
// display (XWayland) the program runs there, so its windows come up where it places them; where there is only
// Wayland it runs natively. The compositor gives no window the keyboard while no person uses it, so the
// password prompt is answered as a screen reader's user answers it.
#include "AtSpi.h"
#include "ProgramRun.h"
#include "TestDatabase.h"
#include "WestonSession.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {
// What a Wayland desktop tells the programs it starts, besides the X display it may offer.
QList<std::pair<QString, QString>> WaylandSessionVariables(const TWestonSession& weston)
{
    return {{QStringLiteral("QT_QPA_PLATFORM"), QString()},
            {QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")},
            {QStringLiteral("WAYLAND_DISPLAY"), QFile::decodeName(weston.WaylandDisplay())}};
}

void PrintPlace(const char* what, const TScreenRect& r)
{
    std::printf("%s: %dx%d at (%d, %d) on the X display\n", what, r.Width, r.Height, r.X, r.Y);
}

// The prompt answered through the screen reader's side: the password set into its edit, OK pressed. The
// database has opened once the main window's group box is named after the file.
void OpenThroughPrompt(int pid, const QString& fileName)
{
    TAtSpi& atSpi = TAtSpi::Get();
    TAccessible prompt = atSpi.WaitForWindow(pid, Seen::PasswordPrompt);
    ASSERT_TRUE(prompt) << "no password prompt";
    TAccessible edit = prompt.Find(QStringLiteral("password text"));
    ASSERT_TRUE(edit) << "the prompt has no password edit";
    ASSERT_TRUE(edit.SetText(TestPassword));
    TAccessible ok = prompt.Find(QStringLiteral("push button"), QStringLiteral("OK"));
    ASSERT_TRUE(ok) << "the prompt has no OK button";
    ASSERT_TRUE(ok.DoDefaultAction());
    EXPECT_TRUE(WaitUntil([&] { return !atSpi.WaitForWindow(pid, Seen::PasswordPrompt, 0); }))
        << "the prompt did not take the password";
    EXPECT_TRUE(WaitUntil([&] {
        const TAccessible main = atSpi.WaitForWindow(pid, Seen::MainTitle, 0);
        return main && main.Find(QString(), fileName);
    })) << "the main window does not show the database";
}

// One weston with XWayland for the whole suite: its X server is the test desktop.
class WaylandDesktop : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Weston = std::make_unique<TWestonSession>();
        XReady = Weston->Start(true) && TXDesktop::Attach(Weston->XDisplay());
    }
    static void TearDownTestSuite()
    {
        TXDesktop::Shutdown(); // before its server goes
        Weston.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(XReady) << "weston with XWayland did not start:\n" << Weston->Log().toStdString();
        ASSERT_TRUE(WriteTestDatabase(Db, {TestEntry("bank", "titok1")}));
    }

    static inline std::unique_ptr<TWestonSession> Weston;
    static inline bool XReady = false;
    TProgramHome Home;
    const QString Db = Home.File(QStringLiteral("jelszavak.tvx"));
};

TEST_F(WaylandDesktop, WithXWaylandTheProgramRunsOnXAndItsPromptOpensTheDatabase)
{
    Home.SetSession(WaylandSessionVariables(*Weston)); // DISPLAY: XWayland's
    TProgramRun run(Home, {Db});
    TXDesktop& desktop = run.Desktop();

    const Window main = run.MainWindow();
    ASSERT_NE(main, 0u) << "no main window on the X display";
    const Window prompt = run.WaitForWindow(Seen::PasswordPrompt);
    ASSERT_NE(prompt, 0u) << "no password prompt on the X display";
    PrintPlace("main window", desktop.Geometry(main));
    PrintPlace("password prompt", desktop.Geometry(prompt));

    OpenThroughPrompt(run.Pid(), QStringLiteral("jelszavak.tvx"));
    EXPECT_TRUE(WaitUntil([&] { return !desktop.IsMapped(prompt); }));
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(Home.File(QStringLiteral("jelszavak.bak"))); }));
}

TEST_F(WaylandDesktop, WithoutXTheProgramRunsNativelyAndItsPromptOpensTheDatabase)
{
    TWestonSession wayland;
    ASSERT_TRUE(wayland.Start(false)) << "weston did not start:\n" << wayland.Log().toStdString();
    QList<std::pair<QString, QString>> session = WaylandSessionVariables(wayland);
    session.append({QStringLiteral("DISPLAY"), QString()});
    Home.SetSession(session);
    TProgramRun run(Home, {Db});

    OpenThroughPrompt(run.Pid(), QStringLiteral("jelszavak.tvx"));
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(Home.File(QStringLiteral("jelszavak.bak"))); }));
    EXPECT_TRUE(run.Running());
    EXPECT_TRUE(run.Desktop().WindowsOf(run.Pid()).isEmpty()) << "a window of the program on X";
}
} // namespace
