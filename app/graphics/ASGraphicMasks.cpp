// Masks that turn into the fill image's alpha, the mask picture of the mask effects, and the settings
// of the colour mask with the recolouring of its overlay.
#include "ASGraphic.h"

#include <QPainter>

namespace {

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
    const QSize size = m_image.size();
    const bool fillHasAlpha = m_image.hasAlphaChannel();
    const QImage fill = m_image.convertToFormat(QImage::Format_ARGB32);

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
        painter.drawImage(shown, mask);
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
    m_image = result;
    clearCachedImage();
    didChange();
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
    didChange();
}

void ASGraphic::updateColorMask()
{
    if (m_colorMaskImage.isNull()) {
        m_colorMaskType = 0;
        return;
    }
    // Recolour in place: the overlay's alpha is its shape, the colour is the stored fill colour.
    const QColor rgb = m_fillColor.isValid() ? m_fillColor.toRgb() : QColor(Qt::black);
    const int r8 = int(rgb.redF() * 255.0) & 0xFF;
    const int g8 = int(rgb.greenF() * 255.0) & 0xFF;
    const int b8 = int(rgb.blueF() * 255.0) & 0xFF;
    QImage overlay = m_colorMaskImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < overlay.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(overlay.scanLine(y));
        for (int x = 0; x < overlay.width(); ++x) {
            const int a = qAlpha(line[x]);
            line[x] = qRgba(r8 * a / 255, g8 * a / 255, b8 * a / 255, a);
        }
    }
    m_colorMaskImage = overlay;
}
