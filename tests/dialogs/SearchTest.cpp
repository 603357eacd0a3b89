/*
 * Exercises the search both as a function and as a window. FindInEntries is checked on its own
 * against a table of cases, and TSearchResultModel is run through QAbstractItemModelTester while
 * its hits are replaced. The remaining tests drive the search dialog opened from the main form:
 * they type a term, press keys and click rows, then read the result model, the status label, and
 * the main form's current entry and field colours. The SearchWindowTest fixture opens the same
 * three entries before each of those tests, and each test first opens the dialog with
 * KeresesClick.
 */
#include "DialogsFixture.h"
#include "support/InputBlocked.h"

#include "dialogs/SearchResults.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QTableView>

namespace {
using F = TEntryField;

// Display text of one cell through the model's default role; an index outside the model gives an
// invalid QVariant and so an empty string.
QString Cell(const QAbstractItemModel* model, int row, int column)
{
    return model->index(row, column).data().toString();
}

// The palette's base colour, which the form changes to mark the field a chosen hit was found in.
QColor Background(const QWidget* control)
{
    return control->palette().color(QPalette::Base);
}
} // namespace

// Each case builds a fresh table, so entry numbers in the expected hits count from 1 within that
// case's own entries; a hit is listed once per occurrence, not once per field.
TEST(FindInEntries, FindsEveryOccurrenceInEntryFieldAndPlaceOrder)
{
    struct Case
    {
        const char* what;
        std::vector<TEntry> entries;
        const char* term;
        TSearchOptions options;
        std::vector<TSearchHit> hits;
    };
    const TSearchOptions plain;
    // TSearchOptions is filled as {whole field, case kept, passwords too}, as the three named sets
    // show.
    const TSearchOptions exactCase{false, true, false};
    const TSearchOptions whole{true, false, false};
    const TSearchOptions passwords{false, false, true};
    // In "overlapping", "aa" starts at positions 0, 1 and 2 of "aaaa", giving three hits. Only
    // ASCII letters are folded, so "é" misses "ÉLET", while "Élet" finds "ÉLET" and "Élet" but not
    // "élet". In "order", the name "aXa" gives two hits before the comment's, the password "a" is
    // skipped, and entry 2's URL comes last.
    const Case cases[] = {
        {"overlapping",
         {Entry("x", "", "", "", "", "aaaa")},
         "aa",
         plain,
         {{1, F::Comment}, {1, F::Comment}, {1, F::Comment}}},
        {"ASCII case folded", {Entry("ABC"), Entry("xAbCx"), Entry("abd")}, "abc", plain, {{1, F::Name}, {2, F::Name}}},
        {"case kept", {Entry("ABC"), Entry("xabcx")}, "abc", exactCase, {{2, F::Name}}},
        {"accented small letter", {Entry("ÉLET")}, "é", plain, {}},
        {"accented capital",
         {Entry("ÉLET"), Entry("Élet"), Entry("élet")},
         "Élet",
         plain,
         {{1, F::Name}, {2, F::Name}}},
        {"whole field", {Entry("ABC"), Entry("abcd")}, "abc", whole, {{1, F::Name}}},
        {"whole field, case kept", {Entry("ABC"), Entry("abc")}, "abc", {true, true, false}, {{2, F::Name}}},
        {"password skipped", {Entry("x", "", "", "titok")}, "titok", plain, {}},
        {"password searched", {Entry("x", "", "", "titok")}, "TITOK", passwords, {{1, F::Password}}},
        {"name and URL", {Entry("alma", "alma.hu")}, "alma", plain, {{1, F::Name}, {1, F::URL}}},
        {"order",
         {Entry("aXa", "", "", "a", "", "a"), Entry("", "a")},
         "a",
         plain,
         {{1, F::Name}, {1, F::Name}, {1, F::Comment}, {2, F::URL}}},
        {"field shorter than term", {Entry("ab")}, "abc", plain, {}},
        {"empty term", {Entry("ab")}, "", plain, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TEntryTable table;
        for (const TEntry& entry : c.entries)
            table.Append(entry);
        // Terms are converted from UTF-8 literals, so the accented letters reach the search
        // intact.
        EXPECT_EQ(FindInEntries(table, QString::fromUtf8(c.term), c.options), c.hits);
    }
}

namespace {
// Kept at file scope because the message handler is a plain function pointer and cannot capture;
// the test clears it before installing the handler.
QStringList ModelComplaints;

// Keeps warnings and worse, which is how the tester reports a broken model rule in Warning mode;
// debug and info output is dropped.
void KeepComplaint(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        ModelComplaints << message;
}
} // namespace

TEST(SearchResultModel, KeepsTheItemModelRulesThroughEveryNewSearch)
{
    TEntryTable table;
    for (const TEntry& entry : {Entry("alma", "alma.hu", "", "titok"), Entry("körte", "", "", "", "", "alma")})
        ASSERT_TRUE(table.Append(entry));
    TSearchResultModel model(table);
    ModelComplaints.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepComplaint);
    {
        // The tester lives only inside this block, so it is destroyed before the previous handler
        // comes back and every complaint it raises lands in ModelComplaints.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        // Four rows, then none, then one: each replacement shrinks or grows the row count, which
        // the tester checks as the model announces it.
        model.SetHits({{1, F::Name}, {1, F::URL}, {1, F::Password}, {2, F::Comment}});
        model.SetHits({});
        model.SetHits({{2, F::Name}});
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(ModelComplaints.isEmpty()) << ModelComplaints.join(QLatin1Char('\n')).toStdString();
}

class SearchWindowTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        // Entry 1 has "alma" in its name and URL and "almás titok" as its password, entry 2 has
        // "titok" as its password, and entry 3 has "ALMA is" as its comment; the searches below
        // count on exactly these.
        OpenWith({Entry("alma", "alma.hu", "", "almás titok", "", "piros"),
                  Entry("Körte", "korte.hu", "", "titok", "", "sárga"),
                  Entry("szilva", "szilva.hu", "", "", "", "ALMA is")});
    }

    // Fills the term field and then presses Return in it, so each call runs a new search with the
    // current check boxes.
    void Search(const QString& term)
    {
        search.LabelSearch->setText(term);
        QTest::keyClick(search.LabelSearch, Qt::Key_Return); // Enter presses "Keresés"
    }

    QAbstractItemModel* Results() const { return search.ListView1->model(); }
};

