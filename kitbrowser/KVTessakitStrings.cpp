/*
 * Looks up the browser's texts in two strings tables and builds the few that need more than a
 * lookup. Both lookups set up the framework's resources first, so a text can be asked for before
 * any other part has done so.
 */
#include "KVTessakitStrings.h"

#include "LocalizedString.h"
#include "TessakitGUI.h"

namespace KVTessakitStrings {

QString view(const QString &key)
{
    TessakitGUI::initResources();
    return LocalizedString(key, QStringLiteral("Tessakit View"));
}

QString dialog(const QString &key)
{
    TessakitGUI::initResources();
    return LocalizedString(key, QStringLiteral("DialogStrings"));
}

const QStringList &englishColorNames()
{
    static const QStringList names{
        QStringLiteral("Black"), QStringLiteral("Blue"),   QStringLiteral("Bronze"), QStringLiteral("Brown"),
        QStringLiteral("Clear"), QStringLiteral("Copper"), QStringLiteral("Gold"),   QStringLiteral("Gray"),
        QStringLiteral("Green"), QStringLiteral("Orange"), QStringLiteral("Pink"),   QStringLiteral("Purple"),
        QStringLiteral("Red"),   QStringLiteral("Silver"), QStringLiteral("White"),  QStringLiteral("Yellow"),
    };
    return names;
}

QStringList localizedColorNames()
{
    QStringList names;
    // Walks the English list, so an index found in one list names the same colour in the other.
    for (const QString &name : englishColorNames())
        names.append(view(name));
    return names;
}

QString embellishment()
{
    return view(QStringLiteral("Embellishment"));
}

QString allTypes()
{
    return view(QStringLiteral("ALL TYPES"));
}

QString paper()
{
    return view(QStringLiteral("Paper"));
}

QString quickPage()
{
    return view(QStringLiteral("Quick Page"));
}

QString itemCount(qint64 count)
{
    if (count == 1)
        return view(QStringLiteral("1 item"));
    // The number goes in after the lookup, so a translation may place %d where it likes. Zero
    // takes this form too: "0 items".
    return view(QStringLiteral("%d items")).replace(QStringLiteral("%d"), QString::number(count));
}

}  // namespace KVTessakitStrings
