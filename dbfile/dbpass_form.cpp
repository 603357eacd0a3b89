#include "dbfile/dbpass_form.h"

#include "database/Database.h"
#include "dialogs/MainWindowHost.h"
#include "platform/ClickableImage.h"
#include "platform/LabeledEdit.h"

#include <QFileInfo>

namespace {
// The prompt's texts set from code; its captions and hints are in dbpass_form.ui.
const QString EmptyPasswordText = QStringLiteral("A jelszó üres");
const QString WrongPasswordText = QStringLiteral("Hibás jelszó");
} // namespace

namespace DbDialogs {
void ShowInClear(QLineEdit& field, bool clear)
{
    field.setEchoMode(clear ? QLineEdit::Normal : QLineEdit::Password); // repaints the field
}

void EmptyPasswordField(QLineEdit& field)
{
    field.setText(QString()); // unlike clear(), setText() also drops the undo history
}

void SetTextColour(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    widget.setPalette(palette);
}

void SetFieldColour(QLineEdit& field, const QColor& colour)
{
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, colour);
    field.setPalette(palette);
}
} // namespace DbDialogs

Tdbpassform::Tdbpassform(TDatabase& database, TMainWindowHost& host)
    : TMainWindowDialog(database, host, QStringLiteral("Adatbázis jelszó"), TCloseFocus::Kept)
{
    setupUi(this);
    setFixedSize(size());
    ImageEye->SetPictures(QStringLiteral(":/images/eye_19x19.svg"));
    DbDialogs::SetTextColour(*LabelError, Qt::red);
    SetDefaultButton(ButtonOk);

    connect(ButtonOk, &QPushButton::clicked, this, &Tdbpassform::ButtonOkClick);
    connect(ButtonMegse, &QPushButton::clicked, this, &Tdbpassform::ButtonMegseClick);
    connect(LabeledEditPass, &QLineEdit::textEdited, this, &Tdbpassform::LabeledEditPassKeyPress);
    connect(ImageEye, &TClickableImage::MouseDown, this, &Tdbpassform::ImageEyeMouseDown);
    connect(ImageEye, &TClickableImage::MouseUp, this, &Tdbpassform::ImageEyeMouseUp);
}

void Tdbpassform::Open(const QString& dbFileName)
{
    LabelDBname->setText(QFileInfo(dbFileName).fileName());
    LabelDBname->setToolTip(dbFileName);
    move(FHost.FromTopLeft(50, 100));
    show();
    LabeledEditPass->setFocus();
}

void Tdbpassform::ButtonOkClick()
{
    const QString password = LabeledEditPass->text();
    if (password.isEmpty()) {
        RefusePassword(EmptyPasswordText);
        return;
    }
    if (!FDatabase.CheckPassword(password)) {
        RefusePassword(WrongPasswordText);
        return;
    }
    DbDialogs::EmptyPasswordField(*LabeledEditPass);
    accept();
    // Our order: the ".bak" copy follows a load that accepted the file, so a refused file never
    // replaces the copy of an earlier good one. The copy holds the bytes that were read and goes to
    // disk while the entries are shown; the main window shows the outcome.
    static_cast<void>(FDatabase.Load(password)); // the outcome reaches the main window through Loaded
}

void Tdbpassform::RefusePassword(const QString& error)
{
    LabelError->setText(error);
    DbDialogs::EmptyPasswordField(*LabeledEditPass);
    LabeledEditPass->setFocus();
}

void Tdbpassform::ButtonMegseClick()
{
    FDatabase.CancelOpen();
    QDialog::reject();
}

void Tdbpassform::reject()
{
    ButtonMegseClick();
}

void Tdbpassform::FormClose()
{
    DbDialogs::EmptyPasswordField(*LabeledEditPass);
    LabelError->clear();
    LabelDBname->setToolTip(QString());
}

void Tdbpassform::LabeledEditPassKeyPress()
{
    LabelError->clear();
}

void Tdbpassform::ImageEyeMouseDown()
{
    DbDialogs::ShowInClear(*LabeledEditPass, true);
}

void Tdbpassform::ImageEyeMouseUp()
{
    DbDialogs::ShowInClear(*LabeledEditPass, false);
}
