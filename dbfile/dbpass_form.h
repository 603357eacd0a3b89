#pragma once

#include "dialogs/MainWindowDialog.h"
#include "ui_dbpass_form.h"

#include <QColor>
#include <QPoint>

class QLineEdit;

// Small pieces the database windows share.
namespace DbDialogs {
// The eye pictures: the field shows its text while a mouse button is held on the eye, "*" otherwise.
void ShowInClear(QLineEdit& field, bool clear);
// Empties a password field together with its undo history, which would still hold the typed text.
void EmptyPasswordField(QLineEdit& field);
void SetTextColour(QWidget& widget, const QColor& colour);
// The edit's background: red marks a wrong field, the window colour is the normal one.
void SetFieldColour(QLineEdit& field, const QColor& colour);
} // namespace DbDialogs

// The password prompt of a database being opened.
class Tdbpassform : public TMainWindowDialog, public Ui::Tdbpassform
{
    Q_OBJECT

public:
    Tdbpassform(TDatabase& database, TMainWindowHost& host);

    // Shows the prompt for `dbFileName` over the main window. OK with the right password loads the file into
    // the database object, whose signals the main window follows.
    void Open(const QString& dbFileName);

    void ButtonOkClick();
    void ButtonMegseClick();
    void FormClose() override;
    void LabeledEditPassKeyPress();
    void ImageEyeMouseDown();
    void ImageEyeMouseUp();

public slots:
    // Esc and the close box cancel, as the "Mégse" button does.
    void reject() override;

private:
    void RefusePassword(const QString& error);
};
