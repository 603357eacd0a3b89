#include "dbfile/DbFile.h"

#include "cipher/AnsiCodePage.h"
#include "cipher/Codec.h"
#include "cipher/SecureWipe.h"
#include "dbfile/DbFormat.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <string>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
void UsePassword(TCodec& codec, const QString& password)
{
    std::u16string value = password.toStdU16String();
    codec.SetPassword(value);
    SecureWipe(value);
}

// D(D(D(block))), each decryption into a working text that starts empty. The two in-between texts are wiped.
std::u16string DecryptThreeTimes(TCodec& codec, const std::u16string& block)
{
    std::u16string first, second, third;
    codec.DecryptAnsiString(first, block);
    codec.DecryptAnsiString(second, first);
    SecureWipe(first);
    codec.DecryptAnsiString(third, second);
    SecureWipe(second);
    return third;
}

// E(E(E(plain))), `plain` wiped afterwards; the result is Base64, plain ASCII.
std::u16string EncryptThreeTimes(TCodec& codec, std::u16string& plain)
{
    std::u16string first, second, third;
    codec.EncryptAnsiString(plain, first);
    SecureWipe(plain);
    codec.EncryptAnsiString(first, second);
    first = std::u16string();
    codec.EncryptAnsiString(second, third);
    return third;
}

// Appends `line` and CR LF. Cipher text and the marker are ASCII, which the ANSI code page keeps byte for
// byte, so they are narrowed in place instead of going through a converted copy.
void AppendAsciiLine(QByteArray& bytes, std::u16string_view line)
{
    const qsizetype start = bytes.size();
    const std::size_t size = line.size();
    bytes.resize(start + static_cast<qsizetype>(size));
    char* out = bytes.data() + start;
    char16_t seen = 0;
    std::size_t i = 0;
#ifdef __SSE2__
    __m128i seenBlocks = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i + 8));
        seenBlocks = _mm_or_si128(seenBlocks, _mm_or_si128(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
    alignas(16) char16_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), seenBlocks);
    for (const char16_t lane : lanes)
        seen |= lane;
#endif
    for (; i < size; ++i) {
        seen |= line[i];
        out[i] = static_cast<char>(line[i]);
    }
    if (seen >= 0x80) {
        bytes.truncate(start);
        bytes += QByteArray::fromStdString(UnicodeToAnsi(line));
    }
    bytes += "\r\n";
}

// The entry lines as the one text they were cut from: each line followed by CR LF.
std::u16string JoinLines(const QStringList& lines)
{
    std::size_t size = 0;
    for (const QString& line : lines)
        size += static_cast<std::size_t>(line.size()) + 2;
    std::u16string joined;
    joined.reserve(size);
    for (const QString& line : lines) {
        joined.append(QStringView(line).utf16(), static_cast<std::size_t>(line.size()));
        joined += u"\r\n";
    }
    return joined;
}

// Decodes after the byte-order mark; a second mark is kept as a character, as the marker check expects.
QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    return QStringDecoder(encoding, QStringConverter::Flag::ConvertInitialBom)(bytes);
}

