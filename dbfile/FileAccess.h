#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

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
