// The text import on any file bytes: every record is counted, none lands past the table's end, and an
// import whose fields hold none of their own tags exports and imports back unchanged.
#include "fuzz/FuzzSupport.h"

#include "tests/support/TableRecords.h"
#include "textio/TextExport.h"

#include <array>

namespace {
using namespace Qt::Literals::StringLiterals;

struct TTables
{
    TEntryTable Imported; // allocated once: a table is large
    TEntryTable Again;
};

TTables& Tables()
{
    static TTables tables;
    return tables;
}

// A field that still holds its own tag loses it on the next import; that is the format, not a fault.
bool HoldsOwnTag(const TEntry& e)
{
    const std::array<std::pair<const QString*, QLatin1StringView>, 6> fields = {{{&e.Name, "<NAME>"_L1},
                                                                                 {&e.URL, "<URL>"_L1},
                                                                                 {&e.UserName, "<USERNAME>"_L1},
                                                                                 {&e.Password, "<PASSWORD>"_L1},
                                                                                 {&e.Email, "<EMAIL>"_L1},
                                                                                 {&e.Comment, "<COMMENT>"_L1}}};
    for (const auto& [field, tag] : fields)
        if (field->contains(tag, Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TTables& tables = Tables();
    tables.Imported.Clear();
    const TImportCounts counts = ImportRecords(QByteArrayView(data, static_cast<qsizetype>(size)), tables.Imported);
    FUZZ_CHECK(counts.Imported == tables.Imported.EntryCount);
    FUZZ_CHECK(counts.NotImported == 0 || tables.Imported.IsFull());
    FUZZ_CHECK(tables.Imported.EntryCount <= MaxEntries);
    const QList<TEntry> imported = Records(tables.Imported);
    for (const TEntry& record : imported)
        if (HoldsOwnTag(record))
            return 0;

    tables.Again.Clear();
    const QByteArray exported = BuildExportBytes(tables.Imported);
    const TImportCounts countsAgain = ImportRecords(exported, tables.Again);
    FUZZ_CHECK(countsAgain.Imported == counts.Imported && countsAgain.NotImported == 0);
    FUZZ_CHECK(Records(tables.Again) == imported);
    return 0;
}
