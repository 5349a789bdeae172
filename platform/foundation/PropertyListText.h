#pragma once
// Text helpers the property-list readers share: strings made from spans of UTF-8 input, an arena that
// makes the strings of one read without a heap block each, caches that let recurring keys and short
// strings share one QString, the pool of the open containers' entries, and the writers' output buffer.
#include "PlistDictionary.h"
#include "PropertyList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace PropertyList::text {

// The string of size bytes of well-formed UTF-8 at s; ascii says they are all below 0x80. Unlike
// QString::fromUtf8 this keeps a U+FEFF at the start: inside a value it is a character like any other.
QString fromUtf8(const char *s, qsizetype size, bool ascii);

enum class Check {
    Utf8,           // well-formed UTF-8 without NUL bytes
    XmlCharacters,  // that, and only characters XML can carry (no controls but tab, line feed and
                    // carriage return; no U+FFFE or U+FFFF)
};

// Offset in data of the first byte in [begin, end) that breaks check's rule; -1 when the text is clean.
// isNul, when given, tells whether that byte is a NUL. Overlong forms, surrogates and code points
// beyond U+10FFFF are refused as the standard says.
qsizetype firstBadByte(const char *data, qsizetype begin, qsizetype end, Check check, bool *isNul = nullptr);

// True when the size bytes at s are all below 0x80.
inline bool isAscii(const char *s, qsizetype size)
{
    qsizetype i = 0;
    for (; size - i >= 8; i += 8) {
        quint64 word;
        memcpy(&word, s + i, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    unsigned char bits = 0;
    for (; i < size; ++i)
        bits |= static_cast<unsigned char>(s[i]);
    return bits < 0x80;
}

// The UTF-16 of size bytes of well-formed UTF-8 at s written to out; answers the end of what it wrote.
// Never writes more code units than there are bytes.
char16_t *decodeUtf8(const char *s, qsizetype size, char16_t *out);

// The strings of one read, written one after another into shared blocks instead of each into a heap
// block of its own: a read makes tens of thousands of short strings, and their allocations (and
// freeing them again) were most of its time. Each string holds a reference to its block, so a block
// lives as long as any of its strings; a string that is changed later copies itself out first, as any
// shared QString does. Long strings, which would waste a block's end, get their own allocation.
class StringArena
{
public:
    static constexpr qsizetype BlockUnits = 8192;  // 16 KB, below the size the allocator maps apart
    static constexpr qsizetype MaxUnits = 512;

    StringArena() = default;
    StringArena(const StringArena &) = delete;
    StringArena &operator=(const StringArena &) = delete;
    ~StringArena() { drop(); }

    // Room for n code units (n <= MaxUnits) and the terminating NUL; take() then makes the string of
    // the first n' <= n of them, n' > 0.
    char16_t *room(qsizetype n)
    {
        if (m_end - m_next < n + 1)
            renew();
        return m_next;
    }
    QString take(qsizetype n)
    {
        Q_ASSERT(n > 0 && m_end - m_next >= n + 1);
        char16_t *begin = m_next;
        begin[n] = 0;
        m_next += n + 1;
        m_block->ref();
        return QString(QStringPrivate(m_block, begin, n));
    }
    // The string of size bytes of well-formed UTF-8 at s; ascii says they are all below 0x80.
    QString fromUtf8(const char *s, qsizetype size, bool ascii)
    {
        if (size > MaxUnits || size == 0)
            return text::fromUtf8(s, size, ascii);
        char16_t *out = room(size);
        if (!ascii)
            return take(decodeUtf8(s, size, out) - out);
        for (qsizetype i = 0; i < size; ++i)
            out[i] = static_cast<unsigned char>(s[i]);
        return take(size);
    }

private:
    void renew()
    {
        drop();
        auto [header, data] = QTypedArrayData<char16_t>::allocate(BlockUnits);
        Q_CHECK_PTR(data);
        m_block = header;
        m_next = data;
        m_end = data + BlockUnits;
    }
    // The arena's own reference: the block goes once its last string does.
    void drop()
    {
        if (m_block && !m_block->deref())
            QTypedArrayData<char16_t>::deallocate(m_block);
        m_block = nullptr;
        m_next = m_end = nullptr;
    }

    QTypedArrayData<char16_t> *m_block = nullptr;
    char16_t *m_next = nullptr;
    char16_t *m_end = nullptr;
};

// What the string caches below know a span of bytes by: its first and its last eight bytes (zero
// filled when it is shorter), and a hash of those and its length.
struct SpanKey {
    quint64 head = 0, tail = 0, hash = 0;
    SpanKey(const char *s, qsizetype size)
    {
        if (size >= 8) {
            memcpy(&head, s, 8);
            memcpy(&tail, s + size - 8, 8);
        } else {
            memcpy(&head, s, size_t(size));
        }
        hash = (head * 0x9E3779B97F4A7C15ULL) ^ (tail * 0xC2B2AE3D27D4EB4FULL) ^ quint64(size);
        hash ^= hash >> 31;
        hash *= 0x9E3779B97F4A7C15ULL;
    }
    // The slot of a table of 2^bits slots.
    size_t slot(int bits) const { return size_t(hash >> (64 - bits)); }
};

// Short strings recur all through a property list (every graphic repeats the same keys and many of
// the same values), so they share one QString each instead of allocating again. A small direct-mapped
// cache keyed by a cheap hash of the bytes: a miss costs little, and unique values simply evict. The
// bytes it remembers point into the input, which must outlive the cache.
class SharedStrings
{
public:
    static constexpr qsizetype MaxLength = 48;

    QString get(const char *s, qsizetype size, bool ascii)
    {
        if (size > MaxLength || size == 0)
            return fromUtf8(s, size, ascii);
        // The first and the last eight bytes and the length pick the slot; the bytes are compared
        // in full, so a collision only evicts.
        Slot &slot = m_slots[SpanKey(s, size).slot(SlotBits)];
        if (slot.size == size && memcmp(slot.bytes, s, size_t(size)) == 0)
            return slot.string;
        slot.bytes = s;
        slot.size = size;
        slot.string = fromUtf8(s, size, ascii);
        return slot.string;
    }

private:
    static constexpr int SlotBits = 9;
    struct Slot {
        const char *bytes = nullptr;
        qsizetype size = 0;
        QString string;
    };
    // Kept in the reader itself: a heap block this size would make the allocator sweep up the blocks
    // freed by the list read before, on every read.
    Slot m_slots[1 << SlotBits];
};

// The keys of a property list: few, and each repeated in every dictionary of its kind. Unlike values
// they are never evicted (an open-addressed table that stops taking new keys once half full), so each
// key is made once per read and every dictionary holds the very same strings, which lets the
// containers recognise a key order they have sorted before. The bytes it remembers point into the
// input, which must outlive the table.
class SharedKeys
{
public:
    explicit SharedKeys(StringArena *arena = nullptr) : m_arena(arena) {}

    QString make(const char *s, qsizetype size, bool ascii)
    {
        return m_arena ? m_arena->fromUtf8(s, size, ascii) : fromUtf8(s, size, ascii);
    }

    QString get(const char *s, qsizetype size, bool ascii)
    {
        if (size > SharedStrings::MaxLength)
            return make(s, size, ascii);
        const SpanKey key(s, size);
        const quint64 head = key.head, tail = key.tail;
        for (size_t i = key.slot(SlotBits);; i = (i + 1) & (SlotCount - 1)) {
            Slot &slot = m_slots[i];
            if (!slot.bytes) {
                if (m_used >= SlotCount / 2)
                    return make(s, size, ascii);
                ++m_used;
                slot.bytes = s;
                slot.size = size;
                slot.head = head;
                slot.tail = tail;
                slot.string = make(s, size, ascii);
                return slot.string;
            }
            // Up to sixteen bytes, the first and the last eight are all of them.
            if (slot.size == size && slot.head == head && slot.tail == tail
                && (size <= 16 || memcmp(slot.bytes, s, size_t(size)) == 0))
                return slot.string;
        }
    }

private:
    StringArena *m_arena;
    static constexpr int SlotBits = 8;
    static constexpr size_t SlotCount = size_t(1) << SlotBits;
    struct Slot {
        const char *bytes = nullptr;
        qsizetype size = 0;
        quint64 head = 0, tail = 0;
        QString string;
    };
    Slot m_slots[SlotCount];
    size_t m_used = 0;
};

// A QVariant holding value, moved in rather than copied: no reference count goes up and down again.
// The value types a reader makes fit in the variant's own space, so the value is moved straight there,
// as QVariant itself would place it, without the calls that constructing an empty one and filling it take.
template<typename T>
QVariant variantOf(T &&value)
{
    using Type = std::remove_cvref_t<T>;
    QVariant variant;
    if constexpr (QVariant::Private::CanUseInternalSpace<Type>) {
        QVariant::Private &d = variant.data_ptr();
        d = QVariant::Private(QMetaType::fromType<Type>());
        new (&d.data.data) Type(std::move(value));
    } else {
        variant = QVariant(QMetaType::fromType<Type>());
        std::swap(*static_cast<Type *>(variant.data()), value);
    }
    return variant;
}

// Makes a Type in the null variant slot, as QVariant itself would place it, and answers it, for a
// reader to fill in place.
// The fields are written as the Qt 6.4 variant lays them out; any other Qt takes the public way.
template<typename Type>
Type &emplace(QVariant &slot)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 4, 0) || QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    slot = QVariant(QMetaType::fromType<Type>());
    return *static_cast<Type *>(slot.data());
#else
    static_assert(QVariant::Private::CanUseInternalSpace<Type>);
    QVariant::Private &d = slot.data_ptr();
    Q_ASSERT(d.is_null && !d.is_shared && d.packedType == 0);
    // Field by field: a whole Private made aside and copied in is read back in wider pieces than it
    // was written, which the processor cannot forward from its stores.
    d.packedType = quintptr(QMetaType::fromType<Type>().iface()) >> 2;
    d.is_null = false;
    return *new (&d.data.data) Type();
#endif
}

