#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running program per user: the first start listens on a per-user local socket; a later start
// connects to it, which asks the first one to bring its window forward, and then ends.
class TSingleInstance : public QObject
{
    Q_OBJECT

public:
    // The socket name: per user, in the user's runtime folder where there is one.
    static QString DefaultServerName();

    // Tests name their own socket, apart from an instance the user runs.
    explicit TSingleInstance(const QString& serverName = DefaultServerName(), QObject* parent = nullptr);

    // True when a running instance took the request to come forward.
    bool AskRunningToRaise();
    // Starts answering later starts; false when the socket cannot be set up (the program then runs
    // without the single-instance guard).
    bool Listen();

signals:
    void RaiseRequested();

private:
    void AcceptConnections();

    QString FServerName;
    QLocalServer* FServer = nullptr;
};
