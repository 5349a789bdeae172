#include "FontSubstitutions.h"

#include <QFont>
#include <QFontDatabase>

#include <mutex>

namespace {
struct StandIn {
    const char *family;
    const char *standIn;
};
constexpr StandIn StandIns[] = {
    {"Courier New", "Liberation Mono"},
    {"Helvetica", "Liberation Sans"},
};
}  // namespace

void installFontSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Qt's own table is consulted before the desktop's font configuration, so the stand-in wins.
        for (const StandIn &s : StandIns)
            QFont::insertSubstitutions(QString::fromLatin1(s.family), {QString::fromLatin1(s.standIn)});
    });
}

QStringList substitutedFontFamilies()
{
    QStringList families;
    for (const StandIn &s : StandIns)
        families.append(QString::fromLatin1(s.family));
    return families;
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
