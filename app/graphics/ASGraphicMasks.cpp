// Masks that turn into the fill image's alpha, the mask picture of the mask effects, and the settings
// of the colour mask with the recolouring of its overlay.
#include "ASGraphic.h"

#include "ASImageSteps.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The colour mask takes π as 3.14159.
constexpr double ColorMaskPi = 3.14159;
// A blurred built mask shape is drawn at most this long on its longer side and scaled up afterwards.
constexpr double MaxBlurredMaskSide = 300.0;
// Neither overlay nor mask is made past this side, as for every composed picture.
constexpr double MaxMaskSide = 16384.0;
// The most pixels a colour-mask overlay is blurred over (8192 x 8192); a larger one is not built.
constexpr qint64 MaxColorMaskPixels = qint64(1) << 26;

// The stored fill colour's calibrated components as 8-bit values, truncated.
std::array<int, 3> fillColorBytes(const QColor &fill)
{
    const QColor rgb = fill.isValid() ? fill.toRgb() : QColor(Qt::black);
    return {int(rgb.redF() * 255.0) & 0xFF, int(rgb.greenF() * 255.0) & 0xFF, int(rgb.blueF() * 255.0) & 0xFF};
}

// Each pixel becomes the colour premultiplied by a grey level: the first sample of a grey picture, or
// the alpha of an overlay made before.
QImage colouredOverlay(const QImage &grey, const QColor &fill, bool levelFromAlpha)
{
    const std::array<int, 3> c = fillColorBytes(fill);
    QImage source = grey.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage overlay(source.size(), QImage::Format_ARGB32_Premultiplied);
    if (overlay.isNull())
        return overlay;
    for (int y = 0; y < source.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(overlay.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int g = levelFromAlpha ? qAlpha(in[x]) : qRed(in[x]);
            out[x] = qRgba(c[0] * g / 255, c[1] * g / 255, c[2] * g / 255, g);
        }
    }
    return overlay;
}

// The built mask shape in white on a transparent picture of w × h, given y-up as the shapes are.
QImage maskShape(double w, double h, qint64 q, qint64 shape)
{
    QImage image(std::max(1, int(std::ceil(w))), std::max(1, int(std::ceil(h))), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainterPath path;
    // y-up points onto the picture's downward rows.
    const auto p = [h](double x, double y) { return QPointF(x, h - y); };
    const auto polygon = [&path, &p](std::initializer_list<QPointF> points) {
        bool first = true;
        for (const QPointF &point : points) {
            const QPointF at = p(point.x(), point.y());
            if (first)
                path.moveTo(at);
            else
                path.lineTo(at);
            first = false;
        }
        path.closeSubpath();
    };
    switch (shape) {
    case 0:
    case 2:
        path.addEllipse(QRectF(0, 0, w, h));
        break;
    case 1:
    case 3:
        path.addRect(QRectF(0, 0, w, h));
        break;
    case 4:
        polygon({{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}});
        break;
    case 5: {
        const double r = std::min(w, h) * 0.25;
        path.addRoundedRect(QRectF(0, 0, w, h), r, r);
        break;
    }
    case 6:
        switch (q) {
        case 0: polygon({{0, 0}, {w / 2, h}, {w, 0}}); break;
        case 1: polygon({{0, 0}, {w, h / 2}, {0, h}}); break;
        case 2: polygon({{0, h}, {w / 2, 0}, {w, h}}); break;
        case 3: polygon({{w, h}, {0, h / 2}, {w, 0}}); break;
        default: break;
        }
        break;
    case 7:
        switch (q) {
        case 0: polygon({{0, 0}, {0, h}, {w, h}}); break;
        case 1: polygon({{0, h}, {w, h}, {w, 0}}); break;
        case 2: polygon({{0, 0}, {w, 0}, {w, h}}); break;
        case 3: polygon({{0, h}, {0, 0}, {w, 0}}); break;
        default: break;
        }
        break;
    default:
        break;
    }
    if (!path.isEmpty()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, Qt::white);
    }
    return image;
}

// The mask's first sample: its grey (or red) value, with transparent parts counting as black.
QImage maskSamples(const QImage &mask, const QSize &size)
{
    QImage samples = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (samples.size() != size) {
        QImage scaled(size, QImage::Format_ARGB32_Premultiplied);
        scaled.fill(Qt::transparent);
        QPainter painter(&scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), samples);
        painter.end();
        samples = scaled;
    }
    return samples;
}

}  // namespace

