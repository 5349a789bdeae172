#include "ASShape.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <utility>

ASShape::ASShape() = default;
ASShape::~ASShape() = default;

GraphicPtr ASShape::newGraphicOfSameClass() const
{
    return std::make_shared<ASShape>();
}

double ASShape::outlineStrokeWidth() const
{
    return drawsStroke() ? strokeLineWidth() : 0.0;
}

BezierPath ASShape::shapeBezierPath() const
{
    return bezierPathForStrokeWidth(outlineStrokeWidth());
}

BezierPath ASShape::bezierPath() const
{
    BezierPath fresh = ASTextArea::bezierPath();
    const QCoreApplication *application = QCoreApplication::instance();
    if (isShapeWithText() || !application || QThread::currentThread() != application->thread())
        return fresh;
    if (!(fresh == m_drawnOutline)) {
        m_drawnOutline = std::move(fresh);
        // Made here, so that every copy handed out carries them.
        if (!m_drawnOutline.isEmpty()) {
            (void)m_drawnOutline.toQPainterPath();
            if (drawsStroke() && m_drawnOutline.lineWidth() > 0.0)
                (void)m_drawnOutline.strokedOutline();
        }
    }
    return m_drawnOutline;
}

BezierPath ASShape::bezierPathForStrokeWidth(double) const
{
    BezierPath path;
    applyStrokeStyle(path);
    return path;
}

QRectF ASShape::insetBounds(double inset) const
{
    const QRectF b = bounds();
    // Built by hand rather than with adjusted(): the numbers are used as they are, and no
    // normalisation may swap edges of a rectangle that the inset turns inside out.
    return QRectF(b.x() + inset, b.y() + inset, b.width() - 2.0 * inset, b.height() - 2.0 * inset);
}

void ASShape::applyStrokeStyle(BezierPath &path) const
{
    path.setLineWidth(strokeLineWidth());
    const qint64 count = lineDashCount();
    if (count != 0) {
        const std::array<double, 4> dash = getLineDashPatternForDrawing();
        const int n = int(std::clamp<qint64>(count, 0, qint64(dash.size())));
        path.setLineDash(dash.data(), n, 0.0);
    }
}
