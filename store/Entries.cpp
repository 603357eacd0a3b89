/*
 * Keeps up to MaxEntries login records in a fixed array counted from 1, with a second array of the
 * same size serving as sort scratch and as the spare slots of a refill. Stored passwords are taken
 * as own copies, and the methods that drop a record wipe its password, so a wipe reaches no text
 * still in use elsewhere. Sorting builds collator sort keys once through StableCollatedOrder, or,
 * when only a few records at the end are out of order, inserts those by binary search.
 * FileSafeField prepares a field for the separator-ended file lines.
 */
#include "store/Entries.h"

#include "store/CollatedOrder.h"
#include "store/WipeText.h"

#include <algorithm>
#include <utility>
#include <vector>

QString OwnCopy(const QString& text)
{
    // Building from the raw characters allocates a new buffer, where a QString copy would share
    // the implicitly shared data.
    return QString(text.constData(), text.size());
}

void TEntry::Clear()
{
    Name.clear();
    URL.clear();
    UserName.clear();
    WipeText(Password);
    Email.clear();
    Comment.clear();
}

// Both arrays are allocated once at full size, so appends, refills and sorts never reallocate and
// slot pointers from NextSpare stay valid.
TEntryTable::TEntryTable()
    : FEntries(std::make_unique<TEntry[]>(MaxEntries)), FSortBuffer(std::make_unique<TEntry[]>(MaxEntries))
{
}

TEntryTable::~TEntryTable()
{
    Clear();
}

namespace {
void Store(TEntry& slot, const TEntry& entry)
{
    QString password = OwnCopy(entry.Password); // before the wipe: it may share
    WipeText(slot.Password);
    slot = entry;
    // Replaces the shared password that the assignment above just copied, so the slot holds only
    // the own copy.
    slot.Password = std::move(password);
}
} // namespace

bool TEntryTable::Append(const TEntry& entry)
{
    if (IsFull())
        return false;
    Store(FEntries[EntryCount], entry);
    ++EntryCount;
    return true;
}

TEntry* TEntryTable::NextSpare()
{
    // Hands out buffer slots 0, 1, 2 in turn; once MaxEntries are out, it returns null and the
    // count stays put.
    return FSpareCount < MaxEntries ? &FSortBuffer[FSpareCount++] : nullptr;
}

void TEntryTable::AdoptSpare()
{
    // After the swap the old records sit in FSortBuffer at 0..old-1; they are cleared only after
    // the new table is in place.
    std::swap(FEntries, FSortBuffer);
    const int old = EntryCount;
    EntryCount = std::exchange(FSpareCount, 0);
    CurrentEntry = 0;
    for (int i = 0; i < old; ++i)
        FSortBuffer[i].Clear();
}

void TEntryTable::DropSpare()
{
    for (int i = 0; i < FSpareCount; ++i)
        FSortBuffer[i].Clear();
    FSpareCount = 0;
}

void TEntryTable::Replace(int position, const TEntry& entry)
{
    if (position >= 1 && position <= EntryCount)
        Store(FEntries[position - 1], entry);
}

bool TEntryTable::Remove(int position)
{
    if (position < 1 || position > EntryCount)
        return false;
    // Wiped before the move below overwrites this slot, which would otherwise drop the text
    // unwiped.
    WipeText(FEntries[position - 1].Password);
    // Removing position 2 of 4 moves slots 2 and 3 down to 1 and 2; slot 3 is left moved-from and
    // cleared below.
    std::move(FEntries.get() + position, FEntries.get() + EntryCount, FEntries.get() + position - 1);
    --EntryCount;
    FEntries[EntryCount].Clear();
    return true;
}

void TEntryTable::Clear()
{
    for (int i = 0; i < EntryCount; ++i)
        FEntries[i].Clear();
    EntryCount = 0;
    CurrentEntry = 0;
}

void TEntryTable::SortByName(const QCollator& collator)
{
    if (InsertUnsortedTail(collator))
        return;
    const int n = EntryCount;
    const std::vector<int> order = StableCollatedOrder(Names(), collator).Order;
    // order[k] is the buffer index of the k-th record by name, so moving back in that order places
    // each record once; the buffer is then cleared for its next use.
    std::move(FEntries.get(), FEntries.get() + n, FSortBuffer.get());
    for (int k = 0; k < n; ++k)
        FEntries[k] = std::move(FSortBuffer[order[k]]);
    for (int k = 0; k < n; ++k)
        FSortBuffer[k].Clear();
}

bool TEntryTable::InsertUnsortedTail(const QCollator& collator)
{
    // A re-sort after an add finds the table sorted but for the last few records.
    constexpr int FewRecords = 4;
    const int n = EntryCount;
    // sorted counts the leading run already in order; an empty table gives 0, skips both loops and
    // returns true.
    int sorted = std::min(n, 1);
    while (sorted < n && collator.compare(FEntries[sorted - 1].Name, FEntries[sorted].Name) <= 0)
        ++sorted;
    if (n - sorted > FewRecords)
        return false;
    for (; sorted < n; ++sorted) {
        // After any equal names, as the stable sort leaves a later record.
        TEntry* const first = FEntries.get();
        // The comparator takes the value first, so this finds the first entry that sorts after the
        // name. For A, C, D, B: sorted is 3, place is C, and the rotate gives A, B, C, D.
        TEntry* const place = std::upper_bound(
            first, first + sorted, FEntries[sorted].Name,
            [&collator](const QString& name, const TEntry& entry) { return collator.compare(entry.Name, name) > 0; });
        std::rotate(place, first + sorted, first + sorted + 1);
    }
    return true;
}

int TEntryTable::FindName(const QString& name) const
{
    for (int i = 0; i < EntryCount; ++i) {
        // A plain case-insensitive compare, not the collator; the result is 1-based.
        if (FEntries[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

QStringList TEntryTable::Names() const
{
    QStringList names;
    names.reserve(EntryCount);
    for (int i = 0; i < EntryCount; ++i)
        names.append(FEntries[i].Name);
    return names;
}

bool TEntryTable::SameRecords(const TEntryTable& other) const
{
    // With four iterators, differing counts give false; records compare on all six fields.
    return std::equal(FEntries.get(), FEntries.get() + EntryCount, other.FEntries.get(),
                      other.FEntries.get() + other.EntryCount);
}

QString FileSafeField(const QString& field)
{
    // A field with nothing to replace is returned unchanged, without a copy.
    if (!field.contains(FieldSeparator) && !field.contains(u'\r') && !field.contains(u'\n'))
        return field;
    QString safe = field;
    safe.replace(FieldSeparator, FieldSeparatorStandIn);
    safe.replace(u'\r', u' ');
    safe.replace(u'\n', u' ');
    return safe;
}
