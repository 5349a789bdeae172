#include "PropertyListText.h"

#include <QStringDecoder>

#include <algorithm>
#include <map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace PropertyList::text {

QString fromUtf8(const char *s, qsizetype size, bool ascii)
{
    if (ascii)
        return QString::fromLatin1(s, size);
    if (size >= 3 && memcmp(s, "\xEF\xBB\xBF", 3) == 0) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(s, size));
    }
    return QString::fromUtf8(s, size);
}

char16_t *decodeUtf8(const char *s, qsizetype size, char16_t *out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(s);
    const auto *end = p + size;
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            *out++ = c;
            ++p;
        } else if (c < 0xE0) {
            *out++ = char16_t((c & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
        } else if (c < 0xF0) {
            *out++ = char16_t((c & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            p += 3;
        } else {
            const char32_t code = char32_t(c & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6
                | char32_t(p[3] & 0x3F);
            *out++ = QChar::highSurrogate(code);
            *out++ = QChar::lowSurrogate(code);
            p += 4;
        }
    }
    return out;
}

namespace {

constexpr quint64 bytes(unsigned char c) { return 0x0101010101010101ULL * c; }

// High bit set in each byte of x that is zero, and only there.
constexpr quint64 zeroBytes(quint64 x)
{
    return ~(((x & bytes(0x7F)) + bytes(0x7F)) | x | bytes(0x7F));
}

// Whether the eight bytes in word are all ASCII characters the check lets through.
template<Check check>
bool cleanWord(quint64 word)
{
    if (word & bytes(0x80))
        return false;
    if constexpr (check == Check::Utf8) {
        return zeroBytes(word) == 0;
    } else {
        if (word == bytes('\t'))
            return true;  // indentation
        // Controls are the bytes below 0x20 (adding 0x60 leaves their high bit clear); of those, tab,
        // line feed and carriage return are allowed, and indentation is full of them.
        const quint64 controls = ~(word + bytes(0x60)) & bytes(0x80);
        if (controls == 0)
            return true;
        const quint64 allowed = zeroBytes(word ^ bytes('\t')) | zeroBytes(word ^ bytes('\n')) | zeroBytes(word ^ bytes('\r'));
        return (controls & ~allowed) == 0;
    }
}

template<Check check>
qsizetype firstBad(const unsigned char *s, qsizetype begin, qsizetype end, bool *isNul)
{
    qsizetype i = begin;
    *isNul = false;
    while (i < end) {
#if defined(__SSE2__)
        // Thirty-two clean ASCII bytes at a time: the usual case for files this program writes. A
        // byte at or above 0x80 sets the sign; a control is below 0x20 and neither tab, line feed
        // nor carriage return (those are clean where XML characters are asked for, and NUL alone is
        // not where UTF-8 is).
        {
            const __m128i space = _mm_set1_epi8(0x20), tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'),
                          cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
            const auto dirty = [&](const __m128i v) {
                const __m128i bad = check == Check::Utf8
                    ? _mm_cmpeq_epi8(v, zero)
                    : _mm_andnot_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)),
                                                    _mm_cmpeq_epi8(v, cr)),
                                       _mm_cmplt_epi8(v, space));
                return _mm_movemask_epi8(_mm_or_si128(bad, v)) != 0;
            };
            while (end - i >= 32) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 16));
                if (dirty(a) || dirty(b))
                    break;
                i += 32;
            }
        }
#endif
        // Sixteen, then eight clean ASCII bytes at a time.
        while (end - i >= 16) {
            quint64 first, second;
            memcpy(&first, s + i, 8);
            memcpy(&second, s + i + 8, 8);
            if (!cleanWord<check>(first) || !cleanWord<check>(second))
                break;
            i += 16;
        }
        if (i >= end)
            break;
        if (end - i >= 8) {
            quint64 word;
            memcpy(&word, s + i, 8);
            if (cleanWord<check>(word)) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = s[i];
        if (c == 0 || (check == Check::XmlCharacters && c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
            *isNul = c == 0;
            return i;
        }
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return i;
        }
        if (end - i < length || s[i + 1] < low || s[i + 1] > high)
            return i;
        for (int k = 2; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return i;
        }
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
        if (check == Check::XmlCharacters && c == 0xEF && s[i + 1] == 0xBF && s[i + 2] >= 0xBE)
            return i;
        i += length;
    }
    return -1;
}

}  // namespace

