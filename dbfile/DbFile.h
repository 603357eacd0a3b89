#pragma once

#include "fileio/FileAccess.h"
#include "fileio/SafeFileWriter.h"
#include "store/Entries.h"
#include "store/Outcomes.h"
#include "store/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

class TCodec;

// Opening, first step: checks the marker line and hands back line 2 and the lines after it, in the
// bytes of the ANSI code page. Both outputs are emptied first, so nothing of an earlier file survives a
// refusal.
// When asked, `fileBytes` receives the file as read once it is found valid, for its backup copy.
TDbReadResult ReadDatabaseFile(const QString& fileName, QByteArray& verificationBlock, QByteArrayList& dbFileLines,
                               QByteArray* fileBytes = nullptr);
// The same for the file's bytes: a UTF-8 or UTF-16 byte-order mark selects that encoding (the lines are
// then converted to the code page), otherwise the lines are the file's own bytes. Fails only as NotValid.
TDbReadResult ParseDatabaseBytes(const QByteArray& bytes, QByteArray& verificationBlock, QByteArrayList& dbFileLines);

// True when the file's line breaks are as the writer leaves them, or as a tool that changes every line
// break of a file leaves them: the marker line, the verification line and the last line that holds
// anything all end with one kind of break (CR LF, CR or LF); only empty lines may follow. A file cut short
// almost always ends without one, or with half of a CR LF.
bool LineBreaksAsWritten(QByteArrayView fileBytes);

// Sets `password` on the codec and tells whether it decrypts the verification block. An empty password is
// never right.
bool CheckDatabasePassword(TCodec& codec, const QString& password, QByteArrayView verificationBlock);

// Whether the entry line read is as the program writes it.
enum class TEntryBlock
{
    Whole,
    // The program cannot have written it whole: a layer's Base64 is not whole or holds a character outside
    // the alphabet and "=", the entry line holds no text, the text does not end in "»" CR LF or one of its
    // record lines does not hold exactly six separators ending with the sixth, or lines follow the entry
    // line. What could be read is loaded.
    Damaged
};

// Opening, last step: decrypts the entry line with the accepted password and fills the table from
// position 1. Fails as NotValid (table unchanged) for more than MaxEntries records or an empty password.
// The file's line breaks are LineBreaksAsWritten's to judge.
TResult<TEntryBlock, TDbReadError> LoadEntryBlock(TCodec& codec, const QString& password,
                                                  const QByteArrayList& dbFileLines, TEntryTable& table);

// The whole database file for `password` (not empty) and positions 1..EntryCount, ready to write.
QByteArray BuildDatabaseBytes(TCodec& codec, const QString& password, const TEntryTable& table);

// Builds the file and replaces `fileName` with it atomically through `calls` (see SaveFileAtomically). A
// failure says why; the old file is then left as it was, unless only the folder's sync failed after the
// rename. When asked, `written` receives the bytes whenever they took the file's place, that case included.
TOutcome SaveDatabaseFile(TCodec& codec, const QString& password, const TEntryTable& table, const QString& fileName,
                          TFileCalls& calls = SystemFileCalls(), QByteArray* written = nullptr);

// The same path with the file name's extension replaced by ".bak", or ".bak" appended when it has none.
QString BackupFileName(const QString& dbFileName);

// The mode of the ".bak" copy: an earlier copy's mode, owner-only for the first one, and never wider than
// the database's own.
QFileDevice::Permissions BackupPermissions(const QString& dbFileName);

// Writes `bytes`, the database file as it was read, to its ".bak" name atomically through `calls`, replacing
// an earlier copy. No copy (a failure that says why, OldFileKept) where a link or anything but a regular
// file has the ".bak" name, or where the ".bak" name is the database itself, however reached. NotSynced: the
// copy is there, but its folder could not be synced.
TWriteOutcome WriteBackupCopy(const QString& dbFileName, QByteArrayView bytes, TFileCalls& calls = SystemFileCalls());
