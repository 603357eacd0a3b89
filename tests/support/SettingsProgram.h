#pragma once

#include "app/ApplicationWindows.h"
#include "app/Unit1.h"
#include "support/FakeServices.h"
#include "support/SettingsSandbox.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh program on the fake desktop. The test main gives each test an empty settings store; Start()
// builds the windows, which read whatever the test has put into the store by then.
class SettingsProgramTest : public testing::Test
{
protected:
    TForm1& Start(const QStringList& commandLine = {})
    {
        windows = std::make_unique<TApplicationWindows>(services, commandLine);
        return *windows->Form1;
    }

    QTemporaryDir dir; // the test's files
    TFakeServices services;
    std::unique_ptr<TApplicationWindows> windows;
};
