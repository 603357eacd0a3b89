#include "dbfile/DbFormat.h"

#include "cipher/AnsiCodePage.h"
#include "cipher/SecureWipe.h"
#include "store/AnsiText.h"
#include "store/WipeText.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace {
// "»" in Windows-1250, the code page off Windows; CR and LF are the ASCII bytes.
constexpr char FieldSeparatorByte = '\xBB';
constexpr char FieldSeparatorStandInByte = '\x9B'; // FieldSeparatorStandIn in Windows-1250

qsizetype IndexOf(QStringView text, char c, qsizetype from)
{
    return text.indexOf(QLatin1Char(c), from);
}
qsizetype IndexOf(QByteArrayView bytes, char c, qsizetype from)
{
    return bytes.indexOf(c, from);
}

template <typename TView> qsizetype FindOrEnd(TView text, char c, qsizetype from)
{
    const qsizetype found = IndexOf(text, c, from);
    return found < 0 ? text.size() : found;
}

// Calls `take(line)` for each line of `text`, lines ending at CR LF, lone CR or lone LF, until it returns false.
// The next CR and the next LF are each looked up once with the library's fast search and kept until passed.
template <typename TView, typename Take> void ForEachLine(TView text, Take take)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    qsizetype nextCr = -1;
    qsizetype nextLf = -1;
    while (start < size) {
        if (nextCr != size && nextCr < start)
            nextCr = FindOrEnd(text, '\r', start);
        if (nextLf != size && nextLf < start)
            nextLf = FindOrEnd(text, '\n', start);
        qsizetype end = std::min(nextCr, nextLf);
        if (!take(text.sliced(start, end - start)))
            return;
        if (end < size && text[end] == '\r' && end + 1 < size && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// Every line of `text`, each copied into a string of its own.
template <typename TList, typename TView> TList AllLines(TView text)
{
    TList lines;
    ForEachLine(text, [&lines](TView line) {
        lines.append(typename TList::value_type(line.data(), line.size()));
        return true;
    });
    return lines;
}

// A line is text, or bytes in the code page that become text field by field.
QString FieldText(QStringView field)
{
    return field.toString();
}
[[maybe_unused]] QString FieldText(QByteArrayView field)
{
    return FromAnsiBytes(field);
}
// The separator as a line of either kind holds it.
QChar SeparatorIn(QStringView)
{
    return FieldSeparator;
}
[[maybe_unused]] char SeparatorIn(QByteArrayView)
{
    return FieldSeparatorByte;
}

constexpr std::size_t FieldCount = 6;

// Field i of a record, in the order of the file.
[[maybe_unused]] QString* RecordField(TEntry& entry, std::size_t i)
{
    QString* const fields[FieldCount] = {&entry.Name,     &entry.URL,   &entry.UserName,
                                         &entry.Password, &entry.Email, &entry.Comment};
    return fields[i];
}
[[maybe_unused]] const QString& RecordField(const TEntry& entry, std::size_t i)
{
    return *RecordField(const_cast<TEntry&>(entry), i);
}

// Fills the six fields of `entry` from one record line. On a damaged line with fewer separators the text
// after the last one still fills the next field, so nothing is dropped, and the fields after it stay empty.
template <typename TView> void ParseRecordLine(TView line, TEntry& entry)
{
    QString* const fields[] = {&entry.Name, &entry.URL, &entry.UserName, &entry.Password, &entry.Email, &entry.Comment};
    std::size_t filled = 0;
    while (filled < std::size(fields)) {
        const qsizetype separator = line.indexOf(SeparatorIn(line));
        if (separator < 0) {
            *fields[filled++] = FieldText(line);
            break;
        }
        *fields[filled++] = FieldText(line.first(separator));
        line = line.sliced(separator + 1);
    }
    for (; filled < std::size(fields); ++filled)
        fields[filled]->clear();
}

// Whether every line that holds anything holds six separators and ends with the sixth, as every line the
// writer writes does: a field never holds one.
template <typename TView> bool RecordLinesAsWritten(TView text)
{
    bool asWritten = true;
    ForEachLine(text, [&asWritten](TView line) {
        const auto separator = SeparatorIn(line);
        asWritten =
            line.isEmpty() || (line.count(separator) == static_cast<qsizetype>(FieldCount) && line.endsWith(separator));
        return asWritten;
    });
    return asWritten;
}

// What a field character becomes in the file; see FileSafeField.
constexpr char16_t FileSafeChar(char16_t c)
{
    if (c == FieldSeparator.unicode())
        return FieldSeparatorStandIn.unicode();
    return c == u'\r' || c == u'\n' ? u' ' : c;
}

qsizetype RecordTextSize(const TEntryTable& table)
{
    qsizetype size = 0;
    for (int i = 1; i <= table.EntryCount; ++i) {
        const TEntry& e = table[i];
        size += e.Name.size() + e.URL.size() + e.UserName.size() + e.Password.size() + e.Email.size() +
                e.Comment.size() + 8;
    }
    return size;
}

// Writes the record text into `out`, which holds exactly RecordTextSize(table) characters: one line per
// record, each field made safe for the file and followed by "»", each line ended by CR LF.
template <typename Char> void WriteRecordText(const TEntryTable& table, Char* out)
{
    for (int i = 1; i <= table.EntryCount; ++i) {
        const TEntry& e = table[i];
        for (const QString* text : {&e.Name, &e.URL, &e.UserName, &e.Password, &e.Email, &e.Comment}) {
            for (const QChar c : *text)
                *out++ = Char(FileSafeChar(c.unicode()));
            *out++ = Char(FieldSeparator.unicode());
        }
        *out++ = Char(u'\r');
        *out++ = Char(u'\n');
    }
}

// Each record goes straight into the entry that nextRecord() hands out, null once there is no room: false
// then, and the records read so far are the caller's to drop.
template <typename TView, typename TNextRecord> bool ParseRecords(TView text, TNextRecord nextRecord)
{
    bool withinLimit = true;
    ForEachLine(text, [&](TView line) {
        if (line.isEmpty())
            return true;
        TEntry* const record = nextRecord();
        if (!record) {
            withinLimit = false;
            return false;
        }
        ParseRecordLine(line, *record);
        return true;
    });
    return withinLimit;
}

template <typename TView> bool ParseRecords(TView text, QList<TEntry>& records)
{
    records.clear();
    // More records than the table holds: refused as a whole rather than silently cut.
    const bool withinLimit = ParseRecords(
        text, [&records]() -> TEntry* { return records.size() == MaxEntries ? nullptr : &records.emplaceBack(); });
    if (!withinLimit) {
        for (TEntry& record : records)
            WipeText(record.Password);
        records.clear();
    }
    return withinLimit;
}

#ifndef Q_OS_WIN
// The next "»", CR or LF at or after `from`, or the end: sixteen bytes at a time where the processor can.
qsizetype NextFieldEnd(QByteArrayView bytes, qsizetype from)
{
    const char* const data = bytes.data();
    const qsizetype size = bytes.size();
#ifdef __SSE2__
    const __m128i separator = _mm_set1_epi8(FieldSeparatorByte);
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; from + 16 <= size; from += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        const __m128i found = _mm_or_si128(_mm_cmpeq_epi8(chunk, separator),
                                           _mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
        if (const int mask = _mm_movemask_epi8(found))
            return from + std::countr_zero(static_cast<unsigned>(mask));
    }
#endif
    for (; from < size; ++from)
        if (data[from] == FieldSeparatorByte || data[from] == '\r' || data[from] == '\n')
            return from;
    return size;
}

// Where the line that breaks at `at` (CR LF, or a lone CR or LF) goes on.
qsizetype AfterLineBreak(QByteArrayView bytes, qsizetype at)
{
    return at + (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1);
}

// The records of the bytes from `from` (a line's start) in one pass from field end to field end, each
// straight into a spare slot of the table; on the way `linesWhole` is cleared at a record line that is not
// as the writer writes it (see IsWholeRecordText). Lines, fields and records as ParseRecords reads them.
// False, and the spare slots dropped, for more than MaxEntries records.
bool ReadRecords(QByteArrayView bytes, qsizetype from, TEntryTable& table, bool& linesWhole)
{
    TEntry* record = nullptr; // of the line being read, once it holds anything
    std::size_t filled = 0;
    std::size_t separators = 0; // on the line being read
    qsizetype lineStart = from;
    qsizetype fieldStart = from;
    for (;;) {
        const qsizetype end = NextFieldEnd(bytes, fieldStart);
        const bool separator = end < bytes.size() && bytes[end] == FieldSeparatorByte;
        separators += separator ? 1 : 0;
        if (!record && (separator || end > lineStart)) {
            if (!(record = table.NextSpare())) {
                table.DropSpare();
                return false;
            }
            filled = 0;
        }
        if (record && filled < FieldCount)
            *RecordField(*record, filled++) = FromAnsiBytes(bytes.sliced(fieldStart, end - fieldStart));
        if (separator) {
            fieldStart = end + 1;
            continue;
        }
        for (; record && filled < FieldCount; ++filled)
            RecordField(*record, filled)->clear();
        // Six fields, each ended by its separator: nothing after the sixth.
        if (record && (separators != FieldCount || end > fieldStart))
            linesWhole = false;
        record = nullptr;
        if (end == bytes.size())
            return true;
        separators = 0;
        lineStart = fieldStart = AfterLineBreak(bytes, end);
    }
}
#endif

template <typename TView> qsizetype CountRecords(TView text)
{
    qsizetype count = 0;
    ForEachLine(text, [&count](TView line) {
        count += line.isEmpty() ? 0 : 1;
        return count <= MaxEntries;
    });
    return count;
}

// Each record straight into a slot of the table's, without a copy in between. The table is left as it
// was when there are too many.
template <typename TView> bool ParseRecords(TView text, TEntryTable& table)
{
    if (CountRecords(text) > MaxEntries)
        return false;
    ParseRecords(text, [&table] { return table.NextSpare(); });
    table.AdoptSpare();
    return true;
}
} // namespace

QStringList SplitTextLines(QStringView text)
{
    return AllLines<QStringList>(text);
}

QByteArrayList SplitByteLines(const QByteArray& bytes)
{
    QByteArray owner = bytes; // shares the block: data_ptr() is not offered on a const array
    const QByteArray::DataPointer& block = owner.data_ptr();
    if (!block.isMutable()) // raw data of someone else's: each line a copy
        return AllLines<QByteArrayList>(QByteArrayView(bytes));
    QByteArrayList lines;
    ForEachLine(QByteArrayView(bytes), [&](QByteArrayView line) {
        // A copy of the block's pointer (which counts a reference), narrowed to the line.
        QByteArray::DataPointer shared = block;
        shared.ptr = const_cast<char*>(line.data());
        shared.size = line.size();
        lines.append(QByteArray(std::move(shared)));
        return true;
    });
    return lines;
}

QString BuildRecordText(const TEntryTable& table)
{
    QString text(RecordTextSize(table), Qt::Uninitialized);
    WriteRecordText(table, text.data());
    return text;
}

#ifndef Q_OS_WIN
namespace {
// Hands out the record bytes in pieces: each field straight into Windows-1250, made safe for the file in
// the same pass (the code page gives "»", CR and LF one byte each that no other character has), then its
// "»", and CR LF after the sixth. A piece may end inside a field, never inside a surrogate pair.
class TRecordBytesReader
{
public:
    explicit TRecordBytesReader(const TEntryTable& table) : FTable(&table) {}

    std::size_t operator()(std::uint8_t* out, std::size_t room)
    {
        char* const start = reinterpret_cast<char*>(out);
        char* p = start;
        while (p < start + room && FRecord <= FTable->EntryCount)
            p = WriteStep(p, start + room);
        return static_cast<std::size_t>(p - start);
    }

private:
    // Writes what fits of the current field, or the one byte that follows it: its "»", or CR or LF.
    char* WriteStep(char* p, char* end)
    {
        if (FField < FieldCount && !FFieldWritten)
            return WriteField(p, end);
        if (FField < FieldCount) {
            *p = FieldSeparatorByte;
            ++FField;
            FFieldWritten = false;
        } else if (FField == FieldCount) {
            *p = '\r';
            ++FField;
        } else {
            *p = '\n';
            ++FRecord;
            FField = 0;
        }
        return p + 1;
    }

    char* WriteField(char* p, char* end)
    {
        const QString& text = RecordField((*FTable)[FRecord], FField);
        const auto rest =
            std::u16string_view(QStringView(text).utf16(), static_cast<std::size_t>(text.size())).substr(FOffset);
        std::size_t take = std::min(rest.size(), static_cast<std::size_t>(end - p));
        // A surrogate pair is one character, one byte: never cut between its halves.
        if (take > 0 && take < rest.size() && rest[take - 1] >= 0xD800 && rest[take - 1] <= 0xDBFF)
            ++take;
        p += UnicodeToWindows1250Field(rest.substr(0, take), p, FieldSeparatorByte, FieldSeparatorStandInByte);
        FOffset += take;
        if (FOffset == static_cast<std::size_t>(text.size())) {
            FFieldWritten = true;
            FOffset = 0;
        }
        return p;
    }

    const TEntryTable* FTable;
    int FRecord = 1;
    std::size_t FField = 0;
    std::size_t FOffset = 0; // into the field
    bool FFieldWritten = false;
};
} // namespace
#endif

void BuildRecordBytes(const TEntryTable& table, std::string& bytes)
{
#ifdef Q_OS_WIN
    // The active code page may spend more than one byte on a character: convert the whole text.
    std::u16string text(static_cast<std::size_t>(RecordTextSize(table)), u'\0');
    WriteRecordText(table, text.data());
    bytes = UnicodeToAnsi(text);
    SecureWipe(text);
#else
    bytes.assign(static_cast<std::size_t>(RecordTextSize(table)), '\0');
    bytes.resize(TRecordBytesReader(table)(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
#endif
}

TTextSource RecordBytesSource(const TEntryTable& table)
{
#ifdef Q_OS_WIN
    // The whole text converted at once, handed out in pieces; wiped when the source goes.
    struct TWiped
    {
        std::string Bytes;
        ~TWiped() { SecureWipe(Bytes); }
    };
    auto owner = std::make_shared<TWiped>();
    BuildRecordBytes(table, owner->Bytes);
    return PiecesOf(owner->Bytes, owner);
#else
    return {static_cast<std::size_t>(RecordTextSize(table)), TRecordBytesReader(table)};
#endif
}

bool ParseRecordText(QStringView text, QList<TEntry>& records)
{
    return ParseRecords(text, records);
}

bool ParseRecordBytes(QByteArrayView bytes, QList<TEntry>& records)
{
#ifdef Q_OS_WIN
    // The active code page may spend more than one byte on a character, and a trail byte may look like
    // the separator: convert first.
    return ParseRecordText(FromAnsiBytes(bytes), records);
#else
    return ParseRecords(bytes, records);
#endif
}

bool ParseRecordBytes(QByteArrayView bytes, TEntryTable& table)
{
    bool whole = false;
    return ParseRecordBytes(bytes, table, whole);
}

bool ParseRecordBytes(QByteArrayView bytes, TEntryTable& table, bool& whole)
{
    TRecordBytesParser parser(table);
    return parser.Finish(bytes, whole);
}

#ifndef Q_OS_WIN
namespace {
// The last three bytes of what `end` held followed by `bytes`, right-aligned in `end`.
void KeepLastThree(char (&end)[3], QByteArrayView bytes)
{
    const qsizetype take = std::min<qsizetype>(3, bytes.size());
    std::copy(end + take, end + 3, end);
    std::copy(bytes.end() - take, bytes.end(), end + 3 - take);
}
} // namespace
#endif

TRecordBytesParser::TRecordBytesParser(TEntryTable& table) : FTable(table) {}

TRecordBytesParser::~TRecordBytesParser()
{
    if (!FFinished)
        FTable.DropSpare();
    SecureWipe(FReleasedEnd, sizeof FReleasedEnd);
}

std::size_t TRecordBytesParser::Take(QByteArrayView unreleased)
{
#ifndef Q_OS_WIN
    // Up to the last LF: a line break that cannot be the first half of one.
    const qsizetype lastBreak = unreleased.lastIndexOf('\n');
    if (!FWithinLimit || lastBreak < 0)
        return 0;
    const QByteArrayView read = unreleased.first(lastBreak + 1);
    FWithinLimit = ReadRecords(read, 0, FTable, FLinesWhole);
    // Whether the text ends as the writer ends it may be decided by the last bytes released.
    KeepLastThree(FReleasedEnd, read);
    FReleased += read.size();
    return static_cast<std::size_t>(read.size());
#else
    (void)unreleased; // the active code page may spend more than one byte on a character: read it whole
    return 0;
#endif
}

bool TRecordBytesParser::Finish(QByteArrayView rest, bool& whole)
{
    FFinished = true;
    FRestSize = rest.size();
#ifdef Q_OS_WIN
    whole = IsWholeRecordText(rest);
    return ParseRecords(QStringView(FromAnsiBytes(rest)), FTable);
#else
    if (!FWithinLimit || !ReadRecords(rest, 0, FTable, FLinesWhole))
        return false;
    FTable.AdoptSpare();
    char ending[3];
    std::copy(std::begin(FReleasedEnd), std::end(FReleasedEnd), ending);
    KeepLastThree(ending, rest);
    whole = TextSize() == 0 || (TextSize() >= 3 && QByteArrayView(ending, 3) == "\xBB\r\n" && FLinesWhole);
    return true;
#endif
}

bool IsWholeRecordText(QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    // A trail byte of the active code page may look like the separator: look at the text.
    const QString text = FromAnsiBytes(bytes);
    return text.isEmpty() || (text.endsWith(QStringView(u"\u00BB\r\n")) && RecordLinesAsWritten(QStringView(text)));
#else
    return bytes.isEmpty() || (bytes.endsWith("\xBB\r\n") && RecordLinesAsWritten(bytes));
#endif
}
