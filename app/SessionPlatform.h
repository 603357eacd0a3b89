#pragma once

#include <QByteArray>

#include <optional>

// The Qt platform the program runs on, chosen from the session before the application exists. The user's
// own choice (QT_QPA_PLATFORM) stands. Otherwise a session that offers an X display runs the program on X,
// XWayland under a Wayland desktop included: there its windows come up where it places them, which Wayland
// lets no program do (Wayland stays the fallback). A session with only Wayland runs it natively. Nothing:
// Qt's own choice.
std::optional<QByteArray> SessionPlatform(const QByteArray& chosen, const QByteArray& display,
                                          const QByteArray& waylandDisplay);

// Asks Qt for the session's platform, from this process's environment, before the application exists; true
// when a choice was made. Once the application exists, ForgetSessionPlatform takes it back: programs started
// from this one (the browser) choose their own.
bool ChooseSessionPlatform();
void ForgetSessionPlatform();