void ASGraphic::applyMask(const QImage &mask, bool isObjectMask)
{
    if (m_image.isNull() || mask.isNull())
        return;
    if (m_unmaskedFillImage.isNull())
        m_unmaskedFillImage = m_image;
    m_image = maskedImage(m_image, mask, isObjectMask);
    clearCachedImage();
    didChange(ASGraphicChange::Content);
}

QImage ASGraphic::maskedImage(const QImage &picture, const QImage &mask, bool isObjectMask) const
{
    if (picture.isNull() || mask.isNull())
        return picture;
    const QSize size = picture.size();
    const bool fillHasAlpha = picture.hasAlphaChannel();
    const QImage fill = picture.convertToFormat(QImage::Format_ARGB32);

    QImage placedMask = mask;
    if (!isObjectMask && isImageCrop() && m_origCropImageBounds.width() != 0.0 && m_origCropImageBounds.height() != 0.0) {
        // On a shape cut from a picture, the external mask covers the part of the picture the shape shows.
        const double sx = size.width() / m_origCropImageBounds.width();
        const double sy = size.height() / m_origCropImageBounds.height();
        const QRectF shown((m_origCropGraphicBounds.x() - m_origCropImageBounds.x()) * sx,
                           (m_origCropGraphicBounds.y() - m_origCropImageBounds.y()) * sy,
                           m_origCropGraphicBounds.width() * sx, m_origCropGraphicBounds.height() * sy);
        QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The mask lay over the page as the shape did, turned by the shape's rotation at cutting time;
        // the picture was turned by its own. Taken into the picture's unturned frame, the mask turns
        // by the difference, so it covers what the shape showed.
        const double turn = m_origShapeRotation - m_fillImageRotation;
        if (turn != 0.0) {
            const QPointF shapeCentre = m_origCropGraphicBounds.center();
            const QPointF pictureCentre = m_origCropImageBounds.center();
            QTransform place;
            place.translate(-shapeCentre.x(), -shapeCentre.y());
            place *= QTransform().rotate(m_origShapeRotation);
            place *= QTransform::fromTranslate(shapeCentre.x(), shapeCentre.y());
            place *= QTransform::fromTranslate(-pictureCentre.x(), -pictureCentre.y());
            place *= QTransform().rotate(-m_fillImageRotation);
            place *= QTransform::fromTranslate(pictureCentre.x(), pictureCentre.y());
            place *= QTransform::fromTranslate(-m_origCropImageBounds.x(), -m_origCropImageBounds.y());
            place *= QTransform::fromScale(sx, sy);
            painter.setTransform(place);
            painter.drawImage(m_origCropGraphicBounds, mask);
        } else {
            painter.drawImage(shown, mask);
        }
        painter.end();
        placedMask = canvas;
    }
    const QImage samples = maskSamples(placedMask, size);

    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        const QRgb *source = reinterpret_cast<const QRgb *>(fill.constScanLine(y));
        const QRgb *maskLine = reinterpret_cast<const QRgb *>(samples.constScanLine(y));
        QRgb *target = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            int m = qRed(maskLine[x]);
            if (fillHasAlpha)
                m = m * qAlpha(source[x]) / 255;
            // The colour is premultiplied by the new alpha.
            target[x] = qRgba(qRed(source[x]) * m / 255, qGreen(source[x]) * m / 255, qBlue(source[x]) * m / 255, m);
        }
    }
    return result;
}

void ASGraphic::setMaskImage(const QImage &maskImage)
{
    const QImage old = m_maskImage;
    registerUndo([old](ASGraphic &g) { g.setMaskImage(old); });
    m_maskImage = maskImage;
}

void ASGraphic::colorMaskType(qint64 *type, qint64 *size, qint64 *softness, qint64 *opacity, qint64 *offset,
                              qint64 *angle) const
{
    if (type)
        *type = m_colorMaskType;
    if (size)
        *size = m_colorMaskSize;
    if (softness)
        *softness = m_colorMaskSoftness;
    if (opacity)
        *opacity = m_colorMaskOpacity;
    if (offset)
        *offset = m_colorMaskOffset;
    if (angle)
        *angle = m_colorMaskAngle;
}

