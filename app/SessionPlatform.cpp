#include "app/SessionPlatform.h"

#include <QtGlobal>

namespace {
const char* const PlatformVariable = "QT_QPA_PLATFORM";
} // namespace

std::optional<QByteArray> SessionPlatform(const QByteArray& chosen, const QByteArray& display,
                                          const QByteArray& waylandDisplay)
{
    if (!chosen.isEmpty())
        return std::nullopt;
    if (!display.isEmpty())
        return QByteArrayLiteral("xcb;wayland");
    if (!waylandDisplay.isEmpty())
        return QByteArrayLiteral("wayland");
    return std::nullopt;
}

bool ChooseSessionPlatform()
{
    const std::optional<QByteArray> platform =
        SessionPlatform(qgetenv(PlatformVariable), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
    if (platform)
        qputenv(PlatformVariable, *platform);
    return platform.has_value();
}

void ForgetSessionPlatform()
{
    qunsetenv(PlatformVariable);
}
