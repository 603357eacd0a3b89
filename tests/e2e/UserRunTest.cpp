// One whole run as a user lives it: a new database, three entries added, a search, one entry edited and one
// deleted, the unsaved changes saved through the question at exit, the file read back and opened again.
#include "E2eSteps.h"
#include "TestDatabase.h"

namespace {
// Moves through the sorted name list, which has the focus in the main window, with the arrow keys.
void MoveInNameList(TProgramRun& run, const QList<const char*>& keys)
{
    TXDesktop& desktop = run.Desktop();
    ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == run.MainWindow(); }));
    for (const char* key : keys)
        desktop.Key(key);
}

TEST(UserRun, NewDatabaseAddEditSearchDeleteSaveAndReopen)
{
    TProgramHome home;
    ASSERT_TRUE(UseHungarianLocale(home)); // the list sorts as it does for the program's own users
    const QString db = home.File(QStringLiteral("uj.tvx"));
    {
        TProgramRun run(home);
        TXDesktop& desktop = run.Desktop();
        const Window main = run.MainWindow();
        ASSERT_NE(main, 0u);

        // New database: the password twice, then the file's name in the save dialog. A key pressed before the
        // main window has the focus is lost, as it would be for a person.
        ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == main; }));
        desktop.Key("n", {"Control"});
        const Window newDb = run.WaitForWindow(QString::fromUtf8("Új adatbázis létrehozása"));
        ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == newDb; }));
        desktop.Type(TestPassword);
        desktop.Key("Tab");
        desktop.Type(TestPassword);
        desktop.Key("Return");
        ASSERT_NE(WaitForNewActiveWindow(run, {newDb, main}), 0u) << "no save dialog";
        desktop.Type(db);
        desktop.Key("Return");
        ASSERT_TRUE(WaitUntil([&] { return QFile::exists(db); }));
        ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == main; }));

        AddEntry(run, QStringLiteral("gamma"), QStringLiteral("gamma.hu"), QStringLiteral("pw-gamma"));
        AddEntry(run, QStringLiteral("alfa"), QStringLiteral("alfa.hu"), QStringLiteral("pw-alfa"));
        AddEntry(run, QStringLiteral("beta"), QStringLiteral("beta.hu"), QStringLiteral("pw-beta"));

        // beta, the last added, is shown; the search's hit alfa is shown once chosen and stays after the close.
        SearchAndChoose(run, QStringLiteral("alfa"));
        EXPECT_EQ(ShownPassword(run, "pw-alfa"), "pw-alfa");
        // Edit an entry's password; the main window's close meanwhile does nothing.
        MoveInNameList(run, {"Down"}); // beta
        InDialog(
            run, "Bejegyzés módosítása", [&] { desktop.Key("Insert", {"Shift"}); },
            [&](TXDesktop& d) {
                desktop.CloseByWindowManager(main);
                ASSERT_TRUE(d.Settle(main));
                EXPECT_EQ(d.FindWindow(run.Pid(), Seen::UnsavedPrompt), 0u) << "the question came over the dialog";
                for (int i = 0; i < 3; ++i)
                    d.Key("Tab"); // to the password; the Tab key selects the field's text
                d.Type(QStringLiteral("uj-beta"));
                d.Key("Return");
            });

        MoveInNameList(run, {"Down"}); // gamma
        // "Bejegyzés törlése", fifth from the end of "Szerkesztés".
        InDialog(
            run, "Bejegyzés törlésének jóváhagyása", [&] { PickMenuItem(run, TMenu::Szerkesztes, 5); },
            [](TXDesktop& d) { d.Key("o", {"Alt"}); });

        // Leaving asks about the unsaved changes; "Igen" saves and ends the program.
        desktop.CloseByWindowManager(main);
        const Window question = run.WaitForWindow(Seen::UnsavedPrompt);
        ASSERT_NE(question, 0u);
        ASSERT_TRUE(WaitUntil([&] { return desktop.ActiveWindow() == question; }));
        desktop.Key("i", {"Alt"});
        ASSERT_TRUE(run.WaitForExit());
        EXPECT_EQ(run.ExitCode(), 0);
    }
    const QList<TEntry> expected = {TEntry{"alfa", "alfa.hu", "anna", "pw-alfa", "", ""},
                                    TEntry{"beta", "beta.hu", "anna", "uj-beta", "", ""}};
    EXPECT_EQ(ReadTestDatabase(db), expected);

    // Opened again, the first entry is shown: its password is the one the clipboard picture copies.
    TProgramRun again(home, {db});
    ASSERT_NE(again.MainWindow(), 0u);
    ASSERT_TRUE(EnterPassword(again, TestPassword));
    const QPoint picture = again.OnMainArea(287, 206);
    again.Desktop().Click(picture.x(), picture.y());
    EXPECT_TRUE(WaitUntil([&] { return again.Desktop().ClipboardText() == "pw-alfa"; }));
}
} // namespace
