// The database reader on any file bytes: the file check never fails in another way than "not valid", the
// lines it keeps read the same when written back, and the entries it decrypts under a fixed password save
// and load back unchanged.
#include "fuzz/FuzzSupport.h"

#include "cipher/Codec.h"
#include "dbfile/DbFile.h"
#include "dbfile/DbFormat.h"
#include "tests/support/TableRecords.h"

namespace {
const QString Password = QStringLiteral("jelszo"); // the password the seed files were saved with

struct TState
{
    TCodec Codec;
    TEntryTable Table; // allocated once: a table is large
};

TState& State()
{
    static TState state;
    return state;
}

bool HasLineBreak(const QByteArray& line)
{
    return line.contains('\r') || line.contains('\n');
}

// The kept lines (code page bytes) as a file again.
QByteArray Rewritten(const QByteArray& verificationBlock, const QByteArrayList& lines)
{
    QByteArray file = DbFileMarker.toLatin1() + "\r\n" + verificationBlock + "\r\n";
    for (const QByteArray& line : lines)
        file += line + "\r\n";
    return file;
}

void CheckFileCheck(const QByteArray& verificationBlock, const QByteArrayList& lines)
{
    FUZZ_CHECK(!HasLineBreak(verificationBlock));
    for (const QByteArray& line : lines)
        FUZZ_CHECK(!HasLineBreak(line));
    QByteArray blockAgain;
    QByteArrayList linesAgain;
    FUZZ_CHECK(ParseDatabaseBytes(Rewritten(verificationBlock, lines), blockAgain, linesAgain));
    FUZZ_CHECK(blockAgain == verificationBlock);
    FUZZ_CHECK(linesAgain == lines);
}

void CheckSavedAgain(TState& state)
{
    const QList<TEntry> loaded = Records(state.Table);
    QByteArray block;
    QByteArrayList lines;
    const QByteArray file = BuildDatabaseBytes(state.Codec, Password, state.Table);
    FUZZ_CHECK(ParseDatabaseBytes(file, block, lines));
    FUZZ_CHECK(CheckDatabasePassword(state.Codec, Password, block));
    FUZZ_CHECK(LoadEntryBlock(state.Codec, Password, lines, state.Table));
    FUZZ_CHECK(Records(state.Table) == loaded);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray block;
    QByteArrayList lines;
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TDbReadResult parsed = ParseDatabaseBytes(file, block, lines);
    if (!parsed) {
        FUZZ_CHECK(parsed.Kind() == TDbReadError::NotValid);
        FUZZ_CHECK(block.isEmpty() && lines.isEmpty());
        return 0;
    }
    CheckFileCheck(block, lines);

    TState& state = State();
    CheckDatabasePassword(state.Codec, Password, block); // right or wrong, never a failure
    state.Table.Clear();
    if (!LoadEntryBlock(state.Codec, Password, lines, state.Table)) {
        FUZZ_CHECK(state.Table.EntryCount == 0);
        return 0;
    }
    FUZZ_CHECK(state.Table.EntryCount <= MaxEntries);
    CheckSavedAgain(state);
    return 0;
}
