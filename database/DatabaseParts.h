#pragma once

#include "cipher/Codec.h"
#include "database/Database.h"
#include "dbfile/BackupWriter.h"
#include "fileio/FileAccess.h"
#include "fileio/SafeFileWriter.h"

// What only the database's own operations reach: the cipher and the file code stay out of Database.h, so
// that no layer above the database is built with their headers.
struct TDatabase::TParts
{
    TCodec Codec;
    TBackupWriter Backups;                      // the ".bak" copies, written beside the caller's work
    TFileCalls* FileCalls = &SystemFileCalls(); // what every file of the database is written through
    TFileFingerprint FileSeen;                  // the database's file as opened or last saved
};
