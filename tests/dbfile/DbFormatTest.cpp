#include "DbTestSupport.h"

#include "store/AnsiText.h"

#include <QCryptographicHash>

TEST(VerificationText, IsTheFixedFiveHundredPrintableCharacters)
{
    ASSERT_EQ(VerificationText.size(), 500);
    for (QChar c : VerificationText)
        EXPECT_TRUE(c.unicode() >= 33 && c.unicode() <= 125) << int{c.unicode()};
    // Every database ever saved depends on this value.
    const QByteArray hash = QCryptographicHash::hash(VerificationText.toUtf8(), QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(hash, "889443fe27786a7a984a4bb80d971cfa0c5966d57400a3b99fbc3bb30bc535eb");
}

TEST(RecordText, EachFieldEndsWithTheSeparatorAndEachLineWithCrLf)
{
    TEntryTable table;
    EXPECT_EQ(BuildRecordText(table), QString());
    table.Append(Entry("Bank", "https://bank.hu", "kovacs", "jelszó1", "k@x.hu", "  megjegyzés "));
    table.Append(Entry("x", "", "", "", "", ""));
    EXPECT_EQ(BuildRecordText(table),
              QString::fromUtf8("Bank»https://bank.hu»kovacs»jelszó1»k@x.hu»  megjegyzés »\r\nx»»»»»»\r\n"));
}

TEST(RecordText, CharactersTheFileCannotCarryKeepTheFieldsInPlace)
{
    TEntryTable table;
    table.Append(Entry("a»b", "line\r\nbreak", "c\nd", "", "", "end"));
    QList<TEntry> records;
    ASSERT_TRUE(ParseRecordText(BuildRecordText(table), records));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0], Entry("a›b", "line  break", "c d", "", "", "end"));
}

// The bytes written field by field are the code page bytes of the whole text: separators, line breaks,
// the stand-in itself, Hungarian letters, characters without a byte and surrogates, alone and in pairs.
TEST(RecordText, BytesAreTheCodePageBytesOfTheText)
{
    TEntryTable table;
    std::string bytes = "left over";
    BuildRecordBytes(table, bytes);
    EXPECT_EQ(bytes, "");
    table.Append(Entry("a»b›c", "line\r\nbreak\r", "\nc\nd", "", "Árvíztűrő €–", "end"));
    table.Append(Entry("日本", "𝄞x", "", "", "", ""));
    TEntry lone = Entry("", "", "", "", "", "");
    lone.Name = QString(QChar(0xD834)) + u'x' + QChar(0xDD1E);
    table.Append(lone);
    const QString text = BuildRecordText(table);
    BuildRecordBytes(table, bytes);
    EXPECT_EQ(bytes, UnicodeToAnsi(text.toStdU16String()));
    EXPECT_EQ(bytes.substr(0, 6), "a\x9B"
                                  "b\x9B"
                                  "c\xBB");
}

// The record bytes made piece by piece, as saving hands them to the cipher, are the bytes made at once,
// whatever the size of the pieces: a piece may end inside a field, before its separator or between CR and
// LF, and a surrogate pair is never split.
TEST(RecordText, BytesInPiecesAreTheBytesMadeAtOnce)
{
    TEntryTable table;
    table.Append(Entry("a»b›c", "line\r\nbreak\r", "\nc\nd", "", "Árvíztűrő €–", "end"));
    table.Append(Entry("𝄞𝄞x𝄞", "", "", "jelszó", "", "hosszabb megjegyzés, ékezetekkel és 𝄞 jellel"));
    table.Append(Entry("", "", "", "", "", ""));
    std::string whole;
    BuildRecordBytes(table, whole);
    const TTextSource source = RecordBytesSource(table);
    ASSERT_GE(source.Size, whole.size());
    for (std::size_t room = 1; room <= whole.size() + 1; ++room) {
        TTextSource pieces = RecordBytesSource(table);
        std::string read;
        std::string piece(room, '\0');
        while (const std::size_t count = pieces.Read(reinterpret_cast<std::uint8_t*>(piece.data()), room)) {
            ASSERT_LE(count, room);
            read.append(piece, 0, count);
        }
        ASSERT_EQ(read, whole) << "pieces of " << room;
    }
    EXPECT_EQ(RecordBytesSource(TEntryTable()).Size, 0u);
}

