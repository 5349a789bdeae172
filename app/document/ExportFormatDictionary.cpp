/*
 * Converts typed export settings to a key-value map and back, and picks the extension for a page
 * format. Both directions spell out the same literal keys, so a key changed on one side must
 * change on the other. The optional entries are left out of the map when unset, and reading takes
 * their absence as an empty string or false.
 */
#include "ExportFormatDictionary.h"

#include "StringForms.h"

QVariantMap ExportFormatDictionary::toDictionary() const
{
    QVariantMap dictionary{{QStringLiteral("filePath"), filePath},
                           {QStringLiteral("formatType"), formatType},
                           {QStringLiteral("resolution"), resolution},
                           {QStringLiteral("tiffCompression"), tiffCompression},
                           {QStringLiteral("jpegQuality"), jpegQuality}};
    if (!progressString.isEmpty())
        dictionary.insert(QStringLiteral("progressString"), progressString);
    if (hasPrinting)
        dictionary.insert(QStringLiteral("printing"), printing);
    return dictionary;
}

ExportFormatDictionary ExportFormatDictionary::fromDictionary(const QVariantMap &dictionary)
{
    ExportFormatDictionary format;
    format.filePath = dictionary.value(QStringLiteral("filePath")).toString();
    format.formatType = intValue(dictionary.value(QStringLiteral("formatType")));
    format.resolution = intValue(dictionary.value(QStringLiteral("resolution")));
    format.tiffCompression = intValue(dictionary.value(QStringLiteral("tiffCompression")));
    format.jpegQuality = dictionary.contains(QStringLiteral("jpegQuality"))
                             ? doubleValue(dictionary.value(QStringLiteral("jpegQuality")))
                             : 1.0;
    format.progressString = dictionary.value(QStringLiteral("progressString")).toString();
    // Presence is kept apart from the value: a stored false gives hasPrinting true and printing
    // false, while a missing key makes both false.
    format.hasPrinting = dictionary.contains(QStringLiteral("printing"));
    format.printing = format.hasPrinting && dictionary.value(QStringLiteral("printing")).toBool();
    return format;
}

QString ExportFormatDictionary::pageFileExtension(int formatType)
{
    if (formatType == Tiff)
        return QStringLiteral("tif");
    if (formatType == Jpeg)
        return QStringLiteral("jpg");
    // Native, Pdf and unknown numbers end here too, not only Png.
    return QStringLiteral("png");
}
