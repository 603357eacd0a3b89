#pragma once

#include "platform/OwnedDialog.h"

class QLineEdit;
class QPushButton;
class TDatabase;
class TMainWindowHost;

// Where the focus goes when a dialog over the main window closes.
enum class TCloseFocus
{
    NameList, // the main window's name list, ready for the next command
    // Where the desktop puts it: a prompt in the middle of a command (the password of a file being opened,
    // the unsaved-changes question) leaves the focus to what the command does next.
    Kept
};

// A window the main window opens for one task: placed from the main window's top-left corner, shown
// without a modal loop while the main window takes no input, the focus back in its name list on every
// close unless the dialog chose TCloseFocus::Kept.
class TMainWindowDialog : public TOwnedDialog
{
    Q_OBJECT

public:
    TMainWindowDialog(TDatabase& database, TMainWindowHost& host, const QString& caption,
                      TCloseFocus closeFocus = TCloseFocus::NameList);

    // Showing also makes the default button the one Enter presses again: a reused dialog would
    // otherwise hand that role to the button that had the focus when it was last closed.
    void setVisible(bool visible) override;

protected:
    // The button Enter presses whenever the dialog shows; none by default.
    void SetDefaultButton(QPushButton* button) { FDefaultButton = button; }
    // Top-left corner at the main window's left + `left`, top + `top`.
    void ShowOverMainWindow(int left, int top);
    // The file-name part of the open database's path, as the dialogs' frames are captioned.
    QString DatabaseFileName() const;

    TDatabase& FDatabase;
    TMainWindowHost& FHost;

private:
    QPushButton* FDefaultButton = nullptr;
};

// Switches a password field between masked and clear, and words the eye picture's hint for its next click.
void TogglePasswordMask(QLineEdit& field, QWidget& eye);
