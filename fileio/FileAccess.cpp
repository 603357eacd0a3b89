#include "fileio/FileAccess.h"

#include "store/WipeText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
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

// Eight lanes of 64-bit multiply-and-rotate over the bytes, then the lanes, the size and the last bytes
// mixed: an open hashes the whole file once, and this keeps up with memory, where the qHashBits of a stock
// Qt takes three times as long. Not a cryptographic hash: it tells whether someone else wrote the file.
std::uint64_t FileHash(QByteArrayView bytes)
{
    constexpr std::uint64_t Prime1 = 0x9E3779B185EBCA87ULL;
    constexpr std::uint64_t Prime2 = 0xC2B2AE3D27D4EB4FULL;
    constexpr int Lanes = 8;
    std::uint64_t lanes[Lanes];
    for (int k = 0; k < Lanes; ++k)
        lanes[k] = Prime1 * static_cast<std::uint64_t>(k + 1);
    const char* const data = bytes.data();
    const auto size = static_cast<std::size_t>(bytes.size());
    std::size_t at = 0;
    for (; at + 8 * Lanes <= size; at += 8 * Lanes)
        for (int k = 0; k < Lanes; ++k) {
            std::uint64_t word;
            std::memcpy(&word, data + at + 8 * k, 8);
            lanes[k] = std::rotl(lanes[k] + word * Prime2, 31) * Prime1;
        }
    std::uint64_t hash = size;
    for (const std::uint64_t lane : lanes)
        hash = (std::rotl(hash, 27) ^ (std::rotl(lane * Prime2, 31) * Prime1)) * Prime1 + Prime2;
    for (; at < size; ++at)
        hash = std::rotl(hash ^ (static_cast<unsigned char>(data[at]) * Prime1), 11) * Prime2;
    hash ^= hash >> 33;
    hash *= Prime2;
    hash ^= hash >> 29;
    hash *= Prime1;
    return hash ^ (hash >> 32);
}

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

// Moves the `filled` bytes of `bytes` into a new block of `size` bytes and wipes the block they leave: a
// buffer grown by the library (an append, a resize) would give the old block back unwiped.
void MoveToLargerBlock(QByteArray& bytes, qsizetype filled, qsizetype size)
{
    QByteArray larger(size, Qt::Uninitialized);
    MapPagesAtOnce(larger.data(), size);
    std::copy_n(bytes.constData(), filled, larger.data());
    WipeBytes(bytes);
    bytes.swap(larger);
}

// Room read into beyond the size the file had when opened, so that the read which finds the end needs no
// larger block; a file still being written may grow by more, and then the block grows.
constexpr qsizetype ReadSlack = 4096;

// Reads into `bytes` from `filled` on, until `bytes` is full or the file ends; false on a read error.
bool ReadInto(QFile& file, QByteArray& bytes, qsizetype& filled)
{
    while (filled < bytes.size()) {
        const qint64 read = file.read(bytes.data() + filled, bytes.size() - filled);
        if (read < 0)
            return false;
        if (read == 0)
            break;
        filled += read;
    }
    return true;
}

// Reads on to the end of the file, however long it has grown since `expected` was its size.
bool ReadToEnd(QFile& file, QByteArray& bytes, qsizetype& filled, qint64 expected)
{
    MoveToLargerBlock(bytes, filled, std::max<qsizetype>(expected, filled) + ReadSlack);
    for (;;) {
        if (!ReadInto(file, bytes, filled))
            return false;
        if (filled < bytes.size())
            return true;
        MoveToLargerBlock(bytes, filled, filled + std::max(filled / 2, ReadSlack));
    }
}

// The bytes of an open file: its head first, and the rest only when `readOn` accepts the head. Every block the
// bytes leave is wiped, and so is what was read before a failure.
bool ReadAll(QFile& file, QByteArray& bytes, const std::function<bool(QByteArrayView)>& readOn)
{
    const qint64 expected = file.size();
    bytes = QByteArray(FileHeadSize, Qt::Uninitialized);
    qsizetype filled = 0;
    bool read = ReadInto(file, bytes, filled);
    if (read && filled == FileHeadSize && (!readOn || readOn(bytes)))
        read = ReadToEnd(file, bytes, filled, expected);
    if (!read) {
        WipeBytes(bytes);
        return false;
    }
    bytes.truncate(filled); // within the block: nothing is moved
    return true;
}
} // namespace

TResult<QByteArray> ReadWholeFile(const QString& path, const std::function<bool(QByteArrayView head)>& readOn)
{
    // A folder, a device or a pipe is never a database: /dev/zero would be read until memory runs out,
    // and opening a pipe nobody writes into would wait for ever.
    if (!QFileInfo(path).isFile())
        return Failure(QStringLiteral("Nem közönséges fájl (mappa, eszköz vagy csővezeték): %1")
                           .arg(QDir::toNativeSeparators(path)));
    // Unbuffered: the bytes land in the result alone, which the caller may wipe (an import holds passwords).
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && ReadAll(file, bytes, readOn))
        return bytes;
    return Failure(file.errorString());
}

bool IsSameFile(const QString& path, const QString& other)
{
    std::error_code error;
    return std::filesystem::equivalent(NativePath(path), NativePath(other), error) && !error;
}

TFileFingerprint TFileFingerprint::Of(QByteArrayView bytes)
{
    return {true, bytes.size(), FileHash(bytes)};
}
