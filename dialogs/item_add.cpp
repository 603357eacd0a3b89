/*
 * Dialog that collects a new entry. The form is laid out first, the field helper is built from its
 * controls and takes the typing and the e-mail menu target. OK checks the name, closes, then emits
 * the entry. Closing blanks the fields.
 */
#include "dialogs/item_add.h"

#include "dialogs/MailMenu.h"
#include "dialogs/MainWindowHost.h"
#include "platform/LabeledEdit.h"

#include <QGroupBox>

namespace {
const QString NameRequired = QStringLiteral("A weblap nevét, vagy címét kötelező beírni");
constexpr int DialogLeft = 5;
constexpr int DialogTop = 50;
} // namespace

TItemAdd::TItemAdd(TDatabase& database, TMainWindowHost& host)
    : TMainWindowDialog(database, host, QStringLiteral("Bejegyzés hozzáadása")), FFields(*this, LaidOut())
{
    LabelInputError = FFields.TakeTyping(host, TMailTarget::ItemAddEmail);
    connect(OKBtn, &QPushButton::clicked, this, &TItemAdd::OKBtnClick);
}

TEntryControls TItemAdd::LaidOut()
{
    setupUi(this);
    setFixedSize(size());
    return EntryControlsOf<Ui::TItemAdd>(*this);
}

void TItemAdd::Open()
{
    GroupBox1->setTitle(DatabaseFileName());
    ShowOverMainWindow(DialogLeft, DialogTop);
    LabeledEditPageName->setFocus();
}

void TItemAdd::OKBtnClick()
{
    if (FFields.RefuseInput(InputError()))
        return;
    // The entry is copied before accept(), so the signal carries what was typed whatever closing
    // does to the fields.
    const TEntry entry = FFields.Typed();
    accept();
    emit EntryAccepted(entry);
}

// The error text itself is refused too, so OK pressed on it again keeps the dialog open.
QString TItemAdd::InputError() const
{
    const QString name = LabeledEditPageName->text();
    const bool missing = name.isEmpty() && LabeledEditURL->text().isEmpty();
    // Either a name or an address is enough: an empty name with a filled URL passes, and both
    // empty give the error.
    return missing || name == NameRequired ? NameRequired : QString();
}

void TItemAdd::FormClose()
{
    FFields.Show(TEntry());
    FFields.Closed();
}
