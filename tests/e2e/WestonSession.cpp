/*
 * Starts the weston compositor on its headless back end in a private runtime folder and reports
 * when its Wayland socket, and optionally its X server's display, exist. Start builds the command
 * line and launches it through TChildProcess with an environment that empties the outer displays.
 * It then polls for the socket file and, with XWayland, scrapes the log that WaitForXDisplay reads
 * through Log. WaylandDisplay, the log path and the socket all derive from FRuntime.
 */
#include "WestonSession.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const char* const SocketName = "wayland-titokvar";
} // namespace

bool TWestonSession::Start(bool withX)
{
    // A runtime folder that could not be created fails the start before any process is launched.
    if (!FRuntime.isValid())
        return false;
    const QByteArray runtime = QFile::encodeName(FRuntime.path());
    QList<QByteArray> argv = {"weston",
                              "--backend=headless-backend.so",
                              "--use-pixman",
                              "--width=1280",
                              "--height=1024",
                              "--idle-time=0", // no screen lock while a slow test runs
                              "--socket=" + QByteArray(SocketName),
                              "--log=" + runtime + "/weston.log"};
    if (withX)
        argv.append("--xwayland");
    // The compositor's own session only: no display of the test's surroundings reaches it.
    if (!FWeston.Start(argv, {"XDG_RUNTIME_DIR=" + runtime, "WAYLAND_DISPLAY=", "DISPLAY=", "HOME=" + runtime}))
        return false;
    // The socket file appearing under the runtime folder is the sign that the compositor accepts
    // clients.
    if (!WaitUntil([&] { return QFileInfo::exists(QFile::decodeName(WaylandDisplay())); }))
        return false;
    if (withX)
        FXDisplay = WaitForXDisplay();
    // Without X, success rests on the socket alone; with X, an empty display name from the log
    // counts as a failed start.
    return !withX || !FXDisplay.isEmpty();
}

QByteArray TWestonSession::WaylandDisplay() const
{
    return QFile::encodeName(FRuntime.filePath(QString::fromLatin1(SocketName)));
}

QString TWestonSession::Log() const
{
    QFile log(FRuntime.filePath(QStringLiteral("weston.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

QByteArray TWestonSession::WaitForXDisplay()
{
    // "xserver listening on display :1": XWayland itself starts at the first X client.
    static const QRegularExpression listening(QStringLiteral("listening on display (:\\d+)"));
    QByteArray display;
    WaitUntil([&] {
        const QRegularExpressionMatch match = listening.match(Log());
        if (match.hasMatch())
            display = match.captured(1).toLatin1();
        return !display.isEmpty();
    });
    return display;
}
