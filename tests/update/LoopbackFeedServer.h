#pragma once
// A small HTTP server on 127.0.0.1 that a test starts: each path answers as the test scripts it (a
// status, headers, a body, or no answer at all), and every request that arrives is kept as it came,
// so a test can read the headers the client sent. One request per connection.
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class LoopbackFeedServer : public QObject
{
public:
    struct Response {
        Response(int status = 200, QByteArray body = {}, QList<QPair<QByteArray, QByteArray>> headers = {})
            : status(status), body(std::move(body)), headers(std::move(headers))
        {
        }
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool withLength = true;  // false: the body runs until the connection closes
        bool silent = false;     // never answers
    };
    struct Request {
        QByteArray method;
        QByteArray target;
        QList<QPair<QByteArray, QByteArray>> headers;  // names in lower case, in order
        QByteArray header(const QByteArray &name) const
        {
            for (const auto &[key, value] : headers)
                if (key == name)
                    return value;
            return {};
        }
    };

    LoopbackFeedServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }
    bool listen() { return m_server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0); }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    void respond(const QByteArray &path, const Response &response) { m_responses.insert(path, response); }
    const QList<Request> &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket)
    {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                if (colon > 0)
                    request.headers.append({lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed()});
            }
            buffer->clear();
            m_requests.append(request);
            const Response response = m_responses.value(request.target, Response(404, "not here"));
            if (response.silent)
                return;
            QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + " Scripted\r\nConnection: close\r\n";
            for (const auto &[key, value] : response.headers)
                answer += key + ": " + value + "\r\n";
            if (response.withLength)
                answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
            answer += "\r\n" + response.body;
            socket->write(answer);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QByteArray, Response> m_responses;
    QList<Request> m_requests;
};
