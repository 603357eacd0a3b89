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
    QCoreApplication app(argc, argv);
    testing::AddGlobalTestEnvironment(new TDesktopEnvironment);
    return RUN_ALL_TESTS();
}
