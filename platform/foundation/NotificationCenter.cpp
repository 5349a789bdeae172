#include "NotificationCenter.h"

#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const void *observer, const QString &name,
                                                          const void *object, Handler handler)
{
    const Token token = m_nextToken++;
    m_entries.push_back(Entry{token, observer, name, object, std::move(handler)});
    return token;
}

void NotificationCenter::removeObserver(Token token)
{
    for (Entry &entry : m_entries)
        if (entry.token == token)
            entry.removed = true;
    compact();
}

void NotificationCenter::removeObserver(const void *observer)
{
    for (Entry &entry : m_entries)
        if (entry.observer == observer)
            entry.removed = true;
    compact();
}

void NotificationCenter::removeObserver(const void *observer, const QString &name, const void *object)
{
    for (Entry &entry : m_entries)
        if (entry.observer == observer && (name.isEmpty() || entry.name == name)
            && (!object || entry.object == object))
            entry.removed = true;
    compact();
}

void NotificationCenter::postNotification(const QString &name, const void *object, const QVariantMap &userInfo)
{
    postNotification(Notification(name, object, userInfo));
}

void NotificationCenter::postNotification(const Notification &notification)
{
    // Observers added during delivery wait for the next notification; removed ones are skipped at once.
    // Entries are addressed by token because a handler may add observers and so move the vector.
    std::vector<Token> targets;
    for (const Entry &entry : m_entries) {
        if (entry.removed)
            continue;
        if (!entry.name.isEmpty() && entry.name != notification.name())
            continue;
        if (entry.object && entry.object != notification.object())
            continue;
        targets.push_back(entry.token);
    }
    ++m_postingDepth;
    struct DepthGuard {
        NotificationCenter *center;
        ~DepthGuard()
        {
            --center->m_postingDepth;
            center->compact();
        }
    } guard{this};
    for (Token token : targets) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [token](const Entry &e) { return e.token == token; });
        if (it == m_entries.end() || it->removed)
            continue;
        Handler handler = it->handler;  // the entry may be removed while the handler runs
        handler(notification);
    }
}

int NotificationCenter::observerCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return !e.removed; }));
}

void NotificationCenter::compact()
{
    if (m_postingDepth > 0)
        return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return e.removed; }),
                    m_entries.end());
}
