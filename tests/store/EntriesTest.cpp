#include "store/Entries.h"

#include <QCollator>
#include <QLocale>

#include <gtest/gtest.h>

namespace
{
QCollator HungarianCollator()
{
    QCollator c{QLocale(QLocale::Hungarian, QLocale::Hungary)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

TEntry Named(const QString& name, const QString& comment = {})
{
    TEntry e;
    e.Name = name;
    e.Comment = comment;
    return e;
}

void Fill(TEntryTable& t, const QStringList& names)
{
    t.Clear();
    for (int i = 0; i < names.size(); ++i)
        ASSERT_TRUE(t.Append(Named(names[i], QString::number(i))));
}
} // namespace

TEST(EntryTable, SortsInHungarianOrderWithoutRegardToCase)
{
    TEntryTable t;
    Fill(t, {"zsák", "Zebra", "cukor", "Csiga", "ősz", "oroszlán", "alma", "Ablak"});
    t.SortByName(HungarianCollator());
    // "cs" and "zs" are letters of their own: after every "c…" and "z…"; "ö/ő" after "o".
    EXPECT_EQ(t.Names(), QStringList({"Ablak", "alma", "cukor", "Csiga", "oroszlán", "ősz", "Zebra", "zsák"}));
}

TEST(EntryTable, CaseOnlyDifferencesAndDuplicatesEachLandOnce)
{
    TEntryTable t;
    Fill(t, {"mail", "Bank", "MAIL", "bank", "mail", "Mail"});
    t.SortByName(HungarianCollator());
    ASSERT_EQ(t.EntryCount, 6);
    // Equal names (ignoring case) sit together and keep their original order: every record exactly once.
    QStringList comments;
    for (int i = 1; i <= t.EntryCount; ++i)
        comments << t[i].Comment;
    EXPECT_EQ(comments, QStringList({"1", "3", "0", "2", "4", "5"}));
    EXPECT_EQ(t.FindName("MaIl"), 3);
    EXPECT_EQ(t.FindName("nincs"), 0);
}

TEST(EntryTable, LimitAndRemove)
{
    TEntryTable t;
    for (int i = 0; i < MaxEntries; ++i)
        ASSERT_TRUE(t.Append(Named(QString::number(i))));
    EXPECT_TRUE(t.IsFull());
    EXPECT_FALSE(t.Append(Named("10001")));
    EXPECT_EQ(t.EntryCount, MaxEntries);
    EXPECT_EQ(t[MaxEntries].Name, "9999");

    EXPECT_FALSE(t.Remove(0));
    EXPECT_FALSE(t.Remove(MaxEntries + 1));
    EXPECT_TRUE(t.Remove(5000));
    EXPECT_EQ(t.EntryCount, MaxEntries - 1);
    EXPECT_EQ(t[5000].Name, "5000");
    EXPECT_EQ(t[4999].Name, "4998");
    EXPECT_TRUE(t.Append(Named("last")));

    t.Clear();
    EXPECT_EQ(t.EntryCount, 0);
    EXPECT_EQ(t.Names(), QStringList());
}
