#include "ASImage.h"

#include "ImageDrawing.h"
#include "PdfPicture.h"
#include "ASSettings.h"
#include "ShadowScope.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double NoPictureSide = 10.0;
const QColor MissingPictureFrame(128, 128, 128);

bool isUnrotated(const ASGraphic &graphic)
{
    return graphic.rotation() == 0.0 && graphic.groupRotation() == 0.0;
}

bool isPdfData(const QByteArray &data)
{
    return data.startsWith("%PDF");
}

}  // namespace

ASImage::ASImage()
{
    // A picture has no stroke until the user asks for one, and keeps its proportions when resized.
    m_gFlags.drawsStroke = 0;
    m_constrainProportions = true;
}

ASImage::~ASImage() = default;

GraphicPtr ASImage::newGraphicOfSameClass() const
{
    return std::make_shared<ASImage>();
}

GraphicPtr ASImage::copy() const
{
    GraphicPtr graphic = ASGraphic::copy();
    if (auto *image = dynamic_cast<ASImage *>(graphic.get())) {
        image->setSpecialImageType(m_specialImageType);
        image->setScaledForPrinting(m_scaledForPrinting);
    }
    return graphic;
}

void ASImage::makeNaturalSize()
{
    const QRectF current = bounds();
    const QSizeF size = m_image.isNull() ? QSizeF(NoPictureSide, NoPictureSide) : ImageDrawing::naturalSize(m_image);
    setBounds(QRectF(current.topLeft(), size));
    setFlippedHorizontally(false);
    setFlippedVertically(false);
}

bool ASImage::shouldCreateHiResImageWhenPrinting() const
{
    // Only a vector picture gains from a print-resolution copy, and only when something would keep it
    // from going to the output as vector data.
    if (fillImageSourceData().isEmpty())
        return false;
    const bool adjusted = brightness() != 0.0 || contrast() != 0.0 || hue() != 0.0 || saturation() != 0.0
        || sharpness() != 0.0 || exposure() != 0.0;
    return adjusted || numEffects() > 0 || graphicAlpha() < 1.0 || shadowType() == 1;
}

void ASImage::setScaledForPrinting(bool flag)
{
    clearCachedImage();
    m_scaledForPrinting = flag;
}

void ASImage::recacheImage(bool aboutToPrint, double zoom)
{
    if (m_image.isNull()) {
        clearCachedImage();
        return;
    }
    zoom = usableZoom(zoom);
    if (cacheServes(zoom))
        return;
    // A picture graphic is rendered at its bounds at the zoom; crop rectangles and fill-image scaling
    // play no part for it. On screen it is rendered from the kept reduced copy that covers that size,
    // so a resize or a zoom does not reduce the whole photo again; print renders from all of it.
    const QSizeF size = bounds().size() * zoom;
    const QImage source = aboutToPrint ? m_image : screenRenderingSource(size);
    applyEffectsToImage(source, isImageCrop(), size, aboutToPrint, zoom);
    // Beside an effects result the cache holds the picture itself, whatever the effects started from.
    if (!m_cachedCIImage.isNull() && m_cachedImage.cacheKey() == source.cacheKey())
        m_cachedImage = m_image;
    noteCacheRenderedFor(zoom, aboutToPrint);
}

QImage ASImage::transformedImage(bool aboutToPrint, double zoom)
{
    recacheImage(aboutToPrint, zoom);
    return m_cachedImage;
}

void ASImage::copyCachedImageFromObject(const ASGraphic &other)
{
    clearCachedImage();
    m_cachedImage = other.cachedImageOfType(FillImage).copy();
}

void ASImage::setTemporaryCropGraphic(const GraphicPtr &graphic)
{
    const std::weak_ptr<ASGraphic> old = m_temporaryCropGraphic;
    registerUndo([old](ASGraphic &g) {
        if (auto *image = dynamic_cast<ASImage *>(&g))
            image->setTemporaryCropGraphic(old.lock());
    });
    m_temporaryCropGraphic = graphic;
}

double ASImage::shadowMargin(double zoom) const
{
    if (shadowType() != 1)
        return 0.0;
    qint64 height = 0, radius = 0;
    shadowInfo(&height, &radius, nullptr, nullptr);
    return double(height + radius / 2) * zoom;
}

void ASImage::drawInView(QPainter *painter, const ASDrawContext &context, bool isSelected)
{
    if (!painter)
        return;
    const GraphicPtr crop = cropGraphic();
    if (!crop) {
        ourDrawInView(painter, context, isSelected);
        return;
    }

    // During an interactive crop the whole picture shows faded to a third, and the part inside the
    // crop outline again at full strength.
    const QRectF c = roundRectToIntegerBoundaries(crop->bounds());
    const double alpha = m_graphicAlpha;
    m_graphicAlpha = alpha / 3.0;
    ourDrawInView(painter, context, isSelected);
    m_graphicAlpha = alpha;

    BezierPath outline = crop->bezierPath();
    if (outline.isEmpty()) {
        outline = BezierPath::rect(c);
    } else {
        // The outline is turned as the crop shape is drawn: the bounds transform already turns the
        // other way under a single mirror, so the rotation goes in as it is.
        if (const std::optional<QTransform> turn = transformForBounds(c, crop->flippedVertically(),
                                                                      crop->flippedHorizontally(),
                                                                      crop->rotation()))
            outline.transform(*turn);
    }
    const PainterStateGuard saved(painter);
    outline.addClip(painter);
    ourDrawInView(painter, context, isSelected);
}

