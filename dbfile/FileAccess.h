#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Reads the whole file. Fails with a readable reason when it cannot be opened or read, or when the path
// names something other than a regular file (a folder, a device, a pipe). Read unbuffered: the bytes are in
// the result alone, for a caller that wipes them; what was read before a failure is wiped.
TResult<QByteArray> ReadWholeFile(const QString& path);

// True when both paths lead to one and the same file, however written ("./x.bak", a link to it, a hard
// link, another case where the file system ignores case); false when either is missing.
bool IsSameFile(const QString& path, const QString& other);
