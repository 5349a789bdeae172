// Pictures of lines with each kind of end decoration, read back at chosen pixels: filled in the stroke
// colour, filled white, or open; stroked solid even on a dashed line; and cast shadows.
#include "GraphicDrawingSupport.h"
#include "LineTestSupport.h"

#include <QImage>

namespace {

const QColor Blue(0, 0, 255);
const QColor White(255, 255, 255);
const QColor Clear(0, 0, 0, 0);

// A horizontal line across (20, 10, 80, 40) whose end point (decoration 1) is on the left at (20, 30).
std::shared_ptr<ASLine> decoratedLine(qint64 type, double size)
{
    auto line = std::make_shared<ASLine>();
    line->setBounds(QRectF(20, 10, 80, 40));
    line->setDrawsStroke(true);
    line->setStrokeColor(Blue);
    line->setStrokeLineWidth(2.0);
    line->setArrow1Type(type);
    line->setArrow1Size(size);
    return line;
}

class LineDrawingTest : public DrawingTest
{
};

TEST_F(LineDrawingTest, EachDecorationIsFilledOrLeftOpenAsItsTypeSays)
{
    // Size 4 × (2 + 6) = 32 points across, centred on (20, 30), pointing left (away from the start).
    // (16, 26) lies inside every closed outline and away from every stroke; (2, 26) is beyond all.
    struct Case
    {
        qint64 type;
        QColor inside;
    };
    const Case cases[] = {
        {1, Blue},  {2, White},  {3, Blue}, {4, Clear}, {5, Blue},  {6, White},
        {7, Blue},  {8, White},  {9, Blue}, {10, White}, {11, Clear}, {12, Clear},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        auto line = decoratedLine(c.type, 4.0);
        const QImage picture = renderGraphic(*line, nullptr, 120, 60);
        EXPECT_TRUE(colorIs(picture, 16, 26, c.inside, 8));
        EXPECT_TRUE(colorIs(picture, 2, 26, Clear));
        // The line itself, away from the decoration.
        EXPECT_TRUE(colorIs(picture, 70, 30, Blue, 8));
        // Nothing at the start, which has no decoration.
        EXPECT_TRUE(colorIs(picture, 96, 24, Clear));
    }
}

TEST_F(LineDrawingTest, OutlinesOfTheDecorationsAreStroked)
{
    // Points on each outline, 16 = half the size from the centre (20, 30), pointing left.
    struct Case
    {
        qint64 type;
        QPoint onOutline;
    };
    const Case cases[] = {
        {2, {35, 20}},   // the back edge of the white triangle
        {4, {12, 26}},   // an arm of the open head
        {6, {20, 14}},   // the top of the white dot
        {8, {27, 14}},   // the top edge of the white square
        {10, {12, 22}},  // an edge of the white diamond
        {11, {20, 18}},  // the bar across the line
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const QImage picture = renderGraphic(*decoratedLine(c.type, 4.0), nullptr, 120, 60);
        const QColor seen = pixel(picture, c.onOutline.x(), c.onOutline.y());
        EXPECT_GT(seen.alpha(), 100);
        EXPECT_GT(seen.blue(), 150);
        EXPECT_LT(seen.red(), 120);
    }
}

TEST_F(LineDrawingTest, DecorationsAreSolidOnADashedLine)
{
    // Dashes of 1 stroke width on and off: 2 points each along the line. The white square's top edge
    // at y = 14 runs from x = 4 to 36 unbroken.
    auto line = decoratedLine(8, 4.0);
    line->setLineDash({1.0, 1.0, 0.0, 0.0}, 2);
    const QImage picture = renderGraphic(*line, nullptr, 120, 60);
    for (int x = 8; x <= 32; ++x) {
        const QColor seen = pixel(picture, x, 14);
        EXPECT_GT(seen.blue(), 150) << "x = " << x;
        EXPECT_LT(seen.red(), 120) << "x = " << x;
    }
    // The line itself shows its gaps.
    int gaps = 0;
    for (int x = 50; x < 90; ++x)
        gaps += pixel(picture, x, 30).alpha() < 40 ? 1 : 0;
    EXPECT_GT(gaps, 5);
}

TEST_F(LineDrawingTest, ADiagonalLineTurnsItsDecorations)
{
    // Rising from (20, 50) to (100, 10), starting at the lower left: decoration 1 at the top right
    // end, pointing up and to the right. Its tip lies beyond the end along the line.
    auto line = decoratedLine(1, 4.0);
    line->setAngle(45);
    line->setStartsAtLowerLeft(true);
    const QImage picture = renderInto(blankPicture(140, 70), [&](QPainter &p) { line->drawInView(&p, ASDrawContext::output(), false); });
    // 16 points back from the end along the line, and 10 beyond it.
    const QPointF direction = QPointF(80, -40) / std::hypot(80.0, 40.0);
    const QPointF back = QPointF(100, 10) - 8.0 * direction + 6.0 * QPointF(direction.y(), -direction.x());
    const QPointF beyond = QPointF(100, 10) + 10.0 * direction;
    EXPECT_TRUE(colorIs(picture, int(back.x()), int(back.y()), Blue, 40));
    EXPECT_TRUE(colorIs(picture, int(beyond.x()), int(beyond.y()), Blue, 60));
    EXPECT_TRUE(colorIs(picture, 100, 24, Clear));
}

TEST_F(LineDrawingTest, ShadowedDecorationsCastTheirShadow)
{
    // A sharp shadow 6 points off: it shows where the unshadowed picture has no ink, and the
    // decoration itself looks the same.
    auto line = decoratedLine(7, 4.0);
    const QImage plain = renderGraphic(*line, nullptr, 120, 80);
    line->setShadowInfo(1, 6, 0, 90, 0.0, QColor(Qt::black));  // alpha is a transparency
    const QImage shadowed = renderGraphic(*line, nullptr, 120, 80);
    const QRect ink = boxOf(plain, [](const QColor &c) { return c.alpha() > 0; });
    const QRect changed = differenceBox(plain, shadowed);
    ASSERT_FALSE(changed.isNull());
    EXPECT_FALSE(ink.contains(changed)) << "shadow only inside the decoration's own ink";
    // Beside the line, inside the square's area but away from where the shadow of the line falls.
    EXPECT_TRUE(colorIs(shadowed, 16, 20, Blue, 8));
}

}  // namespace
