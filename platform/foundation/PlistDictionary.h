#pragma once
// A dictionary that keeps its keys in insertion order, for property lists whose writer must put the
// keys in a fixed order. Readers hand back QVariantMap; writers accept either.
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

class PlistDictionary
{
public:
    PlistDictionary() = default;
    PlistDictionary(std::initializer_list<std::pair<QString, QVariant>> list);

    void insert(const QString &key, const QVariant &value);  // an existing key keeps its place
    void remove(const QString &key);
    bool contains(const QString &key) const { return m_index.contains(key); }
    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    const QStringList &keys() const { return m_keys; }
    // The i-th entry in insertion order, so that writers walk the entries without a lookup per key.
    const QString &keyAt(qsizetype i) const { return m_keys.at(i); }
    const QVariant &valueAt(qsizetype i) const { return m_values.at(i); }
    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    QVariantMap toMap() const;
    static PlistDictionary fromMap(const QVariantMap &map);  // keys in sorted order

    bool operator==(const PlistDictionary &other) const;   // same keys and values, order ignored
    bool operator!=(const PlistDictionary &other) const { return !(*this == other); }

private:
    QStringList m_keys;
    QVariantList m_values;              // parallel to m_keys
    QHash<QString, qsizetype> m_index;  // key to its place in both
};
Q_DECLARE_METATYPE(PlistDictionary)
