#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <grp.h>

namespace {
// Makes the folder `path` with exactly `mode`, whatever the umask.
bool MakeFolder(const QString& path, ::mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::mkdir(name.constData(), 0700) == 0 && ::chmod(name.constData(), mode) == 0;
}

// Sets an environment variable (unsets it for an empty value) for the life of the object.
class TScopedVariable
{
public:
    TScopedVariable(const char* name, const QByteArray& value) : FName(name), FOld(qgetenv(name))
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~TScopedVariable()
    {
        if (FOld.isNull())
            qunsetenv(FName);
        else
            qputenv(FName, FOld);
    }
    TScopedVariable(const TScopedVariable&) = delete;
    TScopedVariable& operator=(const TScopedVariable&) = delete;

private:
    const char* FName;
    QByteArray FOld;
};

// A folder itself (not a link), of this user's, that nobody else may enter.
void ExpectPrivateFolder(const QString& folder)
{
    struct stat info
    {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0) << folder.toStdString();
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A running copy stood for by a child process that listens at `path` under the user and group ids given,
// taken before it listens (the ids a peer sees are the listener's then). It answers one connection by
// reading it to its end.
class TListenerOfIds
{
public:
    TListenerOfIds(const QString& path, uid_t user, gid_t group)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        const QByteArray name = QFile::encodeName(path);
        FPid = ::fork();
        if (FPid == 0) {
            ::close(ready[0]);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
            if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
                ::setresuid(user, user, user) != 0)
                ::_exit(1);
            const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                ::listen(listener, 1) != 0 || ::write(ready[1], "x", 1) != 1)
                ::_exit(1);
            const int connection = ::accept(listener, nullptr, nullptr);
            char buffer[64];
            while (connection >= 0 && ::read(connection, buffer, sizeof buffer) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        char byte = 0;
        FListening = FPid > 0 && ::poll(&wait, 1, 20000) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~TListenerOfIds()
    {
        if (FPid <= 0)
            return;
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
    }
    TListenerOfIds(const TListenerOfIds&) = delete;
    TListenerOfIds& operator=(const TListenerOfIds&) = delete;

    bool Listening() const { return FListening; }

private:
    pid_t FPid = -1;
    bool FListening = false;
};

QString TestServerName(const char* suffix)
{
    return QStringLiteral("titokvar-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(suffix));
}
} // namespace

TEST(SingleInstance, SecondStartReachesTheFirstAndAsksItToComeForward)
{
    const QString name = TestServerName("pair");
    TSingleInstance second(name);
    EXPECT_FALSE(second.AskRunningToRaise()); // nobody runs yet

    TSingleInstance first(name);
    ASSERT_TRUE(first.Listen());
    QSignalSpy raised(&first, &TSingleInstance::RaiseRequested);
    EXPECT_TRUE(second.AskRunningToRaise());
    EXPECT_TRUE(raised.wait(5000));
    EXPECT_EQ(raised.count(), 1);
}

TEST(SingleInstance, SocketLeftByACrashedRunDoesNotBlockTheStart)
{
    const QString name = TestServerName("stale");
    QFile stale(QDir::tempPath() + QLatin1Char('/') + name);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    TSingleInstance first(name);
    EXPECT_FALSE(first.AskRunningToRaise());
    EXPECT_TRUE(first.Listen());
}

// No environment variable moves the name: the program a user installs behaves the same in every shell.
TEST(SingleInstance, NameLiesInTheUsersRuntimeFolder)
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("TITOKVAR_INSTANCE_NAME", "other-name"); // the old test hook, gone from the program
    EXPECT_EQ(TSingleInstance::DefaultServerName(), runtime.path() + QStringLiteral("/titokvar3plus"));
    qunsetenv("TITOKVAR_INSTANCE_NAME");
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

// The socket's folder is one nobody else may enter, so nobody else can listen under the name; a folder that
// is not private, or a link, is never taken.
TEST(SingleInstance, SocketFolderIsPrivateToTheUser)
{
    QTemporaryDir dir;
    const QString runtime = dir.filePath(QStringLiteral("run"));
    const QString open = dir.filePath(QStringLiteral("nyitott"));
    const QString link = dir.filePath(QStringLiteral("link"));
    const QString fallback = dir.filePath(QStringLiteral("cache/titokvar"));
    ASSERT_TRUE(MakeFolder(runtime, 0700));
    ASSERT_TRUE(MakeFolder(open, 0755));
    ASSERT_TRUE(QFile::link(runtime, link));
    // Folders the user's group may enter, list or write to are shared too.
    QString groupFolders[3];
    const ::mode_t groupModes[3] = {0750, 0770, 0710};
    for (int i = 0; i < 3; ++i) {
        groupFolders[i] = dir.filePath(QStringLiteral("csoport%1").arg(groupModes[i], 0, 8));
        ASSERT_TRUE(MakeFolder(groupFolders[i], groupModes[i]));
    }
    const struct
    {
        const char* what;
        QString runtime;
        QString fallback;
        QString expected;
    } cases[] = {
        {"a private runtime folder", runtime, fallback, runtime},
        {"none", QString(), fallback, fallback},
        {"one others may enter", open, fallback, fallback},
        {"a link to a private one", link, fallback, fallback},
        {"the shared temporary folder", QDir::tempPath(), fallback, fallback},
        {"none, and a fallback others may enter", QString(), open, QString()},
        {"none, and a fallback that is a link", QString(), link, QString()},
        {"one the group may list (0750)", groupFolders[0], fallback, fallback},
        {"one the group may write to (0770)", groupFolders[1], fallback, fallback},
        {"one the group may enter (0710)", groupFolders[2], fallback, fallback},
        {"none, and a fallback the group may list (0750)", QString(), groupFolders[0], QString()},
        {"none, and a fallback the group may write to (0770)", QString(), groupFolders[1], QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = TSingleInstance::SocketFolder(c.runtime, c.fallback);
        EXPECT_EQ(folder, c.expected);
        if (!folder.isEmpty())
            ExpectPrivateFolder(folder);
    }
}

// Without a usable runtime folder (Qt's own stand-in in the temporary folder taken by someone else), the
// name lies in a private folder of the user's own, never in the shared temporary folder.
TEST(SingleInstance, WithoutARuntimeFolderTheNameStaysOutOfTheSharedFolder)
{
    QTemporaryDir shared;
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    WriteBytes(shared.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(user->pw_name)), "taken");
    const TScopedVariable tmp("TMPDIR", shared.path().toUtf8());
    const TScopedVariable runtime("XDG_RUNTIME_DIR", QByteArray());

    const QString name = TSingleInstance::DefaultServerName();
    ASSERT_TRUE(QFileInfo(name).isAbsolute()) << name.toStdString();
    const QString folder = QFileInfo(name).path();
    EXPECT_FALSE(folder.startsWith(shared.path())) << folder.toStdString();
    ExpectPrivateFolder(folder);
}

// Only a copy run by the same user ends a start. The peer's user comes from the system, here on a real
// socket pair and a real listener; a listener of someone else's is stood for by expecting another user.
TEST(SingleInstance, OnlyACopyOfTheSameUserEndsTheStart)
{
#ifdef Q_OS_LINUX
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(TSingleInstance::PeerRunsAs(pair[0], ::geteuid()));
    EXPECT_FALSE(TSingleInstance::PeerRunsAs(pair[0], ::geteuid() + 1));
    ::close(pair[0]);
    ::close(pair[1]);
    int notASocket[2];
    ASSERT_EQ(::pipe(notASocket), 0);
    EXPECT_FALSE(TSingleInstance::PeerRunsAs(notASocket[0], ::geteuid()));
    ::close(notASocket[0]);
    ::close(notASocket[1]);

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("titokvar3plus"));
    const struct
    {
        const char* who;
        uint user;
        bool endsTheStart;
    } cases[] = {{"the same user", ::geteuid(), true}, {"another user", ::geteuid() + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        TSingleInstance first(name);
        ASSERT_TRUE(first.Listen());
        QSignalSpy raised(&first, &TSingleInstance::RaiseRequested);
        TSingleInstance second(name);
        second.SetRunningCopyUser(c.user);
        EXPECT_EQ(second.AskRunningToRaise(), c.endsTheStart);
        EXPECT_EQ(raised.wait(c.endsTheStart ? 5000 : 100), c.endsTheStart);
        if (!c.endsTheStart) {
            EXPECT_TRUE(second.Listen()); // and starts as the only copy
        }
    }
#endif
}

// The user check looks at the running copy's user id, not at its group id: a copy of this user's in another
// group ends the start, and a copy of another user's does not, whatever its group. The running copies are
// children that take other ids, which only root may give them.
TEST(SingleInstance, TheRunningCopysUserIsCheckedNotItsGroup)
{
#ifdef Q_OS_LINUX
    if (::geteuid() != 0)
        GTEST_SKIP() << "a running copy of another user needs root to start";
    const uid_t me = ::geteuid();
    const gid_t myGroup = ::getegid();
    const uid_t other = 65534; // nobody
    const struct
    {
        const char* who;
        uid_t user;
        gid_t group;
        bool endsTheStart;
    } cases[] = {
        {"this user in another group", me, other, true},
        {"another user in this user's group", other, myGroup, false},
        {"another user in another group", other, other, false},
    };
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0733), 0); // the children bind there
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        const QString name = dir.filePath(QStringLiteral("titokvar3plus-%1").arg(++index));
        TListenerOfIds running(name, c.user, c.group);
        ASSERT_TRUE(running.Listening());
        EXPECT_EQ(TSingleInstance(name).AskRunningToRaise(), c.endsTheStart);
    }
#endif
}
