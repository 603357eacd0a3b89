// A second start while the program runs: it ends with 0, whatever its arguments, and the running window
// comes forward; a minimised window stays minimised.
#include "E2eSteps.h"

#include <QProcess>

namespace {
// Starts the program a second time in the same home (so the same user runtime folder); its exit code.
int StartSecond(TProgramHome& home)
{
    QProcess second;
    second.setProcessEnvironment(home.Environment());
    second.start(ProgramPath(), {home.File(QStringLiteral("nincs-ilyen.tvx"))});
    if (!second.waitForFinished(WaitLimitMs) || second.exitStatus() != QProcess::NormalExit)
        return -1;
    return second.exitCode();
}

class SingleInstance : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(main, 0u); }

    TProgramHome home;
    TProgramRun first{home};
    TXDesktop& desktop = first.Desktop();
    const Window main = first.MainWindow();
};

TEST_F(SingleInstance, SecondStartBringsTheRunningWindowForwardAndEnds)
{
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == main; }));
    const Window other = desktop.ShowOtherWindow();
    ASSERT_TRUE(desktop.IsAbove(other, main));

    EXPECT_EQ(StartSecond(home), 0);
    EXPECT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == main; })) << "not made active";
    EXPECT_TRUE(desktop.IsAbove(main, other)) << "not raised";
    // The file named to the second start was not opened: no message about it.
    ASSERT_TRUE(desktop.Settle(main));
    EXPECT_EQ(desktop.WindowsOf(first.Pid()), QList<Window>{main});
    EXPECT_TRUE(first.Running());
}

TEST_F(SingleInstance, MinimisedWindowStaysMinimised)
{
    desktop.Minimise(main);
    ASSERT_TRUE(WaitUntil([&] { return desktop.IsMinimised(main); }));

    EXPECT_EQ(StartSecond(home), 0);
    ASSERT_TRUE(desktop.Settle(main));
    EXPECT_TRUE(desktop.IsMinimised(main));
    EXPECT_FALSE(desktop.IsMapped(main));
}
} // namespace
