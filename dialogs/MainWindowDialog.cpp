/*
 * Base of the dialogs the main window opens. The constructor gives the main window to TOwnedDialog
 * as owner and, for TCloseFocus::NameList, asks for the name list to take the focus on each close.
 * Showing sets the default button again, and placing goes through the host's corner arithmetic.
 */
#include "dialogs/MainWindowDialog.h"

#include "database/Database.h"
#include "dialogs/EntryDialogTexts.h"
#include "dialogs/MainWindowHost.h"

#include <QLineEdit>
#include <QPushButton>

TMainWindowDialog::TMainWindowDialog(TDatabase& database, TMainWindowHost& host, const QString& caption,
                                     TCloseFocus closeFocus)
    : TOwnedDialog(host.MainWindow(), caption), FDatabase(database), FHost(host)
{
    if (closeFocus == TCloseFocus::NameList)
        FocusOnEveryClose(&host.FocusAfterDialogs());
}

void TMainWindowDialog::setVisible(bool visible)
{
    TOwnedDialog::setVisible(visible);
    // Only on showing, and only after the base class has shown the dialog; with no button set,
    // Enter keeps what the form decided.
    if (visible && FDefaultButton != nullptr)
        FDefaultButton->setDefault(true);
}

void TMainWindowDialog::ShowOverMainWindow(int left, int top)
{
    move(FHost.FromTopLeft(left, top));
    show();
}

QString TMainWindowDialog::DatabaseFileName() const
{
    return FDatabase.FileNamePart();
}

void TogglePasswordMask(QLineEdit& field, QWidget& eye)
{
    // The mode is read before it is switched, so a masked field turns clear and its hint then
    // offers hiding.
    const bool masked = field.echoMode() == QLineEdit::Password;
    field.setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
    eye.setToolTip(masked ? EntryDialogTexts::HidePasswordHint : EntryDialogTexts::ShowPasswordHint);
}
