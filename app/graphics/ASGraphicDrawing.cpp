// Drawing a graphic: the one base operation every graphic is drawn through (shadowed stroke, colour
// fill, image or gradient fill, placeholder look, colour-mask overlay, stroke and arrows, placeholder
// label), and the pictures it composes on the way (the image fill and the colour-mask overlay).
#include "ASGraphic.h"

#include "ASGradientFill.h"
#include "ShadowScope.h"
#include "FontSubstitutions.h"
#include "ImageDrawing.h"
#include "NamedImage.h"
#include "TextAttributes.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace {

const QString DefaultPlaceholderLabel = QStringLiteral("Drag Photo Here");
const QString PlaceholderFontFamily = QStringLiteral("Courier New");
constexpr double PlaceholderFontSizes[] = {16.0, 14.0, 12.0, 10.0, 8.0};
constexpr double PlaceholderTextMargin = 3.0;
constexpr double UnwrappedLineWidth = 1.0e6;  // well inside what the layout's fixed-point positions hold

// Composed pictures larger than this are made at a reduced resolution; a graphic can be any size
// (read from a file), its pixels cannot.
constexpr double MaxComposedSide = 8192.0;
constexpr double MaxComposedPixels = 64.0 * 1024.0 * 1024.0;

bool isUnrotated(const ASGraphic &graphic)
{
    return graphic.rotation() == 0.0 && graphic.groupRotation() == 0.0;
}

// The area a shadowed draw may reach, for the shadow's offscreen layer: the outline's bounds and the
// rectangle, grown by how far a stroke (its miter spikes included) can stand out. Arrowheads reach
// beyond any of that, so a graphic with arrows gets no limit.
QRectF shadowReach(const ASGraphic &graphic, const BezierPath &path, const QRectF &rect)
{
    if (graphic.arrow1Type() != 0 || graphic.arrow2Type() != 0)
        return QRectF();
    QRectF reach = rect.normalized();
    const QRectF outline = path.bounds();
    if (!outline.isNull())
        reach = reach.united(outline);
    const double width = path.lineWidth();
    const double margin = std::max(width, width * path.miterLimit() / 2.0) + 2.0;
    if (!std::isfinite(margin) || !reach.isValid())
        return QRectF();
    return reach.adjusted(-margin, -margin, margin, margin);
}

// A pixel canvas for a picture of `size` points at `scale` pixels per point, shrunk until it is
// allowed. Answers the scale actually used (0 when nothing can be made).
double allowedScale(const QSizeF &size, double scale)
{
    if (!(size.width() > 0.0) || !(size.height() > 0.0) || !std::isfinite(size.width() * size.height()))
        return 0.0;
    if (!(scale > 0.0) || !std::isfinite(scale))
        scale = 1.0;
    const double side = std::max(size.width(), size.height()) * scale;
    if (side > MaxComposedSide)
        scale *= MaxComposedSide / side;
    const double pixels = size.width() * size.height() * scale * scale;
    if (pixels > MaxComposedPixels)
        scale *= std::sqrt(MaxComposedPixels / pixels);
    return scale;
}

QImage transparentCanvas(const QSizeF &size)
{
    QImage canvas(std::max(1, int(std::ceil(size.width()))), std::max(1, int(std::ceil(size.height()))),
                  QImage::Format_ARGB32_Premultiplied);
    if (!canvas.isNull())
        canvas.fill(Qt::transparent);
    return canvas;
}

QRectF rotatedBoundsOf(const QRectF &rect, double degrees)
{
    if (degrees == 0.0)
        return rect;
    QTransform turn;
    turn.translate(rect.center().x(), rect.center().y());
    turn.rotate(degrees);
    turn.translate(-rect.center().x(), -rect.center().y());
    return turn.mapRect(rect);
}

