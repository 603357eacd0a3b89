/*
 * Picks the Qt platform from the session's environment and builds the command line the application
 * object is made with, adding a "-platform" argument only when a platform was picked.
 */
#include "app/SessionPlatform.h"

#include <QtGlobal>

std::optional<QByteArray> SessionPlatform(const QByteArray& chosen, const QByteArray& display,
                                          const QByteArray& waylandDisplay)
{
    // Any non-empty QT_QPA_PLATFORM wins: nothing is returned, so no "-platform" argument
    // overrides it.
    if (!chosen.isEmpty())
        return std::nullopt;
    // Qt reads a semicolon-separated list as a fallback list: it tries xcb first and wayland if
    // xcb fails.
    if (!display.isEmpty())
        return QByteArrayLiteral("xcb;wayland");
    if (!waylandDisplay.isEmpty())
        return QByteArrayLiteral("wayland");
    return std::nullopt;
}

TQtCommandLine::TQtCommandLine(const char* programName) : FArguments{QByteArray(programName)}
{
    if (const std::optional<QByteArray> platform =
            SessionPlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")))
        FArguments << QByteArrayLiteral("-platform") << *platform;
    // The pointers are taken only after every argument has been appended to the list.
    for (QByteArray& argument : FArguments)
        FValues.push_back(argument.data());
    // Ends the array with a null pointer, as a C argv does, which FCount leaves out: the name,
    // "-platform" and "xcb;wayland" give a count of 3 over four pointers.
    FValues.push_back(nullptr);
    FCount = static_cast<int>(FArguments.size());
}
