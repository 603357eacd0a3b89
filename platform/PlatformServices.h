#pragma once

#include <QPoint>
#include <QString>

// What the program asks of the desktop, in one replaceable place: message boxes at a screen position,
// the open and save file dialogs, and browser launches. The main window holds one and every window
// reaches it through the main window; tests put a recording fake in its place.

struct TFileDialogOptions
{
    QString Filter;        // as the program states it: "description|pattern", e.g. ".tvx fájl|*.tvx"
    QString DefaultSuffix; // appended when the typed name has none, e.g. "tvx"
    QString Directory;     // the folder to start in; empty: the process's current folder
    QString FileName;      // the name to start with
};

class TPlatformServices
{
public:
    virtual ~TPlatformServices() = default;

    // Modal message: no icon, one OK button, caption = the application title, top-left corner at
    // `topLeft` in screen coordinates. Line breaks in `text` are carriage returns.
    virtual void ShowMessage(const QString& text, const QPoint& topLeft) = 0;
    // The same, centred on the screen.
    virtual void ShowMessageCentred(const QString& text) = 0;
    // Modal question, placed and captioned as ShowMessage places a message, with two buttons captioned
    // `yes` and `no` ("&" marks their keys). `no` is the default button, and Esc and the close box answer
    // it too. True when the user chose `yes`.
    virtual bool AskQuestion(const QString& text, const QString& yes, const QString& no, const QPoint& topLeft) = 0;

    // The chosen file's full path, or an empty string when the dialog was cancelled.
    virtual QString GetOpenFileName(const TFileDialogOptions& options) = 0;
    // Asks before replacing an existing file.
    virtual QString GetSaveFileName(const TFileDialogOptions& options) = 0;

    // Opens an address in the default browser; the outcome is not examined.
    virtual void OpenUrl(const QString& address) = 0;
};

class QWidget;

// The real desktop: QMessageBox, QFileDialog, and the system's opener for addresses.
class TDesktopServices : public TPlatformServices
{
public:
    // The window the boxes and file dialogs are kept above when no dialog of the program is up.
    void SetMainWindow(QWidget* mainWindow) { FMainWindow = mainWindow; }
    void ShowMessage(const QString& text, const QPoint& topLeft) override;
    void ShowMessageCentred(const QString& text) override;
    bool AskQuestion(const QString& text, const QString& yes, const QString& no, const QPoint& topLeft) override;
    QString GetOpenFileName(const TFileDialogOptions& options) override;
    // The overwrite question is ours, asked for the name that is written, default extension included:
    // a desktop's own dialog may add the extension only after its own check.
    QString GetSaveFileName(const TFileDialogOptions& options) override;
    // Hands the text unchanged to the system's opener: xdg-open on Linux, the shell's open verb on Windows.
    void OpenUrl(const QString& address) override;

protected:
    // The two steps of the save dialog, replaceable in tests: the name the dialog gives back (empty:
    // cancelled), and the question whether an existing file may be replaced.
    virtual QString RunSaveDialog(const TFileDialogOptions& options);
    virtual bool ConfirmOverwrite(const QString& path);

private:
    QWidget* FMainWindow = nullptr;
};

// `path` as it is written: with "." and `defaultSuffix` appended when its file name has no dot.
QString WithDefaultSuffix(const QString& path, const QString& defaultSuffix);

// ".tvx fájl|*.tvx" -> ".tvx fájl (*.tvx)": the program's filter form in Qt's form.
QString QtFileFilter(const QString& filter);
