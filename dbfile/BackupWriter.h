#pragma once

#include <QByteArray>
#include <QString>
#include <QThreadPool>

// Writes the ".bak" copies of opened databases on a thread of its own, one after the other in the
// order asked, so that an opened database is shown without waiting for the disk. A copy that cannot
// be written is left out silently, as opening never depended on it. Destroying the writer waits for
// the copies still being written.
class TBackupWriter
{
public:
    TBackupWriter();
    ~TBackupWriter();
    TBackupWriter(const TBackupWriter&) = delete;
    TBackupWriter& operator=(const TBackupWriter&) = delete;

    // Queues `bytes`, the database file as it was read, as the copy of `dbFileName`.
    void Write(const QString& dbFileName, const QByteArray& bytes);
    // Returns when every queued copy is on disk or has failed.
    void Wait();

private:
    QThreadPool FPool;
};
