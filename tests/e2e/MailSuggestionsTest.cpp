// The e-mail suggestions on a real desktop: the context-menu key on the add dialog's e-mail field opens the
// menu over the dialog, it takes the arrow keys, and the address chosen fills the field, as a screen reader
// reads it: first the address kept in a password, then the one in an e-mail field, in the collator's order.
#include "AtSpi.h"
#include "E2eSteps.h"
#include "TestDatabase.h"

namespace {
TEST(MailSuggestions, OpenOverTheAddDialogAndTheChosenAddressFillsTheField)
{
    TProgramHome home;
    const QString db = home.File(QStringLiteral("jelszavak.tvx"));
    TEntry alfa = TestEntry("alfa", "jelszo1");
    alfa.Email = QStringLiteral("cecil@posta.hu");
    const TEntry beta = TestEntry("beta", "bela@titok.hu"); // an address kept in a password
    ASSERT_TRUE(WriteTestDatabase(db, {alfa, beta}));
    TProgramRun run(home, {db});
    ASSERT_NE(run.MainWindow(), 0u);
    ASSERT_TRUE(EnterPassword(run, TestPassword));
    TXDesktop& desktop = run.Desktop();
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == run.MainWindow(); }));

    desktop.Key("Insert");
    const QString title = QString::fromUtf8("Bejegyzés hozzáadása");
    const Window dialog = run.WaitForWindow(title);
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == dialog; }));
    const TAccessible accessibleDialog = TAtSpi::Get().WaitForWindow(run.Pid(), title);
    ASSERT_TRUE(accessibleDialog);
    for (int i = 0; i < 4; ++i) // the name, the address, the user name and the password come first
        desktop.Key("Tab");
    TAccessible email;
    ASSERT_TRUE(WaitUntil([&] {
        email = accessibleDialog.Find(QStringLiteral("text"), QStringLiteral("e-mail"));
        return email && email.Focused();
    })) << "the e-mail field has no focus";

    // The menu opens below the e-mail field, over the comment field (which shows no caret to blink): its
    // pixels change once the menu is drawn. Keys pressed before it holds the keyboard would reach the
    // dialog instead (Return would add the entry).
    const TScreenRect client = desktop.Geometry(dialog);
    const TScreenRect belowEmail{client.X + client.Width / 10, client.Y + client.Height * 76 / 100,
                                 client.Width * 4 / 10, client.Height * 6 / 100};
    const QByteArray before = WaitForSteady([&] { return desktop.Pixels(belowEmail); }).value_or(QByteArray());
    const auto choose = [&](int downs, const QString& address) {
        desktop.Key("Menu");
        ASSERT_TRUE(WaitUntil([&] { return desktop.Pixels(belowEmail) != before; })) << "no menu opened";
        WaitForSteady([&] { return desktop.Pixels(belowEmail); });
        for (int i = 0; i < downs; ++i)
            desktop.Key("Down");
        desktop.Key("Return");
        ASSERT_TRUE(WaitUntil([&] { return desktop.Pixels(belowEmail) == before; })) << "the menu stayed open";
        EXPECT_TRUE(WaitUntil([&] { return email.Text() == address; }))
            << "the e-mail field reads \"" << email.Text().toStdString() << '"';
        EXPECT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == dialog; })) << "the dialog lost the focus";
    };
    choose(1, QStringLiteral("bela@titok.hu"));
    choose(2, QStringLiteral("cecil@posta.hu"));
    desktop.Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return !desktop.IsMapped(dialog); }));
}
} // namespace
