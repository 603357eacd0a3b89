#pragma once

// The peer of our database file code: the same file format, with OpenSSL's SHA-1, AES-256-OFB and
// Base64 in place of our cipher. Record text and code page conversion are shared with ours, so a
// comparison shows what our cipher layer costs.
#include "store/Entries.h"

#include <QByteArray>
#include <QString>

// The bytes of a database file holding positions 1..EntryCount of `table`.
QByteArray BuildOpenSslDatabaseBytes(const QString& password, const TEntryTable& table);

// Reads such bytes back into `table`; false when the file is not valid or the password is wrong.
bool LoadOpenSslDatabaseBytes(const QByteArray& bytes, const QString& password, TEntryTable& table);
