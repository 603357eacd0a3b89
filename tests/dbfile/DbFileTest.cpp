/*
 * Tests for saving and opening the database file, run in the DbFileTest fixture. A saved file is
 * the exact marker line "[TVXfile3]", then a verification line and a record line, each ended by CR
 * LF. Reading goes in stages: ReadDatabaseFile (or ParseDatabaseBytes on bytes) checks the marker
 * and splits the file into the verification text and the entry lines, CheckDatabasePassword tests
 * a password against that verification, and LoadEntryBlock decrypts the lines into a table.
 * Further tests cover the ".bak" copy, TBackupWriter's order, and that BuildDatabaseBytes equals
 * the cipher's pieced output for the same nonces.
 */
#include "DbTestSupport.h"

#include "cipher/RandomStream.h"

#include "dbfile/BackupWriter.h"
#include "store/AnsiText.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStringEncoder>

namespace {
// The accented letter puts the password outside ASCII; the wrong-password test relies on the
// unaccented spelling failing.
const QString Password = QString::fromUtf8("Titkos jelszó");

// The second entry has leading and trailing spaces, a lone tab and empty fields, so the round trip
// must keep whitespace as it is, not trim it.
const QList<TEntry> TwoEntries = {
    Entry("Ügyfélkapu", "https://ugyfelkapu.gov.hu", "kovács.éva", "ÁrvíztűrőTükörfúrógép", "eva@példa.hu",
          "őszi  jelszócsere"),
    Entry("  szóközök  ", " x ", "", "\t", "", " "),
};
} // namespace

TEST_F(DbFileTest, SavedTablesReadBackFieldForField)
{
    const struct
    {
        const char* what;
        QString password;
        QList<TEntry> entries;
    } cases[] = {
        {"two accented entries", Password, TwoEntries},
        {"empty fields", Password, {Entry("x", "", "", "", "", ""), Entry("", "", "", "", "", "")}},
        {"16-character password", "0123456789abcdef", TwoEntries},
        {"one-character password", "a", {Entry("a", "b", "c", "d", "e", "f")}},
    };
    for (const auto& c : cases) {
        TEntryTable saved, loaded;
        Fill(saved, c.entries);
        ASSERT_TRUE(SaveDatabaseFile(Codec, c.password, saved, Path("db.tvx"))) << c.what;
        // Splitting on LF leaves each CR at the end of its line, hence the "\r" after the marker
        // below; the fourth piece is what follows the final LF.
        const QList<QByteArray> lines = ReadBytes(Path("db.tvx")).split('\n');
        ASSERT_EQ(lines.size(), 4) << c.what; // three lines, each ended by CR LF
        EXPECT_EQ(lines[0], "[TVXfile3]\r") << c.what;
        EXPECT_TRUE(lines[3].isEmpty()) << c.what;
        ASSERT_TRUE(Open(Path("db.tvx"), c.password, loaded)) << c.what;
        EXPECT_EQ(Records(loaded), c.entries) << c.what;
        EXPECT_EQ(loaded.CurrentEntry, 1) << c.what;
    }
}

