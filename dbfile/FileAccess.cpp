#include "dbfile/FileAccess.h"

#include "store/WipeText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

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
bool Allowed(const std::function<bool()>& hook)
{
    return !hook || hook();
}

QString Reason(const QString& what, const QString& path, const QString& systemReason)
{
    return what.arg(QDir::toNativeSeparators(path), systemReason);
}

const QString CreateFailed = QStringLiteral("A fájl nem hozható létre: %1\n%2");
const QString WriteFailed = QStringLiteral("A fájl írása nem sikerült: %1\n%2");
const QString CommitFailed = QStringLiteral("A fájl mentése nem fejeződött be: %1\n%2");
const QString NotARegularTarget =
    QStringLiteral("Hivatkozás (link) vagy nem közönséges fájl, ezért nem írható felül: %1");

bool WriteBlocks(QFileDevice& file, QByteArrayView bytes, const TSaveHooks& hooks)
{
    const qint64 block = qMax<qint64>(1, hooks.BlockSize);
    for (qint64 written = 0; written < bytes.size();) {
        if (hooks.BeforeWrite && !hooks.BeforeWrite(written))
            return false;
        const QByteArrayView part = bytes.sliced(written, qMin(block, bytes.size() - written));
        if (file.write(part.data(), part.size()) != part.size())
            return false;
        written += part.size();
    }
    return true;
}

std::filesystem::path NativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// What the name itself is, a link not followed.
std::filesystem::file_type TypeOf(const QString& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(NativePath(path), error).type();
}

// Something is at the name that must not be written: a link (to a file too), a folder, a device, a pipe.
// A name that cannot be looked at is left to the system, which then refuses the file beside it or the
// rename; neither writes through a link.
bool HoldsOtherThanAFile(const QString& path)
{
    using std::filesystem::file_type;
    const file_type type = TypeOf(path);
    return type != file_type::not_found && type != file_type::regular && type != file_type::none;
}

// A new owner-only file beside `path` under a name nobody else had, opened unbuffered, so that nothing
// written stays in a buffer of ours.
bool CreateBeside(const QString& path, QFile& file)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const quint32 suffix = QRandomGenerator::global()->bounded(0x1000000u);
        file.setFileName(path + QStringLiteral(".%1").arg(suffix, 6, 16, QLatin1Char('0')));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, OwnerOnly))
            return true;
        if (TypeOf(file.fileName()) == std::filesystem::file_type::not_found)
            return false; // not a name taken by chance: the folder takes no file
    }
    return false;
}

bool SyncToDisk(QFile& file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush(); // never built elsewhere yet: the system's own write-back is trusted there
#endif
}

// The rename replaces the name itself: a link put at `to` meanwhile is replaced, its target never written.
// Fails with the system's reason.
TOutcome RenameOver(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(NativePath(from), NativePath(to), error);
    if (error)
        return Failure(QString::fromLocal8Bit(error.message()));
    return {};
}

// Removes the file written beside the target and fails with `why` as the reason.
TOutcome Discard(QFile& file, const QString& why)
{
    file.remove();
    return Failure(why);
}

// Writes `bytes` to a new file beside `path` with `permissions` and closes it; on failure the file is gone.
TOutcome WriteBeside(const QString& path, QByteArrayView bytes, QFileDevice::Permissions permissions,
                     const TSaveHooks& hooks, QFile& file)
{
    if (!Allowed(hooks.BeforeCreate) || !CreateBeside(path, file) || !file.setPermissions(permissions)) {
        const QString why = Reason(CreateFailed, path, file.errorString());
        if (file.isOpen())
            file.remove();
        return Failure(why);
    }
    if (!WriteBlocks(file, bytes, hooks) || !SyncToDisk(file))
        return Discard(file, Reason(WriteFailed, path, file.errorString()));
    file.close();
    return {};
}

// Drops what QSaveFile wrote and fails with `why`.
TOutcome Cancel(QSaveFile& file, const QString& why)
{
    file.cancelWriting();
    return Failure(why);
}

} // namespace

TOutcome SaveFileAtomically(const QString& path, QByteArrayView bytes, const TSaveHooks& hooks)
{
    // The temporary file takes the mode of the file it replaces; a new file is owner-only, whatever the umask.
    const bool isNew = !QFileInfo::exists(path);
    QSaveFile file(path);
    if (!Allowed(hooks.BeforeCreate) || !file.open(QIODevice::WriteOnly) || (isNew && !file.setPermissions(OwnerOnly)))
        return Cancel(file, Reason(CreateFailed, path, file.errorString()));
    if (!WriteBlocks(file, bytes, hooks))
        return Cancel(file, Reason(WriteFailed, path, file.errorString()));
    if (!Allowed(hooks.BeforeCommit) || !file.commit())
        return Cancel(file, Reason(CommitFailed, path, file.errorString()));
    return {};
}

TOutcome SaveRegularFileAtomically(const QString& path, QByteArrayView bytes, QFileDevice::Permissions permissions,
                                   const TSaveHooks& hooks)
{
    const QString notAFile = NotARegularTarget.arg(QDir::toNativeSeparators(path));
    if (HoldsOtherThanAFile(path))
        return Failure(notAFile);
    QFile file;
    if (TOutcome written = WriteBeside(path, bytes, permissions, hooks, file); !written)
        return written;
    if (!Allowed(hooks.BeforeCommit))
        return Discard(file, Reason(CommitFailed, path, file.errorString()));
    // Looked at once more right before the rename, which replaces whatever came in between and never
    // writes through it.
    if (HoldsOtherThanAFile(path))
        return Discard(file, notAFile);
    if (const TOutcome renamed = RenameOver(file.fileName(), path); !renamed)
        return Discard(file, Reason(CommitFailed, path, renamed.Reason()));
    return {};
}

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
