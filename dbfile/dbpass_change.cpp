#include "dbfile/dbpass_change.h"

#include "database/Database.h"
#include "dbfile/dbpass_form.h"
#include "dialogs/MainWindowHost.h"
#include "platform/ClickableImage.h"
#include "platform/LabeledEdit.h"

namespace {
// The dialog's texts set from code; its captions and hints are in dbpass_change.ui.
const QString WrongOldText = QStringLiteral("Régi jelszó hibás");
const QString MismatchText = QStringLiteral("A két jelszó nem egyezik");
const QString NoPasswordText = QStringLiteral("Nincs megadva jelszó");
// Our text for a change whose save failed or was cancelled: the file and the database keep the old password.
const QString NotChangedText = QStringLiteral("A jelszó nem változott");
} // namespace

Tdbpasschange::Tdbpasschange(TDatabase& database, TMainWindowHost& host)
    : TMainWindowDialog(database, host, QStringLiteral("Adatbázis jelszó cseréje"))
{
    // A title bar without buttons; Esc and "Mégse" close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setupUi(this);
    setFixedSize(size());
    DbDialogs::SetTextColour(*LabelStatus, Qt::red);
    SetDefaultButton(ButtonOk);

    connect(ButtonOk, &QPushButton::clicked, this, &Tdbpasschange::ButtonOkClick);
    connect(ButtonMegse, &QPushButton::clicked, this, &Tdbpasschange::ButtonMegseClick);
    for (TClickableImage* eye : {ImageEyeOld, ImageEyeNew1, ImageEyeNew2})
        eye->SetPictures(QStringLiteral(":/images/eye_19x19.svg"));
    connect(ImageEyeOld, &TClickableImage::MouseDown, this, &Tdbpasschange::ImageEyeOldMouseDown);
    connect(ImageEyeOld, &TClickableImage::MouseUp, this, &Tdbpasschange::ImageEyeOldMouseUp);
    connect(ImageEyeNew1, &TClickableImage::MouseDown, this, &Tdbpasschange::ImageEyeNew1MouseDown);
    connect(ImageEyeNew1, &TClickableImage::MouseUp, this, &Tdbpasschange::ImageEyeNew1MouseUp);
    connect(ImageEyeNew2, &TClickableImage::MouseDown, this, &Tdbpasschange::ImageEyeNew2MouseDown);
    connect(ImageEyeNew2, &TClickableImage::MouseUp, this, &Tdbpasschange::ImageEyeNew2MouseUp);
}

void Tdbpasschange::Open()
{
    Labeldbname->setText(FDatabase.FileNamePart());
    move(FHost.FromTopLeft(30, 50));
    show();
    LabeledEditOldPass->setFocus();
}

// The database is saved under the new password at once. A save that failed (the save itself says why) or
// was cancelled leaves the old password in force: the dialog then stays for another try or "Mégse", saying
// so, its fields as they were, as nothing typed was wrong. A file written under the new password whose folder
// could not be synced changed the password all the same: the dialog closes, the save's message says why the
// save is not finished.
void Tdbpasschange::ButtonOkClick()
{
    const QString newPassword = LabeledEditNewPass1->text();
    const TPasswordChange change =
        FDatabase.CheckPasswordChange(LabeledEditOldPass->text(), newPassword, LabeledEditNewPass2->text());
    if (change) {
        const TSaveResult saved = FHost.SaveUnderNewPassword(newPassword);
        if (saved == TSaveResult::Saved || saved == TSaveResult::NotSynced)
            accept();
        else
            LabelStatus->setText(NotChangedText);
        return;
    }
    switch (change.Kind()) {
    case TPasswordRefusal::WrongOld:
        Refuse(WrongOldText, {LabeledEditOldPass});
        return;
    case TPasswordRefusal::Mismatch:
        Refuse(MismatchText, {LabeledEditNewPass1, LabeledEditNewPass2});
        return;
    case TPasswordRefusal::NoPassword:
        Refuse(NoPasswordText, {LabeledEditNewPass1, LabeledEditNewPass2});
        return;
    }
}

// The red colour and the message stay until the dialog closes; typing does not clear them.
void Tdbpasschange::Refuse(const QString& status, std::initializer_list<TLabeledEdit*> wrongFields)
{
    LabeledEditOldPass->setFocus();
    ResetFields();
    for (TLabeledEdit* field : wrongFields)
        DbDialogs::SetFieldColour(*field, Qt::red);
    LabelStatus->setText(status);
}

void Tdbpasschange::ResetFields()
{
    for (TLabeledEdit* field : {LabeledEditOldPass, LabeledEditNewPass1, LabeledEditNewPass2})
        DbDialogs::EmptyPasswordField(*field);
}

void Tdbpasschange::ButtonMegseClick()
{
    reject();
}

void Tdbpasschange::FormClose()
{
    for (TLabeledEdit* field : {LabeledEditOldPass, LabeledEditNewPass1, LabeledEditNewPass2})
        DbDialogs::SetFieldColour(*field, palette().color(QPalette::Base));
    LabelStatus->clear();
    ResetFields();
}

void Tdbpasschange::ImageEyeOldMouseDown()
{
    DbDialogs::ShowInClear(*LabeledEditOldPass, true);
}

void Tdbpasschange::ImageEyeOldMouseUp()
{
    DbDialogs::ShowInClear(*LabeledEditOldPass, false);
}

void Tdbpasschange::ImageEyeNew1MouseDown()
{
    DbDialogs::ShowInClear(*LabeledEditNewPass1, true);
}

void Tdbpasschange::ImageEyeNew1MouseUp()
{
    DbDialogs::ShowInClear(*LabeledEditNewPass1, false);
}

void Tdbpasschange::ImageEyeNew2MouseDown()
{
    DbDialogs::ShowInClear(*LabeledEditNewPass2, true);
}

void Tdbpasschange::ImageEyeNew2MouseUp()
{
    DbDialogs::ShowInClear(*LabeledEditNewPass2, false);
}
