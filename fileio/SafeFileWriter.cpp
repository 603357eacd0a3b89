#include "fileio/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// fsync, again while a signal interrupts it: an interrupted sync has made nothing durable yet.
int SyncHandle(int handle)
{
    int result = 0;
    do
        result = ::fsync(handle);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}
} // namespace

int TSystemFileCalls::CreateNew(const QByteArray& path, int& handle)
{
    handle = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return handle < 0 ? errno : 0;
}

int TSystemFileCalls::SetMode(int handle, mode_t mode)
{
    return ::fchmod(handle, mode) == 0 ? 0 : errno;
}

int TSystemFileCalls::Write(int handle, const char* data, qint64 size, qint64& written)
{
    constexpr qint64 MostAtOnce = qint64(1) << 30;
    ssize_t result = 0;
    do
        result = ::write(handle, data, static_cast<std::size_t>(std::min(size, MostAtOnce)));
    while (result < 0 && errno == EINTR);
    written = std::max<qint64>(result, 0);
    return result < 0 ? errno : 0;
}

int TSystemFileCalls::Sync(int handle)
{
    return SyncHandle(handle);
}

int TSystemFileCalls::Close(int handle)
{
    // After an interrupted close the handle is gone all the same, and the bytes were synced before it.
    return ::close(handle) == 0 || errno == EINTR ? 0 : errno;
}

