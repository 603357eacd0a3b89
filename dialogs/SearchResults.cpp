/*
 * Finds a term in a table's entries and presents the hits as a four-column read-only table model.
 * FindInEntries walks positions 1..EntryCount and, for each, the fields in entry order, comparing
 * folded texts with the folded term; AddOccurrences adds one hit per match. The model keeps only
 * the hits and reads texts, labels and names back from the table on every data call.
 */
#include "dialogs/SearchResults.h"

#include "store/AsciiCase.h"

namespace {
// Indexed through FieldIndex, so the order must stay that of TEntryField.
const QString FieldLabels[EntryFieldCount] = {
    QStringLiteral("weboldal neve"), QStringLiteral("weboldal címe"), QStringLiteral("felhasználó név"),
    QStringLiteral("jelszó"),        QStringLiteral("e-mail"),        QStringLiteral("megjegyzés"),
};
const QString ColumnTitles[] = {QStringLiteral("Találat"), QStringLiteral("Oldal"), QStringLiteral("Helye"),
                                QStringLiteral("Weboldal neve")};
constexpr int ColumnCount = 4;

void AddOccurrences(std::vector<TSearchHit>& hits, const TSearchHit& hit, const QString& text, const QString& term,
                    const TSearchOptions& options)
{
    // Whole-field mode compares whole texts after the same folding, so a field gives at most one
    // hit.
    if (options.WholeField) {
        if (text == term)
            hits.push_back(hit);
        return;
    }
    // Restarting at at + 1 instead of after the match counts overlapping matches: "aa" in "aaa"
    // gives two hits, at 0 and 1. FindInEntries never passes an empty term, so each pass moves
    // forward.
    for (qsizetype at = text.indexOf(term); at >= 0; at = text.indexOf(term, at + 1))
        hits.push_back(hit);
}
} // namespace

// Folding to small or to capital letters finds the same places; either way only A to Z change, so an
// accented capital never matches its small letter.
QString SearchedTerm(const QString& term, const TSearchOptions& options)
{
    return options.CaseSensitive ? term : AsciiLower(term);
}

const QString& FieldText(const TEntry& entry, TEntryField field)
{
    switch (field) {
    case TEntryField::Name:
        return entry.Name;
    case TEntryField::URL:
        return entry.URL;
    case TEntryField::UserName:
        return entry.UserName;
    case TEntryField::Password:
        return entry.Password;
    case TEntryField::Email:
        return entry.Email;
    case TEntryField::Comment:
        // Comment breaks out to the return below, so a value outside the six also gets the comment
        // and every path returns a reference.
        break;
    }
    return entry.Comment;
}

const QString& FieldLabel(TEntryField field)
{
    return FieldLabels[FieldIndex(field)];
}

std::vector<TSearchHit> FindInEntries(const TEntryTable& table, const QString& term, const TSearchOptions& options)
{
    std::vector<TSearchHit> hits;
    if (term.isEmpty())
        return hits;
    const QString searched = SearchedTerm(term, options);
    for (int page = 1; page <= table.EntryCount; ++page) {
        for (const TEntryField field : EntryFields) {
            if (field == TEntryField::Password && !options.Passwords)
                continue;
            const QString& text = FieldText(table[page], field);
            // A text shorter than the searched term cannot hold it, so it is skipped before it is
            // folded.
            if (text.size() >= searched.size())
                AddOccurrences(hits, {page, field}, SearchedTerm(text, options), searched, options);
        }
    }
    return hits;
}

TSearchResultModel::TSearchResultModel(const TEntryTable& table, QObject* parent)
    : QAbstractTableModel(parent), FTable(table)
{
}

void TSearchResultModel::SetHits(std::vector<TSearchHit> hits)
{
    beginResetModel();
    FHits = std::move(hits);
    endResetModel();
}

int TSearchResultModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : static_cast<int>(FHits.size());
}

int TSearchResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TSearchResultModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // The hit only points at the text: column 0 shows the field's whole current text, read from
    // the table on this call.
    const TSearchHit& hit = FHits[index.row()];
    const TEntry& entry = FTable[hit.Page];
    switch (index.column()) {
    case 0:
        return FieldText(entry, hit.Field);
    case 1:
        return QString::number(hit.Page);
    case 2:
        return FieldLabel(hit.Field);
    default:
        return entry.Name;
    }
}

QVariant TSearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections outside 0..3 get an empty QVariant rather than a read past ColumnTitles.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return ColumnTitles[section];
}
