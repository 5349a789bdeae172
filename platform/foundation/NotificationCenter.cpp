#include "NotificationCenter.h"

#include <QHashFunctions>
#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

std::size_t NotificationCenter::KeyHash::operator()(const Key &key) const
{
    return qHashMulti(0, key.name, key.object);
}

NotificationCenter::Token NotificationCenter::addObserver(const void *observer, const QString &name,
                                                          const void *object, Handler handler)
{
    const Token token = m_nextToken++;
    // A null and an empty name both mean any; one form keeps them in one bucket.
    Key key{name.isEmpty() ? QString() : name, object};
    m_buckets[key].emplace(token, Entry{observer, std::move(handler)});
    m_keys.emplace(token, std::move(key));
    m_tokensOfObserver[observer].push_back(token);
    return token;
}

void NotificationCenter::remove(Token token)
{
    const auto keyIt = m_keys.find(token);
    if (keyIt == m_keys.end())
        return;
    const auto bucketIt = m_buckets.find(keyIt->second);
    m_keys.erase(keyIt);
    const auto entryIt = bucketIt->second.find(token);
    const void *observer = entryIt->second.observer;
    bucketIt->second.erase(entryIt);
    if (bucketIt->second.empty())
        m_buckets.erase(bucketIt);

    const auto tokensIt = m_tokensOfObserver.find(observer);
    std::vector<Token> &tokens = tokensIt->second;
    tokens.erase(std::find(tokens.begin(), tokens.end(), token));
    if (tokens.empty())
        m_tokensOfObserver.erase(tokensIt);
}

template <class Matches> void NotificationCenter::removeObserverWhere(const void *observer, Matches matches)
{
    const auto it = m_tokensOfObserver.find(observer);
    if (it == m_tokensOfObserver.end())
        return;
    // remove() edits the list being walked, so the doomed tokens are picked out first.
    std::vector<Token> doomed;
    for (Token token : it->second)
        if (matches(m_keys.at(token)))
            doomed.push_back(token);
    for (Token token : doomed)
        remove(token);
}

void NotificationCenter::removeObserver(Token token)
{
    remove(token);
}

void NotificationCenter::removeObserver(const void *observer)
{
    removeObserverWhere(observer, [](const Key &) { return true; });
}

void NotificationCenter::removeObserver(const void *observer, const QString &name, const void *object)
{
    removeObserverWhere(observer, [&](const Key &key) {
        return (name.isEmpty() || key.name == name) && (!object || key.object == object);
    });
}

void NotificationCenter::postNotification(const QString &name, const void *object, const QVariantMap &userInfo)
{
    postNotification(Notification(name, object, userInfo));
}

void NotificationCenter::postNotification(const Notification &notification)
{
    // The registrations that can match: for this name or any, from this sender or anyone. A post
    // without a sender reaches only those for anyone, and one without a name only those for any name.
    const QString &name = notification.name();
    const void *object = notification.object();
    Key keys[4];
    int keyCount = 0;
    keys[keyCount++] = Key{QString(), nullptr};
    if (object)
        keys[keyCount++] = Key{QString(), object};
    if (!name.isEmpty()) {
        keys[keyCount++] = Key{name, nullptr};
        if (object)
            keys[keyCount++] = Key{name, object};
    }

    // Observers added during delivery wait for the next notification; removed ones are skipped at once.
    // The targets are tokens, looked up again before each call, because a handler may add or remove
    // registrations and so change the buckets.
    std::vector<Token> targets;
    for (int i = 0; i < keyCount; ++i) {
        const auto it = m_buckets.find(keys[i]);
        if (it == m_buckets.end())
            continue;
        for (const auto &[token, entry] : it->second)
            targets.push_back(token);
    }
    std::sort(targets.begin(), targets.end());  // registration order across the buckets

    for (Token token : targets) {
        const auto keyIt = m_keys.find(token);
        if (keyIt == m_keys.end())
            continue;
        const Bucket &bucket = m_buckets.find(keyIt->second)->second;
        Handler handler = bucket.find(token)->second.handler;  // the entry may be removed while it runs
        handler(notification);
    }
}

int NotificationCenter::observerCount() const
{
    return int(m_keys.size());
}
