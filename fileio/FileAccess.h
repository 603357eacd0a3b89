#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>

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

// What a file looked like when this program last read or wrote it, so that a save can tell whether another
// program (a sync tool, another computer) has written it meanwhile.
struct TFileFingerprint
{
    bool Known = false; // false: no file read or written yet, nothing to compare
    qint64 Size = 0;
    std::uint64_t Hash = 0; // of the file's bytes

    static TFileFingerprint Of(QByteArrayView bytes);
    bool operator==(const TFileFingerprint&) const = default;
};
