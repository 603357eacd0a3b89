#pragma once

#include "platform/OwnedDialog.h"

class QLineEdit;
class TForm1;

// A window the main window opens for one task: placed from the main window's top-left corner, shown
// without a modal loop while the main window is disabled, and giving the main window back on every close.
class TMainWindowDialog : public TOwnedDialog
{
    Q_OBJECT

public:
    TMainWindowDialog(TForm1& form1, const QString& caption);

public slots:
    // Every way of closing ends here: OK, Cancel, Esc and the title bar's close button.
    void done(int result) override;

protected:
    // Top-left corner at the main window's left + `left`, top + `top`; the main window is disabled.
    void ShowOverMainWindow(int left, int top);
    // Runs on every close: the main window takes input again, the focus in its name list.
    virtual void FormClose();
    // The file-name part of the open database's path, as the dialogs' frames are captioned.
    QString DatabaseFileName() const;

    TForm1& FForm1;
};

// Switches a password field between masked and clear, and words the eye picture's hint for its next click.
void TogglePasswordMask(QLineEdit& field, QWidget& eye);
