// Test entry point: a QApplication on the offscreen platform, settings and home kept away from the user's.
// Tests of code without windows get a QCoreApplication instead (TV_TEST_WITHOUT_WIDGETS).
#include "support/SettingsSandbox.h"

#ifdef TV_TEST_WITHOUT_WIDGETS
#include <QCoreApplication>
using TTestApplication = QCoreApplication;
#else
#include <QApplication>
using TTestApplication = QApplication;
#endif
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    // Settings, caches and the home folder go to a throw-away folder for the whole run.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    QStandardPaths::setTestModeEnabled(true);

    testing::UnitTest::GetInstance()->listeners().Append(new TSettingsSandboxPerTest);

    TTestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
