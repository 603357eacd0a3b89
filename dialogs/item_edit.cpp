/*
 * Dialog that changes the entry at a table position. Open stores the position and fills the fields
 * from the database's entry there. OK, when something was typed, closes and emits that same
 * position with the typed entry. The form is laid out before the field helper is built from it.
 */
#include "dialogs/item_edit.h"

#include "database/Database.h"
#include "dialogs/MailMenu.h"
#include "dialogs/MainWindowHost.h"
#include "platform/LabeledEdit.h"
#include "store/Entries.h"

#include <QGroupBox>

namespace {
const QString AllFieldsEmptyText = QStringLiteral("Az összes mező üres");
constexpr int DialogLeft = 0;
constexpr int DialogTop = 30;
} // namespace

TItemEdit::TItemEdit(TDatabase& database, TMainWindowHost& host)
    : TMainWindowDialog(database, host, QStringLiteral("Bejegyzés módosítása")), FFields(*this, LaidOut())
{
    // The menu target tells the shared e-mail menu that a chosen address goes into this dialog's
    // field, not the add dialog's.
    LabelInputError = FFields.TakeTyping(host, TMailTarget::ItemEditEmail);
    connect(OKBtn, &QPushButton::clicked, this, &TItemEdit::OKBtnClick);
}

TEntryControls TItemEdit::LaidOut()
{
    setupUi(this);
    setFixedSize(size());
    return EntryControlsOf<Ui::TItemEdit>(*this);
}

void TItemEdit::Open(int position)
{
    FPosition = position;
    ShowOverMainWindow(DialogLeft, DialogTop);
    FFields.Show(FDatabase.Entries()[FPosition]);
    GroupBox1->setTitle(DatabaseFileName());
    LabeledEditPageName->setFocus();
}

void TItemEdit::OKBtnClick()
{
    if (FFields.RefuseInput(InputError()))
        return;
    // Copied before accept(), so the signal carries the typed entry whatever closing does to the
    // fields.
    const TEntry entry = FFields.Typed();
    accept();
    emit EntryAccepted(FPosition, entry);
}

// A name is not required here, only something in one of the fields; the error text itself is refused too.
QString TItemEdit::InputError() const
{
    // Only all six fields empty fail; a name holding exactly the error text fails again, so a
    // second OK stays refused.
    return FFields.AllEmpty() || LabeledEditPageName->text() == AllFieldsEmptyText ? AllFieldsEmptyText : QString();
}

void TItemEdit::FormClose()
{
    // Unlike adding, the fields are not blanked here: each Open fills them anew from the table.
    FFields.Closed();
}
