// The placeholder label: its nine positions, the vertical label, the size it is set at, and its text.
// The label is found in the picture as the box of its (blue) ink.
#include "GraphicDrawingSupport.h"

#include <gtest/gtest.h>

namespace {

const QColor LabelBlue(0, 0, 255);

// A white placeholder without outline whose label is blue; "Paper" keeps the silhouette out of the way.
std::shared_ptr<ASGraphic> labelled(const QRectF &bounds, const QString &label, qint64 position, bool vertical = false)
{
    auto g = std::make_shared<ASGraphic>();
    g->setBounds(bounds);
    g->setDrawsStroke(false);
    g->setIsPlaceholder(true);
    g->setDrawPlaceholderText(true);
    g->setPlaceholderTypeString(QStringLiteral("Paper"));
    g->setPlaceholderColor(Qt::white);
    g->setPlaceholderLabelColor(LabelBlue);
    g->setPlaceholderLabel(label);
    g->setPlaceholderLabelPosition(position);
    g->setPlaceholderLabelIsVertical(vertical);
    return g;
}

QRect inkOf(const QImage &picture)
{
    return boxOf(picture, [](const QColor &c) { return c.blue() > 120 && c.red() < 160 && c.green() < 160; });
}

QRectF inkBox(ASGraphic &g, int width = 240, int height = 240)
{
    const QRect ink = inkOf(renderGraphic(g, canvasView(), width, height));
    return QRectF(ink.x(), ink.y(), ink.width(), ink.height());
}

}  // namespace

class PlaceholderLabel : public DrawingTest
{
};

// Bounds (20, 20, 200, 100), label "Hi" at 16 points. Horizontally the label keeps 3 points from the
// side it is set against; vertically it sits 3 points from the top or bottom, or in the middle, and
// the ink moves by as much as its line box does (37.5 points either way here).
TEST_F(PlaceholderLabel, SitsAtEachOfTheNinePositions)
{
    const QRectF bounds(20, 20, 200, 100);
    const QRectF middle = [&] {
        auto g = labelled(bounds, QStringLiteral("Hi"), 0);
        return inkBox(*g);
    }();
    ASSERT_FALSE(middle.isEmpty());
    EXPECT_NEAR(middle.center().x(), 120, 1.5);
    EXPECT_NEAR(middle.center().y(), 70, 4);

    enum Horizontal { Left, Centre, Right };
    enum Vertical { Top, Middle, Bottom };
    const struct {
        qint64 position;
        Horizontal h;
        Vertical v;
    } cases[] = {{0, Centre, Middle}, {1, Centre, Top},    {2, Centre, Bottom}, {3, Left, Middle}, {4, Right, Middle},
                 {5, Left, Top},      {6, Right, Top},     {7, Left, Bottom},   {8, Right, Bottom}};
    for (const auto &c : cases) {
        auto g = labelled(bounds, QStringLiteral("Hi"), c.position);
        const QRectF ink = inkBox(*g);
        ASSERT_FALSE(ink.isEmpty()) << c.position;
        switch (c.h) {
        case Left:
            EXPECT_NEAR(ink.left(), 23, 2.5) << c.position;
            break;
        case Centre:
            EXPECT_NEAR(ink.center().x(), 120, 1.5) << c.position;
            break;
        case Right:
            EXPECT_NEAR(ink.right(), 217, 2.5) << c.position;
            break;
        }
        const double shift = c.v == Top ? -37.5 : c.v == Bottom ? 37.5 : 0.0;
        EXPECT_NEAR(ink.center().y() - middle.center().y(), shift, 1.5) << c.position;
    }
}

// A vertical label is set in the bounds turned a quarter turn and then turned back by −90 degrees, so
// it reads upwards: the turned rectangle's top lies along the left edge, its left end at the bottom.
TEST_F(PlaceholderLabel, VerticalLabelTurnsAQuarter)
{
    const QRectF bounds(20, 20, 100, 200);
    auto centred = labelled(bounds, QStringLiteral("HHHH"), 0, true);
    const QRectF ink = inkBox(*centred);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_NEAR(ink.center().x(), 70, 4);
    EXPECT_NEAR(ink.center().y(), 120, 1.5);

    auto top = labelled(bounds, QStringLiteral("HHHH"), 1, true);
    EXPECT_LT(inkBox(*top).center().x(), 40);
    auto bottom = labelled(bounds, QStringLiteral("HHHH"), 2, true);
    EXPECT_GT(inkBox(*bottom).center().x(), 100);
    auto leftEnd = labelled(bounds, QStringLiteral("HHHH"), 3, true);
    EXPECT_NEAR(inkBox(*leftEnd).bottom(), 217, 2.5);
    auto rightEnd = labelled(bounds, QStringLiteral("HHHH"), 4, true);
    EXPECT_NEAR(inkBox(*rightEnd).top(), 23, 2.5);
}

