// Text that does not run in straight lines: a text box's glyphs set one by one around a circle or a
// spiral closing in on the box's centre, and a shape's text set along its own outline.
#include "ASTextArea.h"

#include "LayoutManager.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextMeasurement.h"
#include "TextOnPath.h"
#include "TextStorage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Lines of curved text break only where the text breaks them.
constexpr double UnboundedExtent = 1e7;

// Gives a container back the size it had, so that laying glyphs out on one unbounded line does not
// leave a linked flow's container holding the rest of the flow.
class ContainerSizeRestorer
{
public:
    explicit ContainerSizeRestorer(TextContainer *container) : m_container(container), m_size(container->containerSize()) {}
    ~ContainerSizeRestorer() { m_container->setContainerSize(m_size); }
    ContainerSizeRestorer(const ContainerSizeRestorer &) = delete;
    ContainerSizeRestorer &operator=(const ContainerSizeRestorer &) = delete;

private:
    TextContainer *m_container;
    QSizeF m_size;
};

}  // namespace

void ASTextArea::drawCurvedGlyphs(QPainter *painter, LayoutManager *layoutManager, TextContainer *container,
                                  TextRange glyphRange)
{
    if (!painter || !layoutManager || !container || glyphRange.length <= 0)
        return;
    const ContainerSizeRestorer restorer(container);
    container->setContainerSize(QSizeF(UnboundedExtent, UnboundedExtent));

    const QRectF b = bounds();
    const QPointF centre(b.x() + b.width() / 2.0, b.y() + b.height() / 2.0);
    double radius = std::min(b.width(), b.height()) / 2.0;
    // A spiral moves every glyph the same step closer to the centre than the one before it.
    const qint64 glyphEnd = glyphRange.location + glyphRange.length;
    const double step = m_isSpiral ? radius / double(glyphEnd) * m_spiralRate * 0.9 : 0.0;
    const double usedHeight = layoutManager->usedRectForTextContainer(container).height();

    // Inside the circle the letters stand with their tops to the centre and run anticlockwise on the
    // page from the starting angle; outside they stand on the circle and run clockwise.
    const double side = m_drawsOnInsideOfCurve ? 1.0 : -1.0;
    const double base = m_drawsOnInsideOfCurve ? 180.0 : 360.0;
    const double startAngle = 2.0 * std::numbers::pi * (base - double(m_curveStartingAngle)) / 360.0;

    for (qint64 i = glyphRange.location; i < glyphEnd; ++i) {
        const QRectF fragment = layoutManager->lineFragmentRectForGlyphAtIndex(i);
        const QPointF location = layoutManager->locationForGlyphAtIndex(i);
        const double gx = location.x() + fragment.x();
        const double gy = location.y() + fragment.y();
        // Each further line stands closer to the centre by its depth in the layout.
        const double r = (usedHeight + radius - gy) * side;
        radius -= step;
        // A glyph on the centre itself has no direction to turn to (a spiral run past its centre).
        if (!(std::abs(r) > 0) || !std::isfinite(r))
            continue;
        const double theta = startAngle + gx / r;
        const QPointF point(centre.x() + r * std::sin(theta), centre.y() + r * std::cos(theta));

        const PainterStateGuard saved(painter);
        QTransform place;
        place.translate(point.x(), point.y());
        place.rotateRadians(-theta);
        painter->setTransform(place, true);
        // The glyph's own origin on its line lands on the point.
        layoutManager->drawGlyphsForGlyphRange(TextRange{i, 1}, QPointF(-gx, -gy), painter);
    }
}

BezierPath ASTextArea::textOnOutlineBezierPath() const
{
    TextStorage *text = contents();
    if (!text || text->length() == 0)
        return BezierPath();
    const AttributedString letters = text->attributedString();

    // The outline is drawn inside the bounds by the height of one line of the text, so that the
    // letters standing on it (on its outer side, as a shape's outline runs) stay inside the bounds.
    const double h = TextMeasurement::boundingRectWithSize(letters, QSizeF(UnboundedExtent, UnboundedExtent),
                                                           TextMeasurement::UsesDeviceMetrics)
                         .height();
    const QRectF kept = bounds();
    auto *self = const_cast<ASTextArea *>(this);  // the bounds are given straight back
    self->setBoundsNoOtherChanges(kept.adjusted(h, h, -h, -h));
    const BezierPath outline = shapeBezierPath();
    self->setBoundsNoOtherChanges(kept);

    return TextOnPath::bezierPathWithTextOnPath(outline, letters, 0.0, false);
}
