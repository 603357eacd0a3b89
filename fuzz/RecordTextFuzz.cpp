// The record-text parser on any decrypted text, past the cipher: it never gives more than MaxEntries
// records or a field holding a separator or a line break, and what it reads builds and parses back the same;
// the record bytes built field by field are the code page bytes of the built text.
#include "fuzz/FuzzSupport.h"

#include "cipher/AnsiCodePage.h"
#include "dbfile/DbFormat.h"

namespace {
TEntryTable& Table()
{
    static TEntryTable table; // allocated once: a table is large
    return table;
}

bool IsFileSafe(const QString& field)
{
    return !field.contains(FieldSeparator) && !field.contains(u'\r') && !field.contains(u'\n');
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string input = Fuzz::Text(data, size);
    const QStringView text(input.data(), static_cast<qsizetype>(input.size()));
    QList<TEntry> records;
    if (!ParseRecordText(text, records))
        return 0;
    FUZZ_CHECK(records.size() <= MaxEntries);

    TEntryTable& table = Table();
    table.Clear();
    for (const TEntry& record : records) {
        for (const QString* field :
             {&record.Name, &record.URL, &record.UserName, &record.Password, &record.Email, &record.Comment})
            FUZZ_CHECK(IsFileSafe(*field));
        FUZZ_CHECK(table.Append(record));
    }
    const QString built = BuildRecordText(table);
    FUZZ_CHECK(built.isEmpty() == records.isEmpty());
    QList<TEntry> again;
    FUZZ_CHECK(ParseRecordText(built, again));
    FUZZ_CHECK(again == records);
    std::string bytes;
    BuildRecordBytes(table, bytes);
    FUZZ_CHECK(bytes == UnicodeToAnsi(built.toStdU16String()));
    return 0;
}
