#include "platform/PlatformServices.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#else
#include <QProcess>
#endif

#include <memory>

namespace {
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
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), DisplayText(text), QMessageBox::Ok);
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
    auto* dialog =
        new QFileDialog(nullptr, QString(), options.Directory.isEmpty() ? QDir::currentPath() : options.Directory,
                        QtFileFilter(options.Filter));
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setDefaultSuffix(options.DefaultSuffix);
    dialog->setOption(QFileDialog::ReadOnly, false);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true); // asked by GetSaveFileName, for the real name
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

bool TDesktopServices::AskQuestion(const QString& text, const QString& yes, const QString& no, const QPoint& topLeft)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), DisplayText(text));
    box.setTextFormat(Qt::PlainText);
    QPushButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton* noButton = box.addButton(no, QMessageBox::RejectRole);
    box.setDefaultButton(noButton);
    box.setEscapeButton(noButton);
    box.move(topLeft);
    box.exec();
    return box.clickedButton() == yesButton;
}

QString TDesktopServices::GetOpenFileName(const TFileDialogOptions& options)
{
    return RunFileDialog(options, QFileDialog::AcceptOpen);
}

QString TDesktopServices::GetSaveFileName(const TFileDialogOptions& options)
{
    TFileDialogOptions current = options;
    for (;;) {
        const QString chosen = RunSaveDialog(current);
        if (chosen.isEmpty())
            return {};
        const QString path = WithDefaultSuffix(chosen, options.DefaultSuffix);
        if (!QFileInfo::exists(path) || ConfirmOverwrite(path))
            return path;
        // "No": the dialog comes back with the name that was typed, as a save dialog does.
        current.Directory = QFileInfo(path).absolutePath();
        current.FileName = QFileInfo(chosen).fileName();
    }
}

QString TDesktopServices::RunSaveDialog(const TFileDialogOptions& options)
{
    return RunFileDialog(options, QFileDialog::AcceptSave);
}

bool TDesktopServices::ConfirmOverwrite(const QString& path)
{
    // Qt's own question, in the language of Qt's translation.
    const QString question =
        QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(path));
    return QMessageBox::warning(nullptr, QApplication::applicationDisplayName(), question,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void TDesktopServices::OpenUrl(const QString& address)
{
    // The text goes to the opener as it is: a QUrl would rewrite it ("HTTP" lower-cased, colons dropped).
#ifdef Q_OS_WIN
    ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(address.utf16()), nullptr, nullptr,
                  SW_SHOWMAXIMIZED);
#else
    QProcess::startDetached(QStringLiteral("xdg-open"), {address});
#endif
}

QString WithDefaultSuffix(const QString& path, const QString& defaultSuffix)
{
    if (defaultSuffix.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + defaultSuffix;
}

QString QtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns =
            QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
        // A description that already names its patterns keeps them once.
        filters << (parts[i].endsWith(patterns) ? parts[i] : parts[i] + patterns);
    }
    return filters.join(QStringLiteral(";;"));
}