void ASImage::ourDrawInView(QPainter *painter, const ASDrawContext &context, bool isSelected)
{
    if (!painter)
        return;
    const bool unrotated = isUnrotated(*this);
    QRectF b = bounds();
    if (unrotated)
        b = roundRectToIntegerBoundaries(b);
    const auto snapped = [unrotated](const QRectF &rect) { return unrotated ? roundRectToIntegerBoundaries(rect) : rect; };

    const double zoom = context.usableZoom();
    const QImage picture = transformedImage(false, zoom);
    const QImage ciPicture = m_cachedCIImage;
    if (!picture.isNull() || !ciPicture.isNull()) {
        const bool onScreen = context.drawsIntoView();
        const bool printCopy = !onScreen && m_scaledForPrinting;
        const double s = printCopy ? 72.0 / double(ASSettings::PrintQuality.resolution()) : 1.0;
        const double fraction = graphicAlpha() == 0.0 ? 0.01 : graphicAlpha();

        // The rendered picture is a y-down image like the page, so it is upright unless mirrored.
        PainterStateGuard transformed;
        if (!unrotated || flippedVertically() || flippedHorizontally())
            transformed = applyTransformForBounds(painter, QRectF(b.x(), b.y(), b.width() * s, b.height() * s),
                                                  flippedVertically(), flippedHorizontally(),
                                                  rotation() + groupRotation());

        const double w = drawsStroke() ? strokeLineWidth() : 0.0;
        BezierPath strokePath;
        const QColor stroke = strokeColor();
        if (w > 0.0) {
            strokePath = BezierPath::rect(b.adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0));
            strokePath.setLineWidth(w);
            if (lineDashCount() != 0) {
                const std::array<double, 4> dash = getLineDashPatternForDrawing();
                strokePath.setLineDash(dash.data(), int(lineDashCount()), 0.0);
            }
        }
        const double margin = shadowMargin(zoom);
        const QRectF reach = b.adjusted(-margin / zoom - w, -margin / zoom - w, margin / zoom + w, margin / zoom + w);
        ShadowScope shadow(*this, painter, context, reach);
        QPainter *shadowed = shadow.painter();
        if (w > 0.0 && stroke.isValid())
            strokePath.stroke(shadowed, stroke);

        const QImage &drawn = ciPicture.isNull() ? picture : ciPicture;
        const double iw = drawn.width();
        const double ih = drawn.height();
        const QByteArray vector = fillImageSourceData();
        const bool vectorOut = !onScreen && graphicAlpha() == 1.0 && isPdfData(vector);
        const auto drawPicture = [&](const QRectF &destination, const QRectF &source) {
            if (ciPicture.isNull() && vectorOut) {
                const PdfPicture pdf = PdfPicture::fromData(vector);
                if (!pdf.isNull()) {
                    pdf.draw(shadowed, destination);
                    return;
                }
            }
            ImageDrawing::drawInRect(shadowed, drawn, destination, source, fraction);
        };

        if (!printCopy) {
            const double m = margin;
            const QRectF source(-m, -m, iw + 2.0 * m, ih + 2.0 * m);
            // The rendered picture may have been held below the zoom for its size; its pixels still
            // cover the bounds.
            const double sx = iw > 0.0 ? b.width() * zoom / iw : 1.0;
            const double sy = ih > 0.0 ? b.height() * zoom / ih : 1.0;
            QRectF destination(b.x() - m * sx / zoom, b.y() - m * sy / zoom, (iw + 2.0 * m) * sx / zoom,
                               (ih + 2.0 * m) * sy / zoom);
            if (w != 0.0)
                destination.adjust(w, w, -w, -w);
            // The perspective's offset is measured upward, like the filters' space; the page grows down.
            if (!ciPicture.isNull())
                destination.translate(m_perspectiveDrawingOffset.x() / zoom, -m_perspectiveDrawingOffset.y() / zoom);
            drawPicture(snapped(destination), source);
        } else {
            const QRectF destination = roundRectToIntegerBoundaries(QRectF(b.x(), b.y(), iw * s, ih * s));
            drawPicture(destination, QRectF(0.0, 0.0, iw, ih));
        }

        // The stroke again over the picture, without the shadow.
        shadow.stop();
        if (w > 0.0 && stroke.isValid())
            strokePath.stroke(painter, stroke);
    }

    // A picture whose file cannot be shown (an EPS without Ghostscript) keeps its place on screen as a
    // grey frame, so that it can still be found, selected and removed.
    if (picture.isNull() && ciPicture.isNull() && !imageFilePathOfType(FillImage).isEmpty() && context.drawsIntoView()) {
        const PainterStateGuard saved(painter);
        const PainterStateGuard transformed = unrotated ? PainterStateGuard()
                                                        : applyTransformForBounds(painter, b, false, false,
                                                                                  rotation() + groupRotation());
        QPen pen(MissingPictureFrame);
        pen.setWidthF(1.0);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(b.adjusted(0.5, 0.5, -0.5, -0.5));
    }

    // The base drawing adds only the placeholder look: the picture is drawn above, so it is kept out
    // of the base's image fill for the call.
    const QImage kept = m_image;
    m_image = QImage();
    ASGraphic::drawInView(painter, context, isSelected);
    m_image = kept;
}
