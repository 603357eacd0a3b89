#include "textio/TextExport.h"

#include "cipher/AnsiCodePage.h"
#include "cipher/SecureWipe.h"
#include "fileio/FileAccess.h"
#include "fileio/SafeFileWriter.h"
#include "store/AnsiText.h"
#include "store/WipeText.h"

#include <array>
#include <string>

namespace {
using namespace Qt::Literals::StringLiterals;

constexpr std::array<QLatin1StringView, 6> Tags = {"<NAME>"_L1,     "<URL>"_L1,   "<USERNAME>"_L1,
                                                   "<PASSWORD>"_L1, "<EMAIL>"_L1, "<COMMENT>"_L1};
constexpr QLatin1StringView RecordEnd = "================================"_L1;

// Reads the import text line by line: a line ends at LF, its text at the first CR or LF, and a read at
// the end gives an empty line.
class TLineReader
{
public:
    explicit TLineReader(QStringView text) : FText(text) {}

    bool AtEnd() const { return FPos >= FText.size(); }

    QStringView ReadLine()
    {
        const QStringView rest = FText.sliced(qMin(FPos, FText.size()));
        qsizetype lineEnd = rest.indexOf(u'\n');
        if (lineEnd < 0)
            lineEnd = rest.size();
        FPos += lineEnd + 1;
        const QStringView line = rest.first(lineEnd);
        const qsizetype cr = line.indexOf(u'\r');
        return cr < 0 ? line : line.first(cr);
    }

private:
    QStringView FText;
    qsizetype FPos = 0;
};

// The line without any of its tags, in a block of its own that starts with the text, so that a wipe of it
// covers its block (a string whose front was removed keeps its text further inside the block).
QString WithoutTag(QStringView line, QLatin1StringView tag)
{
    QString field;
    field.reserve(line.size());
    for (qsizetype from = 0;;) {
        const qsizetype at = line.indexOf(tag, from, Qt::CaseInsensitive);
        field.append(line.sliced(from, (at < 0 ? line.size() : at) - from));
        if (at < 0)
            return field;
        from = at + tag.size();
    }
}

QString ReadField(TLineReader& reader, QLatin1StringView tag)
{
    QString field = WithoutTag(reader.ReadLine(), tag);
    QString safe = FileSafeField(field);
    if (safe.constData() != field.constData()) // a changed copy is kept: the field as read goes
        WipeText(field);
    return safe;
}

TEntry ReadRecord(TLineReader& reader)
{
    std::array<QString, 6> fields;
    for (std::size_t i = 0; i < Tags.size(); ++i)
        fields[i] = ReadField(reader, Tags[i]);
    reader.ReadLine(); // the separator line, whatever it holds
    return TEntry{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
}

void SkipRecord(TLineReader& reader)
{
    for (std::size_t i = 0; i <= Tags.size(); ++i)
        reader.ReadLine();
}

// The plain text of the export in UTF-16 code units, so that it can be built in one block: a block that
// grew would leave copies of the passwords behind.
std::size_t ExportTextSize(const TEntryTable& table)
{
    qsizetype size = 0;
    for (const QLatin1StringView tag : Tags)
        size += tag.size() + 2;
    size = (size + RecordEnd.size() + 2) * table.EntryCount;
    for (int i = 1; i <= table.EntryCount; ++i) {
        const TEntry& e = table[i];
        size +=
            e.Name.size() + e.URL.size() + e.UserName.size() + e.Password.size() + e.Email.size() + e.Comment.size();
    }
    return static_cast<std::size_t>(size);
}

void AppendText(std::u16string& text, QLatin1StringView ascii)
{
    for (const char c : ascii)
        text += static_cast<char16_t>(static_cast<unsigned char>(c));
}

void AppendText(std::u16string& text, const QString& field)
{
    text.append(reinterpret_cast<const char16_t*>(field.utf16()), static_cast<std::size_t>(field.size()));
}

} // namespace

QString ExportFileName(const QString& dbFileName)
{
    // Without a ".tvx" the path would still name the database; write beside it instead.
    if (!dbFileName.contains(".tvx"_L1, Qt::CaseInsensitive))
        return dbFileName + QStringLiteral(".txt");
    QString path = dbFileName;
    return path.replace(".tvx"_L1, ".txt"_L1, Qt::CaseInsensitive);
}

QByteArray BuildExportBytes(const TEntryTable& table)
{
    std::u16string text;
    text.reserve(ExportTextSize(table));
    for (int i = 1; i <= table.EntryCount; ++i) {
        const TEntry& e = table[i];
        const std::array<const QString*, 6> fields = {&e.Name, &e.URL, &e.UserName, &e.Password, &e.Email, &e.Comment};
        for (std::size_t f = 0; f < fields.size(); ++f) {
            AppendText(text, Tags[f]);
            AppendText(text, *fields[f]);
            text += u"\r\n";
        }
        AppendText(text, RecordEnd);
        text += u"\r\n";
    }
    std::string bytes = UnicodeToAnsi(text);
    SecureWipe(text);
    QByteArray result(bytes.data(), static_cast<qsizetype>(bytes.size()));
    SecureWipe(bytes);
    return result;
}

TOutcome ExportEntries(const TEntryTable& table, const QString& dbFileName, TFileCalls& calls)
{
    QByteArray bytes = BuildExportBytes(table);
    // Our choice: every password in plain text, so owner-only even where an earlier export was not.
    TOutcome saved = WithoutKind(SaveRegularFileAtomically(ExportFileName(dbFileName), bytes, OwnerOnly, calls));
    WipeBytes(bytes);
    return saved;
}

TImportCounts ImportRecords(QByteArrayView bytes, TEntryTable& table)
{
    QString text = FromAnsiBytes(bytes);
    TLineReader reader(text);
    TImportCounts counts;
    // The table stops at MaxEntries; the records that no longer fit are only counted.
    while (!reader.AtEnd()) {
        if (table.IsFull()) {
            SkipRecord(reader);
            ++counts.NotImported;
            continue;
        }
        TEntry record = ReadRecord(reader);
        table.Append(record);
        WipeText(record.Password); // the table keeps a copy of its own
        ++counts.Imported;
    }
    WipeText(text);
    return counts;
}

TResult<TImportCounts> ImportFile(const QString& fileName, TEntryTable& table)
{
    TResult<QByteArray> bytes = ReadWholeFile(fileName);
    if (!bytes)
        return Failure(bytes.Reason());
    TImportCounts counts;
    // Only a file over 2^31 bytes makes the code page throw, on Windows, before a record is taken.
    const std::optional<QString> thrown = CipherThrew([&] { counts = ImportRecords(bytes.Value(), table); });
    WipeBytes(bytes.Value());
    if (thrown)
        return Failure(*thrown);
    return counts;
}
