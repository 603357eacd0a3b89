#include "dialogs/MainWindowDialog.h"

#include "app/Unit1.h"
#include "dialogs/EntryDialogTexts.h"
#include "platform/SortableComboBox.h"

#include <QFileInfo>
#include <QLineEdit>

TMainWindowDialog::TMainWindowDialog(TForm1& form1, const QString& caption)
    : TOwnedDialog(form1, caption), FForm1(form1)
{
}

void TMainWindowDialog::ShowOverMainWindow(int left, int top)
{
    move(FForm1.FromTopLeft(left, top));
    show();
}

void TMainWindowDialog::FormClose()
{
    FForm1.ComboBox1->setFocus();
}

QString TMainWindowDialog::DatabaseFileName() const
{
    return QFileInfo(FForm1.Db.DbFileName).fileName();
}

void TogglePasswordMask(QLineEdit& field, QWidget& eye)
{
    const bool masked = field.echoMode() == QLineEdit::Password;
    field.setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
    eye.setToolTip(masked ? EntryDialogTexts::HidePasswordHint : EntryDialogTexts::ShowPasswordHint);
}
