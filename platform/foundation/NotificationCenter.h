#pragma once
// Named notifications with a sender and user info, delivered synchronously in registration order.
// Senders are identified by address: model objects (graphics, documents) are not QObjects, so the
// sender is an untyped pointer and the observer that knows the poster's documented type casts it back.
//
// Cost: a page registers one observer per text box, each for its own sender, and reading the page
// posts once per setter, so a post looks only at the registrations that could match it (its name and
// sender, its name from anyone, anything from its sender, everything) and a removal only at the
// observer's own registrations. Neither grows with the number of unrelated observers.
#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>
#include <unordered_map>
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
    // What a registration listens to: an empty name or a null object stands for any.
    struct Key {
        QString name;
        const void *object;
        bool operator==(const Key &other) const { return object == other.object && name == other.name; }
    };
    struct KeyHash {
        std::size_t operator()(const Key &key) const;
    };
    struct Entry {
        const void *observer;
        Handler handler;
    };
    // Tokens grow with every registration, so a bucket ordered by token is in registration order.
    using Bucket = std::map<Token, Entry>;

    void remove(Token token);
    template <class Matches> void removeObserverWhere(const void *observer, Matches matches);

    std::unordered_map<Key, Bucket, KeyHash> m_buckets;
    std::unordered_map<Token, Key> m_keys;
    std::unordered_map<const void *, std::vector<Token>> m_tokensOfObserver;
    Token m_nextToken = 1;
};