void ASGraphic::setColorMaskType(qint64 type, qint64 size, qint64 softness, qint64 opacity, qint64 offset,
                                 qint64 angle)
{
    const auto unchanged = [](qint64 value, qint64 stored) { return value == -1 || value == stored; };
    if (unchanged(type, m_colorMaskType) && unchanged(size, m_colorMaskSize) &&
        unchanged(softness, m_colorMaskSoftness) && unchanged(opacity, m_colorMaskOpacity) &&
        unchanged(offset, m_colorMaskOffset) && unchanged(angle, m_colorMaskAngle))
        return;

    const qint64 oldType = m_colorMaskType, oldSize = m_colorMaskSize, oldSoftness = m_colorMaskSoftness,
                 oldOpacity = m_colorMaskOpacity, oldOffset = m_colorMaskOffset, oldAngle = m_colorMaskAngle;
    registerUndo([=](ASGraphic &g) { g.setColorMaskType(oldType, oldSize, oldSoftness, oldOpacity, oldOffset, oldAngle); });

    if (type != 0) {
        // Switching the colour mask on for the first time starts from a visible, soft mask.
        if (m_colorMaskType == 0 && m_colorMaskSoftness == 0) {
            m_colorMaskSize = 90;
            m_colorMaskSoftness = 7;
            m_colorMaskAngle = 90;
            m_colorMaskOpacity = 100;
        }
    }
    m_colorMaskImage = QImage();  // rebuilt at the next drawing

    if (type != -1)
        m_colorMaskType = type;
    if (size != -1)
        m_colorMaskSize = size;
    if (softness != -1)
        m_colorMaskSoftness = softness;
    if (opacity != -1)
        m_colorMaskOpacity = opacity;
    if (offset != -1)
        m_colorMaskOffset = offset;
    if (angle != -1)
        m_colorMaskAngle = angle;
    didChange(ASGraphicChange::Content);
}

void ASGraphic::updateColorMask()
{
    // With no overlay yet there is nothing to recolour: the next drawing builds it in the new colour.
    // (Switching the colour mask off here would lose it without an undo step.)
    if (m_colorMaskImage.isNull())
        return;
    // Recolour in place: the overlay's alpha is its shape, the colour is the stored fill colour.
    m_colorMaskImage = colouredOverlay(m_colorMaskImage, m_fillColor, true);
}

void ASGraphic::createColorMask()
{
    if (m_colorMaskType == 0 || !m_colorMaskImage.isNull())
        return;
    const double w = m_bounds.width();
    const double h = m_bounds.height();
    if (!(w > 0.0) || !(h > 0.0) || w + 20.0 > MaxMaskSide || h + 20.0 > MaxMaskSide)
        return;
    const double m = std::min(w, h) * (1.0 - double(m_colorMaskSize) / 100.0);
    const double o = double(m_colorMaskOffset);
    const double theta = double(m_colorMaskAngle) / 360.0 * ColorMaskPi * 2.0;

    // The inner shape is the outline taken for the smaller bounds at the origin.
    const QRectF kept = m_bounds;
    setBoundsNoOtherChanges(QRectF(0.0, 0.0, w - m, h - m));
    const BezierPath outline = bezierPath();
    setBoundsNoOtherChanges(kept);

    // The inner shape is centred and pushed by half the offset: to the left for angle 0, downward on
    // the page for angle 90. It is drawn in page coordinates over the overlay's rectangle, (−10, −10,
    // w + 20, h + 20), with room for the blur around it.
    // The stored softness may be any integer. A blur wider than the graphic leaves an all but even
    // wash, so the radius is held to the graphic's longer side; the area the blur works over is
    // checked in floating point before any pixel size is made of it, which also bounds the work.
    const double radius = std::clamp(double(m_colorMaskSoftness) * 0.5, 0.0, std::max(w, h));
    const double reachPoints = 10.0 + std::ceil(3.0 * radius) + 1.0;
    const double areaWidth = std::ceil(w) + 2.0 * reachPoints;
    const double areaHeight = std::ceil(h) + 2.0 * reachPoints;
    if (areaWidth * areaHeight > double(MaxColorMaskPixels))
        return;
    const int reach = int(reachPoints);
    const QRect pageArea(-reach, -reach, int(areaWidth), int(areaHeight));
    QImage shape(pageArea.size(), QImage::Format_ARGB32_Premultiplied);
    if (shape.isNull())
        return;
    shape.fill(Qt::transparent);
    if (!outline.isEmpty() && w - m > 0.0 && h - m > 0.0) {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-pageArea.x() + m / 2.0 - o * std::cos(theta) / 2.0,
                          -pageArea.y() + m / 2.0 + o * std::sin(theta) / 2.0);
        outline.fill(&painter, QBrush(Qt::white));
    }
    // Turned over into the filters' upward space, the page rectangle (x, y) lies at (x, h − y − height).
    ImageBuffer inner = ImageBuffer::fromQImage(shape);
    inner.setOrigin(pageArea.x(), int(std::ceil(h)) - (pageArea.y() + pageArea.height()));
    inner = ImageSteps::blurred(inner, radius);
    const QRect area(-10, -10, int(std::ceil(w)) + 20, int(std::ceil(h)) + 20);
    ImageBuffer grey = ImageSteps::overBlack(inner, area);
    if (m_colorMaskType == 2)
        grey = ImageSteps::inverted(grey);
    if (grey.isNull())
        return;
    const QImage bitmap = bitmapImageRepFromCIImage(grey, QPointF(0, 0));
    m_colorMaskImage = colouredOverlay(bitmap, m_fillColor, false);
}

