#include "dialogs/item_add.h"

#include "database/Database.h"
#include "dialogs/MailMenu.h"
#include "dialogs/MainWindowHost.h"
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"

#include <QGroupBox>

namespace {
const QString NameRequired = QStringLiteral("A weblap nevét, vagy címét kötelező beírni");
constexpr int DialogLeft = 5;
constexpr int DialogTop = 50;
} // namespace

TItemAdd::TItemAdd(TDatabase& database, TMainWindowHost& host)
    : TEntryDialog(database, host, QStringLiteral("Bejegyzés hozzáadása"), TMailTarget::ItemAddEmail)
{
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
    if (!FDatabase.Add(entry)) { // the command checked the limit and the table cannot change meanwhile
        reject();
        return;
    }
    FHost.NameList().AddItem(entry.Name);
    accept();
    FHost.SortEntries(entry.Name);
    FHost.ShowChosenEntry();
}

void TItemAdd::FormClose()
{
    ShowEntry(TEntry());
    TEntryDialog::FormClose();
}
