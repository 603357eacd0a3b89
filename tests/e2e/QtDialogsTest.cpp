// Qt's own windows speak Hungarian: the open and save dialogs' titles, and the save dialog's overwrite
// question, which comes for the name actually written (".tvx" added to a name typed without it).
#include "E2eSteps.h"
#include "TestDatabase.h"

namespace {
class QtDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        Db = Home.File(QStringLiteral("jelszavak.tvx"));
        ASSERT_TRUE(WriteTestDatabase(Db, {TestEntry("alfa", "jelszo-alfa")}));
        Run = std::make_unique<TProgramRun>(Home, QStringList{Db});
        ASSERT_NE(Run->MainWindow(), 0u);
        ASSERT_TRUE(EnterPassword(*Run, TestPassword));
        ASSERT_TRUE(WaitUntil([&] { return Desktop().ActiveWindow() == Run->MainWindow(); }));
    }

    TXDesktop& Desktop() { return Run->Desktop(); }

    // The file dialog `open` brings up, with the focus; its title is checked.
    Window FileDialog(const std::function<void()>& open, const char* title)
    {
        open();
        const Window dialog = WaitForNewActiveWindow(*Run, {Run->MainWindow()});
        EXPECT_NE(dialog, 0u) << "no file dialog";
        EXPECT_EQ(Desktop().Title(dialog), QString::fromUtf8(title));
        return dialog;
    }

    TProgramHome Home;
    QString Db;
    std::unique_ptr<TProgramRun> Run;
};

TEST_F(QtDialog, OpenDialogIsTitledInHungarian)
{
    const Window dialog = FileDialog([&] { Desktop().Key("o", {"Control"}); }, "Megnyitás");
    ASSERT_NE(dialog, 0u);
    Desktop().Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return !Desktop().IsMapped(dialog); }));
}

TEST_F(QtDialog, SaveAsAsksBeforeReplacingTheTvxOfANameTypedWithoutItAndNoWritesNothing)
{
    const QString other = Home.File(QStringLiteral("masik.tvx"));
    ASSERT_TRUE(WriteTestDatabase(other, {TestEntry("masik", "jelszo-masik")}));
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // "Mentés másként", second from the end of "Fájl".
    const Window save = FileDialog([&] { PickMenuItem(*Run, TMenu::Fajl, 2); }, "Mentés másként");
    ASSERT_NE(save, 0u);
    Desktop().Type(Home.File(QStringLiteral("masik")));
    Desktop().Key("Return");
    const Window question = WaitForNewActiveWindow(*Run, {Run->MainWindow(), save});
    ASSERT_NE(question, 0u) << "no overwrite question";
    Desktop().Key("Escape"); // "Nem"
    // The save dialog comes back with the typed name; leaving it saves nothing.
    const Window again = WaitForNewActiveWindow(*Run, {Run->MainWindow(), question});
    ASSERT_NE(again, 0u) << "the save dialog did not come back";
    EXPECT_EQ(Desktop().Title(again), QString::fromUtf8("Mentés másként"));
    Desktop().Key("Escape");
    ASSERT_TRUE(WaitUntil([&] { return Desktop().ActiveWindow() == Run->MainWindow(); }));

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before) << "masik.tvx was written";
    EXPECT_FALSE(QFile::exists(Home.File(QStringLiteral("masik"))));
}
} // namespace
