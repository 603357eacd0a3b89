#include "ProgramRun.h"

#include "AtSpi.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QSettings>

#include <gtest/gtest.h>

namespace {
// Stands in for xdg-open: records its environment and then its argument instead of starting a browser.
const char* const OpenerScript = "#!/bin/sh\nenv > \"$(dirname \"$0\")/../opener.env\"\n"
                                 "printf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/../opener.log\"\n";
// Height of the client area below the menu bar; OnMainArea measures from the window's bottom edge
// with it.
constexpr int MainAreaHeight = 354;
} // namespace

QString ProgramPath()
{
    // An empty or unset variable falls back to the build's own binary.
    const QString other = qEnvironmentVariable("TITOKVAR_E2E_PROGRAM");
    return other.isEmpty() ? QStringLiteral(TITOKVAR_BINARY) : other;
}

TProgramHome::TProgramHome()
{
    QDir dir(FDir.path());
    for (const char* sub : {"home/.config", "home/.cache", "home/.local/share", "run", "bin"})
        dir.mkpath(QString::fromLatin1(sub));
    // The runtime folder gets owner-only access, as the XDG base directory rules ask of
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(File(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile opener(File(QStringLiteral("bin/xdg-open")));
    if (opener.open(QIODevice::WriteOnly))
        opener.write(OpenerScript);
    opener.close();
    // Executable so that the program, which finds "bin" first on PATH, runs it in place of the
    // system's xdg-open.
    opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TProgramHome::WriteSettings(const QList<std::pair<QString, QString>>& values)
{
    // The same file StoredMainWindowCorner reads; QSettings writes the values out when it goes out
    // of scope.
    QSettings settings(File(QStringLiteral("home/.config/Brightfold/Zarka.conf")), QSettings::IniFormat);
    for (const auto& [key, value] : values)
        settings.setValue(key, value);
}

QString TProgramHome::OpenerLog() const
{
    QFile log(File(QStringLiteral("opener.log")));
    // Empty when the opener was never started.
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

QStringList TProgramHome::OpenerEnvironment() const
{
    QFile environment(File(QStringLiteral("opener.env")));
    // The file ends with a newline, so the list ends with an empty string.
    return environment.open(QIODevice::ReadOnly) ? QString::fromUtf8(environment.readAll()).split(QLatin1Char('\n'))
                                                 : QStringList();
}

QProcessEnvironment TProgramHome::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Drops what would lead the program to the user's own display, Wayland session or session
    // manager.
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS",
                             "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(TXDesktop::Get().DisplayName()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The test's own session bus only, never the user's: the program finds the accessibility bus through it,
    // as on a desktop (Qt 6.4 connects to an AT_SPI_BUS_ADDRESS but never registers there).
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(TAtSpi::Get().SessionBus()));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), File(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), File(QStringLiteral("home/.config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), File(QStringLiteral("home/.cache")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), File(QStringLiteral("home/.local/share")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), File(QStringLiteral("run")));
    environment.insert(QStringLiteral("PATH"),
                       File(QStringLiteral("bin")) + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    // Applied last, so these override everything set above; for example {"LANG", ""} removes LANG.
    for (const auto& [name, value] : FSession) {
        if (value.isEmpty())
            environment.remove(name);
        else
            environment.insert(name, value);
    }
    return environment;
}

TProgramRun::TProgramRun(TProgramHome& home, const QStringList& arguments) : FDesktop(TXDesktop::Get())
{
    FProcess.setProcessEnvironment(home.Environment());
    FProcess.setWorkingDirectory(home.File(QStringLiteral("home")));
    // Output and the failure dump then hold stdout and stderr interleaved.
    FProcess.setProcessChannelMode(QProcess::MergedChannels);
    FProcess.setChildProcessModifier(EndWithParent);
    FProcess.start(ProgramPath(), arguments);
    FProcess.waitForStarted();
}

TProgramRun::~TProgramRun()
{
    if (Running()) {
        // Killed before reading, so readAll below gets everything it wrote.
        FProcess.kill();
        FProcess.waitForFinished();
    }
    if (!testing::Test::HasFailure())
        return;
    const QByteArray output = FProcess.readAll();
    if (!output.isEmpty())
        std::fprintf(stderr, "program output:\n%s\n", output.constData());
    // The screen as the failure left it, next to the test program.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QString name = QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(test->name());
    // Parameterised names hold '/', e.g. "Items/MenuHint" and ".../Enabled", which would otherwise
    // make the path run into folders.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString shot = QDir::currentPath() + QStringLiteral("/e2e-failure-") + name + QStringLiteral(".ppm");
    if (FDesktop.SaveScreen(shot))
        std::fprintf(stderr, "screen saved to %s\n", qPrintable(shot));
}

bool TProgramRun::WaitForExit(int limitMs)
{
    // Checked first because waitForFinished returns false for a process that has already ended.
    return FProcess.state() == QProcess::NotRunning || FProcess.waitForFinished(limitMs);
}

QByteArray TProgramRun::Output()
{
    return FProcess.readAll();
}

Window TProgramRun::MainWindow()
{
    // Only a nonzero window is kept, so after a 0 the next call waits again.
    if (!FMain)
        FMain = FDesktop.WaitForWindow(Pid(), Seen::MainTitle);
    return FMain;
}

Window TProgramRun::ActiveWindowOfMine()
{
    const Window active = FDesktop.ActiveWindow();
    return active && FDesktop.PidOf(active) == Pid() ? active : 0;
}

QPoint TProgramRun::OnMainArea(int x, int y)
{
    const TScreenRect main = FDesktop.Geometry(MainWindow());
    // With the window at Y = 100 and 400 high, the area starts at 146, so OnMainArea(10, 5) gives
    // (X + 10, 151).
    return {main.X + x, main.Y + main.Height - MainAreaHeight + y};
}
