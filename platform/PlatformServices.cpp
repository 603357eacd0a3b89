#include "platform/PlatformServices.h"

#include "platform/OwnedDialog.h"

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

// Keeps `box` above the program's dialog that is up, else above the main window, so that a Wayland
// compositor too stacks it there and gives it the focus. Not a child: its owner may be blocked meanwhile.
void KeepAboveProgram(QWidget& box, QWidget* mainWindow)
{
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr)
        owner = mainWindow;
    if (owner != nullptr)
        SetTransientOwner(box, *owner);
}

// The box's frame corner at `topLeft`. Sized first: Qt places a window by its frame only when its size is
// settled before its first showing; a box that sizes itself then would be placed by its client area.
void PlaceBox(QMessageBox& box, const QPoint& topLeft)
{
    box.adjustSize();
    box.move(topLeft);
}

void RunMessageBox(const QString& text, const QPoint* topLeft, QWidget* mainWindow)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), DisplayText(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    KeepAboveProgram(box, mainWindow);
    if (topLeft != nullptr) {
        PlaceBox(box, *topLeft);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        box.adjustSize();
        PlaceBox(box, screen->geometry().center() - box.rect().center());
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

QString RunFileDialog(const TFileDialogOptions& options, QFileDialog::AcceptMode mode, QWidget* mainWindow)
{
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(options, mode));
    KeepAboveProgram(*dialog, mainWindow);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog->selectedFiles().constFirst());
}
} // namespace

void TDesktopServices::ShowMessage(const QString& text, const QPoint& topLeft)
{
    RunMessageBox(text, &topLeft, FMainWindow);
}

void TDesktopServices::ShowMessageCentred(const QString& text)
{
    RunMessageBox(text, nullptr, FMainWindow);
}

bool TDesktopServices::AskQuestion(const QString& text, const QString& yes, const QString& no, const QPoint& topLeft)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), DisplayText(text));
    box.setTextFormat(Qt::PlainText);
    QPushButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton* noButton = box.addButton(no, QMessageBox::RejectRole);
    box.setDefaultButton(noButton);
    box.setEscapeButton(noButton);
    KeepAboveProgram(box, FMainWindow);
    PlaceBox(box, topLeft);
    box.exec();
    return box.clickedButton() == yesButton;
}

QString TDesktopServices::GetOpenFileName(const TFileDialogOptions& options)
{
    return RunFileDialog(options, QFileDialog::AcceptOpen, FMainWindow);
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
    return RunFileDialog(options, QFileDialog::AcceptSave, FMainWindow);
}

bool TDesktopServices::ConfirmOverwrite(const QString& path)
{
    // Qt's own question, in the language of Qt's translation.
    const QString question =
        QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(path));
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), question,
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    KeepAboveProgram(box, FMainWindow);
    return box.exec() == QMessageBox::Yes;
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
