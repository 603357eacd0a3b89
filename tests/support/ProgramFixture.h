#pragma once

#include "app/ApplicationWindows.h"
#include "app/Unit1.h"
#include "support/FakeServices.h"
#include "support/OpenDatabase.h"
#include "support/TestEntries.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A fresh, complete program (all windows) on the fake desktop, with no settings read, its main window not
// yet shown. An area that needs more (a folder for files, the dialogs at hand) derives its own fixture.
class ProgramTest : public testing::Test
{
protected:
    explicit ProgramTest(const QStringList& commandLine = {})
        : windows(std::make_unique<TApplicationWindows>(services, commandLine)), form(*windows->Form1)
    {
    }

    // As if a database file had been opened: the table filled, the password known, the load finished.
    void OpenWith(const std::vector<TEntry>& entries, const QString& fileName = QStringLiteral("/tmp/mappa/minta.tvx"))
    {
        OpenAsIfLoaded(form, entries, fileName);
    }

    TFakeServices services;
    std::unique_ptr<TApplicationWindows> windows;
    TForm1& form;
};