// How many device pixels a unit of the pen's width spans, as Qt's raster engine reckons it when it
// chooses between its thin-line drawing and stroking.
double penScale(const QTransform &transform)
{
    if (transform.type() <= QTransform::TxTranslate)
        return 1.0;
    if (transform.type() == QTransform::TxScale)
        return std::max(std::abs(transform.m11()), std::abs(transform.m22()));
    const double x1 = transform.m11() * transform.m11() + transform.m21() * transform.m21();
    const double y1 = transform.m12() * transform.m12() + transform.m22() * transform.m22();
    const double x2 = transform.m11() * transform.m11() + transform.m12() * transform.m12();
    const double y2 = transform.m21() * transform.m21() + transform.m22() * transform.m22();
    return std::sqrt(std::max(std::max(x1, x2), std::max(y1, y2)));
}

// The outline's stroke, filled from its stroke outline (what QPainterPathStroker makes of it) rather
// than stroked: a shape keeps its outline from one drawing to the next, the stroke outline with it,
// so the stroker runs once instead of inside every strokePath. A pen no wider than a device pixel is
// drawn by Qt's thin-line drawing, which no filled outline matches, so that stroke is drawn as before.
void drawStroke(QPainter *painter, const BezierPath &path, const QColor &colour)
{
    if (!painter || path.isEmpty())
        return;
    if (path.lineWidth() * penScale(painter->deviceTransform()) > 1.0)
        painter->fillPath(path.strokedOutline(), colour);
    else
        path.stroke(painter, colour);
}

// Lays the label out at one size: lines wrapped at `width` (no wrapping when width is 0).
struct LabelLayout
{
    std::unique_ptr<QTextLayout> layout;
    double width = 0.0;   // widest line
    double height = 0.0;  // all lines
};

LabelLayout layOutLabel(const QString &text, double pointSize, double width)
{
    installFontSubstitutions();
    QFont font = TextAttributes::makeFont(PlaceholderFontFamily, pointSize, QFont::Bold);
    // Should the family be missing altogether, stay with a bold monospaced face.
    font.setStyleHint(QFont::TypeWriter);
    LabelLayout result;
    result.layout = std::make_unique<QTextLayout>(text, TextAttributes::layoutFont(font), TextAttributes::pointDevice());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(width > 0.0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    result.layout->setTextOption(option);
    result.layout->beginLayout();
    double y = 0.0;
    for (QTextLine line = result.layout->createLine(); line.isValid(); line = result.layout->createLine()) {
        line.setLeadingIncluded(true);
        // A line is laid out only once it has a width; unwrapped text gets one wider than any label.
        line.setLineWidth(width > 0.0 ? width : UnwrappedLineWidth);
        line.setPosition(QPointF(0.0, y));
        y += line.height();
        result.width = std::max(result.width, double(line.naturalTextWidth()));
    }
    result.layout->endLayout();
    result.height = y;
    return result;
}

}  // namespace

// ---- The base drawing ----