qsizetype firstBadByte(const char *data, qsizetype begin, qsizetype end, Check check, bool *isNul)
{
    bool nul = false;
    const auto *s = reinterpret_cast<const unsigned char *>(data);
    const qsizetype bad = check == Check::Utf8 ? firstBad<Check::Utf8>(s, begin, end, &nul)
                                               : firstBad<Check::XmlCharacters>(s, begin, end, &nul);
    if (isNul)
        *isNul = nul;
    return bad;
}

bool isDictionary(int typeId)
{
    return typeId == QMetaType::QVariantMap || typeId == QMetaType::QVariantHash || typeId == qMetaTypeId<PlistDictionary>();
}

bool isEmptyDictionary(const QVariant &dictionary)
{
    switch (dictionary.metaType().id()) {
    case QMetaType::QVariantMap:
        return static_cast<const QVariantMap *>(dictionary.constData())->isEmpty();
    case QMetaType::QVariantHash:
        return static_cast<const QVariantHash *>(dictionary.constData())->isEmpty();
    default:
        return static_cast<const PlistDictionary *>(dictionary.constData())->isEmpty();
    }
}

QVariantMap Containers::takeMap(size_t first)
{
    Entry *const entries = m_entries.data() + first;
    const quint32 count = quint32(m_entries.size() - first);
    // The order of QString's operator<, code unit by code unit, without a call per comparison.
    const auto byKey = [&](quint32 a, quint32 b) {
        const QString &x = entries[a].key, &y = entries[b].key;
        return std::u16string_view(reinterpret_cast<const char16_t *>(x.constData()), size_t(x.size()))
            < std::u16string_view(reinterpret_cast<const char16_t *>(y.constData()), size_t(y.size()));
    };
    std::map<QString, QVariant> map;
    quint32 i = 1;
    while (i < count && byKey(i - 1, i))
        ++i;
    if (i >= count) {
        // Sorted and without duplicates, as files this program writes are.
        for (quint32 k = 0; k < count; ++k)
            map.emplace_hint(map.end(), std::move(entries[k].key), std::move(entries[k].value));
    } else {
        // Put the entries in key order by sorting their places (stable, so that among equal keys
        // the last stays last and wins, as it would by inserting one entry after another).
        bool sameKeys = m_orderedKeys.size() == count;
        for (quint32 k = 0; sameKeys && k < count; ++k)
            sameKeys = entries[k].key.constData() == m_orderedKeys[k].constData() && entries[k].key.size() == m_orderedKeys[k].size();
        if (sameKeys) {
            // m_order sorted these keys already.
        } else if (count <= 32) {
            m_order.resize(count);
            for (quint32 k = 0; k < count; ++k)
                m_order[k] = k;
            for (quint32 k = 1; k < count; ++k) {
                const quint32 place = m_order[k];
                quint32 j = k;
                for (; j > 0 && byKey(place, m_order[j - 1]); --j)
                    m_order[j] = m_order[j - 1];
                m_order[j] = place;
            }
        } else {
            m_order.resize(count);
            for (quint32 k = 0; k < count; ++k)
                m_order[k] = k;
            std::stable_sort(m_order.begin(), m_order.end(), byKey);
        }
        if (!sameKeys) {
            m_orderedKeys.clear();
            for (quint32 k = 0; k < count; ++k)
                m_orderedKeys.push_back(entries[k].key);
        }
        for (const quint32 k : m_order) {
            if (!map.empty() && std::prev(map.end())->first == entries[k].key)
                std::prev(map.end())->second = std::move(entries[k].value);
            else
                map.emplace_hint(map.end(), std::move(entries[k].key), std::move(entries[k].value));
        }
    }
    m_entries.resize(first);
    return QVariantMap(std::move(map));
}

QVariantList Containers::takeList(size_t first)
{
    QVariantList list;
    list.reserve(qsizetype(m_entries.size() - first));
    for (auto it = m_entries.begin() + qsizetype(first); it != m_entries.end(); ++it)
        list.append(std::move(it->value));
    m_entries.resize(first);
    return list;
}

}  // namespace PropertyList::text
