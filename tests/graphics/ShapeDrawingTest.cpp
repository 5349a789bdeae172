// Shapes drawn through the real drawing and hit-tested through the real hit test: offscreen pictures
// read at chosen pixels, and points tested against turned, mirrored and refused outlines.
#include "ShapeTestSupport.h"

#include "GraphicDrawingSupport.h"

namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Clear(0, 0, 0, 0);

class ShapeDrawing : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        BeepTesting::setSilent(true);
        BeepTesting::resetBeepCount();
    }

    template <class T>
    static std::shared_ptr<T> filled(const QRectF &bounds)
    {
        auto shape = std::make_shared<T>();
        shape->setBounds(bounds);
        shape->setFillType(1);
        shape->setFillColor(Red);
        return shape;
    }
};

TEST_F(ShapeDrawing, StarIsFilledInItsMiddle)
{
    auto star = filled<ASStar>(QRectF(20, 20, 160, 160));
    const QImage picture = renderGraphic(*star, nullptr);
    // The middle pentagon is enclosed twice by the crossing outline and must still be filled.
    EXPECT_TRUE(colorIs(picture, 100, 100, Red));
    EXPECT_TRUE(colorIs(picture, 100, 24, Red));   // the top point
    EXPECT_TRUE(colorIs(picture, 30, 77, Red));    // the left point
    EXPECT_TRUE(colorIs(picture, 100, 170, Clear)); // between the two lower legs
    EXPECT_TRUE(colorIs(picture, 25, 25, Clear));

    // Turned about its centre, the middle stays filled.
    star->setRotation(36);
    EXPECT_TRUE(colorIs(renderGraphic(*star, nullptr), 100, 100, Red));
}

TEST_F(ShapeDrawing, StrokeStaysInsideTheBounds)
{
    struct Case
    {
        const char *name;
        std::shared_ptr<ASShape> shape;
        QPoint strokePixel;  // just inside the bounds on the outline
    } cases[] = {
        {"rectangle", std::make_shared<ASRectangle>(), QPoint(42, 100)},
        {"oval", std::make_shared<ASCircle>(), QPoint(42, 100)},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.shape->setBounds(QRectF(40, 40, 120, 120));
        c.shape->setStrokeLineWidth(8);
        c.shape->setStrokeColor(Blue);
        c.shape->setDrawsStroke(true);
        const QImage picture = renderGraphic(*c.shape, nullptr);
        EXPECT_TRUE(colorIs(picture, c.strokePixel.x(), c.strokePixel.y(), Blue));
        // Nothing of the stroke outside the bounds.
        EXPECT_TRUE(colorIs(picture, 38, 100, Clear));
        EXPECT_TRUE(colorIs(picture, 161, 100, Clear));
        EXPECT_TRUE(colorIs(picture, 100, 38, Clear));
    }
}

TEST_F(ShapeDrawing, TriangleWithAnInvalidAngleDrawsNothingAndBeeps)
{
    auto triangle = filled<ASTriangle>(QRectF(20, 20, 160, 160));
    triangle->setDrawsStroke(true);
    triangle->setStrokeColor(Blue);
    triangle->setAngle(45);
    const QImage picture = renderGraphic(*triangle, nullptr);
    EXPECT_TRUE(boxOf(picture, [](const QColor &c) { return c.alpha() != 0; }).isNull());
    EXPECT_GE(BeepTesting::beepCount(), 1);
    EXPECT_EQ(triangle->angle(), 45);

    // Given a valid angle again, it draws: apex right.
    BeepTesting::resetBeepCount();
    triangle->setAngle(270);
    const QImage fixed = renderGraphic(*triangle, nullptr);
    EXPECT_TRUE(colorIs(fixed, 170, 100, Red));
    EXPECT_TRUE(colorIs(fixed, 170, 30, Clear));
    EXPECT_EQ(BeepTesting::beepCount(), 0);
}

TEST_F(ShapeDrawing, FlippedTriangleDrawsAtItsNewAngle)
{
    // Apex up, flipped vertically: apex down. The mirror flags stay off, so the picture comes from the
    // angle alone.
    auto triangle = filled<ASTriangle>(QRectF(20, 20, 160, 160));
    triangle->flipVertically();
    const QImage picture = renderGraphic(*triangle, nullptr);
    EXPECT_TRUE(colorIs(picture, 100, 176, Red));
    EXPECT_TRUE(colorIs(picture, 25, 176, Clear));
    EXPECT_TRUE(colorIs(picture, 25, 24, Red));
}

TEST(ShapeHitTest, PointsAgainstTheOutline)
{
    struct Case
    {
        const char *name;
        std::shared_ptr<ASShape> shape;
        QPointF hit;
        QPointF miss;  // inside the bounds, outside the outline
    } cases[] = {
        {"star middle", std::make_shared<ASStar>(), QPointF(100, 100), QPointF(100, 175)},
        {"oval", std::make_shared<ASCircle>(), QPointF(100, 100), QPointF(24, 24)},
        {"diamond", std::make_shared<ASDiamond>(), QPointF(100, 30), QPointF(30, 30)},
        {"triangle", std::make_shared<ASTriangle>(), QPointF(30, 175), QPointF(30, 30)},
        {"cloud", std::make_shared<ASCloud>(), QPointF(100, 100), QPointF(175, 175)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.shape->setBounds(QRectF(20, 20, 160, 160));
        EXPECT_TRUE(c.shape->hitTest(c.hit, false));
        EXPECT_FALSE(c.shape->hitTest(c.miss, false));
    }
}

TEST(ShapeHitTest, MirroredAndFlippedOutlines)
{
    // A star mirrored top to bottom through its flags points down: the hit test follows the picture.
    ASStar star;
    star.setBounds(QRectF(20, 20, 160, 160));
    EXPECT_TRUE(star.hitTest(QPointF(100, 25), false));
    star.flipVertically();
    EXPECT_FALSE(star.hitTest(QPointF(100, 25), false));
    EXPECT_TRUE(star.hitTest(QPointF(100, 175), false));

    // A right triangle turns its angle instead: right angle bottom right, flipped left to right, is
    // bottom left.
    ASRightTriangle right;
    right.setBounds(QRectF(20, 20, 160, 160));
    EXPECT_TRUE(right.hitTest(QPointF(175, 175), false));
    EXPECT_FALSE(right.hitTest(QPointF(25, 170), false));
    right.flipHorizontally();
    EXPECT_EQ(right.angle(), 180);
    EXPECT_TRUE(right.hitTest(QPointF(25, 170), false));
    EXPECT_FALSE(right.hitTest(QPointF(175, 30), false));
}

}  // namespace
