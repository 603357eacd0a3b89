// The password of the shown entry: the eye shows it only while the mouse button is held on it; the
// clipboard picture copies it marked as a secret, and the clipboard is empty after the program ends.
#include "E2eSteps.h"
#include "TestDatabase.h"

namespace {
// Places on the main window's client area below the menu bar.
const QRect PasswordField(18, 198, 230, 21);
const QPoint EyePicture(263, 207);
const QPoint ClipboardPicture(287, 206);

class ShownEntry : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString db = Home.File(QStringLiteral("jelszavak.tvx"));
        ASSERT_TRUE(WriteTestDatabase(db, {TestEntry("alfa", "jelszo-alfa"), TestEntry("beta", "jelszo-beta")}));
        Run = std::make_unique<TProgramRun>(Home, QStringList{db});
        ASSERT_NE(Run->MainWindow(), 0u);
        ASSERT_TRUE(EnterPassword(*Run, TestPassword));
        ASSERT_TRUE(WaitUntil([&] { return Desktop().ActiveWindow() == Run->MainWindow(); }));
    }

    TXDesktop& Desktop() { return Run->Desktop(); }
    QByteArray FieldPixels()
    {
        const QPoint at = Run->OnMainArea(PasswordField.x(), PasswordField.y());
        return Desktop().Pixels({at.x(), at.y(), PasswordField.width(), PasswordField.height()});
    }

    TProgramHome Home;
    std::unique_ptr<TProgramRun> Run;
};

TEST_F(ShownEntry, EyeRevealsThePasswordOnlyWhileHeld)
{
    TXDesktop& desktop = Desktop();
    const QPoint eye = Run->OnMainArea(EyePicture.x(), EyePicture.y());
    desktop.MovePointer(eye.x(), eye.y());
    const QByteArray masked = WaitForSteady([&] { return FieldPixels(); }).value_or(QByteArray());
    ASSERT_FALSE(masked.isEmpty()) << "the password field never stopped changing";

    desktop.Button(1, true);
    ASSERT_TRUE(WaitUntil([&] { return FieldPixels() != masked; })) << "holding the eye shows nothing";
    const QByteArray clear = FieldPixels();
    ASSERT_TRUE(desktop.Settle(Run->MainWindow()));
    EXPECT_EQ(FieldPixels(), clear) << "the password did not stay in view while held";

    desktop.Button(1, false);
    EXPECT_TRUE(WaitUntil([&] { return FieldPixels() == masked; })) << "releasing does not mask it again";
}

TEST_F(ShownEntry, CopyIsMarkedSecretAndTheClipboardIsEmptyAfterExit)
{
    TXDesktop& desktop = Desktop();
    const QPoint picture = Run->OnMainArea(ClipboardPicture.x(), ClipboardPicture.y());
    desktop.Click(picture.x(), picture.y());
    ASSERT_TRUE(WaitUntil([&] { return desktop.ClipboardText() == "jelszo-alfa"; }));
    // Clipboard managers keep no history of data marked "secret".
    EXPECT_EQ(desktop.ClipboardData("x-kde-passwordManagerHint"), "secret");

    // Something else copied later is emptied at exit too.
    desktop.TakeClipboard();
    ASSERT_NE(desktop.ClipboardOwner(), 0u);
    desktop.CloseByWindowManager(Run->MainWindow());
    ASSERT_TRUE(Run->WaitForExit());
    EXPECT_EQ(Run->ExitCode(), 0);
    EXPECT_EQ(desktop.ClipboardOwner(), 0u) << "the clipboard still holds what was copied";
}
} // namespace
