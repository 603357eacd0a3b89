#pragma once

#include "fileio/SafeFileWriter.h"

#include <QByteArrayList>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>

// The steps of a file write, as the writer calls them.
enum class TFileCall
{
    CreateNew,
    SetMode,
    Write,
    Sync,
    Close,
    Rename,
    SyncFolder
};

inline std::ostream& operator<<(std::ostream& os, TFileCall call)
{
    constexpr const char* Names[] = {"create", "set mode", "write", "sync", "close", "rename", "sync folder"};
    return os << Names[static_cast<int>(call)];
}

// The system's own calls, but for one step that fails with a real error number, as a full disk, a quota, a
// failing device or a read-only folder makes it fail (as root no folder is read-only). A write lets
// `WriteLimit` bytes through before it fails; failing without an error number, it is a short write.
class TFaultyFileCalls : public TSystemFileCalls
{
public:
    TFaultyFileCalls() = default; // no fault: for Before or Names alone
    TFaultyFileCalls(TFileCall call, int error, qint64 writeLimit = 0)
        : Fails(call), Error(error), WriteLimit(writeLimit)
    {
    }

    std::optional<TFileCall> Fails;
    int Error = 0;
    qint64 WriteLimit = 0;
    std::function<void(TFileCall)> Before = {}; // runs before each call
    std::deque<quint32> Names = {};             // the random name parts to give, in order, then the system's
    QByteArrayList SyncedFolders = {};          // every folder asked to be synced, in order

    int CreateNew(const QByteArray& path, int& handle) override
    {
        if (Failing(TFileCall::CreateNew)) {
            handle = -1;
            return Error;
        }
        return TSystemFileCalls::CreateNew(path, handle);
    }
    int SetMode(int handle, mode_t mode) override
    {
        return Failing(TFileCall::SetMode) ? Error : TSystemFileCalls::SetMode(handle, mode);
    }
    int Write(int handle, const char* data, qint64 size, qint64& written) override
    {
        if (!Failing(TFileCall::Write) || FWritten < WriteLimit) {
            if (Fails == TFileCall::Write)
                size = std::min(size, WriteLimit - FWritten);
            const int error = TSystemFileCalls::Write(handle, data, size, written);
            FWritten += written;
            return error;
        }
        written = 0;
        return Error;
    }
    int Sync(int handle) override { return Failing(TFileCall::Sync) ? Error : TSystemFileCalls::Sync(handle); }
    int Close(int handle) override
    {
        if (Failing(TFileCall::Close)) {
            TSystemFileCalls::Close(handle); // gone all the same, as after a failed close
            return Error;
        }
        return TSystemFileCalls::Close(handle);
    }
    int Rename(const QByteArray& from, const QByteArray& to) override
    {
        return Failing(TFileCall::Rename) ? Error : TSystemFileCalls::Rename(from, to);
    }
    int SyncFolder(const QByteArray& folder) override
    {
        SyncedFolders << folder;
        return Failing(TFileCall::SyncFolder) ? Error : TSystemFileCalls::SyncFolder(folder);
    }
    quint32 RandomNamePart() override
    {
        if (Names.empty())
            return TSystemFileCalls::RandomNamePart();
        const quint32 part = Names.front();
        Names.pop_front();
        return part;
    }

private:
    bool Failing(TFileCall call)
    {
        if (Before)
            Before(call);
        return Fails == call;
    }

    qint64 FWritten = 0;
};

// The temporary name the writer gives its file beside `path` for the random part `part`.
inline QString TemporaryName(const QString& path, quint32 part)
{
    return path + QStringLiteral(".%1").arg(part, 6, 16, QLatin1Char('0'));
}

// The cause a failure names for `error`: ours for a full disk, the system's for the rest.
inline QString CauseText(int error)
{
    return error == ENOSPC || error == 0 ? QStringLiteral("Nincs elég hely a lemezen")
                                         : QString::fromLocal8Bit(std::strerror(error));
}
