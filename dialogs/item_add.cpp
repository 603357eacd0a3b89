#include "dialogs/item_add.h"

#include "app/Unit1.h"
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"
#include "ui_item_add.h"

#include <QGroupBox>

namespace {
const QString NameRequired = QStringLiteral("A weblap nevét, vagy címét kötelező beírni");
constexpr int DialogLeft = 5;
constexpr int DialogTop = 50;
} // namespace

TItemAdd::TItemAdd(TForm1& form1) : TEntryDialog(form1, QStringLiteral("Bejegyzés hozzáadása"))
{
    Ui::TItemAdd layout;
    layout.setupUi(this);
    setFixedSize(size());
    TakeControls(layout);
}

void TItemAdd::Open()
{
    GroupBox1->setTitle(DatabaseFileName());
    ShowOverMainWindow(DialogLeft, DialogTop);
    LabeledEditPageName->setFocus();
}

// The error text itself is refused too, so OK pressed on it again keeps the dialog open.
QString TItemAdd::InputError() const
{
    const QString name = LabeledEditPageName->text();
    const bool missing = name.isEmpty() && LabeledEditURL->text().isEmpty();
    return missing || name == NameRequired ? NameRequired : QString();
}

void TItemAdd::StoreEntry(const TEntry& entry)
{
    if (!FForm1.Entries.Append(entry)) { // the command checked the limit and the table cannot change meanwhile
        reject();
        return;
    }
    FForm1.ComboBox1->AddItem(entry.Name);
    accept();
    FForm1.SortEntries(entry.Name);
    FForm1.ComboBox1Select();
}

void TItemAdd::FormClose()
{
    ShowEntry(TEntry());
    TEntryDialog::FormClose();
}
