// The entry dialogs, the search window and the e-mail suggestions, as the main window opens them.
#include "app/Unit1.h"

#include "app/ApplicationWindows.h"
#include "dialogs/EntryDialogTexts.h"
#include "dialogs/MailMenu.h"
#include "dialogs/Search_form11.h"
#include "dialogs/item_add.h"
#include "dialogs/item_edit.h"
#include "dialogs/item_erase.h"
#include "platform/LabeledEdit.h"
#include "platform/PlatformServices.h"
#include "platform/SortableComboBox.h"
#include "store/Entries.h"

#include <QAction>

namespace {
constexpr int MessageTop = 100; // every message of these commands is 100 pixels below the window's top
} // namespace

void TForm1::BejegyzesHozzadasaClick()
{
    if (!FDatabase.IsOpen()) {
        FServices.ShowMessage(EntryDialogTexts::NoDatabase, FromTopLeft(5, MessageTop));
        return;
    }
    if (FDatabase.Entries().IsFull()) {
        FServices.ShowMessage(EntryDialogTexts::TableFull, FromTopLeft(20, MessageTop));
        return;
    }
    FWindows.ItemAdd->Open();
}

void TForm1::BejegyzesSzerkeszteseClick()
{
    if (!FDatabase.IsOpen()) {
        FServices.ShowMessage(EntryDialogTexts::NoDatabase, FromTopLeft(80, MessageTop));
        return;
    }
    const bool nothingShown =
        ComboBox1->currentText().isEmpty() && LabeledEditURL->text().isEmpty() && LabeledEditName->text().isEmpty();
    if (nothingShown || !FDatabase.Entries().HasCurrent()) {
        FServices.ShowMessage(EntryDialogTexts::NothingToEdit, FromTopLeft(20, MessageTop));
        return;
    }
    FWindows.ItemEdit->Open(FDatabase.Entries().CurrentEntry);
}

void TForm1::BejegyzesTorleseClick()
{
    if (FDatabase.FileName().isEmpty() || !FDatabase.IsOpen()) {
        FServices.ShowMessage(EntryDialogTexts::NoDatabase, FromTopLeft(80, MessageTop));
        return;
    }
    if (ComboBox1->count() == 0) {
        FServices.ShowMessage(EntryDialogTexts::NothingToDelete, FromTopLeft(60, MessageTop));
        return;
    }
    // Our choice: with no entry shown there is nothing to confirm, so the command quietly does nothing.
    if (!FDatabase.Entries().HasCurrent())
        return;
    FWindows.ItemErase->Open(FDatabase.Entries().CurrentEntry);
}

// What the entry dialogs answer once they have closed. Each change is one batch: the table changes and
// re-sorts, and the list and the entry shown follow the table once.
void TForm1::AddEntry(const TEntry& entry)
{
    const TDatabase::TChangeBatch batch(FDatabase);
    if (FDatabase.Add(entry)) // the command checked the limit and the table cannot change meanwhile
        SortEntries(entry.Name);
}

void TForm1::ReplaceEntry(int position, const TEntry& entry)
{
    const TDatabase::TChangeBatch batch(FDatabase);
    FDatabase.Replace(position, entry);
    SortEntries(entry.Name);
}

// The entry that followed the deleted one is shown, or the new last one; an emptied list stays as it is.
void TForm1::DeleteEntry(int position)
{
    const TDatabase::TChangeBatch batch(FDatabase);
    const TEntryTable& entries = FDatabase.Entries();
    if (!FDatabase.Remove(position)) // the command checked it; nothing to delete
        return;
    if (entries.EntryCount > 0)
        SortEntries(entries[position <= entries.EntryCount ? position : position - 1].Name);
}

QWidget& TForm1::FocusAfterDialogs()
{
    return *ComboBox1;
}

void TForm1::ChooseEntry(int position)
{
    ComboBox1->setCurrentIndex(ListIndexFromPosition(position));
    ComboBox1Select();
}

void TForm1::KeresesClick()
{
    if (!FDatabase.IsOpen()) {
        FServices.ShowMessage(EntryDialogTexts::NoDatabase, FromTopLeft(80, MessageTop));
        return;
    }
    FWindows.Search->Open();
}

// In the name list's order: the system locale, without regard to case. The menu reads the table when it
// is first shown.
void TForm1::BuildMailMenu()
{
    PopupMenuMail->SetAddressesOf(FDatabase.Entries(), ComboBox1->Collator());
}

// The dialog whose e-mail field opened the menu takes the address.
void TForm1::MailInsert(QAction* sender)
{
    const TMailTarget target = PopupMenuMail->TakeTarget();
    const int index = sender->data().toInt();
    if (index < 0 || index >= PopupMenuMail->Addresses().size())
        return;
    const QString& address = PopupMenuMail->Addresses()[index];
    switch (target) {
    case TMailTarget::ItemAddEmail:
        FWindows.ItemAdd->InsertEmail(address);
        break;
    case TMailTarget::ItemEditEmail:
        FWindows.ItemEdit->InsertEmail(address);
        break;
    case TMailTarget::None:
        break;
    }
}
