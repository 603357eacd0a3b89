#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

// The file's mode bits as the system reports them; 07777 when it cannot be read.
inline mode_t ModeOf(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 07777;
}

// Sets the process's umask for the life of the object.
class TUmask
{
public:
    explicit TUmask(mode_t mask) : FOld(::umask(mask)) {}
    ~TUmask() { ::umask(FOld); }
    TUmask(const TUmask&) = delete;
    TUmask& operator=(const TUmask&) = delete;

private:
    mode_t FOld;
};