TEST_F(SearchWindowTest, RowsShowFieldPositionPlaceAndNameWithTheCountBelow)
{
    form.KeresesClick();
    ASSERT_TRUE(search.isVisible());
    EXPECT_TRUE(InputBlocked(form));
    EXPECT_EQ(search.LabelStatus->text(), QStringLiteral("Keresés eredménye:"));
    Search(QStringLiteral("alma"));

    // With case folding on and passwords off, "alma" hits entry 1's name and URL and entry 3's
    // comment "ALMA is".
    ASSERT_EQ(Results()->rowCount(), 3);
    // Columns: the text of the field found, the entry's number counted from 1, the field's label
    // and the entry's name.
    const QStringList expected[] = {
        {"alma", "1", "weboldal neve", "alma"},
        {"alma.hu", "1", "weboldal címe", "alma"},
        {"ALMA is", "3", "megjegyzés", "szilva"},
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(Cell(Results(), row, column), expected[row][column]) << row << "," << column;
    EXPECT_EQ(Results()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Weboldal neve"));
    EXPECT_EQ(search.HitCount, 3);
    EXPECT_EQ(search.LabelStatus->text(), QStringLiteral("Keresés eredménye: 3 találat"));
    EXPECT_EQ(search.LabelStatus->toolTip(), QStringLiteral("A találatok száma: 3"));
    // After a search, the term stays in its field, all of it selected.
    EXPECT_EQ(search.LabelSearch->selectedText(), QStringLiteral("alma"));

    search.CheckBoxPasswords->setChecked(true); // the password is searched and shown in clear
    // Only the password matches, because á is not folded to a and no other field holds "almás".
    Search(QStringLiteral("almás"));
    ASSERT_EQ(Results()->rowCount(), 1);
    EXPECT_EQ(Cell(Results(), 0, 0), QStringLiteral("almás titok"));
    EXPECT_EQ(Cell(Results(), 0, 2), QStringLiteral("jelszó"));

    Search(QStringLiteral("nincs ilyen"));
    EXPECT_EQ(Results()->rowCount(), 0);
    EXPECT_EQ(search.LabelStatus->text(), QStringLiteral("Keresés eredménye: 0 találat"));
    // With no hits, the tooltip drops its count.
    EXPECT_EQ(search.LabelStatus->toolTip(), QStringLiteral("A találatok száma"));
}

TEST_F(SearchWindowTest, ChoosingARowShowsTheEntryAndColoursTheFoundField)
{
    form.KeresesClick();
    search.CheckBoxPasswords->setChecked(true);
    // With passwords on, "titok" is found in the passwords of entries 1 and 2, one row each.
    Search(QStringLiteral("titok"));
    ASSERT_EQ(Results()->rowCount(), 2);
    // The highlight the found field's control is expected to take; every other control stays
    // white.
    const QColor skyBlue(166, 202, 240);
    QWidget* const controls[] = {form.ComboBox1,       form.LabeledEditURL,   form.LabeledEditName,
                                 form.LabeledEditPass, form.LabeledEditEmail, form.LabeledEditComment};

    // A key released with no row selected chooses the last row.
    QTest::keyClick(search.ListView1, Qt::Key_Shift);
    // With nothing selected, value(0) yields an invalid index whose row is -1, so this also fails
    // if no row was chosen.
    EXPECT_EQ(search.ListView1->selectionModel()->selectedRows().value(0).row(), 1);
    EXPECT_EQ(form.Database().Entries().CurrentEntry, 2);
    EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("Körte"));
    EXPECT_EQ(form.LabeledEditURL->text(), QStringLiteral("korte.hu"));
    for (QWidget* control : controls)
        EXPECT_EQ(Background(control), control == form.LabeledEditPass ? skyBlue : QColor(Qt::white));

    QTest::keyClick(search.ListView1, Qt::Key_Up); // moving through the rows shows each
    EXPECT_EQ(form.Database().Entries().CurrentEntry, 1);
    EXPECT_EQ(form.LabelPage->text(), QStringLiteral("1 / 3"));

    search.CheckBoxPasswords->setChecked(false);
    Search(QStringLiteral("SZILVA"));
    ASSERT_EQ(Results()->rowCount(), 2); // the name and the URL of one entry
    // Row 1 is the URL hit, chosen here by clicking its centre.
    const QRect urlRow = search.ListView1->visualRect(Results()->index(1, 0));
    QTest::mouseClick(search.ListView1->viewport(), Qt::LeftButton, {}, urlRow.center());
    EXPECT_EQ(form.Database().Entries().CurrentEntry, 3);
    for (QWidget* control : controls)
        EXPECT_EQ(Background(control), control == form.LabeledEditURL ? skyBlue : QColor(Qt::white));

    // Closing the dialog clears every highlight.
    search.close();
    ExpectClosed(search);
    for (QWidget* control : controls)
        EXPECT_EQ(Background(control), QColor(Qt::white));
    EXPECT_EQ(form.Database().Entries().CurrentEntry, 3); // the chosen entry stays shown
}

TEST_F(SearchWindowTest, ClosingClearsTermAndRowsButKeepsTheOptions)
{
    form.KeresesClick();
    search.CheckBoxWord->setChecked(true);
    search.CheckBoxCase->setChecked(true);
    // With whole field and case kept, only entry 1's name "alma" equals the term: "alma.hu" is
    // longer and "ALMA is" differs in case.
    Search(QStringLiteral("alma"));
    ASSERT_EQ(Results()->rowCount(), 1);
    // Escape in the term field closes the dialog.
    QTest::keyClick(search.LabelSearch, Qt::Key_Escape);
    ExpectClosed(search);

    form.KeresesClick();
    EXPECT_TRUE(search.LabelSearch->text().isEmpty());
    EXPECT_TRUE(search.SearchTerm.isEmpty());
    EXPECT_EQ(Results()->rowCount(), 0);
    EXPECT_EQ(search.HitCount, 0);
    EXPECT_EQ(search.LabelStatus->text(), QStringLiteral("Keresés eredménye:"));
    EXPECT_TRUE(search.CheckBoxWord->isChecked());
    EXPECT_TRUE(search.CheckBoxCase->isChecked());
    // This box was never checked in this test, so false shows that reopening switched on no
    // option.
    EXPECT_FALSE(search.CheckBoxPasswords->isChecked());

    QTest::keyClick(search.ListView1, Qt::Key_Down); // no rows: choosing does nothing
    // Still entry 1, the one shown before any row was chosen.
    EXPECT_EQ(form.Database().Entries().CurrentEntry, 1);
}

TEST_F(SearchWindowTest, TheWindowsStandSideBySideOnTheScreen)
{
    const int screen = FullScreenWidth();
    const int mainWidth = form.frameGeometry().width();
    form.KeresesClick();                                    // room enough: the main window stays
    const int searchWidth = search.frameGeometry().width(); // framed now
    // Makes sure the first case has room beside the main window, so a narrow screen fails here
    // rather than later.
    ASSERT_GT(screen, mainWidth + searchWidth + 100);
    // The form starts at (100, 50), and the dialog is put against its right frame edge, 20 pixels
    // lower.
    EXPECT_EQ(form.pos(), QPoint(100, 50));
    EXPECT_EQ(search.pos(), QPoint(100 + mainWidth, 70));
    search.close();
    EXPECT_EQ(form.pos(), QPoint(100, 50));

    // With a 1920 wide screen, a 600 wide main window and a 400 wide dialog, the form moves to x
    // 1310. Opening the search then shifts it to 920 and puts the dialog at 1520. Closing moves it
    // to 1320, not back to 1310.
    form.move(screen - mainWidth - 10, 50); // near the right edge: the main window makes room
    form.KeresesClick();
    EXPECT_EQ(form.x(), screen - mainWidth - searchWidth);
    EXPECT_EQ(search.pos(), QPoint(screen - searchWidth, 70));
    search.close();
    EXPECT_EQ(form.x(), screen - mainWidth); // its right edge at the screen's edge
    EXPECT_EQ(form.y(), 50);
}

// The result list as a keyboard and mouse user meets it: Tab goes on, Ctrl+C never copies a cell, and a
// click below the rows chooses the last row and keeps it chosen.
TEST_F(SearchWindowTest, ResultListLetsTabOnRefusesCopyAndAClickBelowTheRowsChoosesTheLast)
{
    form.KeresesClick();
    search.CheckBoxPasswords->setChecked(true);
    Search(QStringLiteral("titok"));
    ASSERT_EQ(Results()->rowCount(), 2);

    const QRect firstRow = search.ListView1->visualRect(Results()->index(0, 0));
    QTest::mouseClick(search.ListView1->viewport(), Qt::LeftButton, {}, firstRow.center());
    ASSERT_EQ(form.Database().Entries().CurrentEntry, 1);
    // A point near the bottom of the viewport, asserted to hold no row, since two rows do not fill
    // the list.
    const QPoint belowRows(20, search.ListView1->viewport()->height() - 5);
    ASSERT_FALSE(search.ListView1->indexAt(belowRows).isValid());
    QTest::mouseClick(search.ListView1->viewport(), Qt::LeftButton, {}, belowRows);
    // The click lands on empty space, yet it selects the last row and shows its entry.
    EXPECT_EQ(search.ListView1->selectionModel()->selectedRows().value(0).row(), 1);
    EXPECT_EQ(form.Database().Entries().CurrentEntry, 2);

    // A known clipboard text that any copy would overwrite.
    QApplication::clipboard()->setText(QStringLiteral("előző"));
    search.ListView1->setFocus();
    QTest::keyClick(search.ListView1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("előző"));

    // Tab leaves the list for the next control instead of moving between cells.
    QTest::keyClick(search.ListView1, Qt::Key_Tab);
    EXPECT_EQ(search.focusWidget(), search.ButtonSearch);
}