TEST(RecordText, ParsesWhateverTheLinesHold)
{
    const TEntry empty;
    const struct
    {
        const char* text;
        QList<TEntry> expected;
    } cases[] = {
        {"", {}},
        {"\r\n\r\n\n", {}},
        {"x»»»»»»", {Entry("x", "", "", "", "", "")}},
        {"a»b", {Entry("a", "b", "", "", "", "")}},
        {"a»b»c»d»e»f»extra»more", {Entry("a", "b", "c", "d", "e", "f")}},
        {"1»»»»»»\r\n\r\n2»»»»»»\r3»»»»»»\n4»»»»»»",
         {Entry("1", "", "", "", "", ""), Entry("2", "", "", "", "", ""), Entry("3", "", "", "", "", ""),
          Entry("4", "", "", "", "", "")}},
        {"»»»»»»", {empty}},
        {" n »\tu\t»»»»»", {Entry(" n ", "\tu\t", "", "", "", "")}},
        {"őŐű€›»Ł", {Entry("őŐű€›", "Ł", "", "", "", "")}},
    };
    for (const auto& c : cases) {
        QList<TEntry> records;
        EXPECT_TRUE(ParseRecordText(QString::fromUtf8(c.text), records)) << c.text;
        EXPECT_EQ(records, c.expected) << c.text;
        // The same from the code page bytes, fields converted one by one.
        records.clear();
        EXPECT_TRUE(ParseRecordBytes(ToAnsiBytes(QString::fromUtf8(c.text)), records)) << c.text;
        EXPECT_EQ(records, c.expected) << c.text;
        // And straight into a table whose slots held longer records: nothing of them is left.
        TEntryTable table;
        Fill(table, QList<TEntry>(5, Entry("old", "old", "old", "old", "old", "old")));
        EXPECT_TRUE(ParseRecordBytes(ToAnsiBytes(QString::fromUtf8(c.text)), table)) << c.text;
        EXPECT_EQ(Records(table), c.expected) << c.text;
    }
}

// Reading into the table finds fields and lines sixteen bytes at a time and judges the text in the same
// pass: whatever byte stands wherever in a chunk, the records and the verdict are those of the plain reading
// and IsWholeRecordText.
TEST(RecordText, TableReadingIsThePlainReadingWhateverStandsWhere)
{
    const QByteArray base = ToAnsiBytes(QString::fromUtf8("név»https://a.hu/x»felhasználó»jelszó12»e@a.hu»"
                                                          "megjegyzés ide»\r\nMásik»u»n»p»m»c»\r\n"));
    TEntryTable table; // one for all: a table is large to make
    for (const char odd : {'\xBB', '\r', '\n', 'x', '\x9B', '\xFF'})
        for (qsizetype at = 0; at <= base.size(); ++at)
            for (const bool replace : {true, false}) {
                QByteArray bytes = base;
                if (replace && at < bytes.size())
                    bytes[at] = odd;
                else if (!replace)
                    bytes.insert(at, odd);
                QList<TEntry> expected;
                ASSERT_TRUE(ParseRecordBytes(bytes, expected));
                Fill(table, QList<TEntry>(3, Entry("old", "old", "old", "old", "old", "old")));
                bool whole = !IsWholeRecordText(bytes);
                ASSERT_TRUE(ParseRecordBytes(bytes, table, whole));
                ASSERT_EQ(Records(table), expected) << int{odd} << " at " << at;
                ASSERT_EQ(whole, IsWholeRecordText(bytes)) << int{odd} << " at " << at;
            }
}

// Records read while the text is decrypted, line by line as it comes and released once read, are the records
// read at once, and the text is as whole, wherever the pieces end: inside a field, between CR and LF, after a
// lone CR, inside the closing "»" CR LF. A parser that never finishes leaves the table as it was.
TEST(RecordText, ReadingAsTheTextComesIsReadingItAtOnce)
{
    const QString records = QString::fromUtf8("név»u»n»jelszó»e»c»\r\n\r\nmásik»»»»»»\rharmadik»x»»»»»\n"
                                              "negyedik»»»»»»\n\r»»»»»»\r\nutolsó»»»»»»\r\n");
    for (const QString& text : {records, records.chopped(3) + QStringLiteral("x\r\n"), records.chopped(2)}) {
        const QByteArray bytes = ToAnsiBytes(text);
        QList<TEntry> expected;
        ASSERT_TRUE(ParseRecordBytes(bytes, expected));
        TEntryTable table; // one for all: a table is large to make
        for (qsizetype first = 0; first <= bytes.size(); ++first)
            for (qsizetype second = first; second <= bytes.size(); ++second) {
                Fill(table, {Entry("old", "", "", "régi", "", "")});
                bool whole = !IsWholeRecordText(bytes);
                qsizetype size = -1;
                {
                    TRecordBytesParser parser(table);
                    qsizetype released = 0;
                    for (const qsizetype upTo : {first, second})
                        released += static_cast<qsizetype>(parser.Take(bytes.sliced(released, upTo - released)));
                    ASSERT_TRUE(parser.Finish(bytes.sliced(released), whole));
                    size = parser.TextSize();
                }
                ASSERT_EQ(Records(table), expected) << "taken at " << first << " and " << second;
                ASSERT_EQ(whole, IsWholeRecordText(bytes)) << "taken at " << first << " and " << second;
                ASSERT_EQ(size, bytes.size());
                {
                    TRecordBytesParser dropped(table);
                    dropped.Take(bytes.first(second));
                }
                ASSERT_EQ(Records(table), expected) << "dropped after " << second;
                ASSERT_TRUE(ParseRecordBytes(bytes, table));
                ASSERT_EQ(Records(table), expected) << "read again after " << second;
            }
    }
}

