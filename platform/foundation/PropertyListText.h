#pragma once
// Text helpers the property-list readers share: strings made from spans of UTF-8 input, and a cache
// that lets recurring short strings share one QString.
#include <QByteArrayView>
#include <QString>

#include <cstring>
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
        quint32 hash = 2166136261u;  // FNV-1a
        for (qsizetype i = 0; i < size; ++i)
            hash = (hash ^ static_cast<unsigned char>(s[i])) * 16777619u;
        if (m_slots.empty())
            m_slots.resize(Slots);
        Slot &slot = m_slots[hash & (Slots - 1)];
        const QByteArrayView bytes(s, size);
        if (slot.bytes == bytes)
            return slot.string;
        slot.bytes = bytes;
        slot.string = fromUtf8(s, size, ascii);
        return slot.string;
    }

private:
    static constexpr qsizetype Slots = 1024;
    struct Slot {
        QByteArrayView bytes;
        QString string;
    };
    std::vector<Slot> m_slots;
};

}  // namespace PropertyList::text
