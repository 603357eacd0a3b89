// Password reveal and copy, the site jump, the home page and the about box of the main window.
#include "app/Unit1.h"

#include "app/AppInfo.h"
#include "app/ApplicationWindows.h"
#include "app/about.h"
#include "platform/Clipboard.h"
#include "platform/LabeledEdit.h"
#include "platform/PlatformServices.h"
#include "platform/SortableComboBox.h"
#include "store/AsciiCase.h"

#include <QLabel>
#include <QTimer>

void TForm1::ImageEyeMouseDown()
{
    LabeledEditPass->setEchoMode(QLineEdit::Normal);
}

void TForm1::ImageEyeMouseUp()
{
    LabeledEditPass->setEchoMode(QLineEdit::Password);
}

void TForm1::ImageClipboardClick()
{
    Clipboard::PutSecretText(LabeledEditPass->text());
    LabelPWhint->show();
    if (!TimerMain->isActive())
        TimerMain->start(); // a running timer keeps its rhythm
}

// Hides the copy notice at the next tick of the free-running timer.
void TForm1::TimerMainTimer()
{
    LabelPWhint->hide();
}

void TForm1::UgrasAzOldalraClick()
{
    // Our choice: with no entry shown, or an entry without an address, the jump opens nothing.
    if (!FDatabase.Entries().HasCurrent())
        return;
    const QString url = LabeledEditURL->text();
    if (url.isEmpty())
        return;
    const bool hasScheme = AsciiLower(url.left(4)) == QLatin1String("http");
    FServices.OpenUrl(hasScheme ? url : QStringLiteral("http://") + url);
}

void TForm1::HonlapClick()
{
    FServices.OpenUrl(AppInfo::HomePage());
}

void TForm1::NevjegyClick()
{
    FWindows.AboutBox->move(x() + 27, y() + 50);
    FWindows.AboutBox->show();
}

void TForm1::AboutBoxClosed()
{
    ComboBox1->setFocus();
}