void ASGraphic::drawInView(QPainter *painter, const ASDrawContext &context, bool /*isSelected*/)
{
    // A shape holding text is drawn by the text-box drawing, which sets the text along its outline.
    if (!painter || isShapeWithText())
        return;

    BezierPath path = bezierPath();
    QRectF b = bounds();
    if (isUnrotated(*this))
        b = roundRectToIntegerBoundaries(b);

    if (path.isEmpty()) {
        if (!isPlaceholder())
            return;
        // A placeholder without an outline of its own (an image graphic) gets its rectangle.
        const double inset = drawsStroke() ? strokeLineWidth() / 2.0 : 0.0;
        path = BezierPath::rect(b.adjusted(inset, inset, -inset, -inset));
        path.setLineWidth(strokeLineWidth());
        if (lineDashCount() != 0) {
            const std::array<double, 4> dash = getLineDashPatternForDrawing();
            path.setLineDash(dash.data(), int(lineDashCount()), 0.0);
        }
    }

    // The placeholder look. Drawing for output keeps the solid colour (and may hide the outline) but
    // leaves out the pattern, silhouette, highlight and label, which only guide the user on screen.
    const bool onScreen = context.drawsIntoView();
    const bool placeholderLook = isPlaceholder() && drawsPlaceholderText();
    const bool solidPlaceholderFill = placeholderLook;
    const bool pattern = placeholderLook && placeholderPatternIndex() != 0 && onScreen;
    const bool outline = drawsStroke() && !(placeholderLook && !onScreen && hidePlaceholderOutline());
    const bool onScreenExtras = placeholderLook && onScreen;

    const QImage image = imageOfType(FillImage);
    const PainterStateGuard transformed =
        applyTransformForBounds(painter, b, flippedVertically(), flippedHorizontally(), rotation() + groupRotation());

    // With a shadow, a gradient-filled shape is first filled with its colour so that the shadow follows
    // the outline; the gradient then covers that fill.
    const bool colorFill = solidPlaceholderFill || fillType() == 1 || (shadowType() == 1 && fillType() != 0);
    const QRectF reach = shadowReach(*this, path, b);
    const QColor stroke = strokeColor();

    bool strokeLast = outline;
    if (outline && shadowType() == 1) {
        if (stroke.isValid()) {
            const ShadowScope shadow(*this, painter, context, reach);
            drawStroke(shadow.painter(), path, stroke);
        }
        drawArrowsInView(painter, context, true);
        // When nothing will be drawn over it, the shadowed stroke is the final one.
        strokeLast = colorFill || !image.isNull() || arrow1Type() != 0 || arrow2Type() != 0;
    }

    // Text boxes take only the stroke from here; their own drawing does the rest.
    if (!isTextBox()) {
        if (colorFill) {
            const QColor color = solidPlaceholderFill ? placeholderColor() : fillColor();
            if (color.isValid()) {
                const ShadowScope shadow(*this, painter, context, reach);
                path.fill(shadow.painter(), color);
            }
        }

        QImage composedFill;
        QImage colorMask;
        const bool gradient = fillType() == 2 || fillType() == 3;
        if (!image.isNull() || gradient || solidPlaceholderFill || colorMaskType() != 0) {
            const PainterStateGuard saved(painter);
            if (!image.isNull()) {
                composedFill = fillImage(context.zoom);
            } else if (gradient) {
                // Into the outline: a radial gradient fills it, with no clip path to rasterise first.
                const QPainterPath outline = path.toQPainterPath();
                gradientFillForDrawing()->drawGradientInRect(painter, b, &outline);
            }
            if (colorMaskType() != 0)
                colorMask = colorMaskImage();
        }
        if (!composedFill.isNull() && !(placeholderLook && !onScreenExtras)) {
            if (pattern) {
                ImageDrawing::drawInRect(painter, composedFill, b);
            } else {
                const ShadowScope shadow(*this, painter, context, b);
                ImageDrawing::drawInRect(shadow.painter(), composedFill, b);
            }
        }

        if (solidPlaceholderFill && onScreenExtras) {
            const PainterStateGuard saved(painter);
            path.addClip(painter);
            const QString type = placeholderTypeString();
            if (type.isNull() || type == QLatin1String("Photo")) {
                const double x = b.x(), y = b.y(), w = b.width(), h = b.height();
                const double a = 0.84 * w;
                const double c = h - 0.06 * w;
                const QRectF square = a > c ? QRectF(x + (w - c) / 2.0, y + 0.03 * w, c, c)
                                            : QRectF(x + 0.08 * w, y + (h - a) / 2.0, a, a);
                ImageDrawing::drawInRect(painter, NamedImage::image(QStringLiteral("PlaceholderSilhouette")), square);
            }
            ImageDrawing::drawInRect(painter, NamedImage::image(QStringLiteral("PlaceholderHilite")), b);
        }

        if (!colorMask.isNull()) {
            const ShadowScope shadow(*this, painter, context, b);
            ImageDrawing::drawInRect(shadow.painter(), colorMask, b);
        }
    }

    if (strokeLast) {
        if (stroke.isValid())
            drawStroke(painter, path, stroke);
        drawArrowsInView(painter, context, false);
    }

    if (onScreenExtras)
        drawPlaceholderText(painter);
}

// ---- The placeholder label ----