// Ten M's take just under 96 points at 16 points (0.6 em less a hair): the label takes the first size
// whose width is strictly less than the bounds' width less 6, and 8 points, wrapped, when none is.
TEST_F(PlaceholderLabel, TakesTheLargestSizeThatFits)
{
    const struct {
        double boundsWidth;
        double fontSize;
        int lines;
    } cases[] = {{102.5, 16, 1}, {101.5, 14, 1}, {89.5, 12, 1}, {66.5, 10, 1}, {60, 8, 1}, {40, 8, 2}};
    const QString label = QStringLiteral("MMMMMMMMMM");
    for (const auto &c : cases) {
        auto g = labelled(QRectF(10, 10, c.boundsWidth, 120), label, 5);
        const QRectF ink = inkBox(*g, 140, 140);
        ASSERT_FALSE(ink.isEmpty()) << c.boundsWidth;
        const double advance = 0.6 * c.fontSize;
        const int perLine = c.lines == 1 ? 10 : int((c.boundsWidth - 6) / advance);
        // The ink of n M's spans n − 1 advances and nearly all of one more.
        EXPECT_NEAR(ink.width(), (perLine - 0.2) * advance, 0.5 * advance) << c.boundsWidth;
        if (c.lines > 1) {
            EXPECT_GT(ink.height(), 1.5 * c.fontSize) << c.boundsWidth;
        } else {
            EXPECT_LT(ink.height(), c.fontSize) << c.boundsWidth;
        }
    }
}

TEST_F(PlaceholderLabel, TextAndColour)
{
    const QRectF bounds(20, 20, 200, 100);
    // No label of its own: the prompt. An empty label: nothing.
    auto prompt = labelled(bounds, QString(), 0);
    const QRectF promptInk = inkBox(*prompt);
    EXPECT_GT(promptInk.width(), 100);
    auto empty = labelled(bounds, QStringLiteral(""), 0);
    EXPECT_TRUE(inkBox(*empty).isEmpty());

    // No label colour: black.
    auto black = labelled(bounds, QStringLiteral("Hi"), 0);
    black->setPlaceholderLabelColor(QColor());
    const QImage picture = renderGraphic(*black, canvasView(), 240, 240);
    EXPECT_FALSE(boxOf(picture, [](const QColor &c) { return c.red() < 40 && c.green() < 40 && c.blue() < 40 && c.alpha() > 200; })
                     .isEmpty());

    // Only a placeholder that shows its prompt has a label, and only on the canvas.
    auto notShowing = labelled(bounds, QStringLiteral("Hi"), 0);
    notShowing->setDrawPlaceholderText(false);
    EXPECT_TRUE(inkBox(*notShowing).isEmpty());
    auto output = labelled(bounds, QStringLiteral("Hi"), 0);
    EXPECT_TRUE(inkOf(renderGraphic(*output, nullptr, 240, 240)).isEmpty());
}

// A turned placeholder draws its label turned with it.
TEST_F(PlaceholderLabel, TurnsWithTheGraphic)
{
    auto g = labelled(QRectF(20, 70, 200, 100), QStringLiteral("HHHH"), 0);
    g->setRotation(90);
    const QRectF ink = inkBox(*g);
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_NEAR(ink.center().y(), 120, 1.5);
}

TEST_F(PlaceholderLabel, LineBreaksStartNewLines)
{
    const QRectF bounds(20, 20, 200, 100);
    auto one = labelled(bounds, QStringLiteral("HI HO"), 0);
    auto two = labelled(bounds, QStringLiteral("HI\nHO"), 0);
    const QRectF single = inkBox(*one);
    const QRectF broken = inkBox(*two);
    EXPECT_LT(single.height(), 16);
    EXPECT_GT(broken.height(), 1.5 * 16);
    EXPECT_LT(broken.width(), 0.5 * single.width() + 2);
    EXPECT_NEAR(broken.center().y(), 70, 4);  // both lines centred together
}