QString DecodeFileText(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Decode(QStringConverter::Utf8, bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return Decode(QStringConverter::Utf16LE, bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return Decode(QStringConverter::Utf16BE, bytes.sliced(2));
    return FromAnsiBytes(bytes);
}
} // namespace

TDbReadStatus ReadDatabaseFile(const QString& fileName, QString& verificationBlock, QStringList& dbFileLines,
                               QString* reason)
{
    verificationBlock.clear();
    dbFileLines.clear();
    if (!QFileInfo::exists(fileName))
        return TDbReadStatus::Missing;
    QByteArray bytes;
    QString why;
    if (!ReadWholeFile(fileName, bytes, why)) {
        if (reason)
            *reason = why;
        return TDbReadStatus::Unreadable;
    }
    return ParseDatabaseBytes(bytes, verificationBlock, dbFileLines);
}

TDbReadStatus ParseDatabaseBytes(QByteArrayView bytes, QString& verificationBlock, QStringList& dbFileLines)
{
    verificationBlock.clear();
    dbFileLines.clear();
    QStringList lines = SplitTextLines(DecodeFileText(bytes));
    if (lines.size() < 2 || lines.first() != DbFileMarker)
        return TDbReadStatus::NotValid;
    verificationBlock = lines[1];
    lines.remove(0, 2);
    dbFileLines = std::move(lines);
    return TDbReadStatus::Ok;
}

bool CheckDatabasePassword(TCodec& codec, const QString& password, const QString& verificationBlock)
{
    if (password.isEmpty())
        return false;
    UsePassword(codec, password);
    std::u16string text = DecryptThreeTimes(codec, verificationBlock.toStdU16String());
    const bool right = QStringView(text) == VerificationText;
    SecureWipe(text);
    return right;
}

TDbReadStatus LoadEntryBlock(TCodec& codec, const QString& password, const QStringList& dbFileLines, TEntryTable& table)
{
    if (password.isEmpty())
        return TDbReadStatus::NotValid;
    UsePassword(codec, password);
    std::u16string text = DecryptThreeTimes(codec, JoinLines(dbFileLines));
    QList<TEntry> records;
    const bool withinLimit = ParseRecordText(QStringView(text), records);
    SecureWipe(text);
    if (!withinLimit)
        return TDbReadStatus::NotValid;
    table.Clear();
    for (const TEntry& record : records)
        table.Append(record);
    table.CurrentEntry = 1;
    return TDbReadStatus::Ok;
}

QByteArray BuildDatabaseBytes(TCodec& codec, const QString& password, const TEntryTable& table)
{
    UsePassword(codec, password);
    std::u16string recordText;
    BuildRecordText(table, recordText);
    const std::u16string entryBlock = EncryptThreeTimes(codec, recordText);
    std::u16string verificationText(VerificationText.utf16(), static_cast<std::size_t>(VerificationText.size()));
    const std::u16string verificationBlock = EncryptThreeTimes(codec, verificationText);
    const std::u16string_view marker(DbFileMarker.utf16(), static_cast<std::size_t>(DbFileMarker.size()));
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(marker.size() + verificationBlock.size() + entryBlock.size()) + 6);
    AppendAsciiLine(bytes, marker);
    AppendAsciiLine(bytes, verificationBlock);
    // The cipher turns an empty record text into nothing, so an empty table has no third line.
    if (!entryBlock.empty())
        AppendAsciiLine(bytes, entryBlock);
    return bytes;
}

bool SaveDatabaseFile(TCodec& codec, const QString& password, const TEntryTable& table, const QString& fileName,
                      QString& reason, const TSaveHooks& hooks)
{
    // An empty password would leave the codec's previous key in force and lock the file with it.
    if (password.isEmpty()) {
        reason = QString::fromUtf8("Nincs jelszó, az adatbázis nem menthető.");
        return false;
    }
    return SaveFileAtomically(fileName, BuildDatabaseBytes(codec, password, table), reason, hooks);
}

QString BackupFileName(const QString& dbFileName)
{
    qsizetype nameStart = dbFileName.lastIndexOf(u'/') + 1;
#ifdef Q_OS_WIN
    nameStart = qMax(nameStart, dbFileName.lastIndexOf(u'\\') + 1);
#endif
    const qsizetype dot = dbFileName.lastIndexOf(u'.');
    // A dot that starts the name (".hidden") makes no extension: the copy is ".hidden.bak".
    if (dot <= nameStart)
        return dbFileName + QStringLiteral(".bak");
    return dbFileName.left(dot) + QStringLiteral(".bak");
}

bool CopyToBackup(const QString& dbFileName)
{
    QByteArray bytes;
    QString reason;
    return ReadWholeFile(dbFileName, bytes, reason) && SaveFileAtomically(BackupFileName(dbFileName), bytes, reason);
}
