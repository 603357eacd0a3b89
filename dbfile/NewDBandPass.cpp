#include "dbfile/NewDBandPass.h"

#include "dbfile/dbpass_form.h"
#include "dialogs/MainWindowHost.h"
#include "platform/ClickableImage.h"
#include "platform/LabeledEdit.h"
#include "store/Entries.h"
#include "store/WipeText.h"

#include <QKeyEvent>

namespace {
// The dialog's texts set from code; its captions and hints are in NewDBandPass.ui.
const QString MismatchText = QStringLiteral("A  két jelszó nem egyezik"); // two blanks, as the program always wrote it
const QString NoPasswordText = QStringLiteral("Nincs megadva jelszó");
} // namespace

TNewDB::TNewDB(TDatabase& database, TMainWindowHost& host)
    : TMainWindowDialog(database, host, QStringLiteral("Új adatbázis létrehozása"))
{
    setupUi(this);
    setFixedSize(size());
    for (TClickableImage* eye : {ImageEye1, ImageEye2})
        eye->SetPictures(QStringLiteral(":/images/eye_19x19.svg"));
    DbDialogs::SetTextColour(*LabelPasswordHint, Qt::red);
    SetDefaultButton(OKButton);

    connect(OKButton, &QPushButton::clicked, this, &TNewDB::OKButtonClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TNewDB::CancelBtnClick);
    // Only the first field clears the message: correcting the second alone leaves it standing.
    connect(LabeledEditPass1, &QLineEdit::textChanged, this, &TNewDB::LabeledEditPass1Change);
    connect(ImageEye1, &TClickableImage::MouseDown, this, &TNewDB::ImageEye1MouseDown);
    connect(ImageEye1, &TClickableImage::MouseUp, this, &TNewDB::ImageEye1MouseUp);
    connect(ImageEye2, &TClickableImage::MouseDown, this, &TNewDB::ImageEye2MouseDown);
    connect(ImageEye2, &TClickableImage::MouseUp, this, &TNewDB::ImageEye2MouseUp);
}

void TNewDB::OKButtonClick()
{
    if (LabeledEditPass1->text() != LabeledEditPass2->text()) {
        ShowHint(MismatchText, LabeledEditPass2);
        return;
    }
    if (LabeledEditPass1->text().isEmpty()) {
        DbDialogs::EmptyPasswordField(*LabeledEditPass1);
        DbDialogs::EmptyPasswordField(*LabeledEditPass2);
        ShowHint(NoPasswordText, LabeledEditPass1);
        return;
    }
    StartEmptyDatabase();
}

void TNewDB::ShowHint(const QString& text, TLabeledEdit* focus)
{
    LabelPasswordHint->setText(text);
    LabelPasswordHint->repaint();
    focus->setFocus();
}

void TNewDB::Open()
{
    move(FHost.FromTopLeft(25, 100));
    show();
    LabeledEditPass1->setFocus();
}

// Both fields are emptied once the password is taken: a hidden dialog holding it would show it to anyone
// pressing Ctrl+N and the eye. The main window starts the database; the password it gets is a copy of its
// own, wiped when the answer has been handled.
void TNewDB::StartEmptyDatabase()
{
    const TWipedText password(OwnCopy(LabeledEditPass1->text()));
    DbDialogs::EmptyPasswordField(*LabeledEditPass1);
    DbDialogs::EmptyPasswordField(*LabeledEditPass2);
    hide(); // not a close: the main window takes over without the focus moving to the list
    emit PasswordChosen(password.Text);
}

void TNewDB::CancelBtnClick()
{
    LabelPasswordHint->clear();
    reject();
}

// Esc cancels as "Mégse" does; the close box only closes, so its message stays for the next showing.
void TNewDB::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        CancelBtnClick();
        return;
    }
    TMainWindowDialog::keyPressEvent(event);
}

void TNewDB::LabeledEditPass1Change()
{
    LabelPasswordHint->clear();
}

void TNewDB::ImageEye1MouseDown()
{
    DbDialogs::ShowInClear(*LabeledEditPass1, true);
}

void TNewDB::ImageEye1MouseUp()
{
    DbDialogs::ShowInClear(*LabeledEditPass1, false);
}

void TNewDB::ImageEye2MouseDown()
{
    DbDialogs::ShowInClear(*LabeledEditPass2, true);
}

void TNewDB::ImageEye2MouseUp()
{
    DbDialogs::ShowInClear(*LabeledEditPass2, false);
}
