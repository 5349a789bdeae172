/*
 * Passes file paths from a later start of the program to the one already running, over a local
 * socket in a folder private to the user. The sender writes one length-prefixed frame and waits
 * for a short acknowledgement. The listener checks the peer's user, collects bytes until the frame
 * is whole, validates it, acknowledges it and emits the paths. Both ends derive the socket's path
 * from the same function and must agree on the tag, the stream version and the limits.
 */
#include "ASInstanceChannel.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray kTag("ALBUMORA-OPEN-1");
const QByteArray kAccepted("OK");

// The socket's peer runs as this user (Linux peer credentials).
bool peerIsSameUser(const QLocalSocket *socket)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    const int fd = int(socket->socketDescriptor());
    // A closed socket has no descriptor, and a failed or short answer leaves the credentials
    // unfilled; in these cases the peer is refused.
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials)
        return false;
    return credentials.uid == getuid();
}

// A folder that only this user can use: a real folder (not a link), owned by the user, owner-only.
bool isPrivateFolder(const QString &path)
{
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    // lstat looks at the link itself where stat would follow it, so a link to a folder fails the
    // folder test.
    if (lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    // No permission bit may be set for group or others: 0700 passes, while 0750 leaves 050 and is
    // refused.
    return info.st_uid == getuid() && (info.st_mode & 077) == 0;
}
}  // namespace

ASInstanceChannel::ASInstanceChannel(QObject *parent) : QObject(parent) {}

ASInstanceChannel::~ASInstanceChannel() = default;

QString ASInstanceChannel::socketFolder()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    const QString folder = runtime + QStringLiteral("/albumora-") + QString::number(getuid());
    // exists() answers false for a link whose target is gone, so the link test is needed as well
    // to keep mkdir away from it.
    if (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink()) {
        const QByteArray native = QFile::encodeName(folder);
        // The result is not needed: the check below judges whatever stands there now, including a
        // folder that another start made in the meantime.
        mkdir(native.constData(), 0700);
    }
    return isPrivateFolder(folder) ? folder : QString();
}

QString ASInstanceChannel::socketPath()
{
    const QString folder = socketFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/instance");
}

bool ASInstanceChannel::sendToRunningInstance(const QStringList &paths, int timeoutMilliseconds)
{
    const QString path = socketPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(timeoutMilliseconds))
        return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    // The count is capped by the same limit as the loop, so it matches the number of paths
    // written.
    out << kTag << qint32(qMin<qsizetype>(paths.size(), MaxPaths));
    for (qsizetype i = 0; i < paths.size() && i < MaxPaths; ++i)
        out << QFile::encodeName(QFileInfo(paths.at(i)).absoluteFilePath()).left(MaxPathBytes);
    QByteArray frame;
    QDataStream framed(&frame, QIODevice::WriteOnly);
    framed.setVersion(QDataStream::Qt_6_4);
    // Streaming the message as a byte array puts its length in front as four big-endian bytes,
    // which readFrom looks at first. With the single path /a the message is 4 + 15 for the tag, 4
    // for the count and 4 + 2 for the path, so 29 bytes in a frame of 33.
    framed << message;
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeoutMilliseconds))
        return false;
    QByteArray reply;
    // The reply may arrive in pieces; the loop ends once it is long enough or a wait fails or
    // times out.
    while (reply.size() < kAccepted.size() && socket.waitForReadyRead(timeoutMilliseconds))
        reply += socket.readAll();
    return reply.startsWith(kAccepted);
}

bool ASInstanceChannel::listen()
{
    const QString path = socketPath();
    if (path.isEmpty())
        return false;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &ASInstanceChannel::acceptConnection);
    }
    if (m_server->isListening())
        return true;
    if (m_server->listen(path))
        return true;
    // A socket file left by a program that ended: nobody answers on it, so it can go.
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalSocket probe;
        probe.connectToServer(path);
        // An answered connection means the socket is in use, and removing its file would cut off
        // the program behind it.
        if (probe.waitForConnected(500))
            return false;  // another program is running after all
        QLocalServer::removeServer(path);
        return m_server->listen(path);
    }
    return false;
}

bool ASInstanceChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void ASInstanceChannel::acceptConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Bytes that came in before readyRead was connected would not be announced again.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void ASInstanceChannel::readFrom(QLocalSocket *socket)
{
    // Room for the largest message allowed: 10000 times 16392 plus 64 is 163920064 bytes, which
    // covers the length before each path, the tag and the count.
    constexpr qint64 kMaxFrame = qint64(MaxPaths) * (MaxPathBytes + 8) + 64;
    // The frame's length comes first; a frame too long for the limits is refused before it is read.
    if (socket->bytesAvailable() < 4)
        return;
    const QByteArray head = socket->peek(4);
    // The casts to quint8 matter where char is signed: a byte of 0x80 or more would otherwise
    // spread its sign over the higher bits.
    const quint32 length = (quint32(quint8(head[0])) << 24) | (quint32(quint8(head[1])) << 16)
                           | (quint32(quint8(head[2])) << 8) | quint32(quint8(head[3]));
    if (length > kMaxFrame) {
        socket->abort();
        return;
    }
    // The length was only peeked at, so the whole frame is still in the socket and the next
    // readyRead starts over from the head.
    if (socket->bytesAvailable() < 4 + qint64(length))
        return;
    socket->read(4);
    const QByteArray message = socket->read(length);

    QDataStream body(message);
    body.setVersion(QDataStream::Qt_6_4);
    QByteArray tag;
    qint32 count = 0;
    body >> tag >> count;
    if (body.status() != QDataStream::Ok || tag != kTag || count < 0 || count > MaxPaths) {
        socket->abort();
        return;
    }
    QStringList paths;
    for (qint32 i = 0; i < count; ++i) {
        QByteArray encoded;
        body >> encoded;
        // A count larger than the paths that follow runs the stream past its end, which shows in
        // the status and refuses the whole message.
        if (body.status() != QDataStream::Ok || encoded.size() > MaxPathBytes) {
            socket->abort();
            return;
        }
        const QString path = QFile::decodeName(encoded);
        // A relative path, or one with a null character, is dropped alone and the others still
        // count. The list may end up empty, as it does for a start without files, and is emitted
        // all the same.
        if (QFileInfo(path).isAbsolute() && !path.contains(QChar(0)))
            paths.append(path);
    }
    // The sender is waiting with a timeout, so it is answered before the receivers of the signal
    // begin opening files.
    socket->write(kAccepted);
    socket->flush();
    socket->disconnectFromServer();
    emit filesReceived(paths);
}
