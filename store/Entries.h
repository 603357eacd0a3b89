#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QCollator;

// A copy of `text` in a buffer of its own. Every password we keep is one, so that wiping it touches no
// text of a field, a setting or a caller that is still in use.
QString OwnCopy(const QString& text);

// One stored site login; the field order is also the order of the database file.
struct TEntry
{
    QString Name;
    QString URL;
    QString UserName;
    QString Password;
    QString Email;
    QString Comment;

    void Clear(); // the password is wiped
    bool operator==(const TEntry&) const = default;
};

// Ends each of the six fields of a record line.
inline constexpr QChar FieldSeparator = u'\u00BB';

// Put in place of a "»" inside a field, which would otherwise split the field on reading.
// "›" (U+203A) is byte 0x9B of code page 1250, so it survives the file and still reads as an arrow.
inline constexpr QChar FieldSeparatorStandIn = u'\u203A';

// The field as the file can carry it: "»" becomes FieldSeparatorStandIn, CR and LF become blanks.
QString FileSafeField(const QString& field);

inline constexpr int MaxEntries = 10000;

// The table counts its positions from 1, a name list showing it counts its rows from 0; these two convert
// between them, so that nobody else adds or subtracts the one. Position 0 (none) is row -1 (none).
constexpr int ListIndexFromPosition(int position)
{
    return position - 1;
}
constexpr int PositionFromListIndex(int listIndex)
{
    return listIndex + 1;
}

// The entry table: MaxEntries slots allocated once, positions 1..EntryCount in use without gaps.
// SortBuffer is the scratch copy the re-sort and a refill work in; nobody reads it between calls.
class TEntryTable
{
public:
    TEntryTable();
    ~TEntryTable(); // the passwords are wiped, as when the table is cleared
    TEntryTable(const TEntryTable&) = delete;
    TEntryTable& operator=(const TEntryTable&) = delete;

    // 1-based positions, as the rest of the program counts them.
    TEntry& operator[](int position) { return FEntries[position - 1]; }
    const TEntry& operator[](int position) const { return FEntries[position - 1]; }

    int EntryCount = 0;
    int CurrentEntry = 0;

    bool IsFull() const { return EntryCount >= MaxEntries; }
    // CurrentEntry names a used position.
    bool HasCurrent() const { return CurrentEntry >= 1 && CurrentEntry <= EntryCount; }
    // Puts the record at the new last position; false (table unchanged) when the table is full.
    bool Append(const TEntry& entry);
    // A refill, for a reader that writes the records in place: each NextSpare() is an empty slot beside the
    // table (null once there are MaxEntries), and AdoptSpare() makes those slots the table, in their order,
    // and then clears the records it held. So the new texts are allocated before the old ones are freed,
    // which keeps the allocator's work low, and nothing is copied.
    TEntry* NextSpare();
    void AdoptSpare();
    // Gives up a refill: the spare slots handed out are emptied (passwords wiped), the table stays as it was.
    void DropSpare();
    // Puts the record in place of the one at `position` (1..EntryCount), whose password is wiped.
    void Replace(int position, const TEntry& entry);
    // Moves the records above `position` down one place, the removed one's password wiped; positions
    // outside 1..EntryCount change nothing.
    bool Remove(int position);
    // Empties the six texts of every used slot, the passwords wiped, and sets EntryCount to 0.
    void Clear();

    // Reorders positions 1..EntryCount by name as a sorted list shows them: the collator's order
    // (the caller sets it case-insensitive). Equal names keep their relative order, so every record
    // lands exactly once. O(n log n): one sort key per record, no scan of the table per item; a table
    // sorted but for a few records at the end takes n comparisons and a binary insertion each instead.
    void SortByName(const QCollator& collator);

    // The first position whose name equals `name` without regard to case, or 0.
    int FindName(const QString& name) const;

    QStringList Names() const;

    // The same records in the same order; the current position does not count.
    bool SameRecords(const TEntryTable& other) const;

private:
    bool InsertUnsortedTail(const QCollator& collator);

    std::unique_ptr<TEntry[]> FEntries;
    std::unique_ptr<TEntry[]> FSortBuffer; // also the spare slots of a refill
    int FSpareCount = 0;
};
