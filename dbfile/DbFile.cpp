#include "dbfile/DbFile.h"

#include "cipher/AnsiCodePage.h"
#include "cipher/Codec.h"
#include "cipher/SecureWipe.h"
#include "dbfile/DbFormat.h"
#include "store/WipeText.h"

#include <QFileInfo>
#include <QStringDecoder>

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
QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    return QStringDecoder(encoding, QStringConverter::Flag::ConvertInitialBom)(bytes);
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
QByteArrayList FileLines(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return InAnsiBytes(SplitTextLines(Decode(QStringConverter::Utf8, bytes.sliced(3))));
    if (bytes.startsWith("\xFF\xFE"))
        return InAnsiBytes(SplitTextLines(Decode(QStringConverter::Utf16LE, bytes.sliced(2))));
    if (bytes.startsWith("\xFE\xFF"))
        return InAnsiBytes(SplitTextLines(Decode(QStringConverter::Utf16BE, bytes.sliced(2))));
    return SplitByteLines(bytes);
}
} // namespace

TDbReadStatus ReadDatabaseFile(const QString& fileName, QByteArray& verificationBlock, QByteArrayList& dbFileLines,
                               QString* reason, QByteArray* fileBytes)
{
    verificationBlock.clear();
    dbFileLines.clear();
    if (fileBytes)
        fileBytes->clear();
    if (!QFileInfo::exists(fileName))
        return TDbReadStatus::Missing;
    QByteArray bytes;
    QString why;
    if (!ReadWholeFile(fileName, bytes, why)) {
        if (reason)
            *reason = why;
        return TDbReadStatus::Unreadable;
    }
    const TDbReadStatus status = ParseDatabaseBytes(bytes, verificationBlock, dbFileLines);
    if (fileBytes && status == TDbReadStatus::Ok)
        *fileBytes = std::move(bytes);
    return status;
}

TDbReadStatus ParseDatabaseBytes(QByteArrayView bytes, QByteArray& verificationBlock, QByteArrayList& dbFileLines)
{
    verificationBlock.clear();
    dbFileLines.clear();
    QByteArrayList lines = FileLines(bytes);
    if (lines.size() < 2 || lines.first() != DbFileMarker.toLatin1())
        return TDbReadStatus::NotValid;
    verificationBlock = lines[1];
    lines.remove(0, 2);
    dbFileLines = std::move(lines);
    return TDbReadStatus::Ok;
}

bool CheckDatabasePassword(TCodec& codec, const QString& password, QByteArrayView verificationBlock)
{
    if (password.isEmpty())
        return false;
    UsePassword(codec, password);
    std::u16string text = DecryptThreeTimes(codec, AsText(verificationBlock));
    const bool right = QStringView(text) == VerificationText;
    SecureWipe(text);
    return right;
}

TDbReadStatus LoadEntryBlock(TCodec& codec, const QString& password, const QByteArrayList& dbFileLines,
                             TEntryTable& table, bool* damaged)
{
    if (damaged)
        *damaged = false;
    if (password.isEmpty())
        return TDbReadStatus::NotValid;
    UsePassword(codec, password);
    // The program writes one entry line; anything after it is not ours, and it is not read.
    const QByteArray entryLine = dbFileLines.isEmpty() ? QByteArray() : dbFileLines.first();
    bool extraLines = false;
    for (qsizetype i = 1; i < dbFileLines.size(); ++i)
        extraLines = extraLines || !dbFileLines[i].isEmpty();
    TBytes plain; // wipes itself
    bool whole = true;
    codec.DecryptAnsiBytes(plain, AsText(entryLine), EncryptionLayers, &whole);
    QList<TEntry> records;
    const bool withinLimit = ParseRecordBytes(AsText(plain), records);
    if (!withinLimit)
        return TDbReadStatus::NotValid;
    if (damaged)
        *damaged = extraLines || !whole || (!entryLine.isEmpty() && !IsWholeRecordText(AsText(plain)));
    table.Clear();
    for (TEntry& record : records) {
        table.Append(record);
        WipeText(record.Password); // the table keeps a copy of its own
    }
    table.CurrentEntry = 1;
    return TDbReadStatus::Ok;
}

QByteArray BuildDatabaseBytes(TCodec& codec, const QString& password, const TEntryTable& table)
{
    UsePassword(codec, password);
    std::string recordBytes;
    BuildRecordBytes(table, recordBytes);
    const std::string verificationBytes =
        UnicodeToAnsi(std::u16string_view(VerificationText.utf16(), static_cast<std::size_t>(VerificationText.size())));
    const QByteArray marker = DbFileMarker.toLatin1();
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(marker.size() +
                                         TCodec::EncryptedSize(verificationBytes.size(), EncryptionLayers) +
                                         TCodec::EncryptedSize(recordBytes.size(), EncryptionLayers)) +
                  6);
    AppendAsciiLine(bytes, marker);
    // Both blocks in one run, the verification block first, straight into the file's bytes. The cipher
    // turns an empty record text into nothing, so an empty table has no third line.
    const std::string_view blocks[] = {verificationBytes, recordBytes};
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
    SecureWipe(recordBytes);
    return bytes;
}

bool SaveDatabaseFile(TCodec& codec, const QString& password, const TEntryTable& table, const QString& fileName,
                      QString& reason, const TSaveHooks& hooks, QByteArray* written)
{
    // An empty password would leave the codec's previous key in force and lock the file with it.
    if (password.isEmpty()) {
        reason = QStringLiteral("Nincs jelszó, az adatbázis nem menthető.");
        return false;
    }
    QByteArray bytes = BuildDatabaseBytes(codec, password, table);
    if (!SaveFileAtomically(fileName, bytes, reason, hooks))
        return false;
    if (written)
        *written = std::move(bytes);
    return true;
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

bool WriteBackupCopy(const QString& dbFileName, QByteArrayView bytes)
{
    QString reason;
    return SaveFileAtomically(BackupFileName(dbFileName), bytes, reason, {}, BackupPermissions(dbFileName));
}
