#include "dbfile/BackupWriter.h"

#include "dbfile/DbFile.h"

TBackupWriter::~TBackupWriter()
{
    Wait(); // FThread then stops and is joined
}

void TBackupWriter::Write(const QString& dbFileName, const QByteArray& bytes, TFileCalls& calls)
{
    {
        const std::lock_guard lock(FLock);
        FQueue.push_back({dbFileName, bytes, &calls});
        if (!FThread.joinable())
            FThread = std::jthread([this](std::stop_token stop) { Run(stop); });
    }
    FChanged.notify_all();
}

void TBackupWriter::Wait()
{
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return FQueue.empty() && !FWriting; });
}

// One copy at a time, in the order asked: a later copy of the same file wins.
void TBackupWriter::Run(std::stop_token stop)
{
    std::unique_lock lock(FLock);
    while (FChanged.wait(lock, stop, [this] { return !FQueue.empty(); })) {
        const TCopy copy = std::move(FQueue.front());
        FQueue.pop_front();
        FWriting = true;
        lock.unlock();
        // Nothing may escape the thread; a copy that fails is simply not there.
        try {
            static_cast<void>(WriteBackupCopy(copy.DbFileName, copy.Bytes, *copy.Calls));
        } catch (...) {
        }
        lock.lock();
        FWriting = false;
        FChanged.notify_all();
    }
}
