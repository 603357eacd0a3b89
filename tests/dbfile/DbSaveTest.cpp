#include "DbTestSupport.h"

#include <QDir>

namespace {
const QString Password = "jelszo";

QStringList FolderContents(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

// The old file stays byte for byte until the new one is complete, whichever stage fails.
TEST_F(DbFileTest, FailedSaveLeavesTheOldFileWhole)
{
    TEntryTable oldTable, newTable;
    Fill(oldTable, {TEntry{"régi", "", "", "", "", ""}});
    Fill(newTable, {TEntry{"új", "https://uj.hu", "u", "p", "e", QString(5000, u'c')}});
    const struct
    {
        const char* what;
        TSaveHooks hooks;
    } cases[] = {
        {"new file cannot be created", {.BeforeCreate = [] { return false; }}},
        {"writing fails part-way", {.BeforeWrite = [](qint64 written) { return written < 100; }, .BlockSize = 64}},
        {"final rename fails", {.BeforeCommit = [] { return false; }}},
    };
    for (const auto& c : cases) {
        QString reason;
        ASSERT_TRUE(SaveDatabaseFile(Codec, Password, oldTable, Path("db.tvx"), reason)) << reason.toStdString();
        const QByteArray before = ReadBytes(Path("db.tvx"));
        EXPECT_FALSE(SaveDatabaseFile(Codec, Password, newTable, Path("db.tvx"), reason, c.hooks)) << c.what;
        EXPECT_FALSE(reason.isEmpty()) << c.what;
        EXPECT_EQ(ReadBytes(Path("db.tvx")), before) << c.what;
        EXPECT_EQ(FolderContents(Dir.path()), QStringList{"db.tvx"}) << c.what;
    }
    TEntryTable loaded;
    ASSERT_TRUE(Open(Path("db.tvx"), Password, loaded));
    EXPECT_EQ(Records(loaded), Records(oldTable));
}

TEST_F(DbFileTest, SaveIntoAPlaceThatCannotHoldAFileFails)
{
    TEntryTable table;
    Fill(table, {TEntry{"a", "", "", "", "", ""}});
    WriteBytes(Path("file.tvx"), "not a folder");
    for (const QString& path : {Path("nincs/db.tvx"), Path("file.tvx/db.tvx")}) {
        QString reason;
        EXPECT_FALSE(SaveDatabaseFile(Codec, Password, table, path, reason)) << path.toStdString();
        EXPECT_FALSE(reason.isEmpty());
    }
    EXPECT_EQ(ReadBytes(Path("file.tvx")), "not a folder");

    QString reason;
    EXPECT_FALSE(SaveDatabaseFile(Codec, QString(), table, Path("db.tvx"), reason));
    EXPECT_FALSE(QFile::exists(Path("db.tvx")));
}

TEST_F(DbFileTest, FullTableSavesAndLoads)
{
    TEntryTable table, loaded;
    for (int i = 0; i < MaxEntries; ++i)
        table.Append(TEntry{QString("Oldal %1").arg(i), "https://example.com/" + QString::number(i), "user",
                            QString::fromUtf8("jelszó%1").arg(i), "mail@example.com", "megjegyzés"});
    QString reason;
    ASSERT_TRUE(SaveDatabaseFile(Codec, Password, table, Path("teli.tvx"), reason));
    ASSERT_TRUE(Open(Path("teli.tvx"), Password, loaded));
    EXPECT_EQ(Records(loaded), Records(table));
}
