/*
 * Tests how TSortableComboBox orders, inserts and replaces items, and how its completer popup
 * behaves while typing. Unsorted mode keeps items as given. Sorting ignores case and keeps names
 * that compare equal in their earlier order. AddItem returns the index it inserted at, and the
 * selection follows its text through a re-sort.
 */
#include "platform/SortableComboBox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Reads each literal as UTF-8 so names like "banán" compare as the box stores them.
QStringList Strings(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}
} // namespace

TEST(SortableComboBox, SortedModeOrdersWithoutRegardToCaseAndKeepsEqualNamesInOrder)
{
    TSortableComboBox box;
    box.SetItems(Strings({"beta", "Alpha", "BETA", "alpha", "Gamma", "Beta"}));
    EXPECT_EQ(box.Items(), Strings({"beta", "Alpha", "BETA", "alpha", "Gamma", "Beta"})); // unsorted: as given

    box.SetSorted(true);
    EXPECT_TRUE(box.Sorted());
    EXPECT_EQ(box.Items(), Strings({"Alpha", "alpha", "beta", "BETA", "Beta", "Gamma"}));

    // ALPHA equals Alpha and alpha at indices 0 and 1, so it lands after them at 2; zeta then goes
    // to the end of seven items (7), and "0" sorts before every letter (0).
    EXPECT_EQ(box.AddItem(QStringLiteral("ALPHA")), 2); // after the equal names
    EXPECT_EQ(box.AddItem(QStringLiteral("zeta")), 7);
    EXPECT_EQ(box.AddItem(QStringLiteral("0")), 0);
    EXPECT_EQ(box.Items(), Strings({"0", "Alpha", "alpha", "ALPHA", "beta", "BETA", "Beta", "Gamma", "zeta"}));
}

TEST(SortableComboBox, ItemsAlreadyInOrderAreTakenAsTheyAreAndSwitchSortingOn)
{
    TSortableComboBox box;
    // Clearing the selection first lets the check below show that SetSortedItems does not pick an
    // item.
    box.setCurrentIndex(-1);
    // Equal names in a given order stay in that order: the table decided it, the list must agree.
    box.SetSortedItems(Strings({"alpha", "Alpha", "beta"}));
    EXPECT_TRUE(box.Sorted());
    EXPECT_EQ(box.Items(), Strings({"alpha", "Alpha", "beta"}));
    EXPECT_EQ(box.currentIndex(), -1);
    // ALPHA equals alpha and Alpha at 0 and 1, so it goes in at 2.
    EXPECT_EQ(box.AddItem(QStringLiteral("ALPHA")), 2); // later additions go to their sorted place
}

TEST(SortableComboBox, SwitchingOnKeepsTheSelectedItem)
{
    TSortableComboBox box;
    box.SetItems(Strings({"c", "b", "a"}));
    box.setCurrentIndex(0);
    // "c" is selected at index 0; sorting to a, b, c moves it to 2, and the selection moves with
    // it.
    box.SetSorted(true);
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(box.currentText(), QStringLiteral("c"));
}

TEST(SortableComboBox, SetItemsReplacesEverythingWithoutPerItemSignals)
{
    TSortableComboBox box;
    box.SetItems(Strings({"x"}));
    box.setCurrentIndex(0);
    QSignalSpy changed(&box, &QComboBox::currentIndexChanged);
    QStringList many;
    for (int i = 0; i < 10000; ++i)
        many << QStringLiteral("n%1").arg(i);
    // The selection drops from 0 to -1 here, yet the spy must count no currentIndexChanged.
    box.SetItems(many);
    EXPECT_EQ(box.count(), 10000);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(changed.count(), 0);
}

// The list that typing opens looks like the drop-down's own: the same type, whether the font is the
// window's or the box's own, and after either changes.
TEST(SortableComboBox, TypingOpensAListInTheDropDownsFont)
{
    QWidget window;
    window.setFont(QFont(QStringLiteral("Verdana"), 8));
    auto* box = new TSortableComboBox(&window);
    box->SetItems(Strings({"alma", "banán"}));
    window.show();
    // Clears and types "a" so the popup opens afresh, then hides it so the next call opens it
    // again.
    const auto typedListFont = [box] {
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("a"));
        EXPECT_TRUE(box->completer()->popup()->isVisible());
        const QFont font = box->completer()->popup()->font();
        box->completer()->popup()->hide();
        return font;
    };
    box->lineEdit()->setFocus();
    EXPECT_EQ(typedListFont(), box->view()->font());
    EXPECT_EQ(box->view()->font().pointSize(), 8);

    // A later window font reaches the box, which has no font of its own yet.
    window.setFont(QFont(QStringLiteral("Tahoma"), 14));
    EXPECT_EQ(typedListFont(), box->view()->font());
    box->setFont(QFont(QStringLiteral("Verdana"), 11, QFont::Bold));
    EXPECT_EQ(typedListFont(), box->view()->font());
    EXPECT_EQ(box->view()->font().pointSize(), 11);
}

TEST(SortableComboBox, TypingOpensTheListAndNeverAddsAnItem)
{
    TSortableComboBox box;
    box.SetItems(Strings({"alma", "banán", "barack"}));
    box.show();
    box.lineEdit()->setFocus();
    QTest::keyClicks(box.lineEdit(), QStringLiteral("ba"));
    EXPECT_TRUE(box.completer()->popup()->isVisible());
    // Keys sent to the open popup must reach the line edit.
    QTest::keyClicks(box.completer()->popup(), QStringLiteral("r")); // the open list passes keys on to the edit
    EXPECT_EQ(box.lineEdit()->text(), QStringLiteral("bar"));
    QTest::keyClick(box.completer()->popup(), Qt::Key_Escape);
    box.lineEdit()->clear();
    QTest::keyClicks(box.lineEdit(), QStringLiteral("xyz"));
    // Return on "xyz", a name not in the list, must leave the count at 3.
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.maxVisibleItems(), 12);
}
