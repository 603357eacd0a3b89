#include "platform/PlatformServices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include <memory>

namespace
{
// The program writes line breaks as carriage returns; a Qt label breaks lines at line feeds.
QString DisplayText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Not a child of the main window: it may be disabled while the message is shown.
void RunMessageBox(const QString& text, const QPoint* topLeft)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), DisplayText(text),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    if (topLeft != nullptr) {
        box.move(*topLeft);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        box.adjustSize();
        box.move(screen->geometry().center() - box.rect().center());
    }
    box.exec();
}

QFileDialog* MakeFileDialog(const TFileDialogOptions& options, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(nullptr, QString(),
                                   options.Directory.isEmpty() ? QDir::currentPath() : options.Directory,
                                   QtFileFilter(options.Filter));
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setDefaultSuffix(options.DefaultSuffix);
    dialog->setOption(QFileDialog::ReadOnly, false);
    if (!options.FileName.isEmpty())
        dialog->selectFile(options.FileName);
    return dialog;
}

QString RunFileDialog(const TFileDialogOptions& options, QFileDialog::AcceptMode mode)
{
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(options, mode));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog->selectedFiles().constFirst());
}
} // namespace

void TDesktopServices::ShowMessage(const QString& text, const QPoint& topLeft)
{
    RunMessageBox(text, &topLeft);
}

void TDesktopServices::ShowMessageCentred(const QString& text)
{
    RunMessageBox(text, nullptr);
}

QString TDesktopServices::GetOpenFileName(const TFileDialogOptions& options)
{
    return RunFileDialog(options, QFileDialog::AcceptOpen);
}

QString TDesktopServices::GetSaveFileName(const TFileDialogOptions& options)
{
    // A save dialog asks before replacing an existing file unless told otherwise.
    return RunFileDialog(options, QFileDialog::AcceptSave);
}

void TDesktopServices::OpenUrl(const QString& address)
{
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

QString QtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QLatin1Char(')');
    return filters.join(QStringLiteral(";;"));
}
