// Geometry read from a page or the pasteboard is untrusted: numbers that do not fit on any page (an
// overflowing "1e400" reads as infinity) must be refused at the reader, so that hit-testing, shadows
// and outlines never see them.
#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASSemiCircle.h"
#include "ASRectangle.h"
#include "ASSpeechBubble.h"
#include "StringForms.h"
#include "ASDrawContext.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

// The pasteboard text of one graphic of `className` whose stored bounds are `bounds`, as the document
// writes it, with the shadow switched on so that drawing casts one.
QByteArray pasteboardText(const GraphicPtr &graphic, const QString &bounds, double rotation)
{
    graphic->setBounds(QRectF(10, 10, 80, 60));
    graphic->setRotation(rotation);
    graphic->setShadowInfo(1, 3, 3, 90, 0.25, QColor(Qt::black));
    graphic->setFillType(1);
    graphic->setFillColor(QColor(Qt::red));
    QByteArray text = ASDocument::dataForGraphics(GraphicList{graphic});
    const QByteArray written = "\"{{10, 10}, {80, 60}}\"";
    EXPECT_TRUE(text.contains(written)) << text.constData();
    text.replace(written, "\"" + bounds.toLatin1() + "\"");
    return text;
}

struct DamagedBounds {
    const char *name;
    const char *bounds;
};

const DamagedBounds damagedBounds[] = {
    {"InfiniteSize", "{{0, 0}, {1e400, 1e400}}"},
    {"InfiniteOrigin", "{{-1e400, 1e400}, {80, 60}}"},
    {"NegativeInfiniteSize", "{{0, 0}, {-1e400, 60}}"},
    {"BeyondAnyPage", "{{0, 0}, {1e300, 1e300}}"},
    {"HugeOrigin", "{{1e30, -1e30}, {80, 60}}"},
};

bool isSane(const QRectF &r)
{
    for (double v : {r.x(), r.y(), r.width(), r.height()})
        if (!std::isfinite(v) || std::abs(v) > 1.0e7)
            return false;
    return true;
}

// Unrotated graphics are tested against their bounds first, turned ones against their turned frame;
// a half circle's outline is made of curves, which the winding count subdivides.
constexpr double rotations[] = {0.0, 30.0};

class StoredGeometry : public ::testing::TestWithParam<DamagedBounds>
{
protected:
    GraphicPtr pasted(const GraphicPtr &original, double rotation)
    {
        const GraphicList graphics =
            ASDocument::graphicsForData(pasteboardText(original, GetParam().bounds, rotation));
        if (graphics.size() != 1) {
            ADD_FAILURE() << "the pasted graphic did not read";
            return nullptr;
        }
        EXPECT_TRUE(isSane(graphics.first()->bounds()));
        return graphics.first();
    }
};

TEST_P(StoredGeometry, HitTestingFinishes)
{
    for (const double rotation : rotations) {
        const GraphicPtr g = pasted(std::make_shared<ASSemiCircle>(), rotation);
        ASSERT_TRUE(g);
        QElapsedTimer timer;
        timer.start();
        for (const QPointF &p : {QPointF(0, 0), QPointF(50, 40), QPointF(-1e6, 3)})
            (void)g->hitTest(p, false);
        (void)g->hitTest(QPointF(50, 40), true);
        EXPECT_LT(timer.elapsed(), 2000) << rotation;
    }
}

TEST_P(StoredGeometry, DrawingWithAShadowFinishes)
{
    for (const double rotation : rotations) {
        const GraphicPtr g = pasted(std::make_shared<ASRectangle>(), rotation);
        ASSERT_TRUE(g);
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        g->drawInView(&painter, ASDrawContext::output(), false);
        painter.end();
    }
}

TEST_P(StoredGeometry, SpeechBubbleOutlineFinishes)
{
    for (const double rotation : rotations) {
        const GraphicPtr g = pasted(std::make_shared<ASSpeechBubble>(), rotation);
        ASSERT_TRUE(g);
        const QRectF extent = g->bezierPath().bounds();
        EXPECT_TRUE(extent.isNull() || isSane(extent));
        (void)g->hitTest(QPointF(20, 20), false);
    }
}

// Printed as its name, which ctest then names the case by.
void PrintTo(const DamagedBounds &c, std::ostream *os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Pasted, StoredGeometry, ::testing::ValuesIn(damagedBounds));

// What is refused is only the damaged value: the rest of the graphic reads as it was written.
TEST(StoredGeometryValues, OnlyTheDamagedValueIsLost)
{
    auto line = std::make_shared<ASCurvedLine>();
    line->setBounds(QRectF(10, 10, 80, 60));
    line->setControlPoints({QStringLiteral("{0, 0}"), QStringLiteral("{0.5, 1}"), QStringLiteral("{1, 0.25}")});
    line->setModifierRects({QStringLiteral("{{0, 0}, {0.1, 0.1}}"), QStringLiteral("{{0.4, 1}, {0.6, 1}}"),
                            QStringLiteral("{{0.9, 0.2}, {1, 0.3}}")});
    line->setRotation(20);
    const QPointF spot(0.25, 0.75);
    constexpr qint64 Perspective = 32;  // four locations, each with a default corner of its own
    line->addEffect(Perspective, 65535, 65535, 65535, 65535, 65535, 65535, spot, spot, spot, spot, QColor(), false);
    QByteArray text = ASDocument::dataForGraphics(GraphicList{line});
    for (const auto &[written, damaged] : {std::pair<QByteArray, QByteArray>{"\"{0.5, 1}\"", "\"{1e400, 1}\""},
                                           {"\"{{0.9, 0.2}, {1, 0.3}}\"", "\"{{0.9, -1e400}, {1, 0.3}}\""},
                                           {"Rotation = 20.00;", "Rotation = 1e400;"},
                                           {"StrokeLineWidth = 1.00;", "StrokeLineWidth = 1e30;"},
                                           {"\"{0.25, 0.75}\"", "\"{0.25, 1e400}\""}}) {
        ASSERT_TRUE(text.contains(written)) << written.constData();
        text.replace(written, damaged);
    }
    const GraphicList graphics = ASDocument::graphicsForData(text);
    ASSERT_EQ(graphics.size(), 1);
    const auto *back = dynamic_cast<const ASCurvedLine *>(graphics.first().get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->bounds(), QRectF(10, 10, 80, 60));
    // The point beyond any page goes with its handles; damaged handles lie on their point.
    EXPECT_EQ(back->controlPoints(), (QStringList{QStringLiteral("{0, 0}"), QStringLiteral("{1, 0.25}")}));
    ASSERT_EQ(back->modifierRects().size(), 2);
    EXPECT_EQ(back->modifierRects().at(0), QStringLiteral("{{0, 0}, {0.1, 0.1}}"));
    EXPECT_EQ(rectFromString(back->modifierRects().at(1)), QRectF(1, 0.25, 1, 0.25));
    EXPECT_EQ(back->rotation(), 0.0);
    EXPECT_EQ(back->strokeLineWidth(), 1.0);
    // A damaged effect location is the kind's default one: here each corner its own.
    ASCurvedLine fresh;
    const QPointF byDefault(4294967295.0, 0);
    fresh.addEffect(Perspective, 65535, 65535, 65535, 65535, 65535, 65535, byDefault, byDefault, byDefault, byDefault, QColor(), false);
    ASSERT_NE(back->effectDictionaryAtIndex(0), nullptr);
    EXPECT_EQ(*back->effectDictionaryAtIndex(0), *fresh.effectDictionaryAtIndex(0));
}

}  // namespace
