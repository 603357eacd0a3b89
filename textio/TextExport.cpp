#include "textio/TextExport.h"

#include "dbfile/DbFormat.h"
#include "dbfile/FileAccess.h"

#include <array>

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

QString ReadField(TLineReader& reader, QLatin1StringView tag)
{
    QString field = reader.ReadLine().toString();
    field.remove(tag, Qt::CaseInsensitive);
    return FileSafeField(field);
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
    QString text;
    for (int i = 1; i <= table.EntryCount; ++i) {
        const TEntry& e = table[i];
        const std::array<const QString*, 6> fields = {&e.Name, &e.URL, &e.UserName, &e.Password, &e.Email, &e.Comment};
        for (std::size_t f = 0; f < fields.size(); ++f) {
            text += Tags[f];
            text += *fields[f];
            text += u"\r\n";
        }
        text += RecordEnd;
        text += u"\r\n";
    }
    return ToAnsiBytes(text);
}

bool ExportEntries(const TEntryTable& table, const QString& dbFileName, QString& exportPath, QString& reason)
{
    exportPath = ExportFileName(dbFileName);
    // Our choice: every password in plain text, so owner-only even where an earlier export was not.
    return SaveRegularFileAtomically(exportPath, BuildExportBytes(table), reason, OwnerOnly);
}

TImportCounts ImportRecords(QByteArrayView bytes, TEntryTable& table)
{
    const QString text = FromAnsiBytes(bytes);
    TLineReader reader(text);
    TImportCounts counts;
    // The table stops at MaxEntries; the records that no longer fit are only counted.
    while (!reader.AtEnd()) {
        if (table.IsFull()) {
            SkipRecord(reader);
            ++counts.NotImported;
            continue;
        }
        table.Append(ReadRecord(reader));
        ++counts.Imported;
    }
    return counts;
}

bool ImportFile(const QString& fileName, TEntryTable& table, TImportCounts& counts, QString& reason)
{
    counts = {};
    QByteArray bytes;
    if (!ReadWholeFile(fileName, bytes, reason))
        return false;
    counts = ImportRecords(bytes, table);
    return true;
}
