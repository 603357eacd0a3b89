#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

// Writes `bytes` to a new file beside `path` and renames it over `path` once complete, so the old file
// stays whole until then. On failure returns false with a readable reason and leaves `path` untouched.
bool SaveFileAtomically(const QString& path, QByteArrayView bytes, QString& reason, const TSaveHooks& hooks = {});

// Reads the whole file. False with a readable reason when it cannot be opened or read, or when the path
// names something other than a regular file (a folder, a device, a pipe).
bool ReadWholeFile(const QString& path, QByteArray& bytes, QString& reason);
