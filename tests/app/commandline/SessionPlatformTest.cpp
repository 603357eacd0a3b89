// The platform the program asks Qt for, from the session it starts in.
#include "app/SessionPlatform.h"
#include "platform/PlatformServices.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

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

// The command line Qt is made with.
QList<QByteArray> QtArguments(TQtCommandLine& commandLine)
{
    QList<QByteArray> arguments;
    for (int i = 0; i < commandLine.Count(); ++i)
        arguments << QByteArray(commandLine.Values()[i]);
    EXPECT_EQ(commandLine.Values()[commandLine.Count()], nullptr);
    return arguments;
}

TEST(SessionPlatform, XWhereTheSessionOffersItWaylandWhereOnlyItIsAndTheUsersChoiceStands)
{
    struct TCase
    {
        const char* What;
        std::array<const char*, 3> Session; // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY
        const char* Platform;               // what Qt is asked for; nullptr: nothing, Qt reads the variable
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
        const std::optional<QByteArray> before =
            qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? std::optional(qgetenv("QT_QPA_PLATFORM")) : std::nullopt;
        TQtCommandLine commandLine("titokvar");
        QList<QByteArray> expected = {"titokvar"};
        if (c.Platform)
            expected << "-platform" << c.Platform;
        EXPECT_EQ(QtArguments(commandLine), expected);
        // The choice is Qt's alone: the environment the program's children inherit is the session's.
        EXPECT_EQ(qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? std::optional(qgetenv("QT_QPA_PLATFORM"))
                                                               : std::nullopt,
                  before);
    }
}

// The browser the program starts, through the opener, gets the session's environment, not the platform chosen
// for the program: here on an X desktop under Wayland, with a stand-in opener that writes down what it got.
TEST(SessionPlatform, ProgramsStartedThroughTheOpenerChooseTheirOwnPlatform)
{
    TSessionVariables session;
    session.Set({nullptr, ":0", "wayland-0"});
    TQtCommandLine commandLine("titokvar");
    ASSERT_EQ(QtArguments(commandLine).value(2), QByteArray("xcb;wayland")); // a choice was made

    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString opener = bin.filePath(QStringLiteral("xdg-open"));
    QFile script(opener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Written whole, then renamed: the test reads it only once it is complete.
    script.write("#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s\\n' \"$1\" > \"$d/got.tmp\"\n"
                 "env >> \"$d/got.tmp\"\nmv \"$d/got.tmp\" \"$d/got\"\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    TDesktopServices().OpenUrl(QStringLiteral("HTTPS://Pelda.HU/be lepes"));
    qputenv("PATH", path);

    QFile got(bin.filePath(QStringLiteral("got")));
    QElapsedTimer timer;
    timer.start();
    while (!got.exists() && timer.elapsed() < 20000)
        QThread::msleep(20);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << "the opener was not started";
    const QList<QByteArray> lines = got.readAll().split('\n');
    EXPECT_EQ(lines.value(0), QByteArray("HTTPS://Pelda.HU/be lepes"));
    EXPECT_TRUE(lines.contains("DISPLAY=:0")) << "the opener did not get the session's environment";
    for (const QByteArray& line : lines)
        EXPECT_FALSE(line.startsWith("QT_QPA_PLATFORM=")) << line.constData();
}
} // namespace
