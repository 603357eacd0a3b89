/*
 * Checks how the main window shows the database it holds: the name list, the position label, the
 * fields with their hints, and that all of these follow the database object's own operations,
 * batches included. Each test fills the fixture's window through OpenWith, or drives the TDatabase
 * from Database() directly, and then reads the widgets back.
 */
#include "support/ProgramFixture.h"

#include "platform/ClickableImage.h"
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Five entries in an order that is not alphabetical, with address, password and comment made from
// each name; "negyedik" gets an empty comment so the missing hint can be tested.
std::vector<TEntry> FiveEntries()
{
    std::vector<TEntry> entries;
    for (const char* name : {"első", "második", "harmadik", "negyedik", "ötödik"}) {
        const QString text = QString::fromUtf8(name);
        entries.push_back(
            MakeEntry(text, text + QStringLiteral(".hu"), text + QStringLiteral("-jelszó"),
                      text == QStringLiteral("negyedik") ? QString() : text + QStringLiteral(" megjegyzés")));
    }
    return entries;
}
} // namespace

TEST_F(ProgramTest, LoadListsTheNamesInTableOrderAndShowsTheFirst)
{
    OpenWith(FiveEntries());
    // The list must match the database's names one for one, in table order, not sorted.
    EXPECT_EQ(form.ComboBox1->Items(), form.Database().Entries().Names());
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("első"));
    // CurrentEntry counts from one, as the page label does: "1 / 5" reads as position over count.
    EXPECT_EQ(form.Database().Entries().CurrentEntry, 1);
    EXPECT_EQ(form.LabelPage->text(), QStringLiteral("1 / 5"));
    EXPECT_EQ(form.LabeledEditURL->text(), QStringLiteral("első.hu"));
}

TEST_F(ProgramTest, ChoosingANameShowsItsEntryPositionAndHints)
{
    OpenWith(FiveEntries());
    form.show();
    form.ComboBox1->setFocus();
    // Two Down presses move the list from index 0 to index 2, which is CurrentEntry 3.
    QTest::keyClick(form.ComboBox1, Qt::Key_Down);
    QTest::keyClick(form.ComboBox1, Qt::Key_Down);

    EXPECT_EQ(form.Database().Entries().CurrentEntry, 3);
    EXPECT_EQ(form.LabelPage->text(), QStringLiteral("3 / 5"));
    EXPECT_EQ(form.LabelPage->toolTip(), QStringLiteral("Az aktuális bejegyzés sorszáma: 3"));
    EXPECT_EQ(form.LabeledEditURL->text(), QStringLiteral("harmadik.hu"));
    // FiveEntries passes neither of these values, so both come from what MakeEntry fills in from
    // the name.
    EXPECT_EQ(form.LabeledEditName->text(), QStringLiteral("harmadik-user"));
    EXPECT_EQ(form.LabeledEditPass->text(), QStringLiteral("harmadik-jelszó"));
    EXPECT_EQ(form.LabeledEditPass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.LabeledEditEmail->text(), QStringLiteral("harmadik@example.com"));
    EXPECT_EQ(form.LabeledEditComment->text(), QStringLiteral("harmadik megjegyzés"));
    EXPECT_EQ(form.LabeledEditComment->toolTip(), QStringLiteral("harmadik megjegyzés"));

    QTest::keyClick(form.ComboBox1, Qt::Key_Down); // the fourth has no comment, so no hint either
    EXPECT_TRUE(form.LabeledEditComment->toolTip().isEmpty());

    form.BezarasClick(); // closed: the field's own hint comes back
    EXPECT_EQ(form.LabeledEditComment->toolTip(), QStringLiteral("Megjegyzések a weboldalhoz"));
    // Reopening shows the first entry, whose comment becomes the hint, so this close must replace
    // a shown comment.
    OpenWith(FiveEntries());
    form.BezarasClick(); // also after a comment was shown
    EXPECT_EQ(form.LabeledEditComment->toolTip(), QStringLiteral("Megjegyzések a weboldalhoz"));
}

