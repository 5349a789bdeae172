// Text that does not run straight: a curved box's glyphs on its circle, inside or outside it and from
// its starting angle, a spiral closing in on the centre, and a shape's text along its outline.
#include "ASRectangle.h"
#include "ASTextArea.h"
#include "LayoutManager.h"
#include "TextContainer.h"
#include "TextAttributes.h"
#include "TextStorage.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace TextAttributes;

namespace {

const QString Sans = QStringLiteral("Liberation Sans");

AttributedString blackText(const QString &text, double size = 14, QColor color = Qt::black)
{
    return AttributedString(text, {{Font, makeFont(Sans, size)}, {Color, color}});
}

QImage render(ASGraphic &graphic, QSize size = QSize(360, 240))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    graphic.drawInView(&painter, ASDrawContext::output(), false);
    painter.end();
    return image;
}

int inkIn(const QImage &image, QRect region, const std::function<bool(QColor)> &isInk)
{
    region &= image.rect();
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            n += isInk(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

bool isDark(QColor c)
{
    return qGray(c.rgb()) < 128;
}

}  // namespace

// A box 300 × 160 has a circle of radius 80 about its centre (170, 120). A short text starts at the
// starting angle and runs a little way round: inside anticlockwise on the page, outside clockwise.
TEST(TextAreaCurved, GlyphsStandOnTheCircleFromTheStartingAngle)
{
    struct Case {
        const char *name;
        bool inside;
        qint64 angle;
        QRect inkRegion;    // where the first letters stand
        QRect emptyRegion;  // the other way round from the start
    };
    const QPoint c(170, 120);
    const Case cases[] = {
        // Left of the centre: inside runs down, outside runs up.
        {"inside from 270", true, 270, QRect(c.x() - 86, c.y() + 2, 16, 40), QRect(c.x() - 100, c.y() - 42, 40, 40)},
        {"outside from 270", false, 270, QRect(c.x() - 100, c.y() - 42, 20, 40), QRect(c.x() - 100, c.y() + 2, 40, 40)},
        // Above the centre: inside runs to the left, with its tops down towards the centre.
        {"inside from 0", true, 0, QRect(c.x() - 42, c.y() - 84, 40, 18), QRect(c.x() + 2, c.y() - 90, 40, 30)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ASTextArea box;
        box.setBounds(QRectF(20, 40, 300, 160));
        box.setContents(blackText(QStringLiteral("MMMM")));
        box.setIsCurved(true);
        box.setDrawsOnInsideOfCurve(k.inside);
        box.setCurveStartingAngle(k.angle);
        const QImage image = render(box);
        EXPECT_GT(inkIn(image, k.inkRegion, isDark), 30);
        EXPECT_EQ(inkIn(image, k.emptyRegion, isDark), 0);
        // Nothing is drawn straight at the box's top left, where an uncurved box puts its text.
        EXPECT_EQ(inkIn(image, QRect(22, 42, 60, 16), isDark), 0);
        EXPECT_EQ(box.blockAlignmentDelta(), QSizeF(0, 0));
    }
}

TEST(TextAreaCurved, ASpiralClosesInOnTheCentre)
{
    // A long text round a circle stays near the circle; on a spiral the last letters come close to the
    // centre.
    const auto nearCentre = [](bool spiral) {
        ASTextArea box;
        box.setBounds(QRectF(20, 20, 200, 200));
        box.setContents(blackText(QString(60, QLatin1Char('o')), 12));
        box.setIsCurved(true);
        box.setDrawsOnInsideOfCurve(true);
        box.setIsSpiral(spiral);
        box.setSpiralRate(1.0);
        const QImage image = render(box, QSize(240, 240));
        return inkIn(image, QRect(120 - 45, 120 - 45, 90, 90), isDark);
    };
    EXPECT_EQ(nearCentre(false), 0);
    EXPECT_GT(nearCentre(true), 20);
}

TEST(TextAreaCurved, CurvedDrawingGivesTheContainerBackItsSize)
{
    // The glyphs are laid out on unbounded lines; a linked flow's container must not keep that size,
    // or it would take in the text of the boxes after it.
    TextStorage storage(blackText(QStringLiteral("Curved")));
    LayoutManager layout;
    TextContainer *container = layout.addTextContainer(std::make_unique<TextContainer>(QSizeF(200, 50)));
    storage.addLayoutManager(&layout);
    ASTextArea box;
    box.setBounds(QRectF(20, 20, 200, 120));
    box.setIsCurved(true);
    QImage image(240, 160, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    box.drawCurvedGlyphs(&painter, &layout, container, TextRange{0, storage.length()});
    painter.end();
    EXPECT_EQ(container->containerSize(), QSizeF(200, 50));
    EXPECT_GT(inkIn(image, image.rect(), isDark), 30);
    storage.removeLayoutManager(&layout);
}

// A shape holding text sets it along its outline, drawn inside the bounds by one line's height: on a
// wide rectangle the text starts 200 points along the top edge and stands above it.
TEST(TextAreaCurved, AShapeSetsItsTextAlongItsOutline)
{
    ASRectangle shape;
    shape.setBounds(QRectF(20, 20, 320, 200));
    shape.setContents(blackText(QStringLiteral("Along the edge and round the corner"), 14, Qt::red));
    const QRectF before = shape.bounds();
    const BezierPath letters = shape.bezierPath();
    EXPECT_EQ(shape.bounds(), before) << "the bounds come back whole";
    ASSERT_FALSE(letters.isEmpty());
    const QRectF ink = letters.bounds();
    // Inside the bounds, along the top edge from 200 points in, and round the corner down the right.
    EXPECT_TRUE(before.contains(ink)) << ink.x() << " " << ink.y() << " " << ink.width() << " " << ink.height();
    EXPECT_GT(ink.left(), 20 + 200);
    EXPECT_LT(ink.top(), 20 + 4);
    EXPECT_GT(ink.bottom(), 60);

    const QImage image = render(shape);
    const auto isRed = [](QColor c) { return c.red() > 180 && c.green() < 120 && c.blue() < 120; };
    EXPECT_GT(inkIn(image, QRect(230, 20, 90, 18), isRed), 40) << "on the top edge";
    EXPECT_GT(inkIn(image, QRect(320, 40, 20, 150), isRed), 40) << "down the right edge";
    EXPECT_EQ(inkIn(image, QRect(40, 40, 260, 160), isRed), 0) << "nothing in the middle";
}

TEST(TextAreaCurved, AShapeWithNoTextHasNoOutlineOfLetters)
{
    ASRectangle shape;
    shape.setBounds(QRectF(20, 20, 200, 100));
    shape.setContents(AttributedString());
    ASSERT_TRUE(shape.isShapeWithText());
    EXPECT_TRUE(shape.bezierPath().isEmpty());
}
