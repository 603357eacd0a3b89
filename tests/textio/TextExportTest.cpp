/*
 * Checks the tagged text export and import of the entry table. BuildExportBytes gives the
 * code-page bytes, and ExportFileName and ExportEntries place them beside the database.
 * ImportRecords and ImportFile append records read back by line position. Several tests feed the
 * export straight into the import, so a change to the layout must keep both sides matching.
 */
#include "textio/TextExport.h"

#include "dbfile/DbTestSupport.h"

TEST(TextExport, WritesSevenTaggedLinesPerEntryInTheCodePage)
{
    TEntryTable table;
    EXPECT_TRUE(BuildExportBytes(table).isEmpty());
    // In the expected text "ő" is the single byte \xF5, so the export is in the code page rather
    // than UTF-8. The table was empty just above, and an empty table gives no bytes at all.
    table.Append(Entry("Bankő", "u", "", "p w", "", "c"));
    table.Append(Entry(""));
    // Each entry gives six tagged lines and a line of 32 "=", each ended by CR LF. An entry with
    // every field empty still writes all seven lines.
    EXPECT_EQ(BuildExportBytes(table), "<NAME>Bank\xF5\r\n<URL>u\r\n<USERNAME>\r\n<PASSWORD>p w\r\n<EMAIL>\r\n"
                                       "<COMMENT>c\r\n================================\r\n"
                                       "<NAME>\r\n<URL>\r\n<USERNAME>\r\n<PASSWORD>\r\n<EMAIL>\r\n<COMMENT>\r\n"
                                       "================================\r\n");
}

TEST(TextExport, ExportedEntriesImportUnchanged)
{
    // Leading, trailing and doubled spaces, accents and the „” quotes must come back unchanged, so
    // neither side may trim or replace them. The all-empty entry still counts as imported.
    const QList<TEntry> entries = {
        Entry("Árvíztűrő tükörfúrógép", "https://példa.hu", "  Kovács Éva ", "ŐŰőű„”", "e@x.hu", "két  szóköz"),
        Entry("", "", "", "", "", ""),
        Entry("utolsó", "", "", "", "", "vége"),
    };
    TEntryTable source, target;
    for (const TEntry& e : entries)
        source.Append(e);
    const TImportCounts counts = ImportRecords(BuildExportBytes(source), target);
    EXPECT_EQ(counts.Imported, 3);
    EXPECT_EQ(counts.NotImported, 0);
    EXPECT_EQ(Records(target), entries);
}

TEST(TextExport, ExportPathReplacesEveryTvxAndNeverNamesTheDatabase)
{
    const struct
    {
        const char* database;
        const char* expected;
    } cases[] = {
        {"/home/u/jelszavak.tvx", "/home/u/jelszavak.txt"},
        {"/home/u/régi.tvx/JELSZAVAK.TVX", "/home/u/régi.txt/JELSZAVAK.txt"},
        {"/home/u/a.TvX.tvx", "/home/u/a.txt.txt"},
        {"/home/u/jelszavak", "/home/u/jelszavak.txt"},
        {"/home/u/jelszavak.dat", "/home/u/jelszavak.dat.txt"},
        {"/home/u/jelszavak.txt", "/home/u/jelszavak.txt.txt"},
    };
    // Every ".tvx" in any case, folder names included, becomes a lower-case ".txt". A path with
    // none gets ".txt" appended, even when it already ends in ".txt", so the result never equals
    // the database path.
    for (const auto& c : cases)
        EXPECT_EQ(ExportFileName(QString::fromUtf8(c.database)), QString::fromUtf8(c.expected)) << c.database;
}

TEST(TextExport, ExportWritesBesideTheDatabase)
{
    QTemporaryDir dir;
    // This name has no ".tvx", so the export goes to "adatbazis.txt", and the database's bytes
    // must stay as written.
    const QString database = dir.filePath("adatbazis");
    QFile db(database);
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    db.write("[TVXfile3]\r\n");
    db.close();
    TEntryTable table;
    table.Append(Entry("a"));
    const TOutcome exported = ExportEntries(table, database, SystemFileCalls());
    ASSERT_TRUE(exported) << exported.Reason().toStdString();
    const QString exportPath = ExportFileName(database);
    EXPECT_EQ(exportPath, database + ".txt");
    EXPECT_EQ(ReadBytes(database), "[TVXfile3]\r\n");
    EXPECT_EQ(ReadBytes(exportPath), BuildExportBytes(table));

    // An empty table still creates the export file, with no bytes in it.
    TEntryTable empty;
    ASSERT_TRUE(ExportEntries(empty, dir.filePath("ures.tvx"), SystemFileCalls()));
    EXPECT_TRUE(QFile::exists(ExportFileName(dir.filePath("ures.tvx"))));
    EXPECT_TRUE(ReadBytes(ExportFileName(dir.filePath("ures.tvx"))).isEmpty());
    // The export path becomes "nincs.txt/db.txt", whose folder does not exist, so the write fails
    // and must give a reason.
    const TOutcome refused = ExportEntries(table, dir.filePath("nincs.tvx/db.tvx"), SystemFileCalls());
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.Reason().isEmpty());
}

