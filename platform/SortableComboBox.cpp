#include "platform/SortableComboBox.h"

#include "store/CollatedOrder.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QStringListModel>

#include <algorithm>
#include <ranges>

namespace {
constexpr int VisibleRows = 12;

QCollator NameCollator()
{
    // The C locale compares code points and ignores the case setting; fall back to a real language.
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Stable: names that compare equal keep their order, so a sorted table and its list agree.
QStringList SortedStable(const QStringList& items, const QCollator& collator)
{
    QStringList sorted;
    sorted.reserve(items.size());
    for (int index : StableCollatedOrder(items, collator).Order)
        sorted.append(items[index]);
    return sorted;
}
} // namespace

TSortableComboBox::TSortableComboBox(QWidget* parent)
    : QComboBox(parent), FCollator(NameCollator()), FItems(new QStringListModel(this))
{
    // The names as one list rather than an item object each: filling the list with 10000 names is one
    // model reset. Set before the edit area exists, so that its completer reads the same model.
    setModel(FItems);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert); // typed text never becomes an item
    setMaxVisibleItems(VisibleRows);
    // Typing opens the list, with the matching item marked; the focus stays in the edit area.
    completer()->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    completer()->setMaxVisibleItems(VisibleRows);
    completer()->popup()->setFont(font());
}

void TSortableComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    // The list that typing opens is a window of its own and would keep the application's font; it follows
    // the box, as the drop-down does.
    if (event->type() == QEvent::FontChange)
        completer()->popup()->setFont(font());
}

void TSortableComboBox::SetSorted(bool sorted)
{
    if (sorted && !FSorted) {
        FSorted = true;
        const QString current = currentIndex() >= 0 ? currentText() : QString();
        SetItems(Items());
        if (!current.isNull())
            setCurrentIndex(findText(current, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    }
    FSorted = sorted;
}

void TSortableComboBox::SetItems(const QStringList& items)
{
    ReplaceItems(FSorted ? SortedStable(items, FCollator) : items);
}

void TSortableComboBox::SetSortedItems(const QStringList& items)
{
    FSorted = true;
    ReplaceItems(items);
}

void TSortableComboBox::ReplaceItems(const QStringList& items)
{
    const QSignalBlocker blocker(this);
    FItems->setStringList(items);
    setCurrentIndex(-1);
}

int TSortableComboBox::AddItem(const QString& text)
{
    int index = count();
    if (FSorted) {
        // After any equal names, as a sorted list inserts a new string.
        const auto positions = std::views::iota(0, index);
        const auto place = std::ranges::upper_bound(
            positions, text,
            [this](const QString& value, const QString& item) { return FCollator.compare(item, value) > 0; },
            [this](int position) { return itemText(position); });
        index = static_cast<int>(place - positions.begin());
    }
    insertItem(index, text);
    return index;
}

QStringList TSortableComboBox::Items() const
{
    return FItems->stringList();
}