int TSystemFileCalls::Rename(const QByteArray& from, const QByteArray& to)
{
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

int TSystemFileCalls::Remove(const QByteArray& path)
{
    return ::unlink(path.constData()) == 0 ? 0 : errno;
}

int TSystemFileCalls::SyncFolder(const QByteArray& folder)
{
    const int handle = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return errno;
    const int error = SyncHandle(handle);
    ::close(handle);
    // A file system that keeps no folder to sync says EINVAL: nothing is left to wait for there.
    return error == EINVAL ? 0 : error;
}

quint32 TSystemFileCalls::RandomNamePart()
{
    return QRandomGenerator::global()->bounded(1u << 24);
}

TFileCalls& SystemFileCalls()
{
    static TSystemFileCalls calls;
    return calls;
}

namespace {
const QString CreateFailed = QStringLiteral("A fájl nem hozható létre: %1\n%2");
const QString WriteFailed = QStringLiteral("A fájl írása nem sikerült: %1\n%2");
const QString CommitFailed = QStringLiteral("A fájl mentése nem fejeződött be: %1\n%2");
const QString FolderNotSynced =
    QStringLiteral("Az új fájl a helyére került, de a mappa lemezre írása nem sikerült: %1\n%2");
const QString NotARegularTarget =
    QStringLiteral("Hivatkozás (link) vagy nem közönséges fájl, ezért nem írható felül: %1");
const QString NoSpace = QStringLiteral("Nincs elég hely a lemezen");

// strerror_r comes in two forms: the GNU one answers the text, the POSIX one fills the buffer.
[[maybe_unused]] QString ErrorText(const char* text, const char*)
{
    return QString::fromLocal8Bit(text);
}
[[maybe_unused]] QString ErrorText(int result, const char* buffer)
{
    return result == 0 ? QString::fromLocal8Bit(buffer) : QString();
}

// The cause in the user's words: our own for a full disk, the system's (in the user's language where it
// has one) for the rest.
QString CauseOf(int error)
{
    if (error == ENOSPC)
        return NoSpace;
    char buffer[256] = {};
    const QString text = ErrorText(strerror_r(error, buffer, sizeof buffer), buffer);
    return text.isEmpty() ? QString::number(error) : text;
}

TWriteOutcome Failed(const QString& what, const QString& path, int error,
                     TWriteFailure kind = TWriteFailure::OldFileKept)
{
    return Failure(kind, what.arg(QDir::toNativeSeparators(path), CauseOf(error)));
}

// Something is at the name that must not be written: a link (to a file too), a folder, a device, a pipe.
// A name that cannot be looked at is left to the system, which then refuses the file beside it or the
// rename; neither writes through a link.
bool HoldsOtherThanAFile(const QByteArray& path)
{
    struct stat info
    {
    };
    return ::lstat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

// `path` with every link in it resolved as the system resolves it: 0, or the error number.
int RealPath(const QByteArray& path, QByteArray& real)
{
    char* const resolved = ::realpath(path.constData(), nullptr);
    if (resolved == nullptr)
        return errno;
    real = resolved;
    std::free(resolved);
    return 0;
}

// The text of the link at `path`; empty where no link is.
QByteArray LinkText(const QByteArray& path)
{
    QByteArray text(PATH_MAX, '\0');
    const ssize_t size = ::readlink(path.constData(), text.data(), static_cast<std::size_t>(text.size()));
    text.resize(size > 0 && size < text.size() ? size : 0);
    return text;
}

// The folder that holds `path`, spelled as in `path`, so that it is the one the system put the file in (a
// textual clean-up of ".." may lead elsewhere).
QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// `path` with its folder resolved and its last part as it is: where a file not there yet would be made.
QByteArray InRealFolder(const QByteArray& path)
{
    QByteArray folder;
    if (RealPath(FolderOf(path), folder) != 0)
        return path;
    return folder + (folder.endsWith('/') ? "" : "/") + path.mid(path.lastIndexOf('/') + 1);
}

// The file a name leads to, as the system opens it: the name itself, or the end of the chain of links at
// it. A link's text counts from the folder the link really lies in, which may be reached through a linked
// folder, so that ".." leads out of that one (a textual clean-up of the path gets this wrong). A chain
// that ends in nothing leads to where the file would be made. Answers 0, or ELOOP for a loop or a chain
// longer than the system follows.
int LinkedFile(const QString& path, QByteArray& file)
{
    const QByteArray name = QFile::encodeName(path);
    const int error = RealPath(name, file);
    if (error == 0 || error == ELOOP)
        return error;
    file = name; // a name that cannot be resolved is left to the writer, which then says why
    if (error != ENOENT)
        return 0;
    constexpr int MostLinks = 40; // as many as the system follows
    file = InRealFolder(name);
    for (int hop = 0; hop < MostLinks; ++hop) {
        const QByteArray text = LinkText(file);
        if (text.isEmpty())
            return 0;
        file = InRealFolder(text.startsWith('/') ? text : file.left(file.lastIndexOf('/') + 1) + text);
    }
    return ELOOP;
}

// The mode of the file at `path`; owner-only where there is none.
mode_t ModeToKeep(const QByteArray& path)
{
    struct stat info
    {
    };
    return ::stat(path.constData(), &info) == 0 ? info.st_mode & 0777 : 0600;
}

mode_t ModeOf(QFileDevice::Permissions permissions)
{
    const auto bits = static_cast<mode_t>(permissions.toInt());
    return ((bits >> 12 & 07) << 6) | ((bits >> 4 & 07) << 3) | (bits & 07);
}

// The new file beside the target, until it takes the target's name. Dropped whole on failure: closed and
// removed, so that nothing is left behind.
class TNewFile
{
public:
    explicit TNewFile(TFileCalls& calls) : FCalls(calls) {}
    ~TNewFile()
    {
        if (FHandle >= 0)
            FCalls.Close(FHandle);
        if (!FName.isEmpty())
            FCalls.Remove(FName);
    }
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;

    // Under a name nobody else had, never opening what is there (a link put at the name by someone else
    // is passed over), with `mode` before the first byte.
    int Create(const QByteArray& target, mode_t mode)
    {
        constexpr int Attempts = 16;
        int error = EEXIST;
        for (int attempt = 0; attempt < Attempts && error == EEXIST; ++attempt) {
            const quint32 part = FCalls.RandomNamePart() & 0xFFFFFF;
            const QByteArray name = target + '.' + QByteArray::number(part, 16).rightJustified(6, '0');
            error = FCalls.CreateNew(name, FHandle);
            if (error == 0)
                FName = name;
        }
        if (error != 0) {
            FHandle = -1;
            return error;
        }
        return FCalls.SetMode(FHandle, mode);
    }

    // Every byte, then the file's sync and its close, each of which may be the first to tell of a full disk
    // or a quota (network file systems report there).
    int Write(QByteArrayView bytes)
    {
        for (qint64 done = 0; done < bytes.size();) {
            qint64 written = 0;
            if (const int error = FCalls.Write(FHandle, bytes.data() + done, bytes.size() - done, written))
                return error;
            if (written <= 0)
                return ENOSPC; // a write that takes nothing and names no reason: the disk is full
            done += written;
        }
        if (const int error = FCalls.Sync(FHandle))
            return error;
        return FCalls.Close(std::exchange(FHandle, -1));
    }

    int RenameOver(const QByteArray& target)
    {
        const int error = FCalls.Rename(FName, target);
        if (error == 0)
            FName.clear();
        return error;
    }

private:
    TFileCalls& FCalls;
    int FHandle = -1;
    QByteArray FName;
};

// Where and how a write goes.
struct TTarget
{
    QString Shown;    // as the user named it, for the messages
    QByteArray File;  // the file replaced
    mode_t Mode;      // of the new file
    bool RegularOnly; // refuse a link or anything but a regular file at the name
};

TWriteOutcome WriteAndReplace(const TTarget& target, QByteArrayView bytes, TFileCalls& calls)
{
    const QString notAFile = NotARegularTarget.arg(QDir::toNativeSeparators(target.Shown));
    if (target.RegularOnly && HoldsOtherThanAFile(target.File))
        return Failure(TWriteFailure::OldFileKept, notAFile);
    TNewFile file(calls);
    if (const int error = file.Create(target.File, target.Mode))
        return Failed(CreateFailed, target.Shown, error);
    if (const int error = file.Write(bytes))
        return Failed(WriteFailed, target.Shown, error);
    // Looked at once more right before the rename, which replaces whatever came in between and never
    // writes through it.
    if (target.RegularOnly && HoldsOtherThanAFile(target.File))
        return Failure(TWriteFailure::OldFileKept, notAFile);
    if (const int error = file.RenameOver(target.File))
        return Failed(CommitFailed, target.Shown, error);
    if (const int error = calls.SyncFolder(FolderOf(target.File)))
        return Failed(FolderNotSynced, target.Shown, error, TWriteFailure::NotSynced);
    return {};
}
} // namespace

TWriteOutcome SaveFileAtomically(const QString& path, QByteArrayView bytes, TFileCalls& calls)
{
    QByteArray file;
    if (const int error = LinkedFile(path, file))
        return Failed(CreateFailed, path, error);
    return WriteAndReplace({path, file, ModeToKeep(file), false}, bytes, calls);
}

TWriteOutcome SaveRegularFileAtomically(const QString& path, QByteArrayView bytes, QFileDevice::Permissions permissions,
                                        TFileCalls& calls)
{
    return WriteAndReplace({path, QFile::encodeName(path), ModeOf(permissions), true}, bytes, calls);
}