TEST(TextImport, TakesFieldsByLinePosition)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        QList<TEntry> expected;
    } cases[] = {
        {"empty file", "", {}},
        {"lower-case and mid-line tags",
         "<name>Bank\n<URL>u<url>rl\nab<USERNAME>cd\n<Password>p\n<EMAIL>\n<COMMENT>c\n===\n",
         {Entry("Bank", "url", "abcd", "p", "", "c")}},
        {"only a line's own tag goes",
         "<NAME>n\r\n<USERNAME>x\r\n\r\n\r\n\r\n<URL> and <COMMENT>\r\nanything\r\n",
         {Entry("n", "<USERNAME>x", "", "", "", "<URL> and ")}},
        {"short last record",
         "<NAME>a\n<URL>b\n<USERNAME>c\n<PASSWORD>d\n<EMAIL>e\n<COMMENT>f\n=\n<NAME>g\n<URL>h",
         {Entry("a", "b", "c", "d", "e", "f"), Entry("g", "h")}},
        {"trailing empty line", "<NAME>a\r\n\r\n\r\n\r\n\r\n\r\n=\r\n\r\n", {Entry("a"), Entry("")}},
        {"text ends at a lone CR", "<NAME>a\rhidden\n<URL>b\n", {Entry("a", "b")}},
        {"separator becomes an arrow", "<NAME>a\xBB b\n<URL>\xBB\xBB\n", {Entry("a› b", "››")}},
        {"byte-order mark stays in the first name", "\xEF\xBB\xBF<NAME>a\n", {Entry("ď›ża")}},
    };
    // Tags match in any case and every occurrence is removed, but only the tag of the line's
    // position is. The seventh line is skipped whatever it holds, and missing lines read as empty.
    // Text after a CR is dropped, and a line after the last separator starts a record of its own.
    for (const auto& c : cases) {
        TEntryTable table;
        const TImportCounts counts = ImportRecords(c.bytes, table);
        EXPECT_EQ(Records(table), c.expected) << c.what;
        EXPECT_EQ(counts.Imported, c.expected.size()) << c.what;
    }
}

TEST(TextImport, AppendsUpToTheTableLimitAndCountsTheRest)
{
    TEntryTable table;
    // This leaves two free places. Each of the five records below is seven lines, so "0" and "1"
    // fit and the other three are skipped and counted.
    for (int i = 0; i < MaxEntries - 2; ++i)
        table.Append(Entry("régi"));
    QByteArray bytes;
    for (int i = 0; i < 5; ++i)
        bytes += "<NAME>" + QByteArray::number(i) + "\r\n\r\n\r\n\r\n\r\n\r\n=\r\n";
    const TImportCounts counts = ImportRecords(bytes, table);
    EXPECT_EQ(counts.Imported, 2);
    EXPECT_EQ(counts.NotImported, 3);
    ASSERT_EQ(table.EntryCount, MaxEntries);
    // Positions count from 1, so MaxEntries is the last valid place.
    EXPECT_EQ(table[MaxEntries - 2].Name, QString::fromUtf8("régi"));
    EXPECT_EQ(table[MaxEntries - 1].Name, "0");
    EXPECT_EQ(table[MaxEntries].Name, "1");
}

// What the import put in the table is what a save and a reopen give back.
TEST(TextImport, ImportedSeparatorsSurviveASave)
{
    QTemporaryDir dir;
    TEntryTable imported, loaded;
    // "\x62" is a plain "b", escaped so the hex escape \xBB does not swallow it. The three lines
    // make one record.
    ImportRecords("<NAME>a\xBB\x62\n<URL>\xBB\n<USERNAME>u\n", imported);
    TCodec codec;
    QByteArray verification;
    QByteArrayList lines;
    ASSERT_TRUE(SaveDatabaseFile(codec, "kapu", imported, dir.filePath("db.tvx")));
    ASSERT_TRUE(ReadDatabaseFile(dir.filePath("db.tvx"), verification, lines));
    ASSERT_TRUE(LoadEntryBlock(codec, "kapu", lines, loaded));
    EXPECT_EQ(Records(loaded), Records(imported));
    EXPECT_EQ(loaded[1], Entry("a›b", "›", "u"));
}

TEST(TextImport, UnreadableFileChangesNothing)
{
    TEntryTable table;
    table.Append(Entry("marad"));
    const TResult<TImportCounts> imported = ImportFile("/nincs/ilyen.txt", table);
    EXPECT_FALSE(imported);
    EXPECT_FALSE(imported.Reason().isEmpty());
    EXPECT_EQ(table.EntryCount, 1);
}
