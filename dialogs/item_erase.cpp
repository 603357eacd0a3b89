#include "dialogs/item_erase.h"

#include "app/Unit1.h"
#include "app/Unit1Texts.h"
#include "platform/ClickableImage.h"
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"
#include "ui_item_erase.h"

namespace {
constexpr int DialogLeft = 18;
constexpr int DialogTop = 50;
} // namespace

TItemErase::TItemErase(TForm1& form1) : TEntryFieldsDialog(form1, QStringLiteral("Bejegyzés törlésének jóváhagyása"))
{
    Ui::TItemErase layout;
    layout.setupUi(this);
    setFixedSize(size());
    LabelSzoveg = layout.LabelSzoveg;
    TakeControls(layout);
}

void TItemErase::Open()
{
    ShowOverMainWindow(DialogLeft, DialogTop);
    GroupBox1->setTitle(DatabaseFileName());
    ShowEntry(FForm1.Entries[FForm1.Entries.CurrentEntry]);
    // Our choice: the focus starts on Mégse, so that Enter keeps the entry as the default button promises.
    CancelBtn->setFocus();
}

void TItemErase::OKBtnClick()
{
    TEntryTable& entries = FForm1.Entries;
    const int position = entries.CurrentEntry;
    if (position < 1 || position > entries.EntryCount) { // the command checked it; nothing to delete
        reject();
        return;
    }
    FForm1.ComboBox1->removeItem(position - 1);
    entries.Remove(position);
    if (entries.EntryCount > 0) {
        // The entry that followed the deleted one, or the new last one.
        FForm1.SortEntries(entries[position <= entries.EntryCount ? position : position - 1].Name);
    } else {
        // Nothing left to sort: the emptied list stays as it is, the database is marked changed.
        FForm1.Db.DbSaved = 0;
        FForm1.SetGroupCaption(DatabaseFileName() + Unit1Texts::UnsavedMark, true);
        FForm1.BuildMailMenu();
    }
    FForm1.ComboBox1Select();
    FForm1.ComboBox1->setFocus();
    accept();
}
