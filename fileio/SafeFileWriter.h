#pragma once

#include "store/Outcomes.h"
#include "store/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <sys/types.h>

// The system calls a file write goes through, each answering 0 or the system's error number. The program
// writes through TSystemFileCalls; another set can make any one step fail as a full disk, a quota or a
// failing device would.
class TFileCalls
{
public:
    virtual ~TFileCalls() = default;

    // Creates `path` new for writing, owner-only: never opens what is already there, a link included.
    virtual int CreateNew(const QByteArray& path, int& handle) = 0;
    virtual int SetMode(int handle, mode_t mode) = 0;
    // Writes from `data` and tells how much went; less than `size` with 0 is a short write.
    virtual int Write(int handle, const char* data, qint64 size, qint64& written) = 0;
    virtual int Sync(int handle) = 0;
    virtual int Close(int handle) = 0;
    virtual int Rename(const QByteArray& from, const QByteArray& to) = 0;
    virtual int Remove(const QByteArray& path) = 0;
    // Makes the folder's list of names durable, as a rename into it is only once the folder is synced.
    virtual int SyncFolder(const QByteArray& folder) = 0;
    // The random part of a temporary file's name, below 2^24.
    virtual quint32 RandomNamePart() = 0;
};

class TSystemFileCalls : public TFileCalls
{
public:
    int CreateNew(const QByteArray& path, int& handle) override;
    int SetMode(int handle, mode_t mode) override;
    int Write(int handle, const char* data, qint64 size, qint64& written) override;
    int Sync(int handle) override;
    int Close(int handle) override;
    int Rename(const QByteArray& from, const QByteArray& to) override;
    int Remove(const QByteArray& path) override;
    int SyncFolder(const QByteArray& folder) override;
    quint32 RandomNamePart() override;
};

// The system's own calls. They keep no state, so one set serves every writer, on any thread.
TFileCalls& SystemFileCalls();

// Read and write for the file's owner alone: every file we write holds passwords.
inline constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Writes `bytes` to a new file beside `path`, makes it durable and renames it over `path`, then syncs the
// folder. Every step is checked; a failure says which and why (a full disk as "Nincs elég hely a lemezen",
// otherwise the system's words), and before the rename it leaves `path` as it was and no file behind.
// A link at `path` (one the user made to the database) is followed: the file is written beside the
// link's target and replaces it, the link stays. A file that is replaced keeps its mode and a new one is
// owner-only, whatever the umask.
TWriteOutcome SaveFileAtomically(const QString& path, QByteArrayView bytes, TFileCalls& calls = SystemFileCalls());

// The same for a file that must never be written through a link, as the ".bak" copy and the text export
// lie where others may put names too: a link (even to a regular file) or anything but a regular file at
// `path` is refused with a readable reason, not followed. The new file gets `permissions`, and `path` is
// looked at once more right before the rename; a link put there after that is replaced by the rename,
// never written through.
TWriteOutcome SaveRegularFileAtomically(const QString& path, QByteArrayView bytes, QFileDevice::Permissions permissions,
                                        TFileCalls& calls = SystemFileCalls());

// The outcome for a caller to whom any failure is one.
inline TOutcome WithoutKind(const TWriteOutcome& outcome)
{
    if (outcome)
        return {};
    return Failure(outcome.Reason());
}
