#pragma once

// The built program started on the test desktop as a person starts it, with its own throw-away home,
// settings, runtime folder and a stand-in for the system's opener.

#include "XDesktop.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Texts a person sees, as the program writes them.
namespace Seen {
inline const QString MainTitle = QStringLiteral("Titokvar 3+");
inline const QString PasswordPrompt = QString::fromUtf8("Adatbázis jelszó");
inline const QString UnsavedPrompt = QString::fromUtf8("Adatbázis változás");
} // namespace Seen

// The program under test: the one built here, or the one TITOKVAR_E2E_PROGRAM names (another build of it).
QString ProgramPath();

// One folder of throw-away files shared by the starts of one test (the single-instance test starts twice).
class TProgramHome
{
public:
    TProgramHome();
    QString Path() const { return FDir.path(); }
    QString File(const QString& name) const { return FDir.filePath(name); }
    // Settings the program reads at start ("dboption", "dbdefaultname", ...).
    void WriteSettings(const QList<std::pair<QString, QString>>& values);
    // The arguments the stand-in opener got, one start a line.
    QString OpenerLog() const;
    // The environment the stand-in opener got at its last start, a variable a line.
    QStringList OpenerEnvironment() const;
    // Variables the program starts with over the test desktop's and the home's own (DISPLAY, QT_QPA_PLATFORM
    // ...): a Wayland session's or a locale, say. An empty value unsets the variable.
    void SetSession(const QList<std::pair<QString, QString>>& variables) { FSession += variables; }
    QProcessEnvironment Environment() const;

private:
    QTemporaryDir FDir;
    QList<std::pair<QString, QString>> FSession;
};

class TProgramRun
{
public:
    TProgramRun(TProgramHome& home, const QStringList& arguments = {});
    // Ends the program if it still runs. After a failure, prints its output and saves the screen.
    ~TProgramRun();

    int Pid() const { return static_cast<int>(FProcess.processId()); }
    bool Running() const { return FProcess.state() != QProcess::NotRunning; }
    // Waits for the program to end by itself; false when it is still running after the limit.
    bool WaitForExit(int limitMs = WaitLimitMs);
    int ExitCode() const { return FProcess.exitCode(); }
    QByteArray Output();

    // The main window, once it is managed.
    Window MainWindow();
    Window WaitForWindow(const QString& title) { return FDesktop.WaitForWindow(Pid(), title); }
    // The program's window the window manager has active, 0 when another program's (or none) is.
    Window ActiveWindowOfMine();

    // A point of the main window's client area below the menu bar (the 316 x 354 area the controls are
    // placed on), on the screen.
    QPoint OnMainArea(int x, int y);

    TXDesktop& Desktop() { return FDesktop; }

private:
    TXDesktop& FDesktop;
    QProcess FProcess;
    Window FMain = 0;
};
