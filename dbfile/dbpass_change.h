#pragma once

#include "dbfile/dbpass_form.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TClickableImage;
class TDatabase;
class TMainWindowHost;
class TLabeledEdit;

// Replaces the password of the open database and saves it under the new one at once.
class Tdbpasschange : public TDbDialog
{
    Q_OBJECT

public:
    Tdbpasschange(TDatabase& database, TMainWindowHost& host);

    QGroupBox* GroupBox1 = nullptr;
    QLabel* LabeldbNameX = nullptr;
    QLabel* Labeldbname = nullptr;
    TLabeledEdit* LabeledEditOldPass = nullptr;
    TClickableImage* ImageEyeOld = nullptr;
    TLabeledEdit* LabeledEditNewPass1 = nullptr;
    TClickableImage* ImageEyeNew1 = nullptr;
    TLabeledEdit* LabeledEditNewPass2 = nullptr;
    TClickableImage* ImageEyeNew2 = nullptr;
    QLabel* LabelStatus = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonMegse = nullptr;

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

    TDatabase& FDatabase;
    TMainWindowHost& FHost;
};
