// Opening a database at start: the password prompt comes up above the main window with the keyboard focus,
// whether the file came from the command line or from the default-database setting, and only at the main
// window's first showing (not again when it is restored from the task bar).
#include "ProgramRun.h"
#include "TestDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
struct TStartCase
{
    const char* Name;
    bool FromCommandLine; // otherwise the default database of the settings
};

void PrintTo(const TStartCase& c, std::ostream* os)
{
    *os << c.Name;
}

class StartUpOpen : public testing::TestWithParam<TStartCase>
{
};

TEST_P(StartUpOpen, PromptComesUpAboveTheMainWindowWithTheFocus)
{
    TProgramHome home;
    const QString db = home.File(QStringLiteral("jelszavak.tvx"));
    ASSERT_TRUE(WriteTestDatabase(db, {TestEntry("bank", "titok1")}));
    QStringList arguments;
    if (GetParam().FromCommandLine)
        arguments << db;
    else
        home.WriteSettings(
            {{QStringLiteral("dboption"), QStringLiteral("Default")}, {QStringLiteral("dbdefaultname"), db}});
    TProgramRun run(home, arguments);
    TXDesktop& desktop = run.Desktop();

    const Window main = run.MainWindow();
    ASSERT_NE(main, 0u);
    const Window prompt = run.WaitForWindow(Seen::PasswordPrompt);
    ASSERT_NE(prompt, 0u);
    EXPECT_TRUE(WaitUntil([&] { return desktop.IsAbove(prompt, main); })) << "the prompt is below the main window";
    EXPECT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == prompt; })) << "the prompt has no focus";

    // Typing goes into the prompt: the right password opens the database (its copy appears next to it).
    desktop.Type(TestPassword);
    desktop.Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return !desktop.IsMapped(prompt); }));
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(home.File(QStringLiteral("jelszavak.bak"))); }));
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == main; }));

    // Minimised and restored, the main window shows again: no second prompt.
    desktop.Minimise(main);
    ASSERT_TRUE(WaitUntil([&] { return desktop.IsMinimised(main) && !desktop.IsMapped(main); }));
    desktop.Activate(main);
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == main; })) << "not restored";
    ASSERT_TRUE(desktop.Settle(main));
    EXPECT_EQ(desktop.WindowsOf(run.Pid()), QList<Window>{main}) << "another window came up on the restore";
}

INSTANTIATE_TEST_SUITE_P(Sources, StartUpOpen,
                         testing::Values(TStartCase{"CommandLine", true}, TStartCase{"DefaultDatabase", false}),
                         [](const auto& info) { return std::string(info.param.Name); });
} // namespace
