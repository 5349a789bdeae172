#include "PlistDictionary.h"

PlistDictionary::PlistDictionary(std::initializer_list<std::pair<QString, QVariant>> list)
{
    for (const auto &[key, value] : list)
        insert(key, value);
}

QVariant PlistDictionary::value(const QString &key, const QVariant &fallback) const
{
    const auto found = m_index.constFind(key);
    return found == m_index.constEnd() ? fallback : m_values.at(*found);
}

void PlistDictionary::insert(const QString &key, const QVariant &value)
{
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd()) {
        m_values[*found] = value;
        return;
    }
    m_index.insert(key, m_keys.size());
    m_keys.append(key);
    m_values.append(value);
}

void PlistDictionary::remove(const QString &key)
{
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd())
        return;
    const qsizetype at = *found;
    m_index.erase(found);
    m_keys.removeAt(at);
    m_values.removeAt(at);
    for (qsizetype i = at; i < m_keys.size(); ++i)
        m_index[m_keys.at(i)] = i;
}

QVariantMap PlistDictionary::toMap() const
{
    QVariantMap map;
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        map.insert(m_keys.at(i), m_values.at(i));
    return map;
}

PlistDictionary PlistDictionary::fromMap(const QVariantMap &map)
{
    PlistDictionary dictionary;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        dictionary.insert(it.key(), it.value());
    return dictionary;
}

bool PlistDictionary::operator==(const PlistDictionary &other) const
{
    if (m_keys.size() != other.m_keys.size())
        return false;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const auto found = other.m_index.constFind(m_keys.at(i));
        if (found == other.m_index.constEnd() || other.m_values.at(*found) != m_values.at(i))
            return false;
    }
    return true;
}
