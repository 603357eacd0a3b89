#include "dbfile/dbpass_change.h"

#include "app/Unit1.h"
#include "dbfile/dbpass_form.h"
#include "platform/ClickableImage.h"
#include "platform/LabeledEdit.h"
#include "platform/SortableComboBox.h"
#include "store/WipeText.h"

#include <QGroupBox>

#include <utility>

namespace {
// The dialog's texts set from code; its captions and hints are in dbpass_change.ui.
const QString WrongOldText = QStringLiteral("Régi jelszó hibás");
const QString MismatchText = QStringLiteral("A két jelszó nem egyezik");
const QString NoPasswordText = QStringLiteral("Nincs megadva jelszó");
} // namespace

Tdbpasschange::Tdbpasschange(TForm1& form1)
    : TDbDialog(form1, QStringLiteral("Adatbázis jelszó cseréje")), FForm1(form1)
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

void Tdbpasschange::ButtonOkClick()
{
    if (LabeledEditOldPass->text() != FForm1.Db.DbPassword) {
        Refuse(WrongOldText, {LabeledEditOldPass});
        return;
    }
    if (LabeledEditNewPass1->text() != LabeledEditNewPass2->text()) {
        Refuse(MismatchText, {LabeledEditNewPass1, LabeledEditNewPass2});
        return;
    }
    if (LabeledEditNewPass1->text().isEmpty()) {
        Refuse(NoPasswordText, {LabeledEditNewPass1, LabeledEditNewPass2});
        return;
    }
    QString oldPassword = std::exchange(FForm1.Db.DbPassword, OwnCopy(LabeledEditNewPass1->text()));
    // A failed save is reported by the save itself; the dialog stays for another try or "Mégse", its
    // fields as they were. The file is still under the old password, so the old one stays in force: a
    // later save must not change it unasked, and another try finds the old password right.
    if (FForm1.Mentes_Click() == TForm1::TSaveResult::Failed) {
        WipeText(FForm1.Db.DbPassword);
        FForm1.Db.DbPassword = std::move(oldPassword);
        return;
    }
    WipeText(oldPassword);
    accept();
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
    FForm1.ComboBox1->setFocus();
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
