#include "dbfile/FileAccess.h"

#include "store/WipeText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#endif

namespace {
std::filesystem::path NativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}
} // namespace

namespace {
// Maps the pages of a fresh buffer in one call before it is filled, where the system can (Linux), rather than
// one fault at a time as the read reaches them: on a virtual machine a fault can cost tens of microseconds,
// and a database of the largest size is a thousand pages.
void MapPagesAtOnce(char* data, qint64 size)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + static_cast<std::uintptr_t>(size)) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE); // only a hint: errors do not matter
#else
    (void)data;
    (void)size;
#endif
}

// The bytes of an open file, read in one go into a buffer of its size; what it grew by meanwhile after them.
QByteArray ReadAll(QFile& file)
{
    const qint64 size = file.size();
    if (size <= 0)
        return file.readAll();
    QByteArray bytes(size, Qt::Uninitialized);
    MapPagesAtOnce(bytes.data(), size);
    const qint64 read = file.read(bytes.data(), size);
    bytes.truncate(std::max<qint64>(read, 0));
    if (read == size)
        bytes += file.readAll();
    return bytes;
}
} // namespace

TResult<QByteArray> ReadWholeFile(const QString& path)
{
    // A folder, a device or a pipe is never a database: /dev/zero would be read until memory runs out,
    // and opening a pipe nobody writes into would wait for ever.
    if (!QFileInfo(path).isFile())
        return Failure(QStringLiteral("Nem közönséges fájl (mappa, eszköz vagy csővezeték): %1")
                           .arg(QDir::toNativeSeparators(path)));
    // Unbuffered: the bytes land in the result alone, which the caller may wipe (an import holds passwords).
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        QByteArray bytes = ReadAll(file);
        if (file.error() == QFileDevice::NoError)
            return bytes;
        WipeBytes(bytes);
    }
    return Failure(file.errorString());
}

bool IsSameFile(const QString& path, const QString& other)
{
    std::error_code error;
    return std::filesystem::equivalent(NativePath(path), NativePath(other), error) && !error;
}
