/*
 * Drives the form's SortEntries and reloads through the program fixture. It checks that the combo
 * list and the database table end up in one locale-aware order and that each record keeps its own
 * fields. It also checks that the first case-insensitive match becomes current in the list, the
 * table and the page label, and that the database is marked unsaved with bold styling. Two helpers
 * read the table's URLs and test an order against the list's own collator.
 */
#include "support/DatabaseTestAccess.h"
#include "support/ProgramFixture.h"

#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QRandomGenerator>

#include <algorithm>

namespace {
// Every record once, with its own fields: names alone cannot tell duplicates apart, the URLs can.
QStringList Urls(const TEntryTable& table)
{
    QStringList urls;
    // Table positions are one-based, so the loop runs from 1 through EntryCount inclusive.
    for (int i = 1; i <= table.EntryCount; ++i)
        urls << table[i].URL;
    return urls;
}

bool IsSortedForTheList(const QStringList& names, const QCollator& collator)
{
    // The list's own collator is used, so the check follows its locale order, not code points.
    // is_sorted fails only when a later name compares strictly less, so equal neighbours pass.
    return std::is_sorted(names.begin(), names.end(),
                          [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}
} // namespace

TEST_F(ProgramTest, SortEntriesOrdersTableAndListAlikeAndMarksTheDatabaseChanged)
{
    // The two identical "beta" and the case and accent variants make names ambiguous, so only the
    // URLs can track records.
    const char* names[] = {"beta", "Alpha", "béta", "alpha", "BETA", "Gamma", "beta"};
    std::vector<TEntry> entries;
    for (const char* name : names)
        entries.push_back(MakeEntry(QString::fromUtf8(name), QStringLiteral("url%1").arg(entries.size())));
    // The file name of this path is what the group box title must show after the change.
    OpenWith(entries, QStringLiteral("/tmp/mappa/jelszavak.tvx"));

    form.SortEntries(QStringLiteral("BETA"));

    const QStringList listed = form.ComboBox1->Items();
    EXPECT_EQ(listed, form.Database().Entries().Names());
    EXPECT_TRUE(IsSortedForTheList(listed, form.ComboBox1->Collator()));
    // Sorting the URLs and comparing them with the full set proves that no record was lost or
    // copied by the sort.
    QStringList urls = Urls(form.Database().Entries());
    urls.sort();
    EXPECT_EQ(urls, (QStringList{"url0", "url1", "url2", "url3", "url4", "url5", "url6"}));
    // mid(3) drops "url" and leaves the original index, e.g. "url4" gives 4 and names[4] is
    // "BETA".
    for (int i = 1; i <= form.Database().Entries().EntryCount; ++i) // every name still beside its own record
        EXPECT_EQ(form.Database().Entries()[i].Name,
                  QString::fromUtf8(names[form.Database().Entries()[i].URL.mid(3).toInt()]));

    // The first name equal to "BETA" without regard to case is selected.
    const int first = form.Database().Entries().FindName(QStringLiteral("beta"));
    // Combo indices are zero-based and table positions one-based, hence first - 1.
    EXPECT_EQ(form.ComboBox1->currentIndex(), first - 1);
    EXPECT_EQ(form.Database().Entries().CurrentEntry, first);
    // The label reads position over count, e.g. "3 / 7" when the match is third.
    EXPECT_EQ(form.LabelPage->text(), QStringLiteral("%1 / 7").arg(first));

    EXPECT_EQ(form.Database().State().DbSaved, 0);
    // Sorting counts as an unsaved change: the title gains " *" and only the group box and the URL
    // field's label turn bold.
    EXPECT_EQ(form.GroupBoxMain->title(), QStringLiteral("jelszavak.tvx *"));
    EXPECT_TRUE(form.GroupBoxMain->font().bold());
    EXPECT_FALSE(form.ComboBox1->font().bold());
    EXPECT_FALSE(form.LabeledEditURL->font().bold());
    EXPECT_TRUE(form.LabeledEditURL->EditLabel()->font().bold());
    EXPECT_TRUE(form.ComboBox1->Sorted());
}

TEST_F(ProgramTest, LoadAfterTheListWasSortedKeepsListAndTableInOneOrder)
{
    OpenWith({MakeEntry(QStringLiteral("b")), MakeEntry(QStringLiteral("a"))});
    form.SortEntries(QStringLiteral("a"));

    // Emptying the table directly makes the second OpenWith start from nothing, while the list
    // keeps the state the sort left it in.
    TDatabaseTestAccess::Entries(form.Database()).Clear();
    OpenWith({MakeEntry(QStringLiteral("z"), QStringLiteral("z.hu")),
              MakeEntry(QStringLiteral("M"), QStringLiteral("m.hu")),
              MakeEntry(QStringLiteral("k"), QStringLiteral("k.hu"))});
    // The records are given as z, M, k and come out as k, M, z. The list orders them regardless of
    // case and the table follows it.
    EXPECT_EQ(form.ComboBox1->Items(), (QStringList{"k", "M", "z"}));
    EXPECT_EQ(form.Database().Entries().Names(), form.ComboBox1->Items());
    EXPECT_EQ(form.LabeledEditURL->text(), QStringLiteral("k.hu")); // item 0 shows table position 1
}

TEST_F(ProgramTest, SortEntriesHandlesAFullTable)
{
    std::vector<TEntry> entries;
    // A fixed seed makes the generated names the same on every run.
    QRandomGenerator random(20240611);
    for (int i = 0; i < MaxEntries; ++i) {
        // Base 36 of a value below 1,000,000 gives at most four characters. Every third name is
        // upper-cased, so names differing only in case get mixed in.
        QString name = QString::number(random.bounded(1000000), 36);
        if (i % 3 == 0)
            name = name.toUpper();
        entries.push_back(MakeEntry(name, QStringLiteral("u%1").arg(i)));
    }
    OpenWith(entries);
    // Index 4321 requires MaxEntries to be larger than 4321.
    const QString chosen = entries[4321].Name;

    form.SortEntries(chosen);

    EXPECT_EQ(form.ComboBox1->count(), MaxEntries);
    EXPECT_EQ(form.ComboBox1->Items(), form.Database().Entries().Names());
    EXPECT_TRUE(IsSortedForTheList(form.ComboBox1->Items(), form.ComboBox1->Collator()));
    // A case-insensitive match is enough, because a name differing only in case may sort first and
    // be the one selected.
    EXPECT_EQ(form.ComboBox1->currentText().compare(chosen, Qt::CaseInsensitive), 0);
    EXPECT_EQ(form.Database().Entries().CurrentEntry, form.ComboBox1->currentIndex() + 1);
    QStringList urls = Urls(form.Database().Entries());
    // Each "u%1" URL is distinct, so the count stays MaxEntries after removing duplicates only if
    // every record survived once.
    urls.removeDuplicates();
    EXPECT_EQ(urls.size(), MaxEntries);
}
