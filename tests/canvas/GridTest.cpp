// The grid painter: where its lines fall, and what it refuses to draw.
#include "ASGraphicView.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Lines fall at the origin plus whole multiples of the step, in both directions. The range is
// tested before the half point is added: from 7 to 25, the line at 25 counts and is returned as
// 25.5. Spacing is judged in pixels, so a step of 3 at zoom 0.5 is 1.5 pixels and gives nothing,
// while 4 is exactly 2 and is drawn. The huge clip passes that test and is refused for its number
// of lines, about a thousand million.
TEST(GridTest, LinesFallOnHalfPointsFromTheOriginOnlyAtZoomExactlyOne)
{
    struct Case {
        const char *name;
        double from, to, origin, step, zoom;
        QList<double> expected;
    };
    const Case cases[] = {
        {"zoom 1: ox + 9i + 0.5", 0, 40, 7, 9, 1.0, {7.5, 16.5, 25.5, 34.5}},
        {"zoom 1.0001: whole points", 0, 40, 7, 9, 1.0001, {7, 16, 25, 34}},
        {"zoom 2: whole points", 0, 40, 7, 9, 2.0, {7, 16, 25, 34}},
        {"lines before the origin", 0, 20, 25, 9, 1.0, {7.5, 16.5}},
        {"both ends inclusive", 7, 25, 7, 9, 1.0, {7.5, 16.5, 25.5}},
        {"major lines 72 apart", 0, 300, 50, 72, 1.0, {50.5, 122.5, 194.5, 266.5}},
        {"no step", 0, 40, 7, 0, 1.0, {}},
        {"negative step", 0, 40, 7, -9, 1.0, {}},
        {"lines under two pixels apart are not drawn", 0, 40, 0, 3, 0.5, {}},
        {"two pixels apart are", 0, 8, 0, 4, 0.5, {0, 4, 8}},
        {"a millionth of a centimetre asks for no lines", 0, 800, 0, 0.0000283464567, 1.0, {}},
        {"nor does a huge clip at a fine spacing", -1e9, 1e9, 0, 2, 1.0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ASGraphicView::gridLinePositions(c.from, c.to, c.origin, c.step, c.zoom), c.expected);
    }
}

// With the origin at 10 and zoom 1, the first minor line after it is centred at 19.5 and so fills
// pixel column 19. Row 5 and column 5 lie between lines, so samples there meet lines of one
// direction only.
QImage gridImage(double step, int majors)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ASGraphicView::drawGrid(&painter, QRectF(0, 0, 100, 100), QPointF(10, 10), step, majors, QColor(0, 0, 0), 1.0);
    return image;
}

TEST(GridTest, MajorLinesFallOnEveryNthMinorLineInTheFullColour)
{
    const QImage image = gridImage(9.0, 8);
    EXPECT_EQ(qGray(image.pixel(10 + 9, 5)), 127) << "a minor line at half the colour's alpha";
    EXPECT_EQ(qGray(image.pixel(10 + 72, 5)), 0) << "a major line on the eighth minor line";
    EXPECT_EQ(qGray(image.pixel(10 + 10, 5)), 255);
    EXPECT_EQ(qGray(image.pixel(5, 10 + 72)), 0) << "rows as well as columns";
}

TEST(GridTest, BadSpacingsDrawNothingOrOnlyTheMinorLines)
{
    EXPECT_EQ(qGray(gridImage(0.0, 8).pixel(19, 5)), 255) << "no step: nothing";
    // Zero majors must not be used as a divisor; pixel 82, a major line when there are eight, is
    // then an ordinary minor one.
    const QImage noMajors = gridImage(9.0, 0);
    EXPECT_EQ(qGray(noMajors.pixel(10 + 72, 5)), 127) << "no major lines, the minor ones still";
}

}  // namespace
