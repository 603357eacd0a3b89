// `cmake --install` into a fresh prefix: what the Debian package is made of.
#include "PackagingTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {
const int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

QString IconPath(int size, const QString& name = QStringLiteral("titokvar"))
{
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(name);
}

// Every file under `root`, as paths relative to it, sorted.
QStringList FilesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The `name` attribute of the first `element` of an XML file, or its text when `name` is empty.
QString FirstAttribute(const QString& path, const QString& element, const QString& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == element)
            return name.isEmpty() ? xml.readElementText() : xml.attributes().value(name).toString();
    }
    return {};
}

QString FirstText(const QString& path, const QString& element)
{
    return FirstAttribute(path, element, {});
}

// The keys of a desktop entry's main group; list values keep their ";" separators.
QHash<QString, QString> DesktopEntryKeys(const QString& path)
{
    QFile file(path);
    QHash<QString, QString> keys;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool mainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            mainGroup = line == QStringLiteral("[Desktop Entry]");
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (mainGroup && !line.startsWith(QLatin1Char('#')) && equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}
} // namespace

class InstallTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Prefix.isValid());
        const TRunResult install =
            RunProgram(QStringLiteral(TITOKVAR_CMAKE), {QStringLiteral("--install"), QStringLiteral(TITOKVAR_BUILD_DIR),
                                                        QStringLiteral("--prefix"), Prefix.path()});
        ASSERT_EQ(install.ExitCode, 0) << install.Output;
    }

    QString Installed(const QString& relative) const { return Prefix.filePath(relative); }

    QTemporaryDir Prefix;
};

// Only the program, its desktop files and documents: no libraries, headers or test programs of the build.
TEST_F(InstallTest, PlacesTheProgramItsDesktopFilesAndIconsAndNothingElse)
{
    QStringList expected = {
        QStringLiteral("bin/titokvar"),
        QStringLiteral("share/applications/titokvar.desktop"),
        QStringLiteral("share/mime/packages/titokvar.xml"),
        QStringLiteral("share/icons/hicolor/scalable/apps/titokvar.svg"),
        QStringLiteral("share/metainfo/hu.titokvar.titokvar.metainfo.xml"),
        QStringLiteral("share/man/man1/titokvar.1.gz"),
        QStringLiteral("share/man/hu/man1/titokvar.1.gz"),
        QStringLiteral("share/doc/titokvar/copyright"),
        QStringLiteral("share/doc/titokvar/changelog.gz"),
        QStringLiteral("share/lintian/overrides/titokvar"),
    };
    for (const int size : IconSizes)
        expected << IconPath(size);
    expected.sort();
    EXPECT_EQ(FilesUnder(Prefix.path()), expected);
    EXPECT_TRUE(QFileInfo(Installed(QStringLiteral("bin/titokvar"))).isExecutable());
}

TEST_F(InstallTest, IconsAreTheProgramPictureAtTheSizeTheirFolderNames)
{
    for (const int size : IconSizes) {
        const QImage icon(Installed(IconPath(size)));
        ASSERT_FALSE(icon.isNull()) << size;
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
        // Drawn in the middle, on a transparent background.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
        EXPECT_GT(qAlpha(icon.pixel(size / 2, size / 2)), 0) << size;
    }
}

// The desktop entry and the file type name the program, icon and type that are really installed, so a
// double-click on a ".tvx" file starts this program and the menu shows its icon.
TEST_F(InstallTest, DesktopEntryAndFileTypeNameWhatIsInstalled)
{
    const QHash<QString, QString> keys =
        DesktopEntryKeys(Installed(QStringLiteral("share/applications/titokvar.desktop")));
    const QStringList exec = keys.value(QStringLiteral("Exec")).split(QLatin1Char(' '));
    ASSERT_EQ(exec.size(), 2);
    EXPECT_TRUE(QFileInfo(Installed(QStringLiteral("bin/") + exec[0])).isExecutable()) << exec[0];
    // The program opens its first argument as a path: one local file, never a URL or a list.
    EXPECT_EQ(exec[1], QStringLiteral("%f"));

    const QString mimeXml = Installed(QStringLiteral("share/mime/packages/titokvar.xml"));
    const QString type = FirstAttribute(mimeXml, QStringLiteral("mime-type"), QStringLiteral("type"));
    EXPECT_TRUE(keys.value(QStringLiteral("MimeType")).split(QLatin1Char(';')).contains(type)) << type;

    const QString iconName = keys.value(QStringLiteral("Icon"));
    EXPECT_EQ(FirstAttribute(mimeXml, QStringLiteral("icon"), QStringLiteral("name")), iconName);
    EXPECT_TRUE(QFileInfo::exists(Installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(iconName))));
    for (const int size : IconSizes)
        EXPECT_TRUE(QFileInfo::exists(Installed(IconPath(size, iconName)))) << size;
}

// What software centres read names the installed desktop entry, the installed file type and the
// package's version, so they list the program that is really there.
TEST_F(InstallTest, MetainfoNamesTheDesktopEntryFileTypeAndVersionInstalled)
{
    const QString metainfo = Installed(QStringLiteral("share/metainfo/hu.titokvar.titokvar.metainfo.xml"));
    EXPECT_EQ(FirstText(metainfo, QStringLiteral("id")) + QStringLiteral(".metainfo.xml"),
              QFileInfo(metainfo).fileName());
    const QString launchable = FirstText(metainfo, QStringLiteral("launchable"));
    EXPECT_TRUE(QFileInfo::exists(Installed(QStringLiteral("share/applications/") + launchable))) << launchable;
    EXPECT_EQ(FirstText(metainfo, QStringLiteral("mediatype")),
              FirstAttribute(Installed(QStringLiteral("share/mime/packages/titokvar.xml")), QStringLiteral("mime-type"),
                             QStringLiteral("type")));
    EXPECT_EQ(FirstText(metainfo, QStringLiteral("binary")), QStringLiteral("titokvar"));
    EXPECT_EQ(FirstAttribute(metainfo, QStringLiteral("release"), QStringLiteral("version")),
              QStringLiteral(TITOKVAR_VERSION));
}
