#include "PropertyListText.h"

#include <QStringDecoder>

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

}  // namespace PropertyList::text
