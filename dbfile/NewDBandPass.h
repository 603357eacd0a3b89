#pragma once

#include "dbfile/dbpass_form.h"
#include "ui_NewDBandPass.h"

class TLabeledEdit;

// Asks twice for the password of a new, empty database, then lets the user name its file.
class TNewDB : public TMainWindowDialog, public Ui::TNewDB
{
    Q_OBJECT

public:
    TNewDB(TDatabase& database, TMainWindowHost& host);

    void OKButtonClick();
    void CancelBtnClick();
    void LabeledEditPass1Change();
    void ImageEye1MouseDown();
    void ImageEye1MouseUp();
    void ImageEye2MouseDown();
    void ImageEye2MouseUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowHint(const QString& text, TLabeledEdit* focus);
    void StartEmptyDatabase();
};