TEST_F(ProgramTest, TypingInTheNameListChangesNothingElse)
{
    OpenWith(FiveEntries());
    form.show();
    form.ComboBox1->lineEdit()->setFocus();
    // Typed text neither selects a matching entry nor adds an item: the shown entry and the count
    // of five stay.
    QTest::keyClicks(form.ComboBox1->lineEdit(), QStringLiteral("negy"));
    EXPECT_EQ(form.Database().Entries().CurrentEntry, 1);
    EXPECT_EQ(form.LabeledEditURL->text(), QStringLiteral("első.hu"));
    EXPECT_EQ(form.ComboBox1->count(), 5);
}

TEST_F(ProgramTest, EmptyDatabaseShowsNoEntryButSwitchesTheCommandsOn)
{
    OpenWith({});
    // With no entries the position reads "- / -" while the save command is still on.
    EXPECT_EQ(form.LabelPage->text(), QStringLiteral("- / -"));
    EXPECT_TRUE(form.Mentes->isEnabled());
    EXPECT_EQ(form.ComboBox1->count(), 0);

    form.ShowChosenEntry(); // as the delete dialog calls it after removing the last entry
    EXPECT_EQ(form.LabelPage->text(), QStringLiteral("- / -"));
    EXPECT_TRUE(form.LabeledEditURL->text().isEmpty());
    EXPECT_TRUE(form.LabelPage->toolTip().isEmpty());
}

// The window keeps nothing in step by hand: the database object's own operations, with no window command
// around them, are what the caption, the commands, the list and the entry shown follow.
TEST_F(ProgramTest, TheWindowFollowsTheDatabaseObjectsOwnOperations)
{
    QTemporaryDir dir;
    TDatabase& database = form.Database();
    // Checks the caption and its boldness, the save command, the eye picture and the name list in
    // one call.
    const auto expectShown = [&](const QString& caption, bool bold, bool commands, const QStringList& names) {
        EXPECT_EQ(form.GroupBoxMain->title(), caption);
        EXPECT_EQ(form.GroupBoxMain->font().bold(), bold);
        EXPECT_EQ(form.Mentes->isEnabled(), commands);
        EXPECT_EQ(form.ImageEye->isEnabled(), commands);
        EXPECT_EQ(form.ComboBox1->Items(), names);
    };

    database.New(QStringLiteral("jelszó")); // no file yet: the commands wait for its first save
    expectShown(QString::fromUtf8("NINCS / ÜRES"), false, false, {});
    ASSERT_TRUE(database.SaveAs(dir.filePath(QStringLiteral("új.tvx"))));
    expectShown(QString::fromUtf8("új.tvx"), false, true, {});

    ASSERT_TRUE(database.Add(MakeEntry(QStringLiteral("béta"), QStringLiteral("beta.hu"))));
    {
        // The batch holds the window's update back until it is destroyed at the closing brace, so
        // add, sort and select arrive as one change.
        const TDatabase::TChangeBatch batch(database);
        ASSERT_TRUE(database.Add(MakeEntry(QStringLiteral("alfa"), QStringLiteral("alfa.hu"))));
        database.Sort(form.ComboBox1->Collator());
        // SelectEntry takes a one-based number: after the sort 1 is alfa, giving alfa.hu and "1 /
        // 2" below.
        database.SelectEntry(1);
        EXPECT_EQ(form.ComboBox1->count(), 1); // held until the batch ends
    }
    // After the batch the caption is the file name with " *" after it, set in bold, for changes
    // not yet saved.
    expectShown(QString::fromUtf8("új.tvx *"), true, true, {QStringLiteral("alfa"), QStringLiteral("béta")});
    EXPECT_EQ(form.LabeledEditURL->text(), QStringLiteral("alfa.hu"));
    EXPECT_EQ(form.LabelPage->text(), QStringLiteral("1 / 2"));

    database.Close();
    expectShown(QString(), false, false, {});
    EXPECT_TRUE(form.LabeledEditURL->text().isEmpty());
    EXPECT_EQ(form.LabelPage->text(), QStringLiteral("- / -"));
}
