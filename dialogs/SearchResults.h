#pragma once

#include "store/Entries.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

// The six fields in the order of an entry, numbered from 1 as the search reports them.
enum class TEntryField
{
    Name = 1,
    URL,
    UserName,
    Password,
    Email,
    Comment
};
inline constexpr int EntryFieldCount = 6;
// The six in entry order, to go through them all.
inline constexpr TEntryField EntryFields[EntryFieldCount] = {TEntryField::Name,     TEntryField::URL,
                                                             TEntryField::UserName, TEntryField::Password,
                                                             TEntryField::Email,    TEntryField::Comment};
// The field's place in entry order counted from 0, for lists kept in that order.
constexpr int FieldIndex(TEntryField field)
{
    return static_cast<int>(field) - 1;
}

const QString& FieldText(const TEntry& entry, TEntryField field);
// The field's label as the result list names it: "weboldal neve" ... "megjegyzés".
const QString& FieldLabel(TEntryField field);

struct TSearchOptions
{
    bool WholeField = false;    // "Teljes egyezés": the field equals the term
    bool CaseSensitive = false; // "Kis- és nagybetűk"; otherwise only ASCII letters are folded
    bool Passwords = false;     // "Jelszavakban is"
};

// The term as it is looked for: folded unless the search is case-sensitive.
QString SearchedTerm(const QString& term, const TSearchOptions& options);

// One occurrence of the term: the entry's table position and the field it was found in.
struct TSearchHit
{
    int Page = 0;
    TEntryField Field = TEntryField::Name;
    bool operator==(const TSearchHit&) const = default;
};

// Every occurrence of `term` in positions 1..EntryCount, overlapping ones each on their own, in the order
// of position, field and place in the field. An empty term finds nothing.
std::vector<TSearchHit> FindInEntries(const TEntryTable& table, const QString& term, const TSearchOptions& options);

// The result list's rows: the found field's whole text, the position, the field's label, the entry's name.
// It keeps only the hits and reads the texts from the table, which cannot change while the search is open.
class TSearchResultModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TSearchResultModel(const TEntryTable& table, QObject* parent = nullptr);

    void SetHits(std::vector<TSearchHit> hits);
    const TSearchHit& Hit(int row) const { return FHits[row]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TEntryTable& FTable;
    std::vector<TSearchHit> FHits;
};
