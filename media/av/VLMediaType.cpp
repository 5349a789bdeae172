/*
 * Maps a media type to a fixed, untranslated word; a value outside the enumeration gives a null
 * string.
 */
#include "VLMediaType.h"

QString mediaTypeName(VLMediaType type)
{
    switch (type) {
    case VLMediaType::Video:
        return QStringLiteral("Video");
    case VLMediaType::Sound:
        return QStringLiteral("Sound");
    case VLMediaType::Muxed:
        return QStringLiteral("Muxed");
    }
    return {};
}
