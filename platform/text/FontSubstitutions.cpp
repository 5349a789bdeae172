#include "FontSubstitutions.h"

#include <QFont>
#include <QFontDatabase>

#include <mutex>

void installFontSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Prepended, so the stand-in wins over whatever the desktop's font configuration would pick.
        QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono")});
        QFont::insertSubstitutions(QStringLiteral("Helvetica"), {QStringLiteral("Liberation Sans")});
    });
}

QString substitutedFontFamily(const QString &family)
{
    installFontSubstitutions();
    const QStringList substitutes = QFont::substitutes(family);
    if (substitutes.isEmpty())
        return family;
    // Qt keeps substitutes in lower case; answer the family as the font database spells it.
    const QStringList families = QFontDatabase::families();
    for (const QString &installed : families)
        if (installed.compare(substitutes.first(), Qt::CaseInsensitive) == 0)
            return installed;
    return substitutes.first();
}
