// A fortified build declares read as an inline wrapper; this file defines read itself.
#undef _FORTIFY_SOURCE

#include "FileGrowth.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {
char Path[4096];
dev_t Device = 0;
ino_t Inode = 0;
const char* Growth = nullptr;
std::size_t GrowthSize = 0;
std::atomic<bool> Armed{false};
std::atomic<bool> Done{false};

bool IsTheFile(int fd)
{
    struct stat status;
    return fstat(fd, &status) == 0 && status.st_dev == Device && status.st_ino == Inode;
}

void Append()
{
    const int out = open(Path, O_WRONLY | O_APPEND);
    if (out < 0)
        return;
    std::size_t written = 0;
    while (written < GrowthSize) {
        const ssize_t step = write(out, Growth + written, GrowthSize - written);
        if (step <= 0)
            break;
        written += static_cast<std::size_t>(step);
    }
    close(out);
    Done = written == GrowthSize;
}
} // namespace

// Every read of the process comes here: the libraries' calls resolve to this definition first.
extern "C" ssize_t read(int fd, void* buffer, std::size_t size)
{
    if (Armed.load() && IsTheFile(fd) && Armed.exchange(false))
        Append();
    return syscall(SYS_read, fd, buffer, size);
}

namespace FileGrowth {
bool Arm(const char* path, const void* bytes, std::size_t size)
{
    struct stat status;
    if (std::strlen(path) >= sizeof Path || stat(path, &status) != 0)
        return false;
    std::strcpy(Path, path);
    Device = status.st_dev;
    Inode = status.st_ino;
    Growth = static_cast<const char*>(bytes);
    GrowthSize = size;
    Done = false;
    Armed = true;
    return true;
}

bool Appended()
{
    Armed = false;
    return Done.load();
}
} // namespace FileGrowth