// The table to load into starts full, so a pass also shows that opening an empty file drops the
// earlier entries.
TEST_F(DbFileTest, EmptyTableSavesTwoLinesAndOpensEmpty)
{
    TEntryTable empty, loaded;
    Fill(loaded, TwoEntries);
    ASSERT_TRUE(SaveDatabaseFile(Codec, Password, empty, Path("ures.tvx")));
    const QByteArray bytes = ReadBytes(Path("ures.tvx"));
    EXPECT_TRUE(bytes.startsWith("[TVXfile3]\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Two line breaks: the marker line and the verification line, with no record line after them.
    EXPECT_EQ(bytes.count('\n'), 2);
    ASSERT_TRUE(Open(Path("ures.tvx"), Password, loaded));
    EXPECT_EQ(loaded.EntryCount, 0);
}

// Each save draws fresh random nonces, so the same table and password give different bytes, yet
// both must decrypt to the same records.
TEST_F(DbFileTest, SavingTwiceGivesDifferentBytesThatBothOpen)
{
    TEntryTable table;
    Fill(table, TwoEntries);
    const QByteArray first = BuildDatabaseBytes(Codec, Password, table);
    const QByteArray second = BuildDatabaseBytes(Codec, Password, table);
    EXPECT_NE(first, second);
    for (const QByteArray& bytes : {first, second}) {
        WriteBytes(Path("db.tvx"), bytes);
        TEntryTable loaded;
        ASSERT_TRUE(Open(Path("db.tvx"), Password, loaded));
        EXPECT_EQ(Records(loaded), TwoEntries);
    }
}

TEST_F(DbFileTest, OtherLineEndsAndByteOrderMarksStillRead)
{
    TEntryTable table;
    Fill(table, TwoEntries);
    const QByteArray saved = BuildDatabaseBytes(Codec, Password, table);
    // fromLatin1 maps each byte to one character, so the UTF-16 encodings below carry the saved
    // file's characters one for one.
    const QString text = QString::fromLatin1(saved);
    QByteArray lfOnly = saved;
    lfOnly.replace("\r\n", "\n");
    QByteArray crOnly = saved;
    crOnly.replace("\r\n", "\r");
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"LF only", lfOnly},
        {"CR only", crOnly},
        {"UTF-8 mark", "\xEF\xBB\xBF" + saved},
        {"UTF-16 LE mark", QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(text)},
        {"UTF-16 BE mark", QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom)(text)},
        {"no final line break", saved.chopped(2)},
    };
    for (const auto& c : cases) {
        WriteBytes(Path("db.tvx"), c.bytes);
        TEntryTable loaded;
        ASSERT_TRUE(Open(Path("db.tvx"), Password, loaded)) << c.what;
        EXPECT_EQ(Records(loaded), TwoEntries) << c.what;
    }
}

TEST_F(DbFileTest, OnlyTheExactMarkerLineIsADatabase)
{
    TEntryTable table;
    Fill(table, TwoEntries);
    // mid(10) skips the ten characters of "[TVXfile3]", so the body starts with the CR LF that
    // ends the marker line.
    const QByteArray body = BuildDatabaseBytes(Codec, Password, table).mid(10);
    // Each case spoils the marker by case, spacing, version, an extra mark or a leading line
    // break; the last three keep a correct marker but have nothing or only a line break after it.
    const QByteArray cases[] = {
        "[tvxfile3]" + body,
        "[TVXfile3] " + body,
        " [TVXfile3]" + body,
        "x[TVXfile3]" + body,
        "[TVXfile2]" + body,
        "\xEF\xBB\xBF\xEF\xBB\xBF[TVXfile3]" + body,
        "\r\n[TVXfile3]" + body,
        "",
        "[TVXfile3]",
        "[TVXfile3]\r\n",
    };
    for (const QByteArray& bytes : cases) {
        WriteBytes(Path("db.tvx"), bytes);
        // Both outputs start non-empty, so the checks below show that a refusal clears them rather
        // than leaving them untouched.
        QByteArray verification = "earlier";
        QByteArrayList lines = {"earlier"};
        EXPECT_EQ(KindOf(ReadDatabaseFile(Path("db.tvx"), verification, lines)), TDbReadError::NotValid)
            << bytes.left(20).toStdString();
        EXPECT_TRUE(verification.isEmpty());
        EXPECT_TRUE(lines.isEmpty());
    }
}

TEST_F(DbFileTest, MissingAndUnreadableFilesAreToldApart)
{
    QByteArray verification;
    QByteArrayList lines;
    EXPECT_EQ(KindOf(ReadDatabaseFile(Path("nincs.tvx"), verification, lines)), TDbReadError::Missing);
    // A folder named like a database exists but cannot be read as a file, which must be reported
    // as Unreadable with a reason, not as Missing.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("mappa.tvx"));
    const TDbReadResult folder = ReadDatabaseFile(Path("mappa.tvx"), verification, lines);
    EXPECT_EQ(KindOf(folder), TDbReadError::Unreadable);
    EXPECT_FALSE(folder.Reason().isEmpty());
}

// Files are read whole, byte for byte, at sizes that end just before, on and after page boundaries.
TEST_F(DbFileTest, FilesAreReadByteForByteAtEverySize)
{
    for (const qsizetype size : {0, 1, 4095, 4096, 4097, 3 * 4096 + 5, (1 << 20) + 3}) {
        // Seeding by size makes each file's bytes the same on every run.
        QRandomGenerator random(static_cast<quint32>(size));
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& byte : bytes)
            byte = static_cast<char>(random.bounded(256));
        const QString path = Path(QStringLiteral("bajtok.tvx"));
        WriteBytes(path, bytes);
        const TResult<QByteArray> read = ReadWholeFile(path);
        ASSERT_TRUE(read) << size;
        EXPECT_TRUE(read.Value() == bytes) << size;
    }
}

