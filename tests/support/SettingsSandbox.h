#pragma once

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Points the program's settings store at an empty folder of its own while it lives, so a test reads
// only what it stored itself and writes nowhere near the user's settings.
class TSettingsSandbox
{
public:
    TSettingsSandbox() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FDir.path()); }
    ~TSettingsSandbox()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    TSettingsSandbox(const TSettingsSandbox&) = delete;
    TSettingsSandbox& operator=(const TSettingsSandbox&) = delete;

    // Stores one value as the program would find it.
    static void Put(const QString& key, const QString& value)
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Brightfold", "Zarka");
        settings.setValue(key, value);
    }

    // One stored value, empty when missing.
    static QString Stored(const QString& key)
    {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Brightfold", "Zarka").value(key).toString();
    }

private:
    QTemporaryDir FDir;
};

// Gives every test an empty settings store of its own: a window test that closes the main window
// writes the settings, and the next test must not start from them.
class TSettingsSandboxPerTest : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override { FSandbox = std::make_unique<TSettingsSandbox>(); }
    void OnTestEnd(const testing::TestInfo&) override { FSandbox.reset(); }

private:
    std::unique_ptr<TSettingsSandbox> FSandbox;
};
