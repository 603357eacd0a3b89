// The database reader on any file bytes: the file check never fails in another way than "not valid", the
// lines it keeps read the same when written back, and the entries it decrypts under a fixed password save
// and load back unchanged.
#include "fuzz/FuzzSupport.h"

#include "cipher/Codec.h"
#include "dbfile/DbFile.h"
#include "dbfile/DbFormat.h"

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

bool HasLineBreak(const QString& line)
{
    return line.contains(u'\r') || line.contains(u'\n');
}

// The kept lines as a file again, in UTF-8 behind its byte-order mark, which carries any text.
QByteArray Rewritten(const QString& verificationBlock, const QStringList& lines)
{
    QString text = DbFileMarker.toString() + QStringLiteral("\r\n") + verificationBlock + QStringLiteral("\r\n");
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QList<TEntry> Records(const TEntryTable& table)
{
    QList<TEntry> records;
    for (int i = 1; i <= table.EntryCount; ++i)
        records.append(table[i]);
    return records;
}

void CheckFileCheck(const QString& verificationBlock, const QStringList& lines)
{
    FUZZ_CHECK(!HasLineBreak(verificationBlock));
    for (const QString& line : lines)
        FUZZ_CHECK(!HasLineBreak(line));
    QString blockAgain;
    QStringList linesAgain;
    FUZZ_CHECK(ParseDatabaseBytes(Rewritten(verificationBlock, lines), blockAgain, linesAgain) == TDbReadStatus::Ok);
    FUZZ_CHECK(blockAgain == verificationBlock);
    FUZZ_CHECK(linesAgain == lines);
}

void CheckSavedAgain(TState& state)
{
    const QList<TEntry> loaded = Records(state.Table);
    QString block;
    QStringList lines;
    const QByteArray file = BuildDatabaseBytes(state.Codec, Password, state.Table);
    FUZZ_CHECK(ParseDatabaseBytes(file, block, lines) == TDbReadStatus::Ok);
    FUZZ_CHECK(CheckDatabasePassword(state.Codec, Password, block));
    FUZZ_CHECK(LoadEntryBlock(state.Codec, Password, lines, state.Table) == TDbReadStatus::Ok);
    FUZZ_CHECK(Records(state.Table) == loaded);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString block;
    QStringList lines;
    const TDbReadStatus status = ParseDatabaseBytes(QByteArrayView(data, static_cast<qsizetype>(size)), block, lines);
    if (status != TDbReadStatus::Ok) {
        FUZZ_CHECK(status == TDbReadStatus::NotValid);
        FUZZ_CHECK(block.isEmpty() && lines.isEmpty());
        return 0;
    }
    CheckFileCheck(block, lines);

    TState& state = State();
    CheckDatabasePassword(state.Codec, Password, block); // right or wrong, never a failure
    state.Table.Clear();
    if (LoadEntryBlock(state.Codec, Password, lines, state.Table) != TDbReadStatus::Ok) {
        FUZZ_CHECK(state.Table.EntryCount == 0);
        return 0;
    }
    FUZZ_CHECK(state.Table.EntryCount <= MaxEntries);
    CheckSavedAgain(state);
    return 0;
}