TEST_F(DbFileTest, OnlyTheRightPasswordPasses)
{
    TEntryTable table;
    Fill(table, TwoEntries);
    WriteBytes(Path("db.tvx"), BuildDatabaseBytes(Codec, Password, table));
    QByteArray verification;
    QByteArrayList lines;
    ASSERT_TRUE(ReadDatabaseFile(Path("db.tvx"), verification, lines));
    // Wrong passwords differ by one accent, one letter's case, a trailing space, or are empty.
    for (const QString& wrong : {QString("Titkos jelszo"), QString("titkos jelszó"), Password + " ", QString()})
        EXPECT_FALSE(CheckDatabasePassword(Codec, wrong, verification)) << wrong.toStdString();
    EXPECT_TRUE(CheckDatabasePassword(Codec, Password, verification));
    // An empty verification and one that is not Base64 must both fail rather than pass.
    EXPECT_FALSE(CheckDatabasePassword(Codec, Password, QByteArray()));
    EXPECT_FALSE(CheckDatabasePassword(Codec, Password, "not base64 at all!"));
}

// Files the program never writes: each is refused or read as far as it goes, and a refusal leaves the
// table as it was.
TEST_F(DbFileTest, MalformedEntryBlocksAreRefusedOrReadSafely)
{
    // MaxEntries + 1 records, each a name and six separators, one more than a table holds.
    QString tooMany;
    for (int i = 0; i <= MaxEntries; ++i)
        tooMany += QString::fromUtf8("n»»»»»»\r\n");
    // 1 << 18 = 262144 copies of "é" make one field of a single very long line.
    const QString longField(1 << 18, QChar(u'é'));
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool loads;
        // A count of -1 means the number of loaded entries is not checked for that case.
        int count;
    } cases[] = {
        {"more records than the table holds", FileWithRecordText(Password, tooMany), false, 0},
        {"fewer than six separators", FileWithRecordText(Password, QString::fromUtf8("a»b\r\nc\r\n")), true, 2},
        {"empty record lines", FileWithRecordText(Password, QString::fromUtf8("\r\n\r\na»»»»»»\n\n")), true, 1},
        {"very long line", FileWithRecordText(Password, longField + QString::fromUtf8("»»»»»»")), true, 1},
        {"non-Base64 entry line", BuildDatabaseBytes(Codec, Password, TEntryTable()) + "#%&*(){}\x01\xff\r\n", true,
         -1},
        {"extra lines", FileWithRecordText(Password, QString::fromUtf8("a»»»»»»")) + "QUJD\r\n\r\nxyz\r\n", true, -1},
    };
    for (const auto& c : cases) {
        WriteBytes(Path("db.tvx"), c.bytes);
        TEntryTable table;
        Fill(table, TwoEntries);
        QByteArray verification;
        QByteArrayList lines;
        ASSERT_TRUE(ReadDatabaseFile(Path("db.tvx"), verification, lines)) << c.what;
        ASSERT_TRUE(CheckDatabasePassword(Codec, Password, verification)) << c.what;
        const auto loaded = LoadEntryBlock(Codec, Password, lines, table);
        // A refused block must report NotValid; the table was filled beforehand so the check below
        // shows a refusal leaves it as it was.
        EXPECT_EQ(KindOf(loaded), c.loads ? std::nullopt : std::optional(TDbReadError::NotValid)) << c.what;
        if (!c.loads) {
            EXPECT_EQ(Records(table), TwoEntries) << c.what;
        } else if (c.count >= 0) {
            EXPECT_EQ(table.EntryCount, c.count) << c.what;
        }
        // Whatever the file holds, the table never exceeds MaxEntries.
        EXPECT_LE(table.EntryCount, MaxEntries) << c.what;
    }
}

TEST_F(DbFileTest, RandomBytesNeverPassTheFirstStage)
{
    // A fixed seed makes the random bytes the same on every run.
    QRandomGenerator random(20240531);
    for (int size : {1, 17, 4096, 1 << 20}) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char& b : bytes)
            b = static_cast<char>(random.bounded(256));
        QByteArray verification;
        QByteArrayList lines;
        EXPECT_EQ(KindOf(ParseDatabaseBytes(bytes, verification, lines)), TDbReadError::NotValid) << size;
    }
}

