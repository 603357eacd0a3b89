/*
 * Exercises the edit dialog opened by the form's edit command. The tests check that it is filled
 * from the chosen entry, that a renamed entry is re-sorted, and that emptied fields are stored.
 * They also check that an all-empty entry is refused, that a nameless entry cannot be edited, that
 * Esc and OK behave differently, and that very long fields survive an edit.
 */
#include "DialogsFixture.h"
#include "support/InputBlocked.h"

namespace {
const QString AllEmpty = QStringLiteral("Az összes mező üres");

// The five names are lowercase and already in order, so list index i is table position i + 1.
std::vector<TEntry> FiveEntries()
{
    return EntriesNamed({"alfa", "bravo", "charlie", "delta", "echo"});
}
} // namespace

TEST_F(DialogsTest, EditOpensFilledAndARenamedEntryMovesToItsSortedPlace)
{
    OpenWith(FiveEntries());
    // List index 1 is "bravo", table position 2.
    Choose(1);
    TEntry before = form.Database().Entries()[2];
    // A plain QString copy would share its buffer with the table's copy, so the wipe would also
    // blank before.Password and the later comparison with the renamed entry would fail.
    before.Password = OwnCopy(before.Password); // replacing the entry wipes the table's own

    form.BejegyzesSzerkeszteseClick();
    ASSERT_TRUE(edit.isVisible());
    EXPECT_TRUE(InputBlocked(form));
    EXPECT_EQ(edit.LabeledEditPageName->text(), before.Name);
    EXPECT_EQ(edit.LabeledEditURL->text(), before.URL);
    EXPECT_EQ(edit.LabeledEditName->text(), before.UserName);
    EXPECT_EQ(edit.LabeledEditPass->text(), before.Password);
    EXPECT_EQ(edit.LabeledEditEmail->text(), before.Email);
    EXPECT_EQ(edit.LabeledEditComment->text(), before.Comment);
    EXPECT_EQ(edit.focusWidget(), edit.LabeledEditPageName);

    edit.LabeledEditPageName->setText(QStringLiteral("zulu"));
    // Enter in the name field presses OK. "zulu" sorts last, so the entry moves from position 2 to
    // position 5, and the list shows it there.
    QTest::keyClick(edit.LabeledEditPageName, Qt::Key_Return);

    ExpectClosed(edit);
    EXPECT_EQ(form.Database().Entries().Names(), (QStringList{"alfa", "charlie", "delta", "echo", "zulu"}));
    ExpectShown(5);
    TEntry renamed = before;
    renamed.Name = QStringLiteral("zulu");
    EXPECT_EQ(form.Database().Entries()[5], renamed);
    ExpectMarkedChanged();

    form.BejegyzesSzerkeszteseClick(); // the next opening is filled again, from the moved entry
    EXPECT_EQ(edit.LabeledEditPageName->text(), QStringLiteral("zulu"));
}

TEST_F(DialogsTest, EditStoresWhatIsLeftAndTheURLStandsInForAMissingName)
{
    OpenWith(FiveEntries());
    struct Case
    {
        const char* name;
        const char* url;
        const char* comment;
        const char* storedName;
    };
    const Case cases[] = {
        {"", "új.hu", "", "új.hu"}, {"", "", "csak megjegyzés", ""}, // an entry may lose its name
    };
    // The first case renames the first entry to its URL, "új.hu". The second case then empties
    // both the name and the URL, so the stored name is "", which sorts to the front.
    for (const Case& c : cases) { // each edits the entry the one before left selected
        SCOPED_TRACE(c.storedName);
        form.BejegyzesSzerkeszteseClick();
        ASSERT_TRUE(edit.isVisible());
        edit.LabeledEditPageName->setText(QString::fromUtf8(c.name));
        edit.LabeledEditURL->setText(QString::fromUtf8(c.url));
        edit.LabeledEditName->clear();
        edit.LabeledEditPass->clear();
        edit.LabeledEditEmail->clear();
        edit.LabeledEditComment->setText(QString::fromUtf8(c.comment));
        QTest::mouseClick(edit.OKBtn, Qt::LeftButton);

        ExpectClosed(edit);
        const TEntry& stored = form.Database().Entries()[form.Database().Entries().CurrentEntry];
        EXPECT_EQ(stored.Name, QString::fromUtf8(c.storedName));
        EXPECT_EQ(stored.URL, QString::fromUtf8(c.url));
        EXPECT_EQ(stored.Comment, QString::fromUtf8(c.comment));
        EXPECT_EQ(form.ComboBox1->currentText(), stored.Name);
        ExpectShown(form.Database().Entries().CurrentEntry);
    }
    EXPECT_EQ(form.Database().Entries().Names(), (QStringList{"", "bravo", "charlie", "delta", "echo"}));

    // The nameless entry shows nothing in the name list, the address or the user name: nothing to edit.
    form.BejegyzesSzerkeszteseClick();
    // The nameless entry is current after the loop, so the command refuses it before any dialog
    // opens.
    EXPECT_FALSE(edit.isVisible());
    EXPECT_FALSE(InputBlocked(form));
    ASSERT_EQ(services.Messages.size(), 1u);
    EXPECT_EQ(services.Messages[0].Text,
              QStringLiteral("Üres oldalt nem lehet szerkeszteni. Új oldal felvételéhez használd a Szerkesztés / "
                             "Bejegyzés hozzáadása  menüpontot, vagy nyomd le az Ins billentyűt!"));
    // This is the same offset from the main window as the add command's limit message.
    EXPECT_EQ(services.Messages[0].TopLeft, FromMainWindow(20, 100));
}

