// Entry of an end-to-end test program: one X desktop and one pair of accessibility buses for all its tests,
// ended after the last one.
#include "AtSpi.h"
#include "XDesktop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {
class TDesktopEnvironment : public testing::Environment
{
public:
    void TearDown() override
    {
        TAtSpi::Shutdown();
        TXDesktop::Shutdown();
    }
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Nothing the tests start (servers, window managers, compositors, the program) reaches the user's own
    // session or accessibility bus; the accessibility side sets up buses of its own.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("AT_SPI_BUS_ADDRESS");
    QCoreApplication app(argc, argv);
    testing::AddGlobalTestEnvironment(new TDesktopEnvironment);
    return RUN_ALL_TESTS();
}
