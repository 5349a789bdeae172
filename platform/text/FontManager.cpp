/*
 * Translates between QFont and a font menu's terms: face names, trait bits and a small weight
 * scale, and keeps the currently selected font. The faces come from Qt's font database; a family
 * that is not installed is looked up through its substitute, while the resulting fonts and names
 * keep the family that was asked for. Conversions return a new font, built afresh from family,
 * size, weight and slant, or the given font when the request cannot be met. fontNameOfFont() and
 * fontWithName() go opposite ways between a font and its name, so their rules for naming a face
 * must stay in step.
 */
#include "FontManager.h"

#include "FontSubstitutions.h"
#include "TextAttributes.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>
#include <cmath>

namespace {

// A style without a name counts as regular too.
bool isRegularStyle(const QString &style)
{
    static const QStringList regular = {QStringLiteral("Regular"), QStringLiteral("Book"), QStringLiteral("Normal"),
                                        QStringLiteral("Roman"), QString()};
    return regular.contains(style, Qt::CaseInsensitive);
}

// The installed family a stored family is drawn with.
QString installedFamily(const QString &family)
{
    // The comparison ignores case and answers the database's own spelling, which the style lookups
    // are then made with.
    const QStringList families = QFontDatabase::families();
    for (const QString &candidate : families)
        if (candidate.compare(family, Qt::CaseInsensitive) == 0)
            return candidate;
    return substitutedFontFamily(family);
}

// Carries over underline, strikeout and stretch; any other setting of the old font is dropped. The
// stretch is copied just when it was set explicitly, so that a default does not become an explicit
// setting on the new font.
QFont rebuilt(const QFont &like, const QString &family, double size, int weight, bool italic)
{
    QFont font = TextAttributes::makeFont(family, size, weight, italic);
    font.setUnderline(like.underline());
    font.setStrikeOut(like.strikeOut());
    if (like.resolveMask() & QFont::StretchResolved)
        font.setStretch(like.stretch());
    return font;
}

double sizeOf(const QFont &font)
{
    // A QFont sized in pixels reports a point size of -1, so its pixel size is taken, number for
    // number: 16 pixels give 16.0. With neither size set the result is 12.
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() > 0 ? double(font.pixelSize()) : 12.0;
}

}  // namespace

FontManager &FontManager::sharedFontManager()
{
    // The initializer runs once, at the first call, so the substitutions are in place before any
    // caller gets the manager.
    static FontManager *manager = [] {
        installFontSubstitutions();
        return new FontManager;  // lives as long as the process, like the platform's shared manager
    }();
    return *manager;
}

void FontManager::setSelectedFont(const QFont &font, bool isMultiple)
{
    // The fields are set before the signal goes out, so a slot that reads the manager sees the new
    // selection. The signal is sent even if the font is the same as before.
    m_selectedFont = font;
    m_multiple = isMultiple;
    m_hasSelectedFont = true;
    emit selectedFontChanged(font, isMultiple);
}

// Sends no signal, so whoever shows the selection has to be told another way.
void FontManager::clearSelectedFont()
{
    m_selectedFont = QFont();
    m_multiple = false;
    m_hasSelectedFont = false;
}

