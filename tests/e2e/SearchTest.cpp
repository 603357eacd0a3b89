// The search window: a row chosen in its result list shows that entry in the main window, and closing the
// search window keeps it shown.
#include "E2eSteps.h"
#include "TestDatabase.h"

namespace {
TEST(Search, ChosenRowStaysShownAfterTheSearchWindowCloses)
{
    TProgramHome home;
    const QString db = home.File(QStringLiteral("jelszavak.tvx"));
    ASSERT_TRUE(WriteTestDatabase(db, {TestEntry("alfa", "jelszo-alfa"), TestEntry("beta", "jelszo-beta")}));
    home.WriteSettings({{QStringLiteral("windowleft"), QStringLiteral("700")}});
    TProgramRun run(home, {db});
    ASSERT_NE(run.MainWindow(), 0u);
    ASSERT_TRUE(EnterPassword(run, TestPassword));
    AddEntry(run, QStringLiteral("gamma"), QStringLiteral("gamma.hu"), QStringLiteral("jelszo-gamma"));
    ASSERT_EQ(ShownPassword(run, "jelszo-gamma"), "jelszo-gamma") << "the entry added last is not shown";

    SearchAndChoose(run, QStringLiteral("alfa"));
    EXPECT_EQ(ShownPassword(run, "jelszo-alfa"), "jelszo-alfa");
}
} // namespace
