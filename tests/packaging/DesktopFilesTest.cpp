// The desktop entry and the ".tvx" file type, as the desktop's own tools and Qt read them.
#include "PackagingTestSupport.h"

#include <QDir>
#include <QLocale>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const QString SourceDir = QStringLiteral(TITOKVAR_SOURCE_DIR);
const QString DesktopEntry = SourceDir + QStringLiteral("/packaging/titokvar.desktop");
const QString MimeXml = SourceDir + QStringLiteral("/packaging/titokvar.xml");
const QString TypeName = QStringLiteral("application/x-titokvar-database");

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// desktop-file-validate's hints are advice; warnings and errors are faults.
bool HasValidatorComplaint(const QString& output)
{
    return output.contains(QStringLiteral("error:")) || output.contains(QStringLiteral("warning:"));
}
} // namespace

TEST(DesktopFiles, PassTheValidators)
{
    const TRunResult desktop = RunProgram(QStringLiteral("desktop-file-validate"), {DesktopEntry});
    EXPECT_EQ(desktop.ExitCode, 0) << desktop.Output;
    EXPECT_FALSE(HasValidatorComplaint(desktop.Output)) << desktop.Output;

    const TRunResult xml = RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--noout"), MimeXml});
    EXPECT_EQ(xml.ExitCode, 0) << xml.Output;
    EXPECT_TRUE(xml.Output.isEmpty()) << xml.Output;
}

TEST(DesktopFiles, MetainfoPassesAppStreamValidation)
{
    // Offline: the screenshots' and home page's addresses are not fetched. Hints ("I:") are advice.
    const TRunResult result = RunProgram(QStringLiteral("appstreamcli"),
                                         {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                          SourceDir + QStringLiteral("/packaging/hu.titokvar.titokvar.metainfo.xml")});
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_FALSE(result.Output.contains(QStringLiteral("E: ")) || result.Output.contains(QStringLiteral("W: ")))
        << result.Output;
}

// Rendered as `man` shows them, on an 80-column terminal; groff's and man's complaints go to the error
// stream, which must stay empty.
TEST(DesktopFiles, ManualPagesRenderWithoutWarnings)
{
    for (const char* page : {"titokvar.1", "titokvar.hu.1"}) {
        QProcess man;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        man.setProcessEnvironment(environment);
        man.start(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"),
                                          SourceDir + QStringLiteral("/packaging/man/") + QLatin1String(page)});
        ASSERT_TRUE(man.waitForFinished(60000)) << page;
        EXPECT_EQ(man.exitCode(), 0) << page;
        EXPECT_EQ(QString::fromLocal8Bit(man.readAllStandardError()), QString()) << page;
        EXPECT_TRUE(QString::fromUtf8(man.readAllStandardOutput()).contains(QStringLiteral("titokvar"))) << page;
    }
}

// Installs the type into the user's data folder (the test's own), as the package does system-wide, and
// asks Qt's MIME database, which reads the same files as the file managers.
class FileTypeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QString mimeFolder = dataFolder + QStringLiteral("/mime");
        ASSERT_TRUE(QDir().mkpath(mimeFolder + QStringLiteral("/packages")));
        QFile::remove(mimeFolder + QStringLiteral("/packages/titokvar.xml"));
        ASSERT_TRUE(QFile::copy(MimeXml, mimeFolder + QStringLiteral("/packages/titokvar.xml")));

        // With the folder among the searched ones it says nothing, unless the file holds something it
        // does not understand: then it warns and leaves that out.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), dataFolder + QStringLiteral(":/usr/share"));
        const TRunResult update = RunProgram(QStringLiteral("update-mime-database"), {mimeFolder}, 60000, environment);
        ASSERT_EQ(update.ExitCode, 0) << update.Output;
        ASSERT_TRUE(update.Output.isEmpty()) << update.Output;
    }

    QTemporaryDir Dir;
};

TEST_F(FileTypeTest, FilesAreKnownByNameOrByTheirFirstLine)
{
    struct TCase
    {
        const char* fileName;
        QByteArray content;
        bool ours;
    };
    const TCase cases[] = {
        {"jelszavak.tvx", "", true},                           // by name, even when empty
        {"REGI.TVX", "", true},                                // names from Windows, in capitals
        {"jelszavak", "[TVXfile3]\r\nAbC=\r\nDeF=\r\n", true}, // no extension: the marker line
        {"regi", "[TVXfile2]\r\nAbC=\r\n", false},             // another marker
        {"szoveg", "Az első sor: [TVXfile3]\r\n", false},      // the marker only counts at the start
    };
    const QMimeDatabase database;
    for (const TCase& c : cases) {
        const QString path = Dir.filePath(QString::fromUtf8(c.fileName));
        WriteFile(path, c.content);
        EXPECT_EQ(database.mimeTypeForFile(path).name() == TypeName, c.ours) << c.fileName;
    }
}

TEST_F(FileTypeTest, DescribedInHungarianAndEnglish)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(TypeName);
    ASSERT_TRUE(type.isValid());
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    EXPECT_EQ(type.comment(), QStringLiteral("Titokvar adatbázis"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(type.comment(), QStringLiteral("Titokvar database"));
}