QStringList FontManager::availableFontFamilies() const
{
    installFontSubstitutions();
    QStringList families = QFontDatabase::families();
    // Families the program's texts name and that draw through a stand-in count as available.
    for (const QString &substituted : substitutedFontFamilies())
        if (!families.contains(substituted, Qt::CaseInsensitive))
            families.append(substituted);
    std::sort(families.begin(), families.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return families;
}

QList<FontManager::FontMember> FontManager::availableMembersOfFontFamily(const QString &family) const
{
    QList<FontMember> members;
    // Styles, weights and traits are read from the installed family, but the font names are built
    // on the family asked for, so a substituted family keeps its own name in them.
    const QString installed = installedFamily(family);
    for (const QString &style : QFontDatabase::styles(installed)) {
        FontMember member;
        member.faceName = style;
        // A regular face is named by the family alone, others by family and style: "Foo" and "Foo
        // Bold".
        member.fontName = isRegularStyle(style) ? family : family + QLatin1Char(' ') + style;
        const int weight = QFontDatabase::weight(installed, style);
        member.weight = menuWeight(weight);
        if (QFontDatabase::italic(installed, style))
            member.traits |= ItalicFontMask;
        // DemiBold (600) is the limit for bold here, in fontNameOfFont() and in traitsOfFont();
        // the three must agree.
        if (weight >= QFont::DemiBold)
            member.traits |= BoldFontMask;
        if (style.contains(QLatin1String("Condensed"), Qt::CaseInsensitive))
            member.traits |= CondensedFontMask;
        if (style.contains(QLatin1String("Narrow"), Qt::CaseInsensitive))
            member.traits |= NarrowFontMask;
        if (QFontDatabase::isFixedPitch(installed, style))
            member.traits |= FixedPitchFontMask;
        members.append(member);
    }
    return members;
}

QString FontManager::faceNameForFont(const QFont &font) const
{
    const QList<FontMember> members = availableMembersOfFontFamily(font.family());
    // Both names start with the font's own family, so they can be compared directly. When no face
    // matches, the first listed one is answered.
    const QString name = fontNameOfFont(font);
    for (const FontMember &member : members)
        if (member.fontName == name && !member.faceName.isEmpty())
            return member.faceName;
    return members.isEmpty() ? QString() : members.first().faceName;
}

QFont FontManager::convertFont(const QFont &font, const QString &toFamily) const
{
    if (toFamily.isEmpty() || !availableFontFamilies().contains(toFamily, Qt::CaseInsensitive))
        return font;
    return rebuilt(font, toFamily, sizeOf(font), font.weight(), font.italic());
}

QFont FontManager::convertFontToFace(const QFont &font, const QString &fontName) const
{
    if (fontName.isEmpty())
        return font;
    // A name that matches no family comes back as a font whose family is the whole name, and the
    // check below then refuses it.
    QFont face = fontWithName(fontName, sizeOf(font));
    if (!availableFontFamilies().contains(face.family(), Qt::CaseInsensitive))
        return font;
    return rebuilt(font, face.family(), sizeOf(font), face.weight(), face.italic());
}

QFont FontManager::convertFontToSize(const QFont &font, double size) const
{
    // Written as a negation so that NaN, which fails every comparison, is refused together with
    // zero and negative sizes; isfinite() refuses infinity.
    if (!(size > 0) || !std::isfinite(size))
        return font;
    return rebuilt(font, font.family(), size, font.weight(), font.italic());
}

// Traits are applied in a fixed order, so of two opposite bits the later one wins: bold with
// unbold gives normal weight. Bold raises a weight to at least 700 and leaves 900 alone.
QFont FontManager::convertFontToHaveTrait(const QFont &font, unsigned trait) const
{
    int weight = font.weight();
    bool italic = font.italic();
    if (trait & BoldFontMask)
        weight = std::max<int>(weight, QFont::Bold);
    if (trait & UnboldFontMask)
        weight = QFont::Normal;
    if (trait & ItalicFontMask)
        italic = true;
    if (trait & UnitalicFontMask)
        italic = false;
    QFont result = rebuilt(font, font.family(), sizeOf(font), weight, italic);
    // The stretch is set last because rebuilt() copies the old font's stretch.
    if (trait & CondensedFontMask)
        result.setStretch(QFont::Condensed);
    if (trait & ExpandedFontMask)
        result.setStretch(QFont::Expanded);
    return result;
}

QFont FontManager::convertFontToNotHaveTrait(const QFont &font, unsigned trait) const
{
    int weight = font.weight();
    bool italic = font.italic();
    // Lowers 700 to 400 but leaves a light 300 as it is, since removing bold must not make a font
    // heavier.
    if (trait & BoldFontMask)
        weight = std::min<int>(weight, QFont::Normal);
    if (trait & ItalicFontMask)
        italic = false;
    QFont result = rebuilt(font, font.family(), sizeOf(font), weight, italic);
    if (trait & (CondensedFontMask | ExpandedFontMask))
        result.setStretch(QFont::Unstretched);
    return result;
}

QFont FontManager::convertWeight(bool upFlag, const QFont &font) const
{
    // The next heavier (or lighter) face of the family with the same slant.
    int best = -1;
    const int current = font.weight();
    const QString installed = installedFamily(font.family());
    for (const QString &style : QFontDatabase::styles(installed)) {
        if (QFontDatabase::italic(installed, style) != font.italic())
            continue;
        const int weight = QFontDatabase::weight(installed, style);
        // Keeps the nearest weight beyond the current one, whatever order the styles come in.
        // Going up from 400 through faces of 300, 700 and 600, best becomes 700 and then 600. It
        // stays -1 at the end of the range, and the font is returned unchanged.
        if (upFlag ? weight > current && (best < 0 || weight < best) : weight < current && (best < 0 || weight > best))
            best = weight;
    }
    if (best < 0)
        return font;
    return rebuilt(font, font.family(), sizeOf(font), best, font.italic());
}

QFont FontManager::fontWithFamily(const QString &family, unsigned traits, int weight, double size) const
{
    // The weight is on the menu scale, so 5 becomes 400. The bold bit can raise the result to 700
    // but never lowers it.
    int qt = qtWeight(weight);
    if (traits & BoldFontMask)
        qt = std::max<int>(qt, QFont::Bold);
    QFont font = TextAttributes::makeFont(family, size, qt, traits & ItalicFontMask);
    if (traits & CondensedFontMask)
        font.setStretch(QFont::Condensed);
    if (traits & ExpandedFontMask)
        font.setStretch(QFont::Expanded);
    return font;
}

// Splits the name into a family and a face, looks the face up among the family's styles, and reads
// its words when it is not listed.
QFont FontManager::fontWithName(const QString &fontName, double size)
{
    const QStringList families = sharedFontManager().availableFontFamilies();
    QString family;
    for (const QString &candidate : families) {
        // The space after the candidate stops "Foo" from matching "Foobar". The longest match is
        // kept, so "Foo Sans Bold" gives the family "Foo Sans" and the face "Bold" even when "Foo"
        // is available as well.
        const bool matches = fontName.compare(candidate, Qt::CaseInsensitive) == 0
                             || fontName.startsWith(candidate + QLatin1Char(' '), Qt::CaseInsensitive);
        if (matches && candidate.size() > family.size())
            family = candidate;
    }
    if (family.isEmpty())
        return TextAttributes::makeFont(fontName, size);
    const QString face = fontName.mid(family.size()).trimmed();
    if (face.isEmpty())
        return TextAttributes::makeFont(family, size);
    const QString installed = installedFamily(family);
    for (const QString &style : QFontDatabase::styles(installed))
        if (style.compare(face, Qt::CaseInsensitive) == 0)
            return TextAttributes::makeFont(family, size, QFontDatabase::weight(installed, style),
                                            QFontDatabase::italic(installed, style));
    // A face the family does not list: read its words.
    int weight = QFont::Normal;
    // These are substring tests, so "SemiBold" reads as Bold and "ExtraLight" as Light.
    if (face.contains(QLatin1String("Bold"), Qt::CaseInsensitive))
        weight = QFont::Bold;
    else if (face.contains(QLatin1String("Light"), Qt::CaseInsensitive))
        weight = QFont::Light;
    const bool italic = face.contains(QLatin1String("Italic"), Qt::CaseInsensitive)
                        || face.contains(QLatin1String("Oblique"), Qt::CaseInsensitive);
    return TextAttributes::makeFont(family, size, weight, italic);
}

QString FontManager::fontNameOfFont(const QFont &font)
{
    const QString installed = installedFamily(font.family());
    // The listed face closest in weight with the same slant.
    QString bestStyle;
    int bestDistance = 1 << 30;
    for (const QString &style : QFontDatabase::styles(installed)) {
        if (QFontDatabase::italic(installed, style) != font.italic())
            continue;
        // With faces of 400 and 700, a weight of 600 lies 200 and 100 away, so the 700 face is
        // chosen. On a tie the face listed first stays.
        const int distance = std::abs(QFontDatabase::weight(installed, style) - int(font.weight()));
        if (distance < bestDistance) {
            bestDistance = distance;
            bestStyle = style;
        }
    }
    // Reached when the family lists no face of this slant, or when the best one has no name. The
    // name is then put together in words fontWithName() can read back, such as "Foo Bold Italic".
    if (bestStyle.isEmpty()) {
        QString name = font.family();
        if (font.weight() >= QFont::DemiBold)
            name += QLatin1String(" Bold");
        if (font.italic())
            name += QLatin1String(" Italic");
        return name;
    }
    return isRegularStyle(bestStyle) ? font.family() : font.family() + QLatin1Char(' ') + bestStyle;
}

int FontManager::weightOfFont(const QFont &font)
{
    return menuWeight(font.weight());
}

unsigned FontManager::traitsOfFont(const QFont &font)
{
    unsigned traits = 0;
    // Slant and weight each set one bit of a pair, so the result states that a font is not bold or
    // not italic instead of leaving it out.
    traits |= font.italic() ? unsigned(ItalicFontMask) : unsigned(UnitalicFontMask);
    traits |= font.weight() >= QFont::DemiBold ? unsigned(BoldFontMask) : unsigned(UnboldFontMask);
    // A stretch of 0 means none was asked for, and it sets neither bit.
    if (font.stretch() > 0 && font.stretch() < QFont::Unstretched)
        traits |= CondensedFontMask;
    else if (font.stretch() > QFont::Unstretched)
        traits |= ExpandedFontMask;
    // QFontInfo describes the font actually matched on this system, so this bit can differ from
    // what the QFont requests.
    if (QFontInfo(font).fixedPitch())
        traits |= FixedPitchFontMask;
    return traits;
}

QFont::Weight FontManager::qtWeight(int weight)
{
    static const int table[] = {100, 100, 200, 300, 300, 400, 500, 600, 600, 700, 800, 900, 900, 900, 900, 900};
    // Values outside the scale are clamped to its ends, so -3 gives 100 and 20 gives 900.
    return QFont::Weight(table[std::clamp(weight, 0, 15)]);
}

// Goes back from Qt's weights to the menu scale, with limits halfway between the hundreds. Several
// menu weights share one Qt weight, so a round trip can shift: 5 becomes 400 and returns as 5, but
// 4 becomes 300 and returns as 3, and 7 becomes 600 and returns as 8.
int FontManager::menuWeight(int qtWeight)
{
    if (qtWeight < 150)
        return 1;
    if (qtWeight < 250)
        return 2;
    if (qtWeight < 350)
        return 3;
    if (qtWeight < 450)
        return 5;
    if (qtWeight < 550)
        return 6;
    if (qtWeight < 650)
        return 8;
    if (qtWeight < 750)
        return 9;
    if (qtWeight < 850)
        return 10;
    return 11;
}
