// Runs the built program twice, as a user would start it a second time.
#include "support/ProgramProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {
QProcessEnvironment ProgramEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TITOKVAR_INSTANCE_NAME"),
                       QStringLiteral("titokvar-process-test-%1").arg(QCoreApplication::applicationPid()));
    return environment;
}
} // namespace

TEST(SingleInstanceProcess, SecondStartRaisesTheFirstAndEndsWithZero)
{
    QProcess first;
    QProcessEnvironment firstEnvironment = ProgramEnvironment();
    firstEnvironment.insert(QStringLiteral("TITOKVAR_INSTANCE_REPORT"), QStringLiteral("1"));
    first.setProcessEnvironment(firstEnvironment);
    first.start(QStringLiteral(TITOKVAR_BINARY), {});
    ASSERT_TRUE(WaitForLine(first, "listening"));

    // Even with a file to open, the second start only asks the first to come forward.
    QProcess second;
    second.setProcessEnvironment(ProgramEnvironment());
    second.start(QStringLiteral(TITOKVAR_BINARY), {QStringLiteral("/tmp/nincs-ilyen.tvx")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_TRUE(WaitForLine(first, "raised"));
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitCode(), 0);
}
