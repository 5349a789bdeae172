/*
 * Turns attribute maps into Qt character and block formats and back, and scales fonts for page
 * layout. charFormat and blockFormat put the caller's map into the format and set matching Qt
 * properties beside it; the reverse functions return that map when it is there and work from the
 * Qt properties only when it is not. Paragraph maps pass through ParagraphSettings::fromMap, which
 * replaces unusable values before they reach a block format. The layout functions halve font
 * sizes, which gives right measurements only together with pointDevice, so both belong in the same
 * calculation.
 */
#include "TextAttributes.h"

#include "FontSubstitutions.h"

#include <QBrush>
#include <QImage>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>

namespace TextAttributes {

namespace {

// fromMap reads and toMap writes these keys, so they are part of the stored form. If one is
// changed, maps written earlier lose that setting and take its default.
const QString kAlignment = QStringLiteral("alignment");
const QString kLineSpacing = QStringLiteral("lineSpacing");
const QString kParagraphSpacing = QStringLiteral("paragraphSpacing");
const QString kParagraphSpacingBefore = QStringLiteral("paragraphSpacingBefore");
const QString kHeadIndent = QStringLiteral("headIndent");
const QString kTailIndent = QStringLiteral("tailIndent");
const QString kFirstLineHeadIndent = QStringLiteral("firstLineHeadIndent");
const QString kLineHeightMultiple = QStringLiteral("lineHeightMultiple");
const QString kMinimumLineHeight = QStringLiteral("minimumLineHeight");
const QString kMaximumLineHeight = QStringLiteral("maximumLineHeight");
const QString kBaseWritingDirection = QStringLiteral("baseWritingDirection");
const QString kTabStops = QStringLiteral("tabStops");
const QString kLineBreakMode = QStringLiteral("lineBreakMode");

// Stored numbers are outside input: a NaN or an infinite indent would poison every position after it.
double finiteOr(const QVariant &value, double fallback)
{
    // Both tests are needed: text that is no number clears ok, while the text "nan" converts with
    // ok set and is caught only by isfinite.
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok && std::isfinite(d) ? d : fallback;
}

// A missing key and an unusable value give the same fallback, so callers cannot tell them apart.
double number(const QVariantMap &map, const QString &key, double fallback = 0)
{
    const auto it = map.constFind(key);
    return it == map.constEnd() ? fallback : finiteOr(*it, fallback);
}

}  // namespace

ParagraphSettings ParagraphSettings::fromMap(const QVariantMap &map)
{
    ParagraphSettings s;
    if (map.isEmpty())
        return s;
    if (map.contains(kAlignment)) {
        const int a = map.value(kAlignment).toInt();
        // A number outside the enum, such as 7, becomes Natural, so later switches see only known
        // alignments.
        s.alignment = a >= Left && a <= Natural ? a : Natural;
    }
    s.lineSpacing = number(map, kLineSpacing);
    s.paragraphSpacing = number(map, kParagraphSpacing);
    s.paragraphSpacingBefore = number(map, kParagraphSpacingBefore);
    s.headIndent = number(map, kHeadIndent);
    // The sign is kept, since it selects the edge that the indent is measured from.
    s.tailIndent = number(map, kTailIndent);
    s.firstLineHeadIndent = number(map, kFirstLineHeadIndent);
    s.lineHeightMultiple = number(map, kLineHeightMultiple);
    s.minimumLineHeight = number(map, kMinimumLineHeight);
    s.maximumLineHeight = number(map, kMaximumLineHeight);
    if (map.contains(kBaseWritingDirection)) {
        const int d = map.value(kBaseWritingDirection).toInt();
        s.baseWritingDirection = d >= -1 && d <= 1 ? d : -1;
    }
    if (map.contains(kLineBreakMode)) {
        const int mode = map.value(kLineBreakMode).toInt();
        s.lineBreakMode = mode >= 0 && mode <= 5 ? mode : 0;
    }
    if (map.contains(kTabStops)) {
        // The flag is set even for an empty list, which keeps "no tab stops" distinct from "use
        // the default interval".
        s.hasTabStops = true;
        for (const QVariant &v : map.value(kTabStops).toList()) {
            // An entry that is not a finite number becomes -1 and is dropped with the negative
            // ones: 28, "x", -5, 56 leaves 28 and 56. The order of the list is kept as it came.
            const double stop = finiteOr(v, -1);
            if (stop >= 0)
                s.tabStops.append(stop);
        }
    }
    return s;
}

QVariantMap ParagraphSettings::toMap() const
{
    QVariantMap map;
    map.insert(kAlignment, alignment);
    map.insert(kLineSpacing, lineSpacing);
    map.insert(kParagraphSpacing, paragraphSpacing);
    map.insert(kParagraphSpacingBefore, paragraphSpacingBefore);
    map.insert(kHeadIndent, headIndent);
    map.insert(kTailIndent, tailIndent);
    map.insert(kFirstLineHeadIndent, firstLineHeadIndent);
    map.insert(kLineHeightMultiple, lineHeightMultiple);
    map.insert(kMinimumLineHeight, minimumLineHeight);
    map.insert(kMaximumLineHeight, maximumLineHeight);
    map.insert(kBaseWritingDirection, baseWritingDirection);
    map.insert(kLineBreakMode, lineBreakMode);
    // The key is written only when stops were given. An empty list written without that test would
    // come back from fromMap with hasTabStops set and turn off the default interval.
    if (hasTabStops) {
        QVariantList stops;
        for (double stop : tabStops)
            stops.append(stop);
        map.insert(kTabStops, stops);
    }
    return map;
}

QFont makeFont(const QString &family, double pointSize, int weight, bool italic)
{
    // Built step by step as the archiver reads a font back: from plain defaults, the family kept
    // whole (QFont(name) would split it at commas).
    QFont font{QString()};
    font.setFamily(family);
    // Zero, negative and non-finite sizes become 12 points.
    font.setPointSizeF(pointSize > 0 && std::isfinite(pointSize) ? pointSize : 12.0);
    // Qt takes weights from 1 to 1000, so 0 becomes 1 and 1200 becomes 1000.
    font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    font.setItalic(italic);
    // Setting these to false does not change their value but marks them as set explicitly, so they
    // are not inherited when the font is resolved against another.
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

QFont defaultFont()
{
    // This runs at each call, also for each format with font properties that
    // attributesFromQtProperties reads, so installFontSubstitutions has to tolerate being
    // repeated.
    installFontSubstitutions();
    return makeFont(QStringLiteral("Helvetica"), 12.0);
}

namespace {
// 5669 dots per metre reads back as 144 dots per inch (Qt rounds the conversion); fonts at half
// their point size then measure one unit per point.
constexpr int DotsPerMetre = 5669;
// The scale and the resolution depend on each other: scale times dots per inch divided by 72 must
// be 1. A 12 point font is set at 6 points and measures 6 * 144 / 72 = 12 units.
constexpr double FontScale = 0.5;

double scaledSize(double pointSize)
{
    return pointSize * FontScale;
}
}  // namespace

const QPaintDevice *pointDevice()
{
    // The image is built on the first call and lives until the program ends, so callers share the
    // pointer and must not delete it. One pixel is enough, because only its resolution matters for
    // measuring.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(DotsPerMetre);
        image.setDotsPerMeterY(DotsPerMetre);
        return image;
    }();
    return &device;
}

// Takes a font at its real size. Passing in a result again would halve it twice, 12 to 6 to 3.
QFont layoutFont(const QFont &font)
{
    QFont result(font);
    // Qt reports a point size of -1 for a font that was set in pixels, so the pixel size is tried
    // next; 16 pixels give 8 points here.
    if (font.pointSizeF() > 0)
        result.setPointSizeF(scaledSize(font.pointSizeF()));
    else if (font.pixelSize() > 0)
        result.setPointSizeF(scaledSize(font.pixelSize()));  // pixels are points on the page
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

QFontMetricsF pointFontMetrics(const QFont &font)
{
    // The halved font and the 144 dpi device must be used together; either one alone would give
    // metrics off by a factor of two.
    return QFontMetricsF(layoutFont(font), pointDevice());
}

QTextCharFormat layoutCharFormat(const QTextCharFormat &format)
{
    QTextCharFormat result(format);
    if (format.hasProperty(QTextFormat::FontPointSize))
        result.setFontPointSize(scaledSize(format.fontPointSize()));
    else if (format.hasProperty(QTextFormat::FontPixelSize)) {
        // The pixel size is removed so that the format does not carry two sizes. The value is then
        // read from the untouched format, since result no longer has it. A format without any size
        // stays without one.
        result.clearProperty(QTextFormat::FontPixelSize);
        result.setFontPointSize(scaledSize(format.intProperty(QTextFormat::FontPixelSize)));
    }
    return result;
}

QTextCharFormat charFormat(const QVariantMap &attributes)
{
    QTextCharFormat format;
    // An empty map leaves no map property behind. attributes() then reads the Qt properties, finds
    // none and gives an empty map again.
    if (attributes.isEmpty())
        return format;
    // The whole map is kept, including keys not handled below, such as BaselineOffset.
    format.setProperty(AttributeMapProperty, attributes);

    const QVariant fontValue = attributes.value(Font);
    if (fontValue.canConvert<QFont>()) {
        const QFont font = fontValue.value<QFont>();
        // The family goes in as a list of one, which keeps a name containing a comma whole.
        format.setFontFamilies(QStringList{font.family()});
        if (!font.styleName().isEmpty())
            format.setFontStyleName(font.styleName());
        const double size = font.pointSizeF() > 0 ? font.pointSizeF()
                            : font.pixelSize() > 0 ? double(font.pixelSize())  // pixels are points here
                                                   : 12.0;
        format.setFontPointSize(size);
        format.setFontWeight(font.weight());
        format.setFontItalic(font.italic());
        // Stretch is copied only when the font sets it explicitly, so that an unset value does not
        // become a property of the format.
        if (font.resolveMask() & QFont::StretchResolved)
            format.setFontStretch(font.stretch());
        if (font.underline())
            format.setFontUnderline(true);
        if (font.strikeOut())
            format.setFontStrikeOut(true);
    }
    if (attributes.contains(Kern)) {
        const double kern = finiteOr(attributes.value(Kern), 0);
        // Absolute spacing is counted in device pixels, which are points on pointDevice. That is
        // why layoutCharFormat halves the font size but leaves the spacing alone.
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(kern);
        // A kerning of exactly 0 means no kerning at all, not the font's own pair kerning.
        if (kern == 0)
            format.setFontKerning(false);
    }
    const QColor color = attributes.value(Color).value<QColor>();
    if (color.isValid())
        format.setForeground(color);
    const QColor background = attributes.value(BackgroundColor).value<QColor>();
    if (background.isValid())
        format.setBackground(background);
    // Underline and strikethrough are only ever switched on here, so a 0 in the map does not
    // cancel a line that the font itself asked for.
    if (attributes.value(Underline).toInt() != 0)
        format.setFontUnderline(true);
    if (attributes.value(Strikethrough).toInt() != 0)
        format.setFontStrikeOut(true);
    // Only the sign reaches the layout: 1 and 3 are raised alike. The number itself survives in
    // the stored map.
    const int superscript = attributes.value(Superscript).toInt();
    if (superscript > 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (superscript < 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return format;
}

QVariantMap attributes(const QTextCharFormat &format)
{
    // The stored map wins over the Qt properties. Code that changes a Qt property of such a format
    // must update the map too, or the change will not show up here.
    if (format.hasProperty(AttributeMapProperty))
        return format.property(AttributeMapProperty).toMap();
    return attributesFromQtProperties(format);
}

QVariantMap attributesFromQtProperties(const QTextCharFormat &format)
{
    QVariantMap map;
    // One of these properties is enough to produce a complete font: text that is merely bold gets
    // the default family and size with its own weight.
    const bool hasFont = format.hasProperty(QTextFormat::FontFamilies) || format.hasProperty(QTextFormat::FontFamily)
                         || format.hasProperty(QTextFormat::FontPointSize)
                         || format.hasProperty(QTextFormat::FontPixelSize)
                         || format.hasProperty(QTextFormat::FontWeight) || format.hasProperty(QTextFormat::FontItalic);
    if (hasFont) {
        const QFont base = defaultFont();
        QString family = base.family();
        const QStringList families = format.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().isEmpty())
            family = families.first();
        double size = base.pointSizeF();
        // A pixel size found here is a CSS size and is converted, 16 pixels to 12 points, whereas
        // charFormat and layoutFont take font pixels as points.
        if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
            size = format.fontPointSize();
        else if (format.hasProperty(QTextFormat::FontPixelSize) && format.intProperty(QTextFormat::FontPixelSize) > 0)
            size = format.intProperty(QTextFormat::FontPixelSize) * 0.75;  // CSS pixels are 1/96 inch
        const int weight = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() : int(QFont::Normal);
        map.insert(Font, makeFont(family, size, weight, format.fontItalic()));
    }
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        map.insert(Color, format.foreground().color());
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        map.insert(BackgroundColor, format.background().color());
    if (format.fontUnderline())
        map.insert(Underline, 1);
    if (format.fontStrikeOut())
        map.insert(Strikethrough, 1);
    // Only absolute spacing can be given as Kern in points; percentage spacing depends on the font
    // and is left out.
    if (format.hasProperty(QTextFormat::FontLetterSpacingType)
        && format.fontLetterSpacingType() == QFont::AbsoluteSpacing)
        map.insert(Kern, format.fontLetterSpacing());
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        map.insert(Superscript, 1);
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        map.insert(Superscript, -1);
    return map;
}

QTextBlockFormat blockFormat(const QVariantMap &paragraphStyle)
{
    QTextBlockFormat format;
    if (paragraphStyle.isEmpty())
        return format;
    format.setProperty(ParagraphMapProperty, paragraphStyle);
    // The Qt properties are set from the checked settings, while the map stored above stays
    // exactly as it was given.
    const ParagraphSettings s = ParagraphSettings::fromMap(paragraphStyle);
    switch (s.alignment) {
    // Without AlignAbsolute, Qt would swap left and right in a right-to-left paragraph. Natural
    // sets no alignment and so leaves the side to the text direction.
    case ParagraphSettings::Left: format.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    case ParagraphSettings::Right: format.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case ParagraphSettings::Center: format.setAlignment(Qt::AlignHCenter); break;
    case ParagraphSettings::Justified: format.setAlignment(Qt::AlignJustify); break;
    default: break;
    }
    if (s.baseWritingDirection == 0)
        format.setLayoutDirection(Qt::LeftToRight);
    else if (s.baseWritingDirection == 1)
        format.setLayoutDirection(Qt::RightToLeft);
    format.setLeftMargin(s.headIndent);
    // Qt adds the text indent to the left margin, while firstLineHeadIndent is measured from the
    // edge, so the difference is stored. Indents of 20 for the paragraph and 0 for its first line
    // give -20, a hanging indent.
    format.setTextIndent(s.firstLineHeadIndent - s.headIndent);
    // A positive tail indent is measured from the left and cannot be written as a right margin, so
    // it remains only in the map.
    if (s.tailIndent < 0)
        format.setRightMargin(-s.tailIndent);
    format.setTopMargin(s.paragraphSpacingBefore);
    format.setBottomMargin(s.paragraphSpacing);
    // A block format holds one line height rule, so the multiple takes precedence over the
    // spacing; 1.5 becomes 150 percent.
    if (s.lineHeightMultiple > 0)
        format.setLineHeight(s.lineHeightMultiple * 100.0, QTextBlockFormat::ProportionalHeight);
    else if (s.lineSpacing > 0)
        format.setLineHeight(s.lineSpacing, QTextBlockFormat::LineDistanceHeight);
    return format;
}

QVariantMap paragraphStyleFromQtProperties(const QTextBlockFormat &format)
{
    if (format.hasProperty(ParagraphMapProperty))
        return format.property(ParagraphMapProperty).toMap();
    ParagraphSettings s;
    // Records whether the block names any setting at all. If it names none, the result is an empty
    // map and not a full map of defaults.
    bool any = false;
    if (format.hasProperty(QTextFormat::BlockAlignment)) {
        const Qt::Alignment a = format.alignment();
        if (a & Qt::AlignJustify)
            s.alignment = ParagraphSettings::Justified;
        else if (a & Qt::AlignHCenter)
            s.alignment = ParagraphSettings::Center;
        else if (a & Qt::AlignRight)
            s.alignment = ParagraphSettings::Right;
        else if (a & Qt::AlignLeft)
            s.alignment = ParagraphSettings::Left;
        any = true;
    }
    auto take = [&](QTextFormat::Property property, double *field) {
        if (format.hasProperty(property)) {
            *field = format.doubleProperty(property);
            any = true;
        }
    };
    take(QTextFormat::BlockLeftMargin, &s.headIndent);
    take(QTextFormat::BlockTopMargin, &s.paragraphSpacingBefore);
    take(QTextFormat::BlockBottomMargin, &s.paragraphSpacing);
    if (format.hasProperty(QTextFormat::BlockRightMargin)) {
        // The sign is reversed because an inset from the right is a negative tail indent: a margin
        // of 15 becomes -15, which blockFormat turns back into 15.
        s.tailIndent = -format.rightMargin();
        any = true;
    }
    // This has to come after headIndent is read. Without a text indent the first line starts level
    // with the others; with one, a left margin of 20 and an indent of -20 put it at 0.
    s.firstLineHeadIndent = s.headIndent;
    if (format.hasProperty(QTextFormat::TextIndent)) {
        s.firstLineHeadIndent = s.headIndent + format.textIndent();
        any = true;
    }
    if (format.hasProperty(QTextFormat::LayoutDirection)) {
        s.baseWritingDirection = format.layoutDirection() == Qt::RightToLeft ? 1 : 0;
        any = true;
    }
    return any ? s.toMap() : QVariantMap();
}

QColor foregroundColor(const QTextCharFormat &format)
{
    // A foreground property may be present with an empty brush, which counts as no colour. The
    // black returned then matches what drawGlyphsForGlyphRange uses for text without a format.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        return format.foreground().color();
    return QColor(Qt::black);
}

QColor backgroundColor(const QTextCharFormat &format)
{
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        return format.background().color();
    // The invalid colour tells drawBackgroundForGlyphRange to paint nothing.
    return QColor();
}

}  // namespace TextAttributes
