// In a Hungarian session the name list sorts in Hungarian: "cs" after "cz", "ö" between "o" and "p". Seen as a
// person sees it, walking the list from the top with the arrow keys, each entry's password copied on the way.
#include "E2eSteps.h"
#include "TestDatabase.h"

namespace {
TEST(HungarianSession, NameListSortsInHungarian)
{
    TProgramHome home;
    ASSERT_TRUE(UseHungarianLocale(home))
        << "no Hungarian locale in " TITOKVAR_LOCALE_DIR " (the test set-up makes it)";
    const QString db = home.File(QStringLiteral("jelszavak.tvx"));
    ASSERT_TRUE(WriteTestDatabase(db, {TestEntry("pálma", "pw-palma"), TestEntry("öböl", "pw-obol"),
                                       TestEntry("csiga", "pw-csiga"), TestEntry("czakó", "pw-czako"),
                                       TestEntry("cukor", "pw-cukor")}));
    TProgramRun run(home, {db});
    TXDesktop& desktop = run.Desktop();
    ASSERT_NE(run.MainWindow(), 0u);
    ASSERT_TRUE(EnterPassword(run, TestPassword));
    // An added entry sorts the list.
    AddEntry(run, QStringLiteral("ostor"), QStringLiteral("ostor.hu"), QStringLiteral("pw-ostor"));

    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == run.MainWindow(); }));
    for (int i = 0; i < 6; ++i)
        desktop.Key("Up"); // to the top of the list, which holds the focus
    QList<QByteArray> walked;
    const QPoint picture = run.OnMainArea(287, 206);
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            desktop.Key("Down");
        const QByteArray before = walked.isEmpty() ? QByteArray() : walked.last();
        desktop.Click(picture.x(), picture.y());
        QByteArray copied;
        ASSERT_TRUE(WaitUntil([&] { return !(copied = desktop.ClipboardText()).isEmpty() && copied != before; }))
            << "no other entry after " << before.constData();
        walked << copied;
    }
    EXPECT_EQ(walked, (QList<QByteArray>{"pw-cukor", "pw-czako", "pw-csiga", "pw-ostor", "pw-obol", "pw-palma"}));
}
} // namespace
