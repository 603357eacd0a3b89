#include "store/Entries.h"
#include "store/CollatedOrder.h"
#include "store/WipeText.h"

#include <QCollator>
#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {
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

// The fuzz targets and benchmarks judge a round trip by it: every field and the order count, the slots
// past the count and the current position do not.
TEST(EntryTable, SameRecordsComparesTheUsedRecordsInOrder)
{
    TEntryTable a;
    TEntryTable b;
    Fill(a, {"alma", "körte"});
    Fill(b, {"alma", "körte", "szilva"});
    EXPECT_FALSE(a.SameRecords(b));
    b.Remove(3); // its slot keeps nothing that counts
    b.CurrentEntry = 2;
    EXPECT_TRUE(a.SameRecords(b));
    b.Replace(2, Named("körte", "más megjegyzés"));
    EXPECT_FALSE(a.SameRecords(b));
    Fill(b, {"körte", "alma"});
    EXPECT_FALSE(a.SameRecords(b));
}

// The re-sort takes a short cut when only the last few records are out of place; whatever the shape of
// the table, the result must be the stable collated order.
TEST(EntryTable, ReSortEqualsTheStableOrderWhateverTheTableLooksLike)
{
    const QStringList pool = {"alma", "Alma", "ALMA", "cukor", "Csiga", "csiga", "ősz", "Ősz", "zebra", ""};
    const QCollator collator = HungarianCollator();
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        const int sortedPart = static_cast<int>(random() % 30);
        const int tail = round % 8; // 0..7: both sides of the short cut's limit
        QStringList names;
        for (int i = 0; i < sortedPart + tail; ++i)
            names << pool[static_cast<int>(random() % pool.size())];
        // A sorted table (as after an earlier re-sort) with `tail` records appended after it.
        QStringList head = names.mid(0, sortedPart);
        QStringList ordered;
        for (int index : StableCollatedOrder(head, collator).Order)
            ordered << head[index];
        names = ordered + names.mid(sortedPart);
        if (round % 5 == 0)
            std::shuffle(names.begin(), names.end(), random);

        TEntryTable t;
        Fill(t, names);
        t.SortByName(collator);
        QStringList expected;
        for (int index : StableCollatedOrder(names, collator).Order)
            expected << QString::number(index);
        QStringList actual;
        for (int i = 1; i <= t.EntryCount; ++i)
            actual << t[i].Comment;
        ASSERT_EQ(actual, expected) << "round " << round;
    }
}

// The wipe of a text and of bytes (a file read, say): each works on the block its value holds.
template <typename TText> struct Wiped;
template <> struct Wiped<QString>
{
    static QString Of(const char* text) { return QString::fromUtf8(text); }
    static QString Literal() { return QStringLiteral("nem titok"); }
    static void Wipe(QString& text) { WipeText(text); }
};
template <> struct Wiped<QByteArray>
{
    static QByteArray Of(const char* text) { return QByteArray(text); }
    static QByteArray Literal() { return QByteArrayLiteral("nem titok"); }
    static void Wipe(QByteArray& bytes) { WipeBytes(bytes); }
};

template <typename TText> class Wipe : public testing::Test
{
};
using WipedTypes = testing::Types<QString, QByteArray>;
TYPED_TEST_SUITE(Wipe, WipedTypes);

// The wipe overwrites the buffer every copy shares, not a detached copy of it, and leaves literals alone.
TYPED_TEST(Wipe, WipesTheSharedBufferAndLeavesLiteralsAlone)
{
    using W = Wiped<TypeParam>;
    TypeParam held = W::Of("titkos jelszó");
    TypeParam password = held; // shares the buffer, as a value taken from a field does
    W::Wipe(password);
    EXPECT_TRUE(password.isEmpty());
    EXPECT_EQ(held, TypeParam(held.size(), typename TypeParam::value_type(0)));

    TypeParam literal = W::Literal();
    W::Wipe(literal);
    EXPECT_TRUE(literal.isEmpty());
    EXPECT_EQ(W::Literal(), W::Of("nem titok"));
}

// Whatever was done to the text before, and whether or not a copy shares it, the wipe covers the block that
// holds it, from its first element to its last, and writes nothing beyond it (the sanitizer build sees a
// write past the end).
TYPED_TEST(Wipe, WipesTheWholeBlockAndNothingBeyond)
{
    using W = Wiped<TypeParam>;
    struct Case
    {
        const char* what;
        std::function<void(TypeParam&)> shape;
        bool frontTaken; // the text starts inside its block
    };
    const Case cases[] = {
        {"as made", [](TypeParam&) {}, false},
        {"front removed", [](TypeParam& t) { t.remove(0, 12); }, true},
        {"front removed twice, end chopped",
         [](TypeParam& t) {
             t.remove(0, 5);
             t.remove(0, 7);
             t.chop(3);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeParam text = W::Of("eleje-titok-Qz7 és a jelszó többi része, elég hosszan");
        c.shape(text);
        ASSERT_EQ(text.data_ptr().freeSpaceAtBegin() > 0, c.frontTaken);
        TypeParam held = text; // shares the block and keeps it alive after the wipe lets it go
        const auto* blockStart = held.constData() - held.data_ptr().freeSpaceAtBegin();
        const qsizetype blockSize = held.capacity();
        W::Wipe(text);
        EXPECT_TRUE(text.isEmpty());
        EXPECT_EQ(TypeParam(blockStart, blockSize), TypeParam(blockSize, typename TypeParam::value_type(0)));
    }
}

// The site passwords go when the table is cleared, an entry is deleted or replaced; a caller's text is
// never touched.
TEST(EntryTable, ClearRemoveAndReplaceWipeThePasswords)
{
    const QString callers = QString::fromUtf8("a hívó jelszava");
    const auto stored = [](TEntryTable& table, int position) { return QString(table[position].Password); };
    struct Case
    {
        const char* what;
        std::function<void(TEntryTable&)> act;
        int position;
    };
    const Case cases[] = {
        {"clear", [](TEntryTable& t) { t.Clear(); }, 1},
        {"remove", [](TEntryTable& t) { t.Remove(2); }, 2},
        {"replace",
         [](TEntryTable& t) {
             t.Replace(2, TEntry{QStringLiteral("új"), {}, {}, {}, {}, {}});
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TEntryTable table;
        table.Append(TEntry{QStringLiteral("a"), {}, {}, callers, {}, {}});
        table.Append(TEntry{QStringLiteral("b"), {}, {}, callers, {}, {}});
        const QString shown = stored(table, c.position); // the main window's field shares it
        const qsizetype size = shown.size();
        c.act(table);
        EXPECT_EQ(shown, QString(size, QChar(0)));
        EXPECT_EQ(callers, QString::fromUtf8("a hívó jelszava"));
    }
}
