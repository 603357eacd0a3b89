#pragma once

#include "dbfile/FileAccess.h"
#include "store/Entries.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class TCodec;

// Outcome of reading a database file. The window turns Missing into "Az adatbázis nem található!" and
// NotValid into "Nem érvényes adatbázis fájl!"; Unreadable comes with the system's reason.
enum class TDbReadStatus
{
    Ok,
    Missing,
    NotValid,
    Unreadable
};

// Opening, first step: checks the marker line and hands back line 2 and the lines after it, in the
// bytes of the ANSI code page. Both outputs are emptied first, so nothing of an earlier file survives a
// refusal.
// When asked, `fileBytes` receives the file as read once it is found valid, for its backup copy.
TDbReadStatus ReadDatabaseFile(const QString& fileName, QByteArray& verificationBlock, QByteArrayList& dbFileLines,
                               QString* reason = nullptr, QByteArray* fileBytes = nullptr);
// The same for the file's bytes: a UTF-8 or UTF-16 byte-order mark selects that encoding (the lines are
// then converted to the code page), otherwise the lines are the file's own bytes.
TDbReadStatus ParseDatabaseBytes(QByteArrayView bytes, QByteArray& verificationBlock, QByteArrayList& dbFileLines);

// Sets `password` on the codec and tells whether it decrypts the verification block. An empty password is
// never right.
bool CheckDatabasePassword(TCodec& codec, const QString& password, QByteArrayView verificationBlock);

// Opening, last step: decrypts the entry line with the accepted password and fills the table from
// position 1. NotValid (table unchanged) for more than MaxEntries records or an empty password.
// `damaged`, when given, is set for a file the program cannot have written whole: a layer's Base64 is
// not whole, the entry text does not end in "»" CR LF or its separators are not a multiple of six, or
// lines follow the entry line. What could be read is still loaded (Ok).
TDbReadStatus LoadEntryBlock(TCodec& codec, const QString& password, const QByteArrayList& dbFileLines,
                             TEntryTable& table, bool* damaged = nullptr);

// The whole database file for `password` (not empty) and positions 1..EntryCount, ready to write.
QByteArray BuildDatabaseBytes(TCodec& codec, const QString& password, const TEntryTable& table);

// Builds the file and replaces `fileName` with it atomically. False with a readable reason on failure;
// the old file is then left as it was. When asked, `written` receives the bytes of a file written.
bool SaveDatabaseFile(TCodec& codec, const QString& password, const TEntryTable& table, const QString& fileName,
                      QString& reason, const TSaveHooks& hooks = {}, QByteArray* written = nullptr);

// The same path with the file name's extension replaced by ".bak", or ".bak" appended when it has none.
QString BackupFileName(const QString& dbFileName);

// The mode of the ".bak" copy: an earlier copy's mode, owner-only for the first one, and never wider than
// the database's own.
QFileDevice::Permissions BackupPermissions(const QString& dbFileName);

// Writes `bytes`, the database file as it was read, to its ".bak" name atomically, replacing an earlier
// copy. The caller may ignore a failure.
bool WriteBackupCopy(const QString& dbFileName, QByteArrayView bytes);
