#include "PlistDictionary.h"

PlistDictionary::PlistDictionary(std::initializer_list<std::pair<QString, QVariant>> list)
{
    for (const auto &[key, value] : list)
        insert(key, value);
}

void PlistDictionary::insert(const QString &key, const QVariant &value)
{
    if (!m_values.contains(key))
        m_keys.append(key);
    m_values.insert(key, value);
}

void PlistDictionary::remove(const QString &key)
{
    if (m_values.remove(key))
        m_keys.removeOne(key);
}

QVariantMap PlistDictionary::toMap() const
{
    QVariantMap map;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        map.insert(it.key(), it.value());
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
    return m_values == other.m_values;
}
