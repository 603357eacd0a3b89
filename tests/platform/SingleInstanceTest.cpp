#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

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

TEST(SingleInstance, NameIsPerUserAndOverridable)
{
    const QByteArray saved = qgetenv("TITOKVAR_INSTANCE_NAME");
    qunsetenv("TITOKVAR_INSTANCE_NAME");
    const QString perUser = TSingleInstance::DefaultServerName();
    EXPECT_FALSE(perUser.isEmpty());
    qputenv("TITOKVAR_INSTANCE_NAME", "other-name");
    EXPECT_EQ(TSingleInstance::DefaultServerName(), QStringLiteral("other-name"));
    EXPECT_NE(perUser, QStringLiteral("other-name"));
    if (saved.isNull())
        qunsetenv("TITOKVAR_INSTANCE_NAME");
    else
        qputenv("TITOKVAR_INSTANCE_NAME", saved);
}
