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

// The list's choice becomes the database's current entry, which the database announces for ShowCurrentEntry.
void TForm1::ComboBox1Select()
{
    FDatabase.SelectEntry(PositionFromListIndex(ComboBox1->currentIndex()));
}

void TForm1::ShowCurrentEntry()
{
    const int index = ComboBox1->currentIndex();
    const TEntryTable& entries = FDatabase.Entries();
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
    const TDatabase::TChangeBatch batch(FDatabase);
    FDatabase.Sort(ComboBox1->Collator());
    FDatabase.MarkChanged();
    FDatabase.SelectEntry(FDatabase.Entries().FindName(name));
}

// The caption says which file is open and marks unsaved changes in bold with " *"; the commands that need
// a database follow whether one is open.
void TForm1::ShowDatabaseState()
{
    // The one exception: a new database that has no file yet says so in a caption that keeps its type, bold
    // or regular, and leaves the commands as they were until its first save.
    if (FDatabase.IsOpen() && FDatabase.FileName().isEmpty() && FDatabase.IsSaved()) {
        GroupBoxMain->setTitle(Unit1Texts::NoFileCaption);
        return;
    }
    if (!FDatabase.IsOpen())
        SetGroupCaption(QString(), false);
    else if (FDatabase.IsSaved())
        SetGroupCaption(FDatabase.FileNamePart(), false);
    else
        SetGroupCaption(FDatabase.FileNamePart() + Unit1Texts::UnsavedMark, true);
    SetDatabaseControls(FDatabase.IsOpen());
}

// The list holds the table's names in table order, sorted mode once the table is kept sorted, and shows the
// current entry.
void TForm1::ShowEntries()
{
    const TEntryTable& entries = FDatabase.Entries();
    if (entries.EntryCount == 0) {
        ClearEntryView();
        return;
    }
    if (FDatabase.SortedByName())
        ComboBox1->SetSortedItems(entries.Names()); // sorted mode, once on, stays on for the run
    else
        ComboBox1->SetItems(entries.Names());
    ComboBox1->setCurrentIndex(ListIndexFromPosition(entries.HasCurrent() ? entries.CurrentEntry : 0));
    ComboBox1Select();
}
