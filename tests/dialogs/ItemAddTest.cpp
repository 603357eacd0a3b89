/*
 * Drives the add dialog through the main form's add command. Each test opens a database with
 * OpenWith, runs the command, fills or presses the dialog, and then inspects the entry table, the
 * name list and the shown fields. The same dialog object is reused between openings, so every
 * close must leave it empty. The tests cover how names are stored, refusal without a name or URL,
 * the MaxEntries limit, and a database that has no file name.
 */
#include "DialogsFixture.h"
#include "support/InputBlocked.h"

namespace {
const QString NameRequired = QStringLiteral("A weblap nevét, vagy címét kötelező beírni");

// Sets all six edits in the TEntry field order: page name, URL, user name, password, e-mail,
// comment.
void Fill(TItemAdd& add, const TEntry& entry)
{
    add.LabeledEditPageName->setText(entry.Name);
    add.LabeledEditURL->setText(entry.URL);
    add.LabeledEditName->setText(entry.UserName);
    add.LabeledEditPass->setText(entry.Password);
    add.LabeledEditEmail->setText(entry.Email);
    add.LabeledEditComment->setText(entry.Comment);
}
} // namespace

TEST_F(DialogsTest, AddStoresTheEntryAsTypedAndShowsItInTheSortedList)
{
    // "Echo" is capitalised but ends up between "delta" and "Zulu", so the list sorts without
    // regard to case.
    OpenWith(EntriesNamed({"delta", "bravo", "Echo"}));
    struct Case
    {
        const char* pageName;
        const char* url;
        const char* storedName;
    };
    const Case cases[] = {
        {"charlie", "c.hu", "charlie"},
        {"", "alfa.hu", "alfa.hu"},  // the URL stands in for a missing name
        {"   ", "blanks.hu", "   "}, // nothing is trimmed
        {"Zulu", "", "Zulu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        form.BejegyzesHozzadasaClick();
        ASSERT_TRUE(add.isVisible());
        EXPECT_TRUE(InputBlocked(form));
        // User name, password and comment carry leading or trailing spaces, so comparing the
        // stored entry with the typed one also proves that none of these fields is trimmed.
        const TEntry typed{QString::fromUtf8(c.pageName), QString::fromUtf8(c.url), QStringLiteral(" user "),
                           QStringLiteral("titok "),      QStringLiteral("a@b.hu"), QStringLiteral(" megjegyzés ")};
        Fill(add, typed);
        QTest::keyClick(add.LabeledEditComment, Qt::Key_Return); // Enter presses OK

        ExpectClosed(add);
        TEntry stored = typed;
        stored.Name = QString::fromUtf8(c.storedName);
        // CurrentEntry counts table positions from 1 and uses 0 for none, so this assertion stops
        // the test before it indexes with 0.
        ASSERT_GE(form.Database().Entries().CurrentEntry, 1);
        EXPECT_EQ(form.Database().Entries()[form.Database().Entries().CurrentEntry], stored);
        EXPECT_EQ(form.ComboBox1->currentText(), stored.Name);
        ExpectShown(form.Database().Entries().CurrentEntry);
        ExpectMarkedChanged();
        EXPECT_TRUE(add.LabeledEditPageName->text().isEmpty()); // emptied on close
        EXPECT_TRUE(add.LabeledEditComment->text().isEmpty());
    }
    // The table is in the list's order, so a save writes it sorted.
    EXPECT_EQ(form.Database().Entries().Names(),
              (QStringList{"   ", "alfa.hu", "bravo", "charlie", "delta", "Echo", "Zulu"}));
    // The current entry is still the last one added, so the edit dialog opens on "Zulu".
    form.BejegyzesSzerkeszteseClick(); // an edit right after opens the new entry
    EXPECT_EQ(edit.LabeledEditPageName->text(), QStringLiteral("Zulu"));
}

TEST_F(DialogsTest, AddWithoutNameAndURLIsRefusedUntilOneIsGiven)
{
    OpenWith(EntriesNamed({"bravo"}));
    form.BejegyzesHozzadasaClick();
    add.LabeledEditName->setText(QStringLiteral("felhasználó"));
    add.LabeledEditComment->setText(QStringLiteral("csak megjegyzés"));

    // The first press puts NameRequired into the name field. The second press shows that this text
    // is not accepted as a name either.
    for (int press = 0; press < 2; ++press) { // the error text in the field is refused again
        SCOPED_TRACE(press);
        QTest::mouseClick(add.OKBtn, Qt::LeftButton);
        EXPECT_TRUE(add.isVisible());
        EXPECT_TRUE(InputBlocked(form));
        EXPECT_EQ(add.LabeledEditPageName->text(), NameRequired);
        EXPECT_EQ(add.focusWidget(), add.LabeledEditPageName);
        EXPECT_EQ(form.Database().Entries().EntryCount, 1);
        // DbSaved staying 1, as right after opening, shows that a refused press marks nothing as
        // changed.
        EXPECT_EQ(form.Database().State().DbSaved, 1);
    }

    QTest::mouseClick(add.CancelBtn, Qt::LeftButton);
    ExpectClosed(add);
    EXPECT_EQ(form.Database().Entries().EntryCount, 1);
    EXPECT_EQ(form.Database().State().DbSaved, 1);
    EXPECT_TRUE(add.LabeledEditPageName->text().isEmpty()); // the error text goes with the other fields
    EXPECT_TRUE(add.LabeledEditComment->text().isEmpty());
}

// Starts one short of the limit, so exactly one add succeeds and the next one must be refused.
TEST_F(DialogsTest, TheTableTakesTenThousandEntriesAndRefusesTheNext)
{
    std::vector<TEntry> entries;
    for (int i = 0; i < MaxEntries - 1; ++i)
        entries.push_back(MakeEntry(QStringLiteral("oldal %1").arg(i, 5, 10, QLatin1Char('0'))));
    OpenWith(entries);

    form.BejegyzesHozzadasaClick();
    ASSERT_TRUE(add.isVisible());
    add.LabeledEditPageName->setText(QStringLiteral("a tízezredik"));
    QTest::mouseClick(add.OKBtn, Qt::LeftButton);
    EXPECT_EQ(form.Database().Entries().EntryCount, MaxEntries);
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("a tízezredik"));
    // The new name sorts before every "oldal …" name, so it lands at position 1 of the 10000
    // entries.
    EXPECT_EQ(form.LabelPage->text(), QStringLiteral("1 / 10000"));
    EXPECT_TRUE(services.Messages.empty());

    // At the limit the dialog does not open. The form blocks no input and shows a single message,
    // placed 20,100 from the main window.
    form.BejegyzesHozzadasaClick();
    EXPECT_FALSE(add.isVisible());
    EXPECT_FALSE(InputBlocked(form));
    EXPECT_EQ(form.Database().Entries().EntryCount, MaxEntries);
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Text, QStringLiteral("Elérted a maximális oldalszámot: 10000.\r"
                                                        "Nem tudsz új oldalt hozzáadni, ameddig nem törölsz\r"
                                                        "legalább egy régebbi bejegyzést."));
    EXPECT_EQ(services.Messages[0].TopLeft, FromMainWindow(20, 100));
}

TEST_F(DialogsTest, AddIntoADatabaseWithoutFileNameLeavesTheCaptionEmpty)
{
    // The second argument gives an empty file name, so the group box caption has nothing to show.
    OpenWith({}, QString());
    form.BejegyzesHozzadasaClick();
    ASSERT_TRUE(add.isVisible());
    EXPECT_TRUE(add.GroupBox1->title().isEmpty());
    add.LabeledEditURL->setText(QStringLiteral("első.hu"));
    QTest::mouseClick(add.OKBtn, Qt::LeftButton);
    EXPECT_EQ(form.Database().Entries().EntryCount, 1);
    EXPECT_EQ(form.LabelPage->text(), QStringLiteral("1 / 1"));
    EXPECT_EQ(form.LabeledEditURL->text(), QStringLiteral("első.hu"));
}
