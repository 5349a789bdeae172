#include "TextOnPath.h"

#include "LayoutManager.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextMeasurement.h"
#include "TextStorage.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>

namespace TextOnPath {

namespace {

using TextAttributes::ParagraphSettings;

// Tolerance of the lengths and cuts along the path, in points.
constexpr double PathError = 0.1;
// Height of the container the text is laid out in: ample for any first line.
constexpr double LayoutHeight = 10000.0;
// The most the gaps between glyphs may be narrowed, as a share of the text's height.
constexpr double MaximumSqueeze = 0.15;

// A glyph outline as a path of our own. Font outlines come as closed contours; a contour that ends
// where it began is closed explicitly, so that a stroked letter has no notch at its first point.
BezierPath bezierPathFromPainterPath(const QPainterPath &source)
{
    BezierPath out;
    QPointF start;
    bool open = false;
    const auto closeIfBack = [&]() {
        if (open && out.currentPoint() == start)
            out.closePath();
        open = false;
    };
    for (int k = 0; k < source.elementCount(); ++k) {
        const QPainterPath::Element e = source.elementAt(k);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            closeIfBack();
            start = QPointF(e.x, e.y);
            out.moveTo(start);
            break;
        case QPainterPath::LineToElement:
            out.lineTo(QPointF(e.x, e.y));
            open = true;
            break;
        case QPainterPath::CurveToElement:
            if (k + 2 < source.elementCount()) {
                const QPainterPath::Element c2 = source.elementAt(k + 1);
                const QPainterPath::Element end = source.elementAt(k + 2);
                out.curveTo(QPointF(end.x, end.y), QPointF(e.x, e.y), QPointF(c2.x, c2.y));
                open = true;
            }
            k += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;  // consumed with its curve
        }
    }
    closeIfBack();
    return out;
}

// The text's first-paragraph settings with line breaking turned off, when the text names a paragraph
// style at its start.
std::optional<ParagraphSettings> firstParagraphSettings(const AttributedString &text)
{
    const QVariant style = text.attributeAt(TextAttributes::ParagraphStyle, 0);
    if (!style.isValid() || style.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return ParagraphSettings::fromMap(style.toMap());
}

constexpr int ClippingLineBreakMode = 2;

}  // namespace

std::optional<QList<GlyphPlacement>> glyphPlacementsOnPath(const BezierPath &path, const AttributedString &text,
                                                           double yOffset, bool kernTextToFitExactly)
{
    if (path.elementCount() < 2 || text.isEmpty())
        return std::nullopt;

    // The first paragraph's style, with clipping instead of wrapping, over the whole copy: the line
    // runs on past the path's end rather than breaking early.
    AttributedString copy = text;
    int alignment = 0;
    std::optional<ParagraphSettings> settings = firstParagraphSettings(text);
    if (settings) {
        alignment = settings->alignment;
        settings->lineBreakMode = ClippingLineBreakMode;
        copy.addAttribute(TextAttributes::ParagraphStyle, settings->toMap(), 0, copy.length());
    }

    const double pathLength = path.length();
    TextStorage storage(copy);
    LayoutManager layout;
    layout.setUsesScreenFonts(false);
    TextContainer *container = layout.addTextContainer(
        std::make_unique<TextContainer>(QSizeF(std::max(0.0, pathLength), LayoutHeight)));
    storage.addLayoutManager(&layout);
    const TextRange glyphs = layout.glyphRangeForBoundingRect(QRectF(0, 0, pathLength, LayoutHeight), container);

    const bool kern = kernTextToFitExactly || alignment == ParagraphSettings::Justified;
    if (kern && glyphs.length > 1) {
        // Spread the slack of the first line over the gaps between its glyphs. A line longer than
        // the path is narrowed instead, but never by more than a fraction of the text's height. Both
        // are measured on the line as laid out, padding included: measured without it, a narrowed
        // line would come out the padding too long and lose its last letters at the path's end.
        const qint64 gaps = glyphs.length - 1;
        const double used = layout.lineFragmentUsedRectForGlyphAtIndex(glyphs.location).width();
        double amount = (pathLength - used) / double(gaps);
        if (!(amount > 0)) {
            const QSizeF whole = TextMeasurement::sizeOfAttributedString(text);
            amount = std::max(-MaximumSqueeze * whole.height(), amount);
        }
        if (std::isfinite(amount)) {
            storage.beginEditing();
            // A fitted line is one line: it must not break because its gaps grew. The spacing goes
            // between the glyphs only; after the last one it would only push that glyph off the line.
            if (!settings) {
                ParagraphSettings clipping;
                clipping.lineBreakMode = ClippingLineBreakMode;
                storage.addAttribute(TextAttributes::ParagraphStyle, clipping.toMap(), TextRange{0, storage.length()});
            }
            storage.addAttribute(TextAttributes::Kern, amount, TextRange{glyphs.location, gaps});
            storage.endEditing();
        }
    }
    // With no gaps (a single glyph) there is nothing to spread, and the glyph is set as it is.

    QList<GlyphPlacement> placements;
    double offset = StartOffset;
    bool wrapped = false;
    const qint64 end = glyphs.location + glyphs.length;
    for (qint64 i = glyphs.location; i < end;) {
        const QRectF fragment = layout.lineFragmentRectForGlyphAtIndex(i);
        if (fragment.y() > 0)
            break;  // only the first line is set
        const double width = layout.boundingRectForGlyphRange(TextRange{i, 1}, container).width();
        if (!(width > 0)) {
            ++i;
            continue;
        }
        const double half = width / 2.0;
        const QPointF location = layout.locationForGlyphAtIndex(i);
        const double centre = offset + location.x() + fragment.x() + half;
        const BezierPath rest = path.bezierPathByTrimmingFromLength(centre, PathError);
        if (half > rest.lengthWithMaximumError(PathError)) {
            // The glyph would pass the end: it and the rest of the line go on from the path's start,
            // once.
            if (wrapped)
                break;
            offset = -location.x();
            wrapped = true;
            continue;
        }
        const double angle = rest.slopeStartingPath();
        const QPointF direction(std::cos(angle), std::sin(angle));
        const QPointF origin = rest.elementAt(0).points[0] - half * direction;

        GlyphPlacement placement;
        placement.glyphIndex = i;
        placement.origin = origin;
        placement.angle = angle;
        placement.centreDistance = centre;
        placement.width = width;
        placement.shown = !layout.notShownAttributeForGlyphAtIndex(i);
        if (placement.shown) {
            // The upright outline raised by the offset, turned with the path about the glyph's origin.
            BezierPath outline;
            outline.moveTo(QPointF(0, -yOffset));
            const QPainterPath glyph = layout.glyphOutline(i, LayoutManager::OutlineOrientation::YDown);
            outline.appendBezierPath(bezierPathFromPainterPath(glyph.translated(0, -yOffset)));
            QTransform place;
            place.translate(origin.x(), origin.y());
            place.rotateRadians(angle);
            outline.transform(place);
            placement.outline = outline;
        }
        placements.append(placement);
        ++i;
    }
    storage.removeLayoutManager(&layout);
    return placements;
}

std::optional<QList<BezierPath>> bezierPathsWithGlyphsOnPath(const BezierPath &path, const AttributedString &text,
                                                             double yOffset, bool kernTextToFitExactly)
{
    const std::optional<QList<GlyphPlacement>> placements = glyphPlacementsOnPath(path, text, yOffset, kernTextToFitExactly);
    if (!placements)
        return std::nullopt;
    QList<BezierPath> paths;
    for (const GlyphPlacement &placement : *placements)
        if (placement.shown)
            paths.append(placement.outline);
    return paths;
}

BezierPath bezierPathWithTextOnPath(const BezierPath &path, const AttributedString &text, double yOffset,
                                    bool kernTextToFitExactly)
{
    BezierPath result;
    if (const auto paths = bezierPathsWithGlyphsOnPath(path, text, yOffset, kernTextToFitExactly))
        for (const BezierPath &glyph : *paths)
            result.appendBezierPath(glyph);
    return result;
}

BezierPath bezierPathWithStringOnPath(const BezierPath &path, const QString &string, const QVariantMap &attributes)
{
    return bezierPathWithTextOnPath(path, AttributedString(string, attributes), 0.0, false);
}

void drawTextOnPath(QPainter *painter, const BezierPath &path, const AttributedString &text, double yOffset)
{
    if (!painter || text.isEmpty())
        return;
    BezierPath letters = bezierPathWithTextOnPath(path, text, yOffset, false);
    if (letters.isEmpty())
        return;
    const QVariantMap first = text.attributesAt(0);
    QColor fill = first.value(TextAttributes::Color).value<QColor>();
    if (!fill.isValid())
        fill = Qt::black;
    painter->save();
    letters.fill(painter, fill);

    bool ok = false;
    const double strokeWidth = std::abs(first.value(StrokeWidthAttribute).toDouble(&ok));
    if (ok && std::isfinite(strokeWidth) && strokeWidth > 0) {
        QFont font = first.value(TextAttributes::Font).value<QFont>();
        if (font.family().isEmpty())
            font = TextAttributes::defaultFont();
        const double pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : double(std::max(0, font.pixelSize()));
        letters.setLineWidth(pointSize * strokeWidth / 100.0);
        const QColor strokeColor = first.value(StrokeColorAttribute).value<QColor>();
        if (strokeColor.isValid())
            letters.stroke(painter, strokeColor);
        else
            letters.stroke(painter);
    }
    painter->restore();
}

void drawStringOnPath(QPainter *painter, const BezierPath &path, const QString &string, const QVariantMap &attributes)
{
    QVariantMap style = attributes;
    if (style.isEmpty())
        style.insert(TextAttributes::Font, TextAttributes::makeFont(QStringLiteral("Helvetica"), 12.0));
    drawTextOnPath(painter, path, AttributedString(string, style), 0.0);
}

}  // namespace TextOnPath
