#pragma once

#include "dbfile/dbpass_form.h"
#include "ui_dbpass_change.h"

class TLabeledEdit;

// Replaces the password of the open database and saves it under the new one at once.
class Tdbpasschange : public TMainWindowDialog, public Ui::Tdbpasschange
{
    Q_OBJECT

public:
    Tdbpasschange(TDatabase& database, TMainWindowHost& host);

    // Placed over the main window with the open database's name, the focus in the old password's field.
    void Open();

    void ButtonOkClick();
    void ButtonMegseClick();
    void FormClose() override;
    void ImageEyeOldMouseDown();
    void ImageEyeOldMouseUp();
    void ImageEyeNew1MouseDown();
    void ImageEyeNew1MouseUp();
    void ImageEyeNew2MouseDown();
    void ImageEyeNew2MouseUp();

private:
    void Refuse(const QString& status, std::initializer_list<TLabeledEdit*> wrongFields);
    void ResetFields();
};
