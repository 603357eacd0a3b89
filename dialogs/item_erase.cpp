#include "dialogs/item_erase.h"

#include "database/Database.h"
#include "dialogs/MainWindowHost.h"
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"
#include "store/Entries.h"

namespace {
constexpr int DialogLeft = 18;
constexpr int DialogTop = 50;
} // namespace

TItemErase::TItemErase(TDatabase& database, TMainWindowHost& host)
    : TMainWindowDialog(database, host, QStringLiteral("Bejegyzés törlésének jóváhagyása")), FFields(*this, LaidOut())
{
    connect(OKBtn, &QPushButton::clicked, this, &TItemErase::OKBtnClick);
}

TEntryControls TItemErase::LaidOut()
{
    setupUi(this);
    setFixedSize(size());
    return EntryControlsOf<Ui::TItemErase>(*this);
}

void TItemErase::Open()
{
    ShowOverMainWindow(DialogLeft, DialogTop);
    GroupBox1->setTitle(DatabaseFileName());
    FFields.Show(FDatabase.Entries()[FDatabase.Entries().CurrentEntry]);
    // Our choice: the focus starts on Mégse, so that Enter keeps the entry as the default button promises.
    CancelBtn->setFocus();
}

void TItemErase::OKBtnClick()
{
    const TEntryTable& entries = FDatabase.Entries();
    const int position = entries.CurrentEntry;
    if (!entries.HasCurrent()) { // the command checked it; nothing to delete
        reject();
        return;
    }
    FHost.NameList().removeItem(ListIndexFromPosition(position));
    FDatabase.Remove(position); // the database counts as changed from here
    if (entries.EntryCount > 0) {
        // The entry that followed the deleted one, or the new last one.
        FHost.SortEntries(entries[position <= entries.EntryCount ? position : position - 1].Name);
    } else {
        // Nothing left to sort: the emptied list stays as it is.
        FHost.ShowUnsavedCaption();
        FHost.BuildMailMenu();
    }
    FHost.ShowChosenEntry();
    FHost.NameList().setFocus();
    accept();
}
