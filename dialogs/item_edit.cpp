#include "dialogs/item_edit.h"

#include "app/Unit1.h"
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"
#include "ui_item_edit.h"

#include <QGroupBox>

namespace {
const QString AllFieldsEmptyText = QStringLiteral("Az összes mező üres");
constexpr int DialogLeft = 0;
constexpr int DialogTop = 30;
} // namespace

TItemEdit::TItemEdit(TForm1& form1) : TEntryDialog(form1, QStringLiteral("Bejegyzés módosítása"))
{
    Ui::TItemEdit layout;
    layout.setupUi(this);
    setFixedSize(size());
    TakeControls(layout);
}

void TItemEdit::Open()
{
    FPosition = FForm1.Entries.CurrentEntry;
    ShowOverMainWindow(DialogLeft, DialogTop);
    ShowEntry(FForm1.Entries[FPosition]);
    GroupBox1->setTitle(DatabaseFileName());
    LabeledEditPageName->setFocus();
}

// A name is not required here, only something in one of the fields; the error text itself is refused too.
QString TItemEdit::InputError() const
{
    return AllFieldsEmpty() || LabeledEditPageName->text() == AllFieldsEmptyText ? AllFieldsEmptyText : QString();
}

void TItemEdit::StoreEntry(const TEntry& entry)
{
    FForm1.Entries.Replace(FPosition, entry);
    FForm1.ComboBox1->removeItem(FPosition - 1);
    FForm1.ComboBox1->AddItem(entry.Name);
    FForm1.SortEntries(entry.Name);
    accept();
    FForm1.ComboBox1Select();
}
