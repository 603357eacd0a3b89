// Dropping a file on the main window, or opening one with "Megnyitás", while the open database has unsaved
// changes asks about them first. Each answer, what comes up after it, and what is on the disk.
#include "E2eSteps.h"
#include "TestDatabase.h"

#include <QFile>

#include <tuple>

namespace {
const QString OtherPassword = QStringLiteral("Masik-77");

enum class TCommand
{
    Drop,
    Megnyitas
};

struct TAnswer
{
    const char* Name;
    std::function<void(TXDesktop&, Window prompt)> Give;
    bool Saves;  // the open database's file is written with the change
    bool GoesOn; // the command goes on to the other file's password prompt; otherwise nothing happens
};

void PrintTo(const TAnswer& a, std::ostream* os)
{
    *os << a.Name;
}

// A click on a point of the window's client area.
void ClickIn(TXDesktop& desktop, Window window, int x, int y)
{
    const TScreenRect client = desktop.Geometry(window);
    desktop.Click(client.X + x, client.Y + y);
}

const TAnswer Answers[] = {
    {"Igen", [](TXDesktop& d, Window p) { ClickIn(d, p, 81, 105); }, true, true},
    {"Nem", [](TXDesktop& d, Window p) { ClickIn(d, p, 177, 105); }, false, true},
    {"Esc", [](TXDesktop& d, Window) { d.Key("Escape"); }, false, true},
    {"CloseBox", [](TXDesktop& d, Window p) { d.CloseByWindowManager(p); }, false, false},
    {"AltF4", [](TXDesktop& d, Window) { d.Key("F4", {"Alt"}); }, false, false},
};

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UnsavedChanges : public testing::Test
{
protected:
    void SetUp() override
    {
        Db = Home.File(QStringLiteral("jelszavak.tvx"));
        Other = Home.File(QStringLiteral("masik.tvx"));
        ASSERT_TRUE(WriteTestDatabase(Db, {TestEntry("alfa", "jelszo-alfa")}));
        ASSERT_TRUE(WriteTestDatabase(Other, {TestEntry("masik", "jelszo-masik")}, OtherPassword));
        Written = FileBytes(Db);
        Run = std::make_unique<TProgramRun>(Home, QStringList{Db});
        ASSERT_NE(Run->MainWindow(), 0u);
        ASSERT_TRUE(EnterPassword(*Run, TestPassword));
        ASSERT_TRUE(WaitUntil([&] { return Desktop().ActiveWindow() == Run->MainWindow(); }));
    }

    TXDesktop& Desktop() { return Run->Desktop(); }

    // Asks for the other file: dropped on the main window's bottom row, or typed into the open dialog.
    void Start(TCommand command)
    {
        if (command == TCommand::Drop) {
            const QPoint at = Run->OnMainArea(195, 342);
            const QString failure = Desktop().DropFile(Other, at.x(), at.y());
            ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
            return;
        }
        Desktop().Key("o", {"Control"});
        const Window dialog = WaitForNewActiveWindow(*Run, {Run->MainWindow()});
        ASSERT_NE(dialog, 0u) << "no open dialog";
        ASSERT_EQ(Desktop().Title(dialog), QString::fromUtf8("Megnyitás"));
        Desktop().Type(Other);
        Desktop().Key("Return");
        ASSERT_TRUE(WaitUntil([&] { return !Desktop().IsMapped(dialog); }));
    }

    TProgramHome Home;
    QString Db;
    QString Other;
    QByteArray Written;
    std::unique_ptr<TProgramRun> Run;
};

TEST_F(UnsavedChanges, NothingUnsavedDropOnAFieldGoesStraightToThePasswordPrompt)
{
    // Dropped on the read-only address field, which takes no drop itself: the main window does.
    const QPoint at = Run->OnMainArea(8 + 150, 8 + 100);
    const QString failure = Desktop().DropFile(Other, at.x(), at.y());
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    const Window next = WaitForNewActiveWindow(*Run, {Run->MainWindow()});
    ASSERT_NE(next, 0u);
    EXPECT_EQ(Desktop().Title(next), Seen::PasswordPrompt);
    ASSERT_TRUE(EnterPassword(*Run, OtherPassword));
    EXPECT_EQ(ShownPassword(*Run, "jelszo-masik"), "jelszo-masik");
    EXPECT_EQ(FileBytes(Db), Written);
}

class UnsavedChangesAnswer : public UnsavedChanges, public testing::WithParamInterface<std::tuple<TCommand, TAnswer>>
{
};

TEST_P(UnsavedChangesAnswer, DecidesWhatFollowsAndWhatIsOnTheDisk)
{
    const auto& [command, answer] = GetParam();
    TXDesktop& desktop = Desktop();
    const Window main = Run->MainWindow();
    AddEntry(*Run, QStringLiteral("gamma"), QStringLiteral("gamma.hu"), QStringLiteral("jelszo-gamma"));
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == main; }));

    ASSERT_NO_FATAL_FAILURE(Start(command));
    const Window prompt = Run->WaitForWindow(Seen::UnsavedPrompt);
    ASSERT_NE(prompt, 0u) << "no question about the unsaved changes";
    EXPECT_TRUE(WaitUntil([&] { return desktop.IsAbove(prompt, main); })) << "below the main window";
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == prompt; })) << "no keyboard focus";
    // No default button: Enter and Space answer nothing.
    desktop.Key("Return");
    desktop.Key("space");
    ASSERT_TRUE(desktop.Settle(prompt));
    ASSERT_TRUE(desktop.IsMapped(prompt)) << "Enter or Space answered the question";

    answer.Give(desktop, prompt);
    EXPECT_TRUE(WaitUntil([&] { return !desktop.IsMapped(prompt); })) << "the question stayed";
    if (answer.GoesOn) {
        ASSERT_TRUE(EnterPassword(*Run, OtherPassword)) << "no password prompt of the other file";
        EXPECT_EQ(ShownPassword(*Run, "jelszo-masik"), "jelszo-masik");
    } else {
        ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == main; }));
        ASSERT_TRUE(desktop.Settle(main));
        EXPECT_EQ(desktop.FindWindow(Run->Pid(), Seen::PasswordPrompt), 0u) << "the command went on";
        // The changed database is still open and unsaved: the new entry is shown, and leaving asks again.
        EXPECT_EQ(ShownPassword(*Run, "jelszo-gamma"), "jelszo-gamma");
        desktop.CloseByWindowManager(main);
        EXPECT_NE(Run->WaitForWindow(Seen::UnsavedPrompt), 0u) << "the changes count as saved";
    }
    if (answer.Saves) {
        const QList<TEntry> expected = {TestEntry("alfa", "jelszo-alfa"),
                                        TEntry{"gamma", "gamma.hu", "anna", "jelszo-gamma", "", ""}};
        EXPECT_EQ(ReadTestDatabase(Db), expected);
    } else {
        EXPECT_EQ(FileBytes(Db), Written) << "the database file was written";
    }
}

std::string CaseName(const testing::TestParamInfo<std::tuple<TCommand, TAnswer>>& info)
{
    const TCommand command = std::get<0>(info.param);
    return std::string(command == TCommand::Drop ? "Drop" : "Megnyitas") + std::get<1>(info.param).Name;
}

INSTANTIATE_TEST_SUITE_P(BeforeOtherFile, UnsavedChangesAnswer,
                         testing::Combine(testing::Values(TCommand::Drop, TCommand::Megnyitas),
                                          testing::ValuesIn(Answers)),
                         CaseName);
} // namespace
