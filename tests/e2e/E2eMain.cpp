// Entry of an end-to-end test program: one X desktop for all its tests, ended after the last one.
#include "XDesktop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {
class TDesktopEnvironment : public testing::Environment
{
public:
    void TearDown() override { TXDesktop::Shutdown(); }
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    testing::AddGlobalTestEnvironment(new TDesktopEnvironment);
    return RUN_ALL_TESTS();
}
