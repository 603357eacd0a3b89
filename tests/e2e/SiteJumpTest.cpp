// The jump to the shown entry's site hands its address to the system's opener (the stand-in xdg-open here),
// through the shortcut and the menu alike: the text unchanged when it starts with "http" in any case,
// otherwise after "http://"; an entry without an address opens nothing.
#include "E2eSteps.h"
#include "TestDatabase.h"

namespace {
struct TJumpCase
{
    const char* Name; // of the entry
    const char* Url;
    const char* Opened; // empty: nothing is opened
};

// In the file's order, which the list keeps until something is added, edited or deleted.
const TJumpCase Jumps[] = {
    // A URL class would lower-case the host, decode "%41" and encode the space.
    {"alfa", "HTTPS://Pelda.HU/be lepes?a=%41&b=2", "HTTPS://Pelda.HU/be lepes?a=%41&b=2"},
    {"beta", "pelda.hu/~anna", "http://pelda.hu/~anna"},
    {"gamma", "", ""},
    {"delta", "htt", "http://htt"},
};

TEST(SiteJump, OpensTheShownEntrysAddressThroughTheSystemsOpener)
{
    TProgramHome home;
    const QString db = home.File(QStringLiteral("jelszavak.tvx"));
    QList<TEntry> entries;
    for (const TJumpCase& c : Jumps)
        entries.append(TestEntry(c.Name, "titok", c.Url));
    ASSERT_TRUE(WriteTestDatabase(db, entries));
    TProgramRun run(home, {db});
    TXDesktop& desktop = run.Desktop();
    ASSERT_NE(run.MainWindow(), 0u);
    ASSERT_TRUE(EnterPassword(run, TestPassword));

    // The first entry through "Ugrás a bejegyzés oldalára", fourth from the end of "Szerkesztés"; then every
    // entry through its shortcut Ctrl+G, moving down the name list, which holds the focus.
    const TJumpCase& first = Jumps[0];
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == run.MainWindow(); }));
    PickMenuItem(run, TMenu::Szerkesztes, 4);
    QString expected = QString::fromUtf8(first.Opened) + QLatin1Char('\n');
    ASSERT_TRUE(WaitUntil([&] { return home.OpenerLog() == expected; })) << "the opener got\n"
                                                                         << home.OpenerLog().toStdString();
    for (const TJumpCase& c : Jumps) {
        ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == run.MainWindow(); }));
        if (&c != &first)
            desktop.Key("Down");
        desktop.Key("g", {"Control"});
        if (*c.Opened)
            expected += QString::fromUtf8(c.Opened) + QLatin1Char('\n');
        EXPECT_TRUE(WaitUntil([&] { return home.OpenerLog() == expected; })) << c.Name << ": the opener got\n"
                                                                             << home.OpenerLog().toStdString();
    }
    ASSERT_TRUE(desktop.Settle(run.MainWindow()));
    EXPECT_EQ(home.OpenerLog().toStdString(), expected.toStdString()) << "opened more than the entries' addresses";
}
} // namespace