ImageBuffer ASGraphic::imageForMaskEffectOfSize(const QSize &size, const QRectF &maskRect, double blur, bool reversed,
                                                qint64 rotation, qint64 shape) const
{
    // The size is the area the mask is made over; the mask within it does not depend on it.
    const QRect area(QPoint(0, 0), size);
    double x = maskRect.x(), y = maskRect.y(), w = maskRect.width(), h = maskRect.height();
    if (size.isEmpty())
        return ImageBuffer::create(area);
    const bool custom = !m_maskImage.isNull();

    ImageBuffer mask;
    if (custom) {
        const ImageBuffer picture = ImageBuffer::fromQImage(m_maskImage);
        if (picture.isNull() || picture.width() == 0 || picture.height() == 0 || !(w > 0.0) || !(h > 0.0))
            return ImageSteps::overBlack(ImageBuffer(), area);
        const QRect e = picture.extent();
        mask = picture;
        if (blur != 0.0) {
            // The picture's edges are carried outward first, so the blur does not fade them.
            // A stored blur may be any number: beyond the picture's own size it changes nothing more,
            // and the radius is held there before it becomes a pixel reach.
            const double longer = std::max(e.width(), e.height());
            const double radius = std::clamp(longer * blur / 800.0, 0.0, longer);
            const int reach = int(std::ceil(3.0 * radius)) + 2;
            const ImageBuffer clamped = ImageSteps::clampedOver(picture, e.adjusted(-reach, -reach, reach, reach));
            mask = ImageSteps::cropped(ImageSteps::blurred(clamped, radius), QRectF(e));
        }
        const double scale = h / e.height();
        mask = ImageSteps::lanczosScaled(mask, scale, (w / e.width()) / scale);
        mask = ImageSteps::translated(mask, x, y);
        if (rotation != 0) {
            // A quarter turn clockwise per step about the mask's centre.
            const QPointF c(x + w / 2.0, y + h / 2.0);
            QTransform turn;
            turn.translate(c.x(), c.y());
            turn.rotate(-90.0 * double(rotation));
            turn.translate(-c.x(), -c.y());
            mask = ImageSteps::transformed(mask, turn);
        }
        // The mask picture goes on without end past its edges.
        mask = ImageSteps::clampedOver(mask, area);
    } else {
        double k = 1.0;
        if (blur != 0.0 && std::max(w, h) > MaxBlurredMaskSide) {
            k = MaxBlurredMaskSide / std::max(w, h);
            x *= k;
            y *= k;
            w *= k;
            h *= k;
        }
        if (w > 0.0 && h > 0.0 && w <= MaxMaskSide && h <= MaxMaskSide && w * h <= double(ImageBuffer::maxPixels)) {
            mask = ImageBuffer::fromQImage(maskShape(w, h, rotation, shape));
            if (blur != 0.0 && !mask.isNull()) {
                const QRect e = mask.extent();
                mask = ImageSteps::blurred(mask, std::max(e.width(), e.height()) * blur / 800.0);
            }
            mask = ImageSteps::translated(mask, x, y);
            if (k != 1.0)
                mask = ImageSteps::lanczosScaled(mask, 1.0 / k, 1.0);
        } else {
            mask = ImageBuffer();
        }
        mask = ImageSteps::overBlack(mask, area);
    }
    if (reversed)
        mask = ImageSteps::inverted(mask);
    return mask;
}
