#pragma once

#include "platform/OwnedDialog.h"

class QLineEdit;
class TDatabase;
class TMainWindowHost;

// A window the main window opens for one task: placed from the main window's top-left corner, shown
// without a modal loop while the main window takes no input, the focus back in its name list on every close.
class TMainWindowDialog : public TOwnedDialog
{
    Q_OBJECT

public:
    TMainWindowDialog(TDatabase& database, TMainWindowHost& host, const QString& caption);

protected:
    // Top-left corner at the main window's left + `left`, top + `top`.
    void ShowOverMainWindow(int left, int top);
    // Runs on every close: the focus goes back to the main window's name list.
    void FormClose() override;
    // The file-name part of the open database's path, as the dialogs' frames are captioned.
    QString DatabaseFileName() const;

    TDatabase& FDatabase;
    TMainWindowHost& FHost;
};

// Switches a password field between masked and clear, and words the eye picture's hint for its next click.
void TogglePasswordMask(QLineEdit& field, QWidget& eye);
