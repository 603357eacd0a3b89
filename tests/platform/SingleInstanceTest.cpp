#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QString TestServerName(const char* suffix)
{
    return QStringLiteral("titokvar-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(suffix));
}
} // namespace

TEST(SingleInstance, SecondStartReachesTheFirstAndAsksItToComeForward)
{
    const QString name = TestServerName("pair");
    TSingleInstance second(name);
    EXPECT_FALSE(second.AskRunningToRaise()); // nobody runs yet

    TSingleInstance first(name);
    ASSERT_TRUE(first.Listen());
    QSignalSpy raised(&first, &TSingleInstance::RaiseRequested);
    EXPECT_TRUE(second.AskRunningToRaise());
    EXPECT_TRUE(raised.wait(5000));
    EXPECT_EQ(raised.count(), 1);
}

TEST(SingleInstance, SocketLeftByACrashedRunDoesNotBlockTheStart)
{
    const QString name = TestServerName("stale");
    QFile stale(QDir::tempPath() + QLatin1Char('/') + name);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    TSingleInstance first(name);
    EXPECT_FALSE(first.AskRunningToRaise());
    EXPECT_TRUE(first.Listen());
}

// No environment variable moves the name: the program a user installs behaves the same in every shell.
TEST(SingleInstance, NameLiesInTheUsersRuntimeFolder)
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("TITOKVAR_INSTANCE_NAME", "other-name"); // the old test hook, gone from the program
    EXPECT_EQ(TSingleInstance::DefaultServerName(), runtime.path() + QStringLiteral("/titokvar3plus"));
    qunsetenv("TITOKVAR_INSTANCE_NAME");
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}
