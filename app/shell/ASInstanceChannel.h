#pragma once
// One running program per user: a later start hands the files it was asked to open to the running
// program over a local socket and exits.
//
// The socket lives in a folder of its own inside the user's runtime folder, made with owner-only
// access and refused when it is a link or belongs to someone else, so no other user can listen in
// its place or connect to it. Each connection is also checked at the other end: the running program
// accepts only a peer of its own user. The wire form is a version tag followed by the paths (at most
// MaxPaths, each at most MaxPathBytes); anything else closes the connection unread.
#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

class ASInstanceChannel : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxPaths = 10000;
    static constexpr int MaxPathBytes = 16384;

    explicit ASInstanceChannel(QObject *parent = nullptr);
    ~ASInstanceChannel() override;

    // The private folder and the socket in it; empty when the folder cannot be made safe.
    static QString socketFolder();
    static QString socketPath();

    // A later start: hands the paths (made absolute against the current folder) to the running
    // program. Answers true when one took them; false when none runs.
    static bool sendToRunningInstance(const QStringList &paths, int timeoutMilliseconds = 3000);

    // The running program: listens, replacing a socket left by a program that ended. Answers false
    // when the socket cannot be made (the program then runs without hand-over).
    bool listen();
    bool isListening() const;

signals:
    void filesReceived(const QStringList &paths);

private:
    void acceptConnection();
    void readFrom(QLocalSocket *socket);
    QLocalServer *m_server = nullptr;
};
