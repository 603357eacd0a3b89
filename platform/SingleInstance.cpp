#include "platform/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
constexpr int ConnectTimeoutMs = 1000;
const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");
} // namespace

QString TSingleInstance::DefaultServerName()
{
#ifdef Q_OS_UNIX
    // The user's own runtime folder: nobody else can take the name or leave a socket in the way.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/titokvar3plus");
#endif
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    return QStringLiteral("Titokvar3plus-") + user;
}

TSingleInstance::TSingleInstance(const QString& serverName, QObject* parent) : QObject(parent), FServerName(serverName)
{
}

bool TSingleInstance::AskRunningToRaise()
{
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(RaiseRequest);
    socket.waitForBytesWritten(ConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool TSingleInstance::Listen()
{
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered on the name, so a socket file left there belongs to a program that crashed.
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
