// A shape keeps the outline it is drawn with, and the stroke outline made from it, from one drawing to
// the next, and strokes by filling that outline. The pixels must be those of stroking the outline
// with the pen (the drawing before anything was kept) to a level of rounding, at any zoom, turned or
// mirrored, dashed or not; and after any change of what the outline is built from, the shape must
// draw exactly as a new shape with the same settings draws.
#include "ShapeTestSupport.h"

#include "ASDrawContext.h"
#include "ASRoundedRect.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr int Side = 160;

QImage blank()
{
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The shape as the page drawing draws it, at `zoom`.
QImage drawn(ASShape &shape, double zoom)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(zoom, zoom);
    ASDrawContext context;
    context.zoom = zoom;
    shape.drawInView(&painter, context, false);
    return image;
}

// The same shape filled and then stroked with its pen, as the drawing did before it kept outlines.
QImage strokedWithThePen(const ASShape &shape, double zoom)
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(zoom, zoom);
    const bool unturned = shape.rotation() == 0.0 && shape.groupRotation() == 0.0;
    const QRectF b = unturned ? ASGraphic::roundRectToIntegerBoundaries(shape.bounds()) : shape.bounds();
    const PainterStateGuard transformed = ASGraphic::applyTransformForBounds(
        &painter, b, shape.flippedVertically(), shape.flippedHorizontally(), shape.rotation() + shape.groupRotation());
    const BezierPath path = shape.bezierPath();
    path.fill(&painter, shape.fillColor());
    if (shape.drawsStroke())
        path.stroke(&painter, shape.strokeColor());
    return image;
}

// The largest difference of a colour channel between two pictures of the same size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            largest = std::max({largest, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                std::abs(qBlue(p[x]) - qBlue(q[x]))});
    }
    return largest;
}

std::shared_ptr<ASShape> strokedShape(const char *className, const QRectF &bounds, double width)
{
    std::shared_ptr<ASShape> shape = makeShape(QString::fromLatin1(className));
    shape->setBounds(bounds);
    shape->setFillType(1);
    shape->setFillColor(QColor(250, 200, 40));
    shape->setStrokeColor(QColor(20, 40, 160));
    shape->setDrawsStroke(true);
    shape->setStrokeLineWidth(width);
    return shape;
}

TEST(ShapeStrokeOutline, FillingTheKeptStrokeOutlineGivesThePixelsOfStrokingWithThePen)
{
    const struct Case {
        const char *name;
        const char *className;
        double width;
        double zoom;
        std::function<void(ASShape &)> setUp = nullptr;
    } cases[] = {
        {"rectangle, 3 points", "ASRectangle", 3.0, 1.0},
        {"circle, 2.5 points at 400 %", "ASCircle", 2.5, 4.0},
        {"star, 4 points (mitred tips)", "ASStar", 4.0, 1.0},
        {"star, 1.5 points at 400 %", "ASStar", 1.5, 4.0},
        {"cloud, 3 points at 50 %", "ASCloud", 3.0, 0.5},
        {"speech bubble, dashed", "ASSpeechBubble", 2.0, 1.0, [](ASShape &s) { s.setLineDash({3, 1, 0, 0}, 2); }},
        {"diamond, turned", "ASDiamond", 3.0, 1.0, [](ASShape &s) { s.setRotation(33); }},
        {"triangle, mirrored and dashed at 200 %", "ASTriangle", 1.5, 2.0,
         [](ASShape &s) {
             s.flipHorizontally();
             s.setLineDash({4, 2, 1, 2}, 4);
         }},
        // Thinner than a device pixel: Qt's thin-line drawing, which the stroke keeps using.
        {"rectangle, half a point", "ASRectangle", 0.5, 1.0},
        {"circle, 1 point at 100 %", "ASCircle", 1.0, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double z = c.zoom;
        auto shape = strokedShape(c.className, QRectF(12.3 / z, 10.6 / z, 131.0 / z, 118.4 / z), c.width);
        if (c.setUp)
            c.setUp(*shape);
        const QImage reference = strokedWithThePen(*shape, z);
        (void)drawn(*shape, z);  // keeps the outline
        // Inside Qt the pen's stroke is filled from the same stroker's outline: a level of rounding
        // at most.
        EXPECT_LE(largestDifference(drawn(*shape, z), reference), 1);
    }
}

TEST(ShapeStrokeOutline, AChangedShapeDrawsAsANewShapeWithItsSettings)
{
    const struct Case {
        const char *name;
        const char *className;
        std::function<void(ASShape &)> change;
    } cases[] = {
        {"wider stroke", "ASStar", [](ASShape &s) { s.setStrokeLineWidth(6.0); }},
        {"dashed", "ASCircle", [](ASShape &s) { s.setLineDash({3, 1, 0, 0}, 2); }},
        {"dash removed", "ASCircle",
         [](ASShape &s) {
             s.setLineDash({3, 1, 0, 0}, 2);
             (void)drawn(s, 1.0);
             s.setLineDash({0, 0, 0, 0}, 0);
         }},
        {"moved", "ASCloud", [](ASShape &s) { s.setBounds(s.bounds().translated(7.5, -3.0)); }},
        {"resized", "ASSpeechBubble", [](ASShape &s) { s.setBounds(s.bounds().adjusted(0, 0, -30, 12)); }},
        {"stroke turned off", "ASRectangle", [](ASShape &s) { s.setDrawsStroke(false); }},
        {"turned", "ASDiamond", [](ASShape &s) { s.setRotation(-20); }},
        {"rounder corners", "ASRoundedRect", [](ASShape &s) { static_cast<ASRoundedRect &>(s).setModifier1(0.9); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF bounds(20.4, 15.2, 110.0, 100.0);
        auto make = [&c]() -> std::shared_ptr<ASShape> {
            if (std::string(c.className) == "ASRoundedRect")
                return std::make_shared<ASRoundedRect>();
            return makeShape(QString::fromLatin1(c.className));
        };
        std::shared_ptr<ASShape> shape = make();
        auto settle = [&bounds](ASShape &s) {
            s.setBounds(bounds);
            s.setFillType(1);
            s.setFillColor(QColor(250, 200, 40));
            s.setStrokeColor(QColor(20, 40, 160));
            s.setDrawsStroke(true);
            s.setStrokeLineWidth(2.5);
        };
        settle(*shape);
        (void)drawn(*shape, 1.0);  // keeps the outline
        c.change(*shape);

        std::shared_ptr<ASShape> fresh = make();
        settle(*fresh);
        c.change(*fresh);
        EXPECT_EQ(largestDifference(drawn(*shape, 1.0), drawn(*fresh, 1.0)), 0);
    }
}

}  // namespace
