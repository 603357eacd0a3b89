#include "dbfile/DbFile.h"

#include "cipher/Codec.h"
#include "cipher/SecureWipe.h"
#include "dbfile/DbFormat.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <string>

namespace {
void WipeText(QString& text)
{
    SecureWipe(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    text.clear();
}

void UsePassword(TCodec& codec, const QString& password)
{
    std::u16string value = password.toStdU16String();
    codec.SetPassword(value);
    SecureWipe(value);
}

// D(D(D(block))), each decryption into a working text that starts empty.
QString DecryptThreeTimes(TCodec& codec, const QString& block)
{
    std::u16string first, second, third;
    codec.DecryptAnsiString(first, block.toStdU16String());
    codec.DecryptAnsiString(second, first);
    codec.DecryptAnsiString(third, second);
    QString result = QString::fromStdU16String(third);
    SecureWipe(first);
    SecureWipe(second);
    SecureWipe(third);
    return result;
}

// E(E(E(text))).
QString EncryptThreeTimes(TCodec& codec, QStringView text)
{
    std::u16string plain(text.utf16(), static_cast<std::size_t>(text.size()));
    std::u16string first, second, third;
    codec.EncryptAnsiString(plain, first);
    SecureWipe(plain);
    codec.EncryptAnsiString(first, second);
    codec.EncryptAnsiString(second, third);
    return QString::fromStdU16String(third);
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
    return DecryptThreeTimes(codec, verificationBlock) == VerificationText;
}

TDbReadStatus LoadEntryBlock(TCodec& codec, const QString& password, const QStringList& dbFileLines, TEntryTable& table)
{
    if (password.isEmpty())
        return TDbReadStatus::NotValid;
    UsePassword(codec, password);
    QString joined;
    if (!dbFileLines.isEmpty())
        joined = dbFileLines.join(u"\r\n") + QStringLiteral("\r\n");
    QString text = DecryptThreeTimes(codec, joined);
    QList<TEntry> records;
    const bool withinLimit = ParseRecordText(text, records);
    WipeText(text);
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
    QString recordText = BuildRecordText(table);
    const QString entryBlock = EncryptThreeTimes(codec, recordText);
    WipeText(recordText);
    QString text = DbFileMarker.toString() + QStringLiteral("\r\n") + EncryptThreeTimes(codec, VerificationText) +
                   QStringLiteral("\r\n");
    // The cipher turns an empty record text into nothing, so an empty table has no third line.
    if (!entryBlock.isEmpty())
        text += entryBlock + QStringLiteral("\r\n");
    return ToAnsiBytes(text);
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
