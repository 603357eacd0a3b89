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
    // The socket name, in a folder only this user can enter (see SocketFolder); empty when there is none,
    // and the program then runs without looking for a running copy.
    static QString DefaultServerName();
    // The folder for the socket: `runtime` (the user's runtime folder) when it is a folder of this user's
    // that nobody else may enter; otherwise `fallback`, made owner-only when missing and taken on the same
    // terms. Never a link. Empty when neither will do. Off Unix the socket has no folder: empty.
    static QString SocketFolder(const QString& runtime, const QString& fallback);
    // True when the peer on the connected local socket `descriptor` runs as `user` (a user id). Where the
    // system cannot tell (off Linux), every peer passes.
    static bool PeerRunsAs(qintptr descriptor, uint user);

    // Tests name their own socket, apart from an instance the user runs.
    explicit TSingleInstance(const QString& serverName = DefaultServerName(), QObject* parent = nullptr);

    // True when a running instance of this user took the request to come forward.
    bool AskRunningToRaise();
    // Starts answering later starts; false when the socket cannot be set up (the program then runs
    // without the single-instance guard).
    bool Listen();

    // The user a running copy must run as: this process's by default. A test sets another to stand for a
    // copy that someone else runs.
    void SetRunningCopyUser(uint user) { FUser = user; }

signals:
    void RaiseRequested();

private:
    void AcceptConnections();

    QString FServerName;
    QLocalServer* FServer = nullptr;
    uint FUser;
};
