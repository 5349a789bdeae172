#pragma once
// A dictionary that keeps its keys in insertion order, for property lists whose writer must put the
// keys in a fixed order. Readers hand back QVariantMap; writers accept either.
// Most dictionaries are a graphic's hundred-odd settings, built once a save and dropped after it: a
// key is found through a short signature of it (its length and three characters) in a small table of
// byte-sized places, and only a dictionary larger than a byte can count keeps a QHash instead.
#include <QHash>
#include <QList>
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
    void insert(const QString &key, QVariant &&value);       // the same, the value moved in
    void remove(const QString &key);
    bool contains(const QString &key) const { return indexOf(key, signatureOf(key)) >= 0; }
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
    // Equal keys have equal signatures; most unequal keys of a dictionary do not.
    static quint64 signatureOf(const QString &key)
    {
        const qsizetype n = key.size();
        if (n == 0)
            return 0;
        const QChar *s = key.constData();
        return quint64(n) | quint64(s[0].unicode()) << 16 | quint64(s[n / 2].unicode()) << 32
               | quint64(s[n - 1].unicode()) << 48;
    }
    // The entry's place, or -1.
    qsizetype indexOf(const QString &key, quint64 signature) const;
    // Puts entry i into the table of places (which has room for it).
    void place(qsizetype i);
    void rebuildIndex();

    QStringList m_keys;
    QVariantList m_values;              // parallel to m_keys
    QList<quint64> m_signatures;        // parallel to m_keys
    // Open addressing by signature: each slot holds an entry's place + 1, 0 when free. Made for a
    // dictionary of a few keys, dropped for one too large to count in a byte.
    QList<quint8> m_slots;
    QHash<QString, qsizetype> m_index;  // key to its place, only in a dictionary too large for m_slots
};
Q_DECLARE_METATYPE(PlistDictionary)
