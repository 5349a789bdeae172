/*
 * Draws the rings for a frame index and keeps the latest picture. pictureAt() turns a time into an
 * index and calls drawFrame() only when the index changes; drawFrame() itself keeps no state, so
 * the same index and size give the same picture.
 */
#include "VLGeneratedAnimation.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>

VLGeneratedAnimation::VLGeneratedAnimation(const QSize &size) : m_size(size.isEmpty() ? QSize(320, 240) : size) {}

QImage VLGeneratedAnimation::drawFrame(int frameIndex, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const double reach = std::hypot(size.width(), size.height()) / 2.0;
    QRadialGradient ground(centre, reach);
    ground.setColorAt(0, QColor(28, 42, 72));
    ground.setColorAt(1, QColor(6, 8, 16));
    // Covers the whole image, whose pixels start out uninitialised.
    painter.fillRect(image.rect(), ground);
    const int frames = int(DurationMs * FramesPerSecond / 1000);
    const double phase = double(qBound(0, frameIndex, frames - 1)) / frames;
    constexpr int Rings = 4;
    for (int ring = 0; ring < Rings; ++ring) {
        // Rings are a quarter of the cycle apart, so after 30 of the 120 frames each stands where
        // the next one was. At 320 x 240 reach is 200, and t = 0.5 gives a radius of 98.
        const double t = std::fmod(phase + double(ring) / Rings, 1.0);
        const double radius = 8 + t * reach * 0.9;
        QColor colour(120, 180, 255);
        colour.setAlphaF(float(0.55 * (1.0 - t)));
        painter.setPen(QPen(colour, 2.0 + 4.0 * (1.0 - t)));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, radius, radius);
    }
    return image;
}

QImage VLGeneratedAnimation::pictureAt(const MediaTime &time)
{
    // Times outside the animation hold its first or last frame: 3999 ms gives index 119.
    const qint64 ms = qBound<qint64>(0, qint64(time.seconds() * 1000), DurationMs - 1);
    const int index = int(ms * FramesPerSecond / 1000);
    if (index != m_lastIndex || m_last.isNull()) {
        m_last = drawFrame(index, m_size);
        m_lastIndex = index;
    }
    return m_last;
}
