#pragma once

#include <QCollator>
#include <QComboBox>
#include <QStringList>

class QStringListModel;

// The drop-down name list: an edit area over a list of up to 12 rows that opens while the user types.
// Switched to sorted mode it keeps its items in the user's locale order without regard to case, as a
// sorted Windows list does; items added afterwards go straight to their sorted place.
class TSortableComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TSortableComboBox(QWidget* parent = nullptr);

    bool Sorted() const { return FSorted; }
    // Switching on re-sorts the items already in the list.
    void SetSorted(bool sorted);
    // The order of the sorted mode: the system locale, case-insensitive.
    const QCollator& Collator() const { return FCollator; }

    // Replaces every item at once, without a signal per item; sorted mode sorts them (equal names keep
    // the given order). The selection is cleared.
    void SetItems(const QStringList& items);
    // The same for items already in the sorted order (as a table sorted with Collator() gives them):
    // switches sorted mode on and takes them as they are, without sorting again.
    void SetSortedItems(const QStringList& items);
    // Adds one item: at the end, or at its sorted place. Returns its index.
    int AddItem(const QString& text);
    QStringList Items() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void ReplaceItems(const QStringList& items);

    QCollator FCollator;
    QStringListModel* FItems; // the box's model, owned by the box
    bool FSorted = false;
};
