// A link the user made to a database: the database is opened and saved through it, the link stays a link,
// the folder synced after the save is the one the file really lies in, and the ".bak" copy lies beside the
// link as a file of its own.
#include "DbWindowFixture.h"
#include "support/DatabaseTestAccess.h"

#include "support/FaultyFileCalls.h"
#include "support/FileMode.h"

#include <QFileInfo>

TEST_F(DbWindowTest, DatabaseIsSavedThroughTheUsersLink)
{
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("valodi")));
    const QString real = Path(QStringLiteral("valodi/adatok.tvx"));
    const QString link = Path(QStringLiteral("adatok.tvx"));
    WriteDatabase(real, Password, ThreeEntries);
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, link));
    const QByteArray opened = ReadBytes(real);

    Open(link, Password);
    TDatabaseTestAccess::WaitForBackups(form.Database());
    const QFileInfo backup(Path(QStringLiteral("adatok.bak")));
    EXPECT_TRUE(backup.isFile() && !backup.isSymLink());
    EXPECT_EQ(ReadBytes(backup.filePath()), opened);

    MarkUnsaved();
    TFaultyFileCalls calls; // the system's, the folders synced recorded
    {
        const TFileCallsInUse recording(form.Database(), calls);
        ASSERT_EQ(form.SaveDatabase(), TForm1::TSaveResult::Saved);
    }
    EXPECT_EQ(calls.SyncedFolders, QByteArrayList{QFile::encodeName(QFileInfo(real).canonicalPath())});
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(ReadDatabase(real, Password), Records(form.Database().Entries())); // now sorted
    EXPECT_EQ(ModeOf(real), 0640u);
}
