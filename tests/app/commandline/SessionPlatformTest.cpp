// The platform the program asks Qt for, from the session it starts in.
#include "app/SessionPlatform.h"

#include <gtest/gtest.h>

#include <array>

namespace {
// Sets the session's variables for one case (nullptr: unset) and puts the test's own back afterwards.
class TSessionVariables
{
public:
    TSessionVariables()
    {
        for (std::size_t i = 0; i < Names.size(); ++i)
            FSaved[i] =
                qEnvironmentVariableIsSet(Names[i]) ? std::optional<QByteArray>(qgetenv(Names[i])) : std::nullopt;
    }
    ~TSessionVariables()
    {
        for (std::size_t i = 0; i < Names.size(); ++i)
            Set(Names[i], FSaved[i] ? FSaved[i]->constData() : nullptr);
    }
    void Set(const std::array<const char*, 3>& values)
    {
        for (std::size_t i = 0; i < Names.size(); ++i)
            Set(Names[i], values[i]);
    }

    static constexpr std::array<const char*, 3> Names = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

private:
    static void Set(const char* name, const char* value)
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    std::array<std::optional<QByteArray>, 3> FSaved;
};

TEST(SessionPlatform, XWhereTheSessionOffersItWaylandWhereOnlyItIsAndTheUsersChoiceStands)
{
    struct TCase
    {
        const char* What;
        std::array<const char*, 3> Session; // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY
        const char* Platform;               // what Qt is asked for; nullptr: the variable stays as it was
    };
    const TCase cases[] = {
        {"Wayland desktop with XWayland", {nullptr, ":0", "wayland-0"}, "xcb;wayland"},
        {"the same, platform set empty", {"", ":0", "wayland-0"}, "xcb;wayland"},
        {"X desktop", {nullptr, ":1", nullptr}, "xcb;wayland"},
        {"X desktop, Wayland display empty", {nullptr, ":1", ""}, "xcb;wayland"},
        {"Wayland only", {nullptr, nullptr, "wayland-1"}, "wayland"},
        {"Wayland only, X display empty", {"", "", "/run/user/1000/wayland-1"}, "wayland"},
        {"no display at all", {nullptr, nullptr, nullptr}, nullptr},
        {"the user chose Wayland", {"wayland", ":0", "wayland-0"}, nullptr},
        {"the user chose X", {"xcb", ":0", "wayland-0"}, nullptr},
        {"the user chose offscreen", {"offscreen", nullptr, "wayland-0"}, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TSessionVariables session;
        session.Set(c.Session);
        const QByteArray before = qgetenv("QT_QPA_PLATFORM");
        const bool chosen = ChooseSessionPlatform();
        EXPECT_EQ(chosen, c.Platform != nullptr);
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), c.Platform ? QByteArray(c.Platform) : before);
        if (chosen) {
            ForgetSessionPlatform(); // once the application exists: programs started from it choose their own
            EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
        }
    }
}
} // namespace
