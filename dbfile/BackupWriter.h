#pragma once

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>

class TFileCalls;

// Writes the ".bak" copies of opened databases on a thread of its own, one after the other in the
// order asked, so that an opened database is shown without waiting for the disk. A copy that cannot
// be written is left out silently, as opening never depended on it. Destroying the writer waits for
// the copies still being written.
class TBackupWriter
{
public:
    TBackupWriter() = default;
    ~TBackupWriter();
    TBackupWriter(const TBackupWriter&) = delete;
    TBackupWriter& operator=(const TBackupWriter&) = delete;

    // Queues `bytes`, the database file as it was read, as the copy of `dbFileName`, to be written through
    // `calls`, which must last until the copy is written.
    void Write(const QString& dbFileName, const QByteArray& bytes, TFileCalls& calls);
    // Returns when every queued copy is on disk or has failed.
    void Wait();

private:
    struct TCopy
    {
        QString DbFileName;
        QByteArray Bytes;
        TFileCalls* Calls;
    };
    void Run(std::stop_token stop);

    // The queue and the thread's state go through one standard mutex, so that the thread checkers see
    // every hand-over.
    std::mutex FLock;
    std::condition_variable_any FChanged;
    std::deque<TCopy> FQueue;
    bool FWriting = false;
    std::jthread FThread; // started by the first copy; last, so it ends before the rest goes
};
