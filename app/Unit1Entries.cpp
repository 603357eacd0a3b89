// The main window's name list and the entry it shows.
#include "app/Unit1.h"

#include "app/Unit1Texts.h"
#include "dialogs/SearchResults.h"
#include "platform/ClickableImage.h"
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>

void TForm1::SetDatabaseControls(bool on)
{
    for (QAction* action : FDatabaseActions)
        action->setEnabled(on);
    // The pictures switch to their greyed drawings with the enabled state.
    ImageEye->setEnabled(on);
    ImageClipboard->setEnabled(on);
    if (on)
        ComboBox1->setEnabled(true); // switching off leaves the list as it is
}

void TForm1::ComboBox1Select()
{
    const int index = ComboBox1->currentIndex();
    const TEntryTable& entries = FDatabase.Entries();
    FDatabase.SetCurrentEntry(PositionFromListIndex(index));
    // Our choice for a list with items but none selected: show no entry, as for an empty list.
    if (index < 0 || index >= entries.EntryCount) {
        if (ComboBox1->count() == 0)
            ComboBox1->setEditText(QString());
        ShowEntryFields(TEntry());
        ShowPosition(-1);
        LabelPage->setToolTip(toolTip());
        return;
    }
    ShowPosition(index);
    LabelPage->setToolTip(Unit1Texts::PositionHint + QString::number(entries.CurrentEntry));
    ShowEntryFields(entries[entries.CurrentEntry]);
}

// Typing in the list's edit area changes nothing else.
void TForm1::ComboBox1Change() {}

void TForm1::ShowEntryFields(const TEntry& entry)
{
    LabeledEditURL->setText(entry.URL);
    LabeledEditName->setText(entry.UserName);
    LabeledEditPass->setText(entry.Password);
    LabeledEditEmail->setText(entry.Email);
    LabeledEditComment->setText(entry.Comment);
    LabeledEditComment->setToolTip(entry.Comment);
}

void TForm1::ShowPosition(int listIndex)
{
    LabelPage->setText(listIndex < 0 ? Unit1Texts::NoPosition
                                     : QString::number(PositionFromListIndex(listIndex)) +
                                           Unit1Texts::PositionSeparator + QString::number(ComboBox1->count()));
}

QWidget& TForm1::ShownField(TEntryField field)
{
    QWidget* const controls[] = {ComboBox1,       LabeledEditURL,   LabeledEditName,
                                 LabeledEditPass, LabeledEditEmail, LabeledEditComment};
    return *controls[FieldIndex(field)];
}

void TForm1::SetGroupCaption(const QString& caption, bool bold)
{
    GroupBoxMain->setTitle(caption);
    QFont font = GroupBoxMain->font();
    font.setBold(bold);
    GroupBoxMain->setFont(font); // the controls inside set their own weight and stay as they are
}

void TForm1::SortEntries(const QString& name)
{
    // One sort of the table and one refill of the list: the list shows the table in the same order.
    FDatabase.Sort(ComboBox1->Collator());
    ComboBox1->SetSortedItems(FDatabase.Entries().Names()); // sorted mode, once on, stays on for the run
    FDatabase.MarkChanged();
    BuildMailMenu();
    const int position = FDatabase.Entries().FindName(name);
    ComboBox1->setCurrentIndex(ListIndexFromPosition(position));
    FDatabase.SetCurrentEntry(position);
    ShowPosition(ListIndexFromPosition(position));
    ShowUnsavedCaption();
}

void TForm1::ShowUnsavedCaption()
{
    SetGroupCaption(FDatabase.FileNamePart() + Unit1Texts::UnsavedMark, true);
}

void TForm1::ShowLoadedEntries(bool rebuildMailMenu)
{
    // Our choice: once the list is sorted, a loaded table is sorted the same way, so that list
    // row keeps showing the table position of the same count.
    if (ComboBox1->Sorted()) {
        FDatabase.Sort(ComboBox1->Collator());
        ComboBox1->SetSortedItems(FDatabase.Entries().Names());
    } else {
        ComboBox1->SetItems(FDatabase.Entries().Names());
    }
    FDatabase.SetCurrentEntry(1);
    if (FDatabase.Entries().EntryCount > 0) {
        ComboBox1->setCurrentIndex(ListIndexFromPosition(1));
        ComboBox1Select();
    }
    if (rebuildMailMenu)
        BuildMailMenu();
    SetDatabaseControls(true);
}