// The output of a writer: one byte buffer that grows by doubling, written through room() so that
// appending a byte costs no call and no check of its own.
class OutputBuffer
{
public:
    OutputBuffer() { m_bytes.resize(4096); }
    // Room for n more bytes at the end; commit() says how many were written.
    char *room(qsizetype n)
    {
        if (m_size + n > m_bytes.size())
            m_bytes.resize(std::max(m_bytes.size() * 2, m_size + n));
        return m_bytes.data() + m_size;
    }
    void commit(qsizetype n) { m_size += n; }
    void commitTo(const char *end) { m_size = end - m_bytes.constData(); }
    void append(std::string_view text)
    {
        memcpy(room(qsizetype(text.size())), text.data(), text.size());
        m_size += qsizetype(text.size());
    }
    void append(char c)
    {
        *room(1) = c;
        ++m_size;
    }
    void tabs(int count)
    {
        memset(room(count), '\t', size_t(count));
        m_size += count;
    }
    QByteArray take()
    {
        m_bytes.truncate(m_size);
        m_size = 0;
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
};

// The dictionaries both writers take: QVariantMap, QVariantHash and PlistDictionary.
bool isDictionary(int typeId);
bool isEmptyDictionary(const QVariant &dictionary);
// Calls entry(key, value) for each entry of dictionary in the order the writers put them (a map's and
// a hash's in key order, an ordered dictionary's in insertion order) and stops at the first call that
// answers false; answers whether every call answered true.
template<typename Entry>
bool forEachEntry(const QVariant &dictionary, const Entry &entry)
{
    switch (dictionary.metaType().id()) {
    case QMetaType::QVariantMap: {
        // QMap iterates in key order already, and walking it spares a lookup for every key.
        const auto &map = *static_cast<const QVariantMap *>(dictionary.constData());
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            if (!entry(it.key(), it.value()))
                return false;
        return true;
    }
    case QMetaType::QVariantHash:
        for (const auto &it : detail::sortedEntries(*static_cast<const QVariantHash *>(dictionary.constData())))
            if (!entry(it.key(), it.value()))
                return false;
        return true;
    default: {
        const auto &ordered = *static_cast<const PlistDictionary *>(dictionary.constData());
        for (qsizetype i = 0; i < ordered.size(); ++i)
            if (!entry(ordered.keyAt(i), ordered.valueAt(i)))
                return false;
        return true;
    }
    }
}

// The values of the open containers of a reader, innermost last, each container made in one go when
// it closes instead of growing by one insert per entry.
class Containers
{
public:
    size_t mark() const { return m_entries.size(); }  // where the container opened now begins
    void add(QString &&key, QVariant &&value) { m_entries.emplace_back(std::move(key), std::move(value)); }
    void add(QVariant &&value) { m_entries.emplace_back(QString(), std::move(value)); }
    // A new entry whose value, null now, the reader then makes in place (see emplace): a value made
    // elsewhere and moved in costs a copy of the variant just written, and the processor stalls on it.
    QVariant &add(QString &&key) { return m_entries.emplace_back(std::move(key)).value; }
    QVariant &add() { return m_entries.emplace_back().value; }
    const QString &lastKey() const { return m_entries.back().key; }
    // The entries from first on as a dictionary (a later duplicate key wins, as it would by inserting
    // one entry after another) or as an array; either way they leave the pool.
    QVariantMap takeMap(size_t first);
    QVariantList takeList(size_t first);

private:
    struct Entry {
        Entry() = default;
        explicit Entry(QString &&k) : key(std::move(k)) {}
        Entry(QString &&k, QVariant &&v) : key(std::move(k)), value(std::move(v)) {}
        QString key;  // null in arrays
        QVariant value;
    };
    std::vector<Entry> m_entries;
    // takeMap's sorting space: the order that sorted the last dictionary whose keys were out of order,
    // and those keys. Dictionaries of one kind repeat the same keys in the same order, and the keys
    // are shared strings, so a dictionary whose keys are the very same strings (the same characters
    // in memory, kept alive here so that the memory cannot be reused) takes that order without sorting.
    std::vector<quint32> m_order;
    std::vector<QString> m_orderedKeys;
};

}  // namespace PropertyList::text
