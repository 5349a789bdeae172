/*
 * Looks up texts in two string tables, initializing the library's resources before each lookup,
 * and fills the places in a text.
 */
#include "VLStrings.h"

#include "LocalizedString.h"
#include "VLQTKit.h"

namespace VLStrings {

QString recorderText(const char *key)
{
    VLQTKit::initializeResources();
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("AV Recorder"));
}

QString appKitText(const char *key)
{
    VLQTKit::initializeResources();
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("VLAppKit"));
}

QString filled(QString format, const QStringList &values)
{
    qsizetype from = 0;
    for (const QString &value : values) {
        // "%@ of %@" with "A" and "7" becomes "A of %@", then "A of 7". Values left over once no
        // place remains are ignored.
        const qsizetype at = format.indexOf(QStringLiteral("%@"), from);
        if (at < 0)
            break;
        format.replace(at, 2, value);
        // A value holding "%@" itself is not filled again.
        from = at + value.size();
    }
    return format;
}

}  // namespace VLStrings
