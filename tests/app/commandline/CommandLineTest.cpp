// --help, -h and --version: answered on standard output before anything else starts.
#include "app/CommandLine.h"

#include <QLocalServer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
const std::string VersionLine = "Titokvar 3+ 3.0.0.0\n";

std::optional<int> Answer(std::vector<const char*> arguments, std::ostream& out)
{
    arguments.insert(arguments.begin(), "titokvar");
    return AnswerTerminalOptions(static_cast<int>(arguments.size()), arguments.data(), out);
}
} // namespace

TEST(TerminalOptions, OnlyTheExactOptionsAsFirstArgumentAreAnswered)
{
    struct TCase
    {
        std::vector<const char*> Arguments;
        bool Answered;
        std::string Output;
    };
    const TCase cases[] = {
        {{"--help"}, true, UsageText()},
        {{"-h"}, true, UsageText()},
        {{"--version"}, true, VersionLine},
        {{"--version", "jelszavak.tvx"}, true, VersionLine}, // what follows the first argument is ignored
        {{}, false, ""},
        {{"jelszavak.tvx", "--help"}, false, ""}, // only the first argument counts
        {{"./--help"}, false, ""},                // a file of that name
        {{"--HELP"}, false, ""},                  // unlike "--debug", the terminal options have one spelling
        {{"--Version"}, false, ""},
        {{"-help"}, false, ""},
        {{"--debug"}, false, ""},
        {{"--help=x"}, false, ""},
        {{""}, false, ""},
    };
    for (const TCase& c : cases) {
        std::ostringstream out;
        const std::optional<int> answered = Answer(c.Arguments, out);
        SCOPED_TRACE(c.Arguments.empty() ? std::string("(none)") : std::string(c.Arguments[0]));
        EXPECT_EQ(answered, c.Answered ? std::optional<int>(0) : std::nullopt);
        EXPECT_EQ(out.str(), c.Output);
    }
}

// The program's arguments as written: Qt's option names too, which Qt would take out of them.
TEST(ProgramArguments, AreTakenAsWrittenQtOptionNamesIncluded)
{
    const std::vector<std::vector<const char*>> cases = {
        {},
        {"jelszavak.tvx"},
        {"-reverse"},
        {"-style", "fusion"},
        {"-platform", "offscreen"},
        {"--debug", "-qwindowgeometry", "10x10"},
        {"Jelszavak és titkok.tvx"},
    };
    for (const std::vector<const char*>& arguments : cases) {
        std::vector<const char*> argv = {"titokvar"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        QStringList expected;
        for (const char* argument : arguments)
            expected << QString::fromUtf8(argument);
        EXPECT_EQ(ProgramArguments(static_cast<int>(argv.size()), argv.data()), expected);
    }
}

TEST(TerminalOptions, UsageTextIsHungarianAndFitsATerminal)
{
    const QString usage = QString::fromUtf8(UsageText());
    EXPECT_TRUE(usage.startsWith(QStringLiteral("Használat: titokvar"))) << usage.toStdString();
    EXPECT_TRUE(usage.endsWith(QLatin1Char('\n')));
    for (const QString& line : usage.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), 80) << line.toStdString();
}

TEST(TerminalOptions, TextThatCannotBeWrittenEndsWithOne)
{
    std::ostream nowhere(nullptr); // every write fails, as on a full disk
    EXPECT_EQ(Answer({"--version"}, nowhere), 1);
    EXPECT_EQ(Answer({"--help"}, nowhere), 1);
}

// The built program, started as from a terminal with no display at all: it answers and ends, and a
// running copy (here a socket under the name the program would look for) hears nothing of it.
class TerminalProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The program looks for a running copy in the user's runtime folder: here a folder of the test's own.
        ASSERT_TRUE(RuntimeFolder.isValid());
        ASSERT_TRUE(RunningCopy.listen(RuntimeFolder.filePath(QStringLiteral("titokvar3plus"))))
            << RunningCopy.errorString().toStdString();
        Environment.remove(QStringLiteral("DISPLAY"));
        Environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        Environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder.path());
    }

    bool RunningCopyWasContacted()
    {
        RunningCopy.waitForNewConnection(100);
        return RunningCopy.hasPendingConnections();
    }

    QTemporaryDir RuntimeFolder; // made owner-only, as a runtime folder must be
    QLocalServer RunningCopy;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(TerminalProcessTest, HelpAndVersionAnswerOnStandardOutputAndEnd)
{
    const std::pair<const char*, std::string> cases[] = {
        {"--help", UsageText()},
        {"-h", UsageText()},
        {"--version", VersionLine},
    };
    for (const auto& [argument, expected] : cases) {
        SCOPED_TRACE(argument);
        QProcess program;
        program.setProcessEnvironment(Environment);
        program.start(QStringLiteral(TITOKVAR_BINARY), {QString::fromUtf8(argument)});
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), expected);
        EXPECT_EQ(program.readAllStandardError().toStdString(), "");
        EXPECT_FALSE(RunningCopyWasContacted());
    }
}

// "./--help" is a file name like any other: the program starts as usual, so the running copy is asked
// to come forward and the start ends without a usage text.
TEST_F(TerminalProcessTest, FileNamedLikeAnOptionIsNotAnswered)
{
    Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(Environment);
    program.start(QStringLiteral(TITOKVAR_BINARY), {QStringLiteral("./--help")});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(RunningCopyWasContacted());
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
}
