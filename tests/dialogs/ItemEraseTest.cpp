/*
 * Checks the delete dialog opened by the form's delete command. The tests check that it shows the
 * chosen entry, that only OK deletes, and that the table closes the gap while a neighbour becomes
 * selected. An empty database, or one with no entry shown, gets no dialog at all.
 */
#include "DialogsFixture.h"
#include "support/DatabaseTestAccess.h"
#include "support/InputBlocked.h"

#include "dialogs/MailMenu.h"

TEST_F(DialogsTest, DeleteClosesTheGapAndSelectsTheNeighbour)
{
    struct Case
    {
        QStringList names;
        int chosen;           // list index of the deleted entry
        QStringList left;     // the table afterwards
        const char* selected; // the entry shown afterwards, empty for none
    };
    // Deleting "charlie" at index 2 selects "delta", which moves into the gap. Deleting the last
    // entry, "echo", selects "delta", the new last entry.
    const Case cases[] = {
        {{"alfa", "bravo", "charlie", "delta", "echo"}, 2, {"alfa", "bravo", "delta", "echo"}, "delta"},
        {{"alfa", "bravo", "charlie", "delta", "echo"}, 4, {"alfa", "bravo", "charlie", "delta"}, "delta"},
        {{"", "bravo"}, 0, {"bravo"}, "bravo"}, // a nameless entry goes like any other
        {{"egyetlen"}, 0, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // These two calls empty the previous case's table and drop its pending changes, so each
        // case opens from a fresh start.
        TDatabaseTestAccess::Entries(form.Database()).Clear();
        form.Database().DiscardChanges();
        OpenWith(EntriesNamed(c.names));
        Choose(c.chosen);

        form.BejegyzesTorleseClick();
        ASSERT_TRUE(erase.isVisible());
        EXPECT_TRUE(InputBlocked(form));
        EXPECT_EQ(erase.LabeledEditPageName->text(), c.names[c.chosen]);
        // The table counts from 1, so list index c.chosen is table position c.chosen + 1.
        EXPECT_EQ(erase.LabeledEditPass->text(), form.Database().Entries()[c.chosen + 1].Password);
        QTest::mouseClick(erase.OKBtn, Qt::LeftButton);

        ExpectClosed(erase);
        EXPECT_EQ(form.Database().Entries().Names(), c.left);
        EXPECT_EQ(form.ComboBox1->Items(), c.left);
        ExpectMarkedChanged();
        // Deleting the only entry leaves nothing current: CurrentEntry is 0, the page label reads
        // "- / -", and the mail menu has no addresses.
        if (c.left.isEmpty()) {
            EXPECT_EQ(form.Database().Entries().CurrentEntry, 0);
            EXPECT_EQ(form.LabelPage->text(), QStringLiteral("- / -"));
            EXPECT_TRUE(form.LabeledEditURL->text().isEmpty());
            EXPECT_TRUE(form.ComboBox1->currentText().isEmpty());
            EXPECT_TRUE(form.MailMenu().Addresses().isEmpty());
        } else {
            EXPECT_EQ(form.ComboBox1->currentText(), QString::fromUtf8(c.selected));
            ExpectShown(form.Database().Entries().CurrentEntry);
        }
    }
}

TEST_F(DialogsTest, DeleteIsConfirmedOnlyByOk)
{
    OpenWith(EntriesNamed({"alfa", "bravo"}));
    // Enter presses Mégse, the default button; Esc and the close box cancel too.
    const std::function<void()> cancels[] = {
        [&] { QTest::keyClick(&erase, Qt::Key_Return); },
        [&] { QTest::keyClick(&erase, Qt::Key_Escape); },
        [&] { QTest::mouseClick(erase.CancelBtn, Qt::LeftButton); },
        [&] { erase.close(); },
    };
    for (const auto& cancel : cancels) {
        form.BejegyzesTorleseClick();
        ASSERT_TRUE(erase.isVisible());
        cancel();
        ExpectClosed(erase);
        EXPECT_EQ(form.Database().Entries().Names(), (QStringList{"alfa", "bravo"}));
        // None of the four ways of cancelling changes the table or its saved mark.
        EXPECT_EQ(form.Database().State().DbSaved, 1);
    }
}

TEST_F(DialogsTest, DeleteOfNothingChangesNothing)
{
    OpenWith({}); // an open database without entries
    form.BejegyzesTorleseClick();
    EXPECT_FALSE(erase.isVisible());
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Text, QStringLiteral("Nincs törölhető bejegyzés, mert üres az adatbázis."));
    // This message sits 60,100 from the main window, further right than the add and edit messages
    // at 20,100.
    EXPECT_EQ(services.Messages[0].TopLeft, FromMainWindow(60, 100));

    // Entries but none shown: the command leaves the table alone and says nothing.
    TDatabaseTestAccess::Entries(form.Database()).Append(MakeEntry(QStringLiteral("alfa")));
    // The entry is appended behind the form's back, so the load notice and the rebuilt mail menu
    // bring the form up to date before the combo box is cleared.
    TDatabaseTestAccess::AnnounceLoad(form.Database());
    form.BuildMailMenu();
    form.ComboBox1->setCurrentIndex(-1);
    form.ShowChosenEntry();
    form.BejegyzesTorleseClick();
    EXPECT_FALSE(erase.isVisible());
    EXPECT_FALSE(InputBlocked(form));
    EXPECT_EQ(form.Database().Entries().EntryCount, 1);
    // The message count is still 1, so this refusal adds no message.
    EXPECT_EQ(services.Messages.size(), 1u);
}