TEST_F(DbFileTest, BackupCopyHasTheSameBytesAndReplacesAnEarlierOne)
{
    TEntryTable table;
    Fill(table, TwoEntries);
    WriteBytes(Path("db.tvx"), BuildDatabaseBytes(Codec, Password, table));
    WriteBytes(Path("db.bak"), "an older copy");
    // The copy goes to the name BackupFileName gives, "db.bak", and replaces the older copy there.
    ASSERT_TRUE(WriteBackupCopy(Path("db.tvx"), ReadBytes(Path("db.tvx"))));
    EXPECT_EQ(ReadBytes(Path("db.bak")), ReadBytes(Path("db.tvx")));

    // A database named like its own copy stays whole: it gets no copy.
    WriteBytes(Path("x.bak"), "the database");
    // For "x.bak" the copy's name is the database's own name, so the copy is refused and the
    // database keeps its bytes.
    EXPECT_FALSE(WriteBackupCopy(Path("x.bak"), ReadBytes(Path("x.bak"))));
    EXPECT_EQ(ReadBytes(Path("x.bak")), "the database");
    // The folder "mappa" does not exist, so the copy cannot be written and the call fails.
    EXPECT_FALSE(WriteBackupCopy(Path("mappa/nincs.tvx"), "no folder to hold it"));
}

// Copies asked for one after the other land in that order; the writer is done when it is gone.
TEST_F(DbFileTest, BackupWriterKeepsTheOrderAndFinishesBeforeItGoes)
{
    {
        // The writer lives in its own block; leaving the block must wait for every queued copy, so
        // the reads below see finished files.
        TBackupWriter writer;
        for (int i = 0; i < 5; ++i)
            writer.Write(Path("db.tvx"), QByteArray::number(i), SystemFileCalls());
        writer.Write(Path("mappa/nincs.tvx"), "a copy that cannot be written is left out", SystemFileCalls());
    }
    // All five copies go to "db.bak", so only the last one written, "4", remains when they land in
    // order.
    EXPECT_EQ(ReadBytes(Path("db.bak")), "4");
    EXPECT_FALSE(QFile::exists(Path("mappa/nincs.bak")));
}

// The records made piece by piece while the cipher runs give the file the whole record text gives, nonces
// drawn in the same order.
TEST_F(DbFileTest, FileBytesAreThoseOfTheWholeRecordText)
{
    TEntryTable table;
    Fill(table, GoldenEntries());
    for (int i = 0; i < 2000; ++i) { // a few pieces, and enough to make the key streams on the worker
        // The entry holds a surrogate pair, a separator inside the password and a CR LF in the
        // comment, characters the record text must convert.
        TEntry entry = Entry("név 𝄞", "https://x.hu", "u", "p»w", "", "c\r\n");
        entry.Name += QString::number(i);
        table.Append(entry);
    }
    std::string records;
    BuildRecordBytes(table, records);
    const std::string verification = ToAnsiBytes(VerificationText.toString()).toStdString();
    // Both builds draw nonces from the same seed, so their encryptions must match byte for byte.
    constexpr std::uint64_t Seed = 0x5EED;
    TRandomStream::Instance().SetSeed(Seed);
    QByteArray expected = "[TVXfile3]\r\n";
    const std::string_view blocks[] = {verification, records};
    Codec.SetPassword(Password.toStdU16String());
    std::size_t line = 0;
    // The callback gets each piece with its block index; before a block's first piece it adds the
    // CR LF lines that close earlier blocks, so block 0 follows the marker and block 1 follows one
    // line break.
    Codec.EncryptAnsiTexts(
        blocks,
        [&](std::size_t block, std::string_view piece) {
            for (; line < block; ++line)
                expected += "\r\n";
            expected.append(piece.data(), static_cast<qsizetype>(piece.size()));
        },
        3);
    // The record line ends with CR LF like every other line.
    expected += "\r\n";
    TRandomStream::Instance().SetSeed(Seed);
    const QByteArray built = BuildDatabaseBytes(Codec, Password, table);
    // Randomize puts the shared stream back to unpredictable nonces so tests after this one are
    // not seeded.
    TRandomStream::Instance().Randomize();
    EXPECT_TRUE(built == expected);
}

TEST_F(DbFileTest, GoldenDatabaseStillOpens)
{
    TEntryTable loaded;
    // A database file kept with the test data must still open and give GoldenEntries with
    // GoldenPassword.
    ASSERT_TRUE(Open(TV_TEST_DATA "/db_golden.tvx", GoldenPassword, loaded));
    EXPECT_EQ(Records(loaded), GoldenEntries());
}
