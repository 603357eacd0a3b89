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
        const TOutcome first = SaveDatabaseFile(Codec, Password, oldTable, Path("db.tvx"));
        ASSERT_TRUE(first) << first.Reason().toStdString();
        const QByteArray before = ReadBytes(Path("db.tvx"));
        const TOutcome saved = SaveDatabaseFile(Codec, Password, newTable, Path("db.tvx"), c.hooks);
        EXPECT_FALSE(saved) << c.what;
        EXPECT_FALSE(saved.Reason().isEmpty()) << c.what;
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
        const TOutcome saved = SaveDatabaseFile(Codec, Password, table, path);
        EXPECT_FALSE(saved) << path.toStdString();
        EXPECT_FALSE(saved.Reason().isEmpty());
    }
    EXPECT_EQ(ReadBytes(Path("file.tvx")), "not a folder");

    EXPECT_FALSE(SaveDatabaseFile(Codec, QString(), table, Path("db.tvx")));
    EXPECT_FALSE(QFile::exists(Path("db.tvx")));
}

TEST_F(DbFileTest, FullTableSavesAndLoads)
{
    TEntryTable table, loaded;
    for (int i = 0; i < MaxEntries; ++i)
        table.Append(TEntry{QString("Oldal %1").arg(i), "https://example.com/" + QString::number(i), "user",
                            QString::fromUtf8("jelszó%1").arg(i), "mail@example.com", "megjegyzés"});
    ASSERT_TRUE(SaveDatabaseFile(Codec, Password, table, Path("teli.tvx")));
    ASSERT_TRUE(Open(Path("teli.tvx"), Password, loaded));
    EXPECT_EQ(Records(loaded), Records(table));
}
