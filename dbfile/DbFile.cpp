#include "dbfile/DbFile.h"

#include "cipher/AnsiCodePage.h"
#include "cipher/Codec.h"
#include "cipher/SecureWipe.h"
#include "dbfile/DbFormat.h"
#include "store/AnsiText.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {
std::string_view AsText(const TBytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
std::string_view AsText(QByteArrayView bytes)
{
    return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}
std::string_view AsText(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void UsePassword(TCodec& codec, const QString& password)
{
    std::u16string value = password.toStdU16String();
    codec.SetPassword(value);
    SecureWipe(value);
}

// Each block of the file is encrypted three times, each time the Base64 of the time before.
constexpr int EncryptionLayers = 3;

// D(D(D(block))) on the code page bytes of the block, the layers in between never held whole.
std::u16string DecryptThreeTimes(TCodec& codec, std::string_view block)
{
    TBytes plain; // wipes itself
    codec.DecryptAnsiBytes(plain, block, EncryptionLayers);
    return AnsiToUnicode(AsText(plain));
}

// Appends `line` and CR LF. Cipher text and the marker are ASCII, which the code page keeps byte for byte.
void AppendAsciiLine(QByteArray& bytes, QByteArrayView line)
{
    bytes.append(line);
    bytes += "\r\n";
}

// Decodes after the byte-order mark; a second mark is kept as a character, as the marker check expects.
// A character cut short at the end becomes a replacement character rather than vanishing.
QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    return QStringDecoder(encoding,
                          QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless)(bytes);
}

// The file as text when a byte-order mark names its encoding.
std::optional<QString> MarkedText(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Decode(QStringConverter::Utf8, bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return Decode(QStringConverter::Utf16LE, bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return Decode(QStringConverter::Utf16BE, bytes.sliced(2));
    return std::nullopt;
}

QByteArrayList InAnsiBytes(const QStringList& lines)
{
    QByteArrayList converted;
    converted.reserve(lines.size());
    for (const QString& line : lines)
        converted.append(ToAnsiBytes(line));
    return converted;
}

// The file's lines in the code page: after a byte-order mark decoded and converted, otherwise as they are.
QByteArrayList FileLines(const QByteArray& bytes)
{
    if (const std::optional<QString> text = MarkedText(bytes))
        return InAnsiBytes(SplitTextLines(*text));
    return SplitByteLines(bytes);
}

bool IsMarkerLine(const QByteArray& line)
{
    return line == DbFileMarker.toLatin1();
}

// Whether the first line of a file that starts with `head` is the marker. The marker line is short, so when
// `head` holds more than that line and its break, it tells what the whole file would.
bool FirstLineIsMarker(QByteArrayView head)
{
    const QByteArrayList lines = FileLines(QByteArray::fromRawData(head.data(), head.size()));
    return !lines.isEmpty() && IsMarkerLine(lines.first());
}

template <typename TView> bool IsLineBreak(TView text, qsizetype at)
{
    return text[at] == '\r' || text[at] == '\n';
}

// The line break that starts at `at` as it stands: CR LF, or a lone CR or LF.
template <typename TView> TView LineBreakAt(TView text, qsizetype at)
{
    const bool crLf = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
    return text.sliced(at, crLf ? 2 : 1);
}

// Where the line starting at `from` ends: at its line break, or at the end of the text.
template <typename TView> qsizetype LineEnd(TView text, qsizetype from)
{
    while (from < text.size() && !IsLineBreak(text, from))
        ++from;
    return from;
}

// See LineBreaksAsWritten. The lines between the verification line and the last one are not looked at:
// there is at most the entry line, and any other is damage of its own.
template <typename TView> bool LineBreaksAsWrittenIn(TView text)
{
    qsizetype lastEnd = text.size(); // where the last line that holds anything ends
    while (lastEnd > 0 && IsLineBreak(text, lastEnd - 1))
        --lastEnd;
    if (lastEnd == text.size())
        return false;
    const qsizetype markerEnd = LineEnd(text, 0);
    const TView kind = LineBreakAt(text, markerEnd);
    const qsizetype verificationEnd = LineEnd(text, markerEnd + kind.size());
    return verificationEnd < text.size() && LineBreakAt(text, verificationEnd) == kind &&
           LineBreakAt(text, lastEnd) == kind;
}
} // namespace

TDbReadResult ReadDatabaseFile(const QString& fileName, QByteArray& verificationBlock, QByteArrayList& dbFileLines,
                               QByteArray* fileBytes)
{
    verificationBlock.clear();
    dbFileLines.clear();
    if (fileBytes)
        fileBytes->clear();
    if (!QFileInfo::exists(fileName))
        return Failure(TDbReadError::Missing);
    // Anything else picked by mistake (a film, a disk image) is refused after its first kilobytes: the rest is
    // never read.
    TResult<QByteArray> bytes = ReadWholeFile(fileName, FirstLineIsMarker);
    if (!bytes)
        return Failure(TDbReadError::Unreadable, bytes.Reason());
    TDbReadResult parsed = ParseDatabaseBytes(bytes.Value(), verificationBlock, dbFileLines);
    if (fileBytes && parsed)
        *fileBytes = std::move(bytes).Value();
    return parsed;
}

TDbReadResult ParseDatabaseBytes(const QByteArray& bytes, QByteArray& verificationBlock, QByteArrayList& dbFileLines)
{
    verificationBlock.clear();
    dbFileLines.clear();
    QByteArrayList lines;
    // Only a line of a marked file over 2^31 characters makes the code page throw, on Windows.
    if (const std::optional<QString> thrown = CipherThrew([&] { lines = FileLines(bytes); }))
        return Failure(TDbReadError::NotValid, *thrown);
    if (lines.size() < 2 || !IsMarkerLine(lines.first()))
        return Failure(TDbReadError::NotValid);
    verificationBlock = lines[1];
    lines.remove(0, 2);
    dbFileLines = std::move(lines);
    return {};
}

bool LineBreaksAsWritten(QByteArrayView fileBytes)
{
    if (const std::optional<QString> text = MarkedText(fileBytes))
        return LineBreaksAsWrittenIn(QStringView(*text));
    return LineBreaksAsWrittenIn(fileBytes);
}

bool CheckDatabasePassword(TCodec& codec, const QString& password, QByteArrayView verificationBlock)
{
    if (password.isEmpty())
        return false;
    UsePassword(codec, password);
    bool right = false;
    // A verification line the code page cannot take (over 2^31 bytes, on Windows) is opened by no password.
    static_cast<void>(CipherThrew([&] {
        std::u16string text = DecryptThreeTimes(codec, AsText(verificationBlock));
        right = QStringView(text) == VerificationText;
        SecureWipe(text);
    }));
    return right;
}

namespace {
// LoadEntryBlock, but for the cipher's exceptions.
TResult<TEntryBlock, TDbReadError> LoadEntries(TCodec& codec, const QString& password,
                                               const QByteArrayList& dbFileLines, TEntryTable& table)
{
    if (password.isEmpty())
        return Failure(TDbReadError::NotValid);
    UsePassword(codec, password);
    // The program writes one entry line; anything after it is not ours, and it is not read.
    const QByteArray entryLine = dbFileLines.isEmpty() ? QByteArray() : dbFileLines.first();
    bool extraLines = false;
    for (qsizetype i = 1; i < dbFileLines.size(); ++i)
        extraLines = extraLines || !dbFileLines[i].isEmpty();
    TBytes plain; // wipes itself
    bool whole = true;
    // Each record straight into its slot as soon as its line is decrypted, beside the key streams: no list of
    // them in between, no second copy of a password, and the text let go of as it is read, not held whole.
    TRecordBytesParser parser(table);
    codec.DecryptAnsiBytes(
        plain, AsText(entryLine), EncryptionLayers, &whole,
        [&parser](std::span<const std::uint8_t> unreleased) { return parser.Take(AsText(unreleased)); });
    bool textWhole = false;
    if (!parser.Finish(AsText(plain), textWhole))
        return Failure(TDbReadError::NotValid);
    // The writer leaves out the entry line of an empty table, and ends the records of any other whole.
    const bool recordsWhole = entryLine.isEmpty() || (parser.TextSize() > 0 && textWhole);
    const bool damaged = extraLines || !whole || !recordsWhole;
    table.CurrentEntry = 1;
    return damaged ? TEntryBlock::Damaged : TEntryBlock::Whole;
}
} // namespace

TResult<TEntryBlock, TDbReadError> LoadEntryBlock(TCodec& codec, const QString& password,
                                                  const QByteArrayList& dbFileLines, TEntryTable& table)
{
    std::optional<TResult<TEntryBlock, TDbReadError>> loaded;
    // Only a record text over 2^31 bytes makes the code page throw, on Windows; the table is then unchanged.
    if (const std::optional<QString> thrown =
            CipherThrew([&] { loaded.emplace(LoadEntries(codec, password, dbFileLines, table)); }))
        return Failure(TDbReadError::NotValid, *thrown);
    return std::move(*loaded);
}

QByteArray BuildDatabaseBytes(TCodec& codec, const QString& password, const TEntryTable& table)
{
    UsePassword(codec, password);
    const std::string verificationBytes =
        UnicodeToAnsi(std::u16string_view(VerificationText.utf16(), static_cast<std::size_t>(VerificationText.size())));
    const TTextSource blocks[] = {
        PiecesOf(verificationBytes),
        // The records are made piece by piece as the cipher takes them, beside the making of the key streams.
        RecordBytesSource(table)};
    const QByteArray marker = DbFileMarker.toLatin1();
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(marker.size() + TCodec::EncryptedSize(blocks[0].Size, EncryptionLayers) +
                                         TCodec::EncryptedSize(blocks[1].Size, EncryptionLayers)) +
                  6);
    AppendAsciiLine(bytes, marker);
    // Both blocks in one run, the verification block first, straight into the file's bytes. The cipher
    // turns an empty record text into nothing, so an empty table has no third line.
    std::size_t line = 0; // the block whose line is being written
    codec.EncryptAnsiTexts(
        blocks,
        [&](std::size_t block, std::string_view piece) {
            for (; line < block; ++line)
                bytes += "\r\n";
            bytes.append(piece);
        },
        EncryptionLayers);
    bytes += "\r\n";
    return bytes;
}

TOutcome SaveDatabaseFile(TCodec& codec, const QString& password, const TEntryTable& table, const QString& fileName,
                          TFileCalls& calls, QByteArray* written)
{
    // An empty password would leave the codec's previous key in force and lock the file with it.
    if (password.isEmpty())
        return Failure(QStringLiteral("Nincs jelszó, az adatbázis nem menthető."));
    QByteArray bytes = BuildDatabaseBytes(codec, password, table);
    const TWriteOutcome saved = SaveFileAtomically(fileName, bytes, calls);
    if (written && (saved || saved.Kind() == TWriteFailure::NotSynced))
        *written = std::move(bytes);
    return WithoutKind(saved);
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

namespace {
const QString SelfCopyText = QStringLiteral("A másolat helyén maga az adatbázis van, ezért nem készül másolat: %1");
} // namespace

QFileDevice::Permissions BackupPermissions(const QString& dbFileName)
{
    // The mode bits alone: QFileInfo also reports what this user may do, which is not part of the mode.
    constexpr QFileDevice::Permissions ModeBits = QFileDevice::Permissions::fromInt(0x7077);
    const QFileInfo backup(BackupFileName(dbFileName));
    QFileDevice::Permissions mode = backup.exists() ? backup.permissions() & ModeBits : OwnerOnly;
    const QFileInfo database(dbFileName);
    if (database.exists())
        mode &= database.permissions();
    return mode;
}

TWriteOutcome WriteBackupCopy(const QString& dbFileName, QByteArrayView bytes, TFileCalls& calls)
{
    const QString backup = BackupFileName(dbFileName);
    // A database named like its own copy ("x.bak", or a link to it): the copy would put the bytes read at
    // opening back over the file, undoing a save made since.
    if (IsSameFile(dbFileName, backup))
        return Failure(TWriteFailure::OldFileKept, SelfCopyText.arg(QDir::toNativeSeparators(backup)));
    return SaveRegularFileAtomically(backup, bytes, BackupPermissions(dbFileName), calls);
}
