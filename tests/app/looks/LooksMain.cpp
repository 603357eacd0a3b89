// The program's fonts and style for every test here, as the program sets them at start.
#include "platform/Fonts.h"
#include "platform/PasswordStyle.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {
class TProgramLooks : public testing::Environment
{
public:
    void SetUp() override
    {
        InstallFontSubstitutes();
        QApplication::setStyle(new TPasswordStyle);
    }
};

[[maybe_unused]] testing::Environment* const ProgramLooks = testing::AddGlobalTestEnvironment(new TProgramLooks);
} // namespace
