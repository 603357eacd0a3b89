#pragma once

#include "dbfile/dbpass_form.h"
#include "ui_NewDBandPass.h"

class TLabeledEdit;

// Asks twice for the password of a new, empty database.
class TNewDB : public TMainWindowDialog, public Ui::TNewDB
{
    Q_OBJECT

public:
    TNewDB(TDatabase& database, TMainWindowHost& host);

    // Placed over the main window, the focus in the first field; the fields keep what they held when the
    // dialog was last hidden.
    void Open();

    void OKButtonClick();
    void CancelBtnClick();
    void LabeledEditPass1Change();
    void ImageEye1MouseDown();
    void ImageEye1MouseUp();
    void ImageEye2MouseDown();
    void ImageEye2MouseUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;

signals:
    // OK with a usable password: the dialog is hidden and the main window starts the database. The text is
    // wiped once the signal has been handled: a receiver that keeps it takes a copy of its own.
    void PasswordChosen(const QString& password);

private:
    void ShowHint(const QString& text, TLabeledEdit* focus);
    void StartEmptyDatabase();
};
