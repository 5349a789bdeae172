#pragma once
// Named notifications with a sender and user info, delivered synchronously in registration order.
// Senders are identified by address: model objects (graphics, documents) are not QObjects, so the
// sender is an untyped pointer and the observer that knows the poster's documented type casts it back.
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

class Notification
{
public:
    Notification() = default;
    Notification(const QString &name, const void *object, const QVariantMap &userInfo = {})
        : m_name(name), m_object(object), m_userInfo(userInfo) {}

    const QString &name() const { return m_name; }
    const void *object() const { return m_object; }
    // The poster documents which type it sends; the observer asks for exactly that type.
    template <class T> T *objectAs() const { return static_cast<T *>(const_cast<void *>(m_object)); }
    const QVariantMap &userInfo() const { return m_userInfo; }

private:
    QString m_name;
    const void *m_object = nullptr;
    QVariantMap m_userInfo;
};

class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;
    using Token = quint64;

    static NotificationCenter &defaultCenter();

    // An empty name observes every notification; a null object accepts any sender.
    Token addObserver(const void *observer, const QString &name, const void *object, Handler handler);
    void removeObserver(Token token);
    void removeObserver(const void *observer);  // every registration of the observer
    void removeObserver(const void *observer, const QString &name, const void *object = nullptr);

    void postNotification(const Notification &notification);
    void postNotification(const QString &name, const void *object = nullptr, const QVariantMap &userInfo = {});

    int observerCount() const;

private:
    struct Entry {
        Token token;
        const void *observer;
        QString name;
        const void *object;
        Handler handler;
        bool removed = false;
    };
    std::vector<Entry> m_entries;
    Token m_nextToken = 1;
    int m_postingDepth = 0;
    void compact();
};