TEST(RecordText, MoreRecordsThanTheTableHoldsAreRefused)
{
    QString text;
    for (int i = 0; i < MaxEntries; ++i)
        text += QString::fromUtf8("n»»»»»»\r\n\r\n");
    QList<TEntry> records;
    EXPECT_TRUE(ParseRecordText(text, records));
    EXPECT_EQ(records.size(), MaxEntries);
    text += QString::fromUtf8("one too many»»»»»»");
    EXPECT_FALSE(ParseRecordText(text, records));
    EXPECT_TRUE(records.isEmpty());
    EXPECT_FALSE(ParseRecordBytes(ToAnsiBytes(text), records));
    EXPECT_TRUE(records.isEmpty());
    // A table is left as it was, also when the records were read as the text grew.
    TEntryTable table;
    Fill(table, {Entry("kept", "", "", "jelszó", "", "")});
    EXPECT_FALSE(ParseRecordBytes(ToAnsiBytes(text), table));
    EXPECT_EQ(Records(table), QList<TEntry>{Entry("kept", "", "", "jelszó", "", "")});
    const QByteArray bytes = ToAnsiBytes(text);
    TRecordBytesParser parser(table);
    qsizetype released = 0;
    for (const qsizetype upTo : {bytes.size() / 2, bytes.size()})
        released += static_cast<qsizetype>(parser.Take(bytes.sliced(released, upTo - released)));
    bool whole = true;
    EXPECT_FALSE(parser.Finish(bytes.sliced(released), whole));
    EXPECT_EQ(Records(table), QList<TEntry>{Entry("kept", "", "", "jelszó", "", "")});
}

TEST(TextLines, SplitAtEveryKindOfLineBreak)
{
    const struct
    {
        const char* text;
        QStringList expected;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\rb\n\n", {"a", "", "b", ""}},
        {"\r\n", {""}},
        {"\xF5r\xBB\r\n\x9B\x81", {"őr»", "›\xC2\x81"}}, // code page bytes; the UTF-8 of the expected lines
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitTextLines(FromAnsiBytes(c.text)), c.expected) << c.text;
        // Lines cut from the bytes are the lines of the converted text.
        QStringList fromBytes;
        for (const QByteArray& line : SplitByteLines(c.text))
            fromBytes.append(FromAnsiBytes(line));
        EXPECT_EQ(fromBytes, c.expected) << c.text;
    }
}

// The lines of bytes share the bytes' block: they outlive the bytes, and a line that is changed changes
// alone.
TEST(TextLines, LinesOfBytesOutliveTheBytesAndChangeAlone)
{
    QByteArray bytes("first\r\nsecond\nthird");
    QByteArrayList lines = SplitByteLines(bytes);
    bytes[0] = 'F';
    lines[1][0] = 'S';
    bytes = QByteArray();
    EXPECT_EQ(lines, (QByteArrayList{"first", "Second", "third"}));
    const QByteArrayList fromRaw = SplitByteLines(QByteArray::fromRawData("a\nb", 3)); // not ours to share
    EXPECT_EQ(fromRaw, (QByteArrayList{"a", "b"}));
}

TEST(BackupName, ReplacesTheFileNameExtensionOnly)
{
    const struct
    {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/home/u/jelszavak.tvx", "/home/u/jelszavak.bak"},
        {"/home/u/jelszavak", "/home/u/jelszavak.bak"},
        {"/home/u.v/jelszavak", "/home/u.v/jelszavak.bak"},
        {"/home/u/archiv.tar.tvx", "/home/u/archiv.tar.bak"},
        {"/home/u/.hidden", "/home/u/.hidden.bak"},
        {"/home/u/.hidden.tvx", "/home/u/.hidden.bak"},
        {"/home/u/pont.", "/home/u/pont.bak"},
        {"/home/u/x.bak", "/home/u/x.bak"},
        {"relative.tvx", "relative.bak"},
        {"noext", "noext.bak"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
}
