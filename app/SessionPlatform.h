#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <vector>

// The Qt platform the program runs on, chosen from the session before the application exists. The user's
// own choice (QT_QPA_PLATFORM) stands. Otherwise a session that offers an X display runs the program on X,
// XWayland under a Wayland desktop included: there its windows come up where it places them, which Wayland
// lets no program do (Wayland stays the fallback). A session with only Wayland runs it natively. Nothing:
// Qt's own choice.
std::optional<QByteArray> SessionPlatform(const QByteArray& chosen, const QByteArray& display,
                                          const QByteArray& waylandDisplay);

// The command line the application object is made with: the program's name, then "-platform" and the
// session's platform (from this process's environment) when one is chosen. None of the program's own
// arguments go to Qt (see ProgramArguments). The choice goes to Qt on this command line and never into the
// environment, so programs started from this one (the opener, the browser) choose their own platform.
// Qt takes out what it reads, so the object lives as long as the application.
class TQtCommandLine
{
public:
    explicit TQtCommandLine(const char* programName);
    TQtCommandLine(const TQtCommandLine&) = delete;
    TQtCommandLine& operator=(const TQtCommandLine&) = delete;

    int& Count() { return FCount; }
    char** Values() { return FValues.data(); }

private:
    QList<QByteArray> FArguments;
    std::vector<char*> FValues; // into FArguments, ended by a null pointer as a C command line is
    int FCount = 0;
};
