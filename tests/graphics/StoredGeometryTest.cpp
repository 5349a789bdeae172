// Geometry read from a page or the pasteboard is untrusted: numbers that do not fit on any page (an
// overflowing "1e400" reads as infinity) must be refused at the reader, so that hit-testing, shadows
// and outlines never see them.
#include "ASDocument.h"
#include "ASSemiCircle.h"
#include "ASRectangle.h"
#include "ASSpeechBubble.h"
#include "ASDrawContext.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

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
    {"NotANumber", "{{nan, nan}, {nan, nan}}"},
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

INSTANTIATE_TEST_SUITE_P(Pasted, StoredGeometry, ::testing::ValuesIn(damagedBounds),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