void ASGraphic::drawPlaceholderText(QPainter *painter)
{
    if (!painter || !isPlaceholder() || !drawsPlaceholderText())
        return;
    QString text = placeholderLabel().isNull() ? DefaultPlaceholderLabel : placeholderLabel();
    if (text.isEmpty())
        return;
    // Line breaks typed into the label start new lines, as they do in any drawn text.
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);

    const qint64 position = placeholderLabelPosition();
    double alignment = 0.5;  // centred: 0, 1, 2 and anything else
    if (position == 3 || position == 5 || position == 7)
        alignment = 0.0;
    else if (position == 4 || position == 6 || position == 8)
        alignment = 1.0;

    const QRectF b = bounds();
    const double x = b.x(), y = b.y(), w = b.width(), h = b.height();
    const bool vertical = placeholderLabelIsVertical();
    // A vertical label is set in the bounds turned a quarter turn about their centre.
    const QRectF r = vertical ? QRectF(x + (w - h) / 2.0 + PlaceholderTextMargin, y + (h - w) / 2.0,
                                       h - 2.0 * PlaceholderTextMargin, w)
                              : QRectF(x + PlaceholderTextMargin, y, w - 2.0 * PlaceholderTextMargin, h);

    // The largest size whose one-line width fits strictly inside; 8 points when none does.
    double size = PlaceholderFontSizes[std::size(PlaceholderFontSizes) - 1];
    for (const double candidate : PlaceholderFontSizes) {
        if (layOutLabel(text, candidate, 0.0).width < r.width()) {
            size = candidate;
            break;
        }
    }
    const double textHeight = layOutLabel(text, size, 0.0).height;

    double top = r.y() + (r.height() - textHeight) / 2.0;  // 0, 3, 4: the middle
    if (position == 1 || position == 5 || position == 6)
        top = r.y() + PlaceholderTextMargin;
    else if (position == 2 || position == 7 || position == 8)
        top = r.y() + r.height() - PlaceholderTextMargin - textHeight;
    const QRectF textRect(r.x(), top, r.width(), r.height());
    if (!(textRect.width() > 0.0) || !(textRect.height() > 0.0))
        return;

    const LabelLayout label = layOutLabel(text, size, textRect.width());
    const QColor color = placeholderLabelColor().isValid() ? placeholderLabelColor() : QColor(Qt::black);

    const PainterStateGuard turned = vertical ? applyTransformForBounds(painter, b, false, false, -90.0) : PainterStateGuard();
    const PainterStateGuard saved(painter);
    painter->setClipRect(textRect, Qt::IntersectClip);
    painter->setPen(QPen(color));
    for (int i = 0; i < label.layout->lineCount(); ++i) {
        const QTextLine line = label.layout->lineAt(i);
        const QPointF origin(textRect.x() + (textRect.width() - line.naturalTextWidth()) * alignment, textRect.y());
        for (const QGlyphRun &run : line.glyphRuns())
            painter->drawGlyphRun(origin, run);
    }
}

// ---- Composed pictures ----

