#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/socket.h>
#endif

namespace {
constexpr int ConnectTimeoutMs = 1000;
const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");

uint ProcessUser()
{
#ifdef Q_OS_UNIX
    return ::geteuid();
#else
    return 0;
#endif
}

#ifdef Q_OS_UNIX
// A folder of this user's, itself and not a link to one, that nobody else may enter or list.
bool IsPrivateFolder(const QString& path)
{
    struct stat info
    {
    };
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}
#endif
} // namespace

QString TSingleInstance::SocketFolder(const QString& runtime, const QString& fallback)
{
#ifdef Q_OS_UNIX
    // The runtime folder is private by its definition; it is looked at all the same, not trusted.
    if (IsPrivateFolder(runtime))
        return runtime;
    if (fallback.isEmpty())
        return QString();
    QDir().mkpath(QFileInfo(fallback).path());
    // Made here owner-only, or already there: either way it is looked at before it is used.
    ::mkdir(QFile::encodeName(fallback).constData(), 0700);
    return IsPrivateFolder(fallback) ? fallback : QString();
#else
    Q_UNUSED(runtime);
    Q_UNUSED(fallback);
    return QString();
#endif
}

QString TSingleInstance::DefaultServerName()
{
#ifdef Q_OS_UNIX
    // Never the shared temporary folder, where another user could listen under the name and so end every
    // start: without a runtime folder, a folder of our own among the user's caches.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder = SocketFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                        cache.isEmpty() ? QString() : cache + QStringLiteral("/titokvar"));
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/titokvar3plus");
#else
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return QStringLiteral("Titokvar3plus-") + user;
#endif
}

bool TSingleInstance::PeerRunsAs(qintptr descriptor, uint user)
{
#ifdef Q_OS_LINUX
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == user;
#else
    Q_UNUSED(descriptor);
    Q_UNUSED(user);
    return true;
#endif
}

TSingleInstance::TSingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent), FServerName(serverName), FUser(ProcessUser())
{
}

bool TSingleInstance::AskRunningToRaise()
{
    if (FServerName.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    // Only a copy run by this user may end this start.
    if (!PeerRunsAs(socket.socketDescriptor(), FUser)) {
        socket.abort();
        return false;
    }
    socket.write(RaiseRequest);
    socket.waitForBytesWritten(ConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool TSingleInstance::Listen()
{
    if (FServerName.isEmpty())
        return false;
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody of this user's answered on the name, so a socket file left there belongs to a program that
    // crashed.
    if (!FServer->listen(FServerName) && FServer->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(FServerName);
        FServer->listen(FServerName);
    }
    if (!FServer->isListening())
        return false;
    connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::AcceptConnections);
    return true;
}

void TSingleInstance::AcceptConnections()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto readRequest = [this, socket] {
            if (socket->readAll().contains(RaiseRequest))
                emit RaiseRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        if (socket->bytesAvailable() > 0)
            readRequest();
    }
}
