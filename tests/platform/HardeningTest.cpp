// Crash dumps off at start, and the built program carries the usual hardening of its ELF file.
#include "platform/Hardening.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString ReadElf(const char* what)
{
    return Run(QStringLiteral("readelf"),
               {QStringLiteral("-W"), QString::fromLatin1(what), QStringLiteral(TITOKVAR_BINARY)});
}
} // namespace

// In a child process, so the test program itself keeps its limits.
TEST(Hardening, DisableCoreDumpsSetsNoCoreAndNotDumpable)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DisableCoreDumps();
        rlimit limit{};
        const bool noCore = getrlimit(RLIMIT_CORE, &limit) == 0 && limit.rlim_cur == 0 && limit.rlim_max == 0;
        const bool notDumpable = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
        _exit((noCore ? 0 : 1) | (notDumpable ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a core limit is left, 2: still dumpable";
}

TEST(Hardening, TheProgramTurnsCoreDumpsOffAtStart)
{
    // The program's socket appears in its runtime folder (here one of the test's own) once it has started;
    // core dumps are switched off before anything else.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    program.setProcessEnvironment(environment);
    // Started with core dumps allowed as far as the hard limit lets, so the program's own switch is seen.
    program.setChildProcessModifier([] {
        rlimit core{};
        if (getrlimit(RLIMIT_CORE, &core) == 0) {
            core.rlim_cur = core.rlim_max;
            setrlimit(RLIMIT_CORE, &core);
        }
    });
    program.start(QStringLiteral(TITOKVAR_BINARY), {});
    ASSERT_TRUE(program.waitForStarted(20000));
    QDeadlineTimer limit(20000);
    while (!QFileInfo::exists(runtime.filePath(QStringLiteral("titokvar3plus"))) && !limit.hasExpired())
        program.waitForFinished(50); // returns at once if the program ended
    ASSERT_EQ(program.state(), QProcess::Running);
    QFile limits(QStringLiteral("/proc/%1/limits").arg(program.processId()));
    ASSERT_TRUE(limits.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(limits.readAll());
    program.kill();
    program.waitForFinished(20000);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Max core file size\\s+0\\s+0\\s"))))
        << text.toStdString();
}

TEST(Hardening, ProgramIsBuiltWithTheUsualHardening)
{
    const QString header = ReadElf("-h");
    ASSERT_FALSE(header.isEmpty()) << "readelf could not read " TITOKVAR_BINARY;
    EXPECT_TRUE(header.contains(QRegularExpression(QStringLiteral("Type:\\s+DYN")))) << "not a PIE";
    EXPECT_TRUE(ReadElf("-l").contains(QStringLiteral("GNU_RELRO"))) << "no read-only relocations";
    const QString dynamic = ReadElf("-d");
    EXPECT_TRUE(dynamic.contains(QStringLiteral("BIND_NOW")) ||
                dynamic.contains(QRegularExpression(QStringLiteral("FLAGS_1\\).*\\bNOW\\b"))))
        << "symbols bound lazily";
    // The sanitizer builds guard the stack and the memory calls their own way.
#if !TITOKVAR_SANITIZED
    const QString symbols = ReadElf("--dyn-syms");
    EXPECT_TRUE(symbols.contains(QStringLiteral("__stack_chk_fail"))) << "no stack protector";
#if TITOKVAR_FORTIFIED
    EXPECT_TRUE(symbols.contains(QRegularExpression(QStringLiteral("__\\w+_chk@")))) << "no fortified calls";
#endif
#endif
}
