#pragma once
// A dictionary that keeps its keys in insertion order, for property lists whose writer must put the
// keys in a fixed order. Readers hand back QVariantMap; writers accept either.
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class PlistDictionary
{
public:
    PlistDictionary() = default;
    PlistDictionary(std::initializer_list<std::pair<QString, QVariant>> list);

    void insert(const QString &key, const QVariant &value);  // an existing key keeps its place
    void remove(const QString &key);
    bool contains(const QString &key) const { return m_values.contains(key); }
    QVariant value(const QString &key, const QVariant &fallback = {}) const { return m_values.value(key, fallback); }
    const QStringList &keys() const { return m_keys; }
    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    QVariantMap toMap() const;
    static PlistDictionary fromMap(const QVariantMap &map);  // keys in sorted order

    bool operator==(const PlistDictionary &other) const;   // same keys and values, order ignored
    bool operator!=(const PlistDictionary &other) const { return !(*this == other); }

private:
    QStringList m_keys;
    QHash<QString, QVariant> m_values;
};
Q_DECLARE_METATYPE(PlistDictionary)
