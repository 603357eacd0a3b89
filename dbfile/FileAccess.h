#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <functional>

// Lets a test make a save fail at each stage, as a lost folder, a full disk or a failed rename would.
// Each hook runs before its stage; returning false makes that stage fail.
struct TSaveHooks
{
    std::function<bool()> BeforeCreate = {};
    std::function<bool(qint64 written)> BeforeWrite = {}; // before each block of at most BlockSize bytes
    std::function<bool()> BeforeCommit = {};
    qint64 BlockSize = 1 << 20;
};

// Read and write for the file's owner alone: every file we write holds passwords.
inline constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Writes `bytes` to a new file beside `path` and renames it over `path` once complete, so the old file
// stays whole until then. A failure says why and leaves `path` untouched.
// A file that is replaced keeps its mode and a new one is owner-only, whatever the umask. The mode is set
// before the first byte is written.
TOutcome SaveFileAtomically(const QString& path, QByteArrayView bytes, const TSaveHooks& hooks = {});

// The same for a file that must never be written through a link, as the ".bak" copy and the text export
// lie where others may put names too: a link (even to a regular file) or anything but a regular file at
// `path` is refused with a readable reason, not followed. The new file is written beside `path`, unbuffered
// (nothing of `bytes` stays in a buffer of ours), gets `permissions`, and is renamed over `path` after
// `path` is looked at once more; a link put there in between is replaced by the rename, never written
// through.
TOutcome SaveRegularFileAtomically(const QString& path, QByteArrayView bytes, QFileDevice::Permissions permissions,
                                   const TSaveHooks& hooks = {});

// How much of a file ReadWholeFile shows `readOn` before it reads on.
inline constexpr qsizetype FileHeadSize = 4096;

// Reads the whole file, also what it grows by while it is read. Fails with a readable reason when it cannot be
// opened or read, or when the path names something other than a regular file (a folder, a device, a pipe).
// Read unbuffered: the bytes are in the result alone, for a caller that wipes them; what was read before a
// failure, and every block the bytes were moved out of, is wiped.
// When given, `readOn` is shown the first FileHeadSize bytes of a longer file before anything more is read;
// when it says no, the result holds those bytes alone.
TResult<QByteArray> ReadWholeFile(const QString& path, const std::function<bool(QByteArrayView head)>& readOn = {});

// True when both paths lead to one and the same file, however written ("./x.bak", a link to it, a hard
// link, another case where the file system ignores case); false when either is missing.
bool IsSameFile(const QString& path, const QString& other);
