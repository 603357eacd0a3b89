#include "dbfile/BackupWriter.h"

#include "dbfile/DbFile.h"

TBackupWriter::TBackupWriter()
{
    FPool.setMaxThreadCount(1); // one copy at a time: a later copy of the same file wins
}

TBackupWriter::~TBackupWriter()
{
    Wait();
}

void TBackupWriter::Write(const QString& dbFileName, const QByteArray& bytes)
{
    FPool.start([dbFileName, bytes] {
        // Nothing may escape a pool thread; a copy that fails is simply not there.
        try {
            static_cast<void>(WriteBackupCopy(dbFileName, bytes));
        } catch (...) {
        }
    });
}

void TBackupWriter::Wait()
{
    FPool.waitForDone();
}