TEST_F(DialogsTest, EditWithEveryFieldEmptiedIsRefusedAgainAndAgain)
{
    OpenWith(FiveEntries());
    const TEntry before = form.Database().Entries()[1];
    form.BejegyzesSzerkeszteseClick();
    // Every field is emptied, including the password and the comment, so nothing is left to store.
    for (TLabeledEdit* field : {edit.LabeledEditPageName, edit.LabeledEditURL, edit.LabeledEditName,
                                edit.LabeledEditPass, edit.LabeledEditEmail, edit.LabeledEditComment})
        field->clear();

    // The second press checks that the AllEmpty text now sitting in the name field is not accepted
    // as content.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        QTest::mouseClick(edit.OKBtn, Qt::LeftButton);
        EXPECT_TRUE(edit.isVisible());
        EXPECT_EQ(edit.LabeledEditPageName->text(), AllEmpty);
        EXPECT_EQ(edit.focusWidget(), edit.LabeledEditPageName);
    }
    // Two refused presses leave the entry exactly as it was and do not mark the database changed.
    EXPECT_EQ(form.Database().Entries()[1], before);
    EXPECT_EQ(form.Database().State().DbSaved, 1);
}

TEST_F(DialogsTest, EditOkWithoutChangesMarksChangedAndCancelChangesNothing)
{
    OpenWith(FiveEntries());
    // List index 3 is "delta". Esc abandons the typed "más", so the names stay as they were.
    Choose(3);
    form.BejegyzesSzerkeszteseClick();
    edit.LabeledEditPageName->setText(QStringLiteral("más"));
    QTest::keyClick(edit.LabeledEditPageName, Qt::Key_Escape);
    ExpectClosed(edit);
    EXPECT_EQ(form.Database().Entries().Names(), (QStringList{"alfa", "bravo", "charlie", "delta", "echo"}));
    EXPECT_EQ(form.Database().State().DbSaved, 1);

    form.BejegyzesSzerkeszteseClick();
    EXPECT_EQ(edit.LabeledEditPageName->text(), QStringLiteral("delta")); // refilled, not what was typed
    // OK with unchanged fields keeps "delta" at position 4 but still marks the database changed.
    QTest::mouseClick(edit.OKBtn, Qt::LeftButton);
    EXPECT_EQ(form.Database().Entries().Names(), (QStringList{"alfa", "bravo", "charlie", "delta", "echo"}));
    ExpectShown(4);
    ExpectMarkedChanged();
}

// The file sets no length on a field: one longer than a line edit's default limit of 32767 characters is
// shown whole (the clipboard copy takes the password from the main window's field) and survives an edit.
TEST_F(DialogsTest, AFieldLongerThanALineEditsDefaultLimitStaysWholeThroughAnEdit)
{
    // Each field is 40000 fill characters plus "-vége", 40005 in all, which is above 32767, so any
    // truncation would cut off the recognisable ending.
    const auto longText = [](char fill) { return QString(40000, QLatin1Char(fill)) + QStringLiteral("-vége"); };
    const TEntry entry{longText('n'), longText('u'), longText('f'), longText('j'), longText('e'), longText('m')};
    OpenWith({entry});
    EXPECT_EQ(form.LabeledEditPass->text(), entry.Password);
    EXPECT_EQ(form.LabeledEditComment->text(), entry.Comment);

    form.BejegyzesSzerkeszteseClick();
    QTest::mouseClick(edit.OKBtn, Qt::LeftButton);
    ExpectClosed(edit);
    // OK on the unchanged dialog must write back every 40005-character field whole.
    EXPECT_EQ(form.Database().Entries()[1], entry);
}
