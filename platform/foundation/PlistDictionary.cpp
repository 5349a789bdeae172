/*
 * Entries live in three parallel lists (keys, values, signatures) in insertion order, and a key is
 * found by scanning the signatures, through a table of byte-sized places, or through a hash,
 * depending on the size. Searches by key go through indexOf, which picks the way by whether
 * m_index or m_slots holds anything, so at most one of the two may be filled. Insertions extend
 * the current index, or rebuild it when the size crosses a limit; removals rebuild it from the
 * lists.
 */
#include "PlistDictionary.h"

namespace {
// Dictionaries of up to this many keys are scanned: the table would cost more than it saves.
constexpr qsizetype kScannedKeys = 8;
// Up to this many keys find their places through the byte-sized table of kSlots slots (a graphic
// writes about a hundred), so that it stays at most two thirds full; beyond, through a QHash.
constexpr qsizetype kSlottedKeys = 160;
constexpr size_t kSlots = 256;
// Room made by the first insertion, so that a graphic's dictionary grows its lists only a few times.
constexpr qsizetype kFirstCapacity = 32;

// The multiplication mixes the signature's parts into the top byte, and the shift by 56 keeps just
// that byte: 0 to 255, so kSlots must stay 256.
size_t slotOf(quint64 signature) { return size_t((signature * 0x9E3779B97F4A7C15ull) >> 56); }
}  // namespace

PlistDictionary::PlistDictionary(std::initializer_list<std::pair<QString, QVariant>> list)
{
    for (const auto &[key, value] : list)
        insert(key, value);
}

qsizetype PlistDictionary::indexOf(const QString &key, quint64 signature) const
{
    if (!m_index.isEmpty()) {
        const auto found = m_index.constFind(key);
        return found == m_index.constEnd() ? -1 : *found;
    }
    const quint64 *signatures = m_signatures.constData();
    if (m_slots.isEmpty()) {
        for (qsizetype i = 0, n = m_signatures.size(); i < n; ++i)
            if (signatures[i] == signature && m_keys.at(i) == key)
                return i;
        return -1;
    }
    const quint8 *table = m_slots.constData();
    // Steps past slots taken by other keys, wrapping from 255 to 0. At most 160 of the 256 slots
    // are filled, so a free one ends the loop; it proves the key absent because removals rebuild
    // the table rather than free single slots.
    for (size_t at = slotOf(signature);; at = (at + 1) % kSlots) {
        if (table[at] == 0)
            return -1;
        const qsizetype i = table[at] - 1;
        if (signatures[i] == signature && m_keys.at(i) == key)
            return i;
    }
}

void PlistDictionary::place(qsizetype i)
{
    quint8 *table = m_slots.data();
    size_t at = slotOf(m_signatures.at(i));
    while (table[at] != 0)
        at = (at + 1) % kSlots;
    table[at] = quint8(i + 1);
}

void PlistDictionary::rebuildIndex()
{
    m_slots.clear();
    m_index.clear();
    const qsizetype n = m_keys.size();
    if (n > kSlottedKeys) {
        m_index.reserve(n * 2);
        for (qsizetype i = 0; i < n; ++i)
            m_index.insert(m_keys.at(i), i);
    } else if (n > kScannedKeys) {
        m_slots.fill(0, qsizetype(kSlots));
        for (qsizetype i = 0; i < n; ++i)
            place(i);
    }
}

QVariant PlistDictionary::value(const QString &key, const QVariant &fallback) const
{
    const qsizetype at = indexOf(key, signatureOf(key));
    return at < 0 ? fallback : m_values.at(at);
}

void PlistDictionary::insert(const QString &key, const QVariant &value)
{
    insert(key, QVariant(value));
}

void PlistDictionary::insert(const QString &key, QVariant &&value)
{
    const quint64 signature = signatureOf(key);
    const qsizetype at = indexOf(key, signature);
    if (at >= 0) {
        m_values[at] = std::move(value);
        return;
    }
    if (m_keys.isEmpty()) {
        m_keys.reserve(kFirstCapacity);
        m_values.reserve(kFirstCapacity);
        m_signatures.reserve(kFirstCapacity);
    }
    m_keys.append(key);
    m_values.append(std::move(value));
    m_signatures.append(signature);
    const qsizetype n = m_keys.size();
    // The ninth key turns scanning into slots, placing the first eight as well, and the 161st
    // turns slots into the hash. Between those sizes only the new entry is added.
    if (!m_index.isEmpty())
        m_index.insert(key, n - 1);
    else if (n == kScannedKeys + 1 || n == kSlottedKeys + 1)
        rebuildIndex();
    else if (!m_slots.isEmpty())
        place(n - 1);
}

void PlistDictionary::remove(const QString &key)
{
    const qsizetype at = indexOf(key, signatureOf(key));
    if (at < 0)
        return;
    m_keys.removeAt(at);
    m_values.removeAt(at);
    m_signatures.removeAt(at);
    // The places after it have moved up.
    rebuildIndex();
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
    // Keys are unique within a dictionary, so with equal counts, finding each of these keys in the
    // other one is enough; no pass the other way is needed.
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const qsizetype found = other.indexOf(m_keys.at(i), m_signatures.at(i));
        if (found < 0 || other.m_values.at(found) != m_values.at(i))
            return false;
    }
    return true;
}