QImage ASGraphic::fillImage(double zoom)
{
    if (m_image.isNull())
        return QImage();
    const QRectF kept = m_bounds;
    const bool unrotated = isUnrotated(*this);
    zoom = usableZoom(zoom);
    const double fraction = m_fillImageTransparency == 0.0 ? 0.01 : m_fillImageTransparency;
    const double angle = m_fillImageRotation - m_origShapeRotation;
    const bool vFlip = m_fillImageFlippedVertically != m_origShapeFlippedVertically;
    const bool hFlip = m_fillImageFlippedHorizontally != m_origShapeFlippedHorizontally;

    // Where the whole picture lies in the graphic's own frame for crop scaling: the crop rectangles
    // scaled to the present size, or the whole graphic for a picture that was never cropped.
    const auto cropDestination = [this](const QRectF &frame) {
        const QRectF graphic = m_origCropGraphicBounds;
        const QRectF image = m_origCropImageBounds;
        if (!(graphic.width() > 0.0) || !(graphic.height() > 0.0) || image.isEmpty())
            return frame;
        const double sx = frame.width() / graphic.width();
        const double sy = frame.height() / graphic.height();
        return QRectF(-(graphic.x() - image.x()) * sx, -(graphic.y() - image.y()) * sy, image.width() * sx,
                      image.height() * sy);
    };

    QRectF r(0.0, 0.0, kept.width(), kept.height());
    double scale = 1.0;
    const bool composedAtOwnResolution = m_fillImageScaling == 2;
    if (composedAtOwnResolution) {
        // Composed at the picture's own resolution, so that a detailed photo stays sharp when zoomed;
        // the other crop modes render the picture at the graphic's size instead.
        const double dpi = dpiOfImage(m_image, croppedImageSizeForZoomFactor(1.0));
        scale = std::floor(std::max(dpi, 72.0)) / 72.0;
    }
    scale = allowedScale(r.size(), scale);
    if (scale == 0.0)
        return QImage();
    r.setSize(r.size() * scale);

    // Mode 2 adjusts and affects the composed fill, not the bare picture drawn into it.
    if (composedAtOwnResolution)
        m_skipImageEffects = true;
    const QImage rendered = transformedImage(false, zoom);
    const QImage renderedCI = m_cachedCIImage;
    if (composedAtOwnResolution)
        m_skipImageEffects = false;
    // In mode 2 a filter result held here is the adjusted composed fill of an earlier call, not the
    // picture to compose.
    const bool drawsFilterResult = !renderedCI.isNull() && !composedAtOwnResolution;
    const QImage picture = drawsFilterResult ? renderedCI : rendered;
    if (picture.isNull())
        return QImage();
    const QSizeF pictureSize = ImageDrawing::naturalSize(picture);
    // A filter result may start off its origin (a perspective moves the picture). The offset is
    // measured upward, as the filters work, while the page grows down; in every mode the result goes
    // where the filters put it, as a picture graphic draws it.
    QPointF ciShift;
    if (drawsFilterResult)
        ciShift = QPointF(m_perspectiveDrawingOffset.x() / zoom, -m_perspectiveDrawingOffset.y() / zoom);

    // The outline at the origin and at the composed size.
    setBoundsNoOtherChanges(r);
    const QRectF temporaryBounds = r;
    const BezierPath outline = bezierPath();
    setBoundsNoOtherChanges(kept);
    if (unrotated)
        r = roundRectToIntegerBoundaries(r);
    const QRectF rb = unrotated ? r : rotatedBoundsOf(r, rotation() + groupRotation());

    QImage canvas = transparentCanvas(r.size());
    if (canvas.isNull())
        return QImage();
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!outline.isEmpty())
        outline.addClip(&painter);

    const auto snapped = [unrotated](const QRectF &rect) { return unrotated ? roundRectToIntegerBoundaries(rect) : rect; };
    if (m_fillImageScaling == 1) {
        // Tiled at the picture's own size; neighbouring tiles overlap by a device pixel so no seam shows.
        const PainterStateGuard mirrored = applyTransformForBounds(&painter, temporaryBounds, m_fillImageFlippedVertically,
                                                                   m_fillImageFlippedHorizontally, 0.0);
        const double tileWidth = pictureSize.width() * scale;
        const double tileHeight = pictureSize.height() * scale;
        const double stepX = tileWidth - 1.0 / zoom > 0.0 ? tileWidth - 1.0 / zoom : tileWidth;
        const double stepY = tileHeight - 1.0 / zoom > 0.0 ? tileHeight - 1.0 / zoom : tileHeight;
        const double columns = std::trunc(rb.width() / stepX + 1.0);
        const double rows = std::trunc(rb.height() / stepY + 1.0);
        if (columns * rows <= 65536.0) {
            for (int i = 0; i < int(rows); ++i)
                for (int j = 0; j < int(columns); ++j)
                    ImageDrawing::drawInRect(&painter, picture,
                                             snapped(QRectF(j * stepX, rb.y() + i * stepY, tileWidth, tileHeight).translated(ciShift)),
                                             QRectF(), fraction);
        } else {
            // Tiles too small to draw one by one: the same pattern as a brush.
            QBrush brush(picture);
            brush.setTransform(QTransform::fromScale(tileWidth / picture.width(), tileHeight / picture.height())
                               * QTransform::fromTranslate(0.0, rb.y()));
            const PainterStateGuard saved(&painter);
            painter.setOpacity(std::clamp(fraction, 0.0, 1.0));
            painter.fillRect(rb, brush);
        }
    } else if (m_fillImageScaling == 0) {
        // The picture at its own size, centred.
        const QSizeF size = pictureSize * scale;
        QRectF d(rb.center().x() - size.width() / 2.0, rb.center().y() - size.height() / 2.0, size.width(),
                 size.height());
        d = snapped(d.translated(ciShift));
        const PainterStateGuard turned = applyTransformForBounds(&painter, d, vFlip, hFlip, angle);
        ImageDrawing::drawInRect(&painter, picture, d, QRectF(), fraction);
    } else {
        // The picture where the crop put it. The graphic's own mirroring and turn are undone here, so
        // that mirroring the shape mirrors its outline, not the picture cut out with it, and the picture
        // is laid out as the page showed it at cutting time.
        const double turn = rotation() + groupRotation();
        QRectF d = cropDestination(temporaryBounds);
        const PainterStateGuard unturned = applyTransformForBounds(&painter, temporaryBounds, flippedVertically(),
                                                                   flippedHorizontally(), -turn);
        // The shape has turned by turn - origShapeRotation since it was cut, and the picture turns with
        // it: about the shape's centre, not the picture's own.
        if (m_origShapeRotation - turn != 0.0) {
            const QPointF centre = temporaryBounds.center();
            QTransform about;
            about.translate(d.center().x(), d.center().y());
            about.rotate(turn - m_origShapeRotation);
            about.translate(-d.center().x(), -d.center().y());
            d.translate(centre - about.map(centre));
        }
        d = snapped(d.translated(ciShift));
        const PainterStateGuard turned = applyTransformForBounds(&painter, d, vFlip, hFlip, turn + angle);
        ImageDrawing::drawInRect(&painter, picture, d, QRectF(), fraction);
    }
    painter.end();

    // Mode 2 adjusts and affects the composition as a whole, once: the result stays in the filter-result
    // cache for later calls, while the bare picture stays the cached image.
    const bool adjusted = m_brightness != 0.0 || m_contrast != 0.0 || m_hue != 0.0 || m_saturation != 0.0
        || m_sharpness != 0.0 || m_exposure != 0.0;
    if (composedAtOwnResolution && (adjusted || !m_effects.isEmpty())) {
        if (m_cachedCIImage.isNull()) {
            const QImage bare = m_cachedImage;
            const QPointF offset = m_perspectiveDrawingOffset;
            applyEffectsToImage(canvas, false, QSizeF(canvas.size()), false);
            m_cachedImage = bare;
            if (m_cachedCIImage.isNull())
                m_perspectiveDrawingOffset = offset;
        }
        // The filter result is a bitmap already, at the canvas size; a perspective moved it by the
        // offset kept with it (in the canvas's pixels, measured upward).
        if (!m_cachedCIImage.isNull()) {
            const QPointF shift(m_perspectiveDrawingOffset.x(), -m_perspectiveDrawingOffset.y());
            if (shift.isNull())
                return m_cachedCIImage;
            QImage placed(m_cachedCIImage.size(), QImage::Format_ARGB32_Premultiplied);
            if (placed.isNull())
                return QImage();
            placed.fill(Qt::transparent);
            QPainter moved(&placed);
            moved.drawImage(shift, m_cachedCIImage);
            moved.end();
            return placed;
        }
    }
    return canvas;
}

QImage ASGraphic::colorMaskImage()
{
    if (m_colorMaskImage.isNull())
        createColorMask();
    if (m_colorMaskImage.isNull())
        return QImage();
    const QRectF kept = m_bounds;
    const QSizeF size = kept.size();
    if (allowedScale(size, 1.0) != 1.0)
        return QImage();

    setBoundsNoOtherChanges(QRectF(QPointF(0.0, 0.0), size));
    const BezierPath outline = bezierPath();
    setBoundsNoOtherChanges(kept);

    QRectF rect(-10.0, -10.0, size.width() + 20.0, size.height() + 20.0);
    if (isUnrotated(*this))
        rect = roundRectToIntegerBoundaries(rect);
    QImage canvas = transparentCanvas(size);
    if (canvas.isNull())
        return QImage();
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!outline.isEmpty())
        outline.addClip(&painter);
    const double alpha = graphicAlpha() == 0.0 ? 0.01 : graphicAlpha();
    ImageDrawing::drawInRect(&painter, m_colorMaskImage, rect, QRectF(), alpha * double(m_colorMaskOpacity) / 100.0);
    painter.end();
    return canvas;
}
