// The export's plain text and the import's bytes are wiped before their memory goes back: nothing the
// export or the import releases holds a site password, in the file's code page or as text.
#include "../secrets/FreedMemoryScan.h"

#include "dbfile/DbTestSupport.h"
#include "fileio/SafeFileWriter.h"
#include "textio/TextExport.h"

#include <array>
#include <functional>

namespace {
// Every site password starts so; kept in static storage, as the scan wants.
constexpr char PasswordStart[] = "Wz3-kiirt-titok-";
std::array<char16_t, sizeof PasswordStart> PasswordStartUtf16;

void WatchPasswords()
{
    std::copy(PasswordStart, PasswordStart + sizeof PasswordStart - 1, PasswordStartUtf16.begin());
    FreedMemoryScan::Watch(PasswordStart, sizeof PasswordStart - 1, "site password in the code page");
    FreedMemoryScan::Watch(PasswordStartUtf16.data(), (sizeof PasswordStart - 1) * sizeof(char16_t),
                           "site password as text");
}
} // namespace

// A small file passes through the file's read buffer, a large one makes texts grow.
TEST(TextWipe, ExportAndImportReleaseNoSitePassword)
{
    for (const int sites : {2, 300}) {
        TEntryTable table, imported;
        for (int i = 0; i < sites; ++i)
            table.Append(Entry("oldal", "oldal.hu", "eva", (PasswordStart + std::to_string(i)).c_str()));
        // A "»" read from the file makes a changed copy of the field; the field as read must go too.
        table.Append(Entry("nyíl", "", "", (std::string(PasswordStart) + "\u00BB").c_str()));
        QTemporaryDir dir;
        const QString database = dir.filePath(QStringLiteral("adatok.tvx"));
        const QString exportPath = ExportFileName(database);
        QString reason;
        TImportCounts counts;
        const struct
        {
            const char* what;
            std::function<bool()> run;
        } steps[] = {
            {"export",
             [&] {
                 const TOutcome exported = ExportEntries(table, database, SystemFileCalls());
                 reason = exported.Reason();
                 return exported.Ok();
             }},
            {"import",
             [&] {
                 const TResult<TImportCounts> read = ImportFile(exportPath, imported);
                 reason = read.Reason();
                 if (read)
                     counts = read.Value();
                 return read.Ok();
             }},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(testing::Message() << step.what << " of " << sites + 1 << " entries");
            WatchPasswords();
            FreedMemoryScan::Start();
            const bool done = step.run();
            FreedMemoryScan::Stop();
            EXPECT_EQ(FreedMemoryScan::Findings(), 0) << "released memory held a " << FreedMemoryScan::FirstFinding();
            FreedMemoryScan::Forget();
            ASSERT_TRUE(done) << reason.toStdString();
        }
        EXPECT_EQ(counts.Imported, table.EntryCount);
        EXPECT_EQ(imported[table.EntryCount].Password, QString::fromUtf8(PasswordStart) + QChar(0x203A));
    }
}
