// What the program is started with, as a person starts it: the first argument is a database path as written,
// even one Qt would read as its own option, and the platform the program chooses for itself stays its own.
#include "E2eSteps.h"
#include "TestDatabase.h"

#include <QFile>

namespace {
struct TArgumentsCase
{
    const char* Name;
    QStringList Arguments; // the first names the database, in the program's working folder
};

void PrintTo(const TArgumentsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class QtOptionName : public testing::TestWithParam<TArgumentsCase>
{
};

// Had Qt taken the argument, no database would open ("-reverse"), or no window come at all ("-platform").
TEST_P(QtOptionName, OpensAsTheDatabaseOfThatName)
{
    const TArgumentsCase& c = GetParam();
    TProgramHome home;
    const QString db = home.File(QStringLiteral("home/") + c.Arguments.constFirst());
    ASSERT_TRUE(WriteTestDatabase(db, {TestEntry("bank", "titok1")}));
    TProgramRun run(home, c.Arguments);
    ASSERT_NE(run.MainWindow(), 0u) << "no main window";
    ASSERT_TRUE(EnterPassword(run, TestPassword)) << "no password prompt";
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(db + QStringLiteral(".bak")); })) << "not opened";
}

INSTANTIATE_TEST_SUITE_P(Arguments, QtOptionName,
                         testing::Values(TArgumentsCase{"Reverse", {QStringLiteral("-reverse")}},
                                         TArgumentsCase{"Style", {QStringLiteral("-style"), QStringLiteral("fusion")}},
                                         TArgumentsCase{"Platform",
                                                        {QStringLiteral("-platform"), QStringLiteral("offscreen")}}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Started without a platform chosen, on an X desktop, the program runs on X by its own choice; the opener it
// starts for a site gets the session's environment, without that choice.
TEST(PlatformChoice, StaysWithTheProgramAndNeverReachesTheOpener)
{
    TProgramHome home;
    home.SetSession({{QStringLiteral("QT_QPA_PLATFORM"), QString()}});
    const QString db = home.File(QStringLiteral("jelszavak.tvx"));
    ASSERT_TRUE(WriteTestDatabase(db, {TestEntry("bank", "titok1", "bank.hu")}));
    TProgramRun run(home, {db});
    ASSERT_NO_FATAL_FAILURE(EnterPasswordAtStart(run));
    run.Desktop().Key("g", {"Control"}); // the shown entry's site
    ASSERT_TRUE(WaitUntil([&] { return home.OpenerLog() == QStringLiteral("http://bank.hu\n"); }))
        << "the opener got " << home.OpenerLog().toStdString();
    const QStringList environment = home.OpenerEnvironment();
    EXPECT_TRUE(environment.contains(QStringLiteral("DISPLAY=") + QString::fromLatin1(run.Desktop().DisplayName())));
    for (const QString& variable : environment)
        EXPECT_FALSE(variable.startsWith(QStringLiteral("QT_QPA_PLATFORM="))) << variable.toStdString();
}
} // namespace
