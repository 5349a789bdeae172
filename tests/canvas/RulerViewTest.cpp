// The rulers: unit sizes and labels by zoom and unit, and the ticks they draw.
#include "ASRulerView.h"
#include "ASPageView.h"
#include "ASZoomScrollView.h"

#include <QScrollBar>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct UnitCase {
    const char *units;
    double zoom;
    double unitSize;
    qint64 multiplier, divider, labelMultiplier;
    QStringList labels;  // steps 0, 1, 2 … on the horizontal ruler
};

TEST(RulerViewTest, UnitSizeAndLabelsFollowTheZoomAndTheUnits)
{
    const QString half = QString(QChar(0x00BD)), quarter = QString(QChar(0x00BC)), threeQuarters = QString(QChar(0x00BE));
    const UnitCase cases[] = {
        {"Inches", 1.0, 72.0, 1, 1, 1, {"0", "1", "2", "3"}},
        {"Inches", 4.0, 144.0, 1, 2, 1, {"", half, "1", "1" + half, "2"}},
        {"Inches", 8.0, 144.0, 1, 4, 1, {"", quarter, half, threeQuarters, "1", "1" + quarter}},
        {"Inches", 0.25, 36.0, 2, 1, 1, {"0", "2", "4"}},
        {"Centimeters", 0.25, 28.3464567 * 0.25 * 5, 5, 1, 1, {"0", "5", "10"}},
        {"Centimeters", 1.0, 28.3464567 * 2, 2, 1, 1, {"0", "2", "4"}},
        {"Points", 1.0, 100.0, 1, 1, 100, {"0", "100", "200"}},
        {"Points", 4.0, 200.0, 1, 2, 100, {"0", "50", "100"}},
    };
    for (const UnitCase &c : cases) {
        SCOPED_TRACE(std::string(c.units) + " at " + std::to_string(c.zoom));
        ASRulerView ruler(nullptr, Qt::Horizontal);
        ruler.setMeasurementUnits(QString::fromLatin1(c.units));
        const double zoom = c.zoom;
        ruler.setZoomSource([zoom] { return zoom; });
        EXPECT_NEAR(ruler.unitSize(), c.unitSize, 1e-9);
        EXPECT_EQ(ruler.unitMultiplier(), c.multiplier);
        EXPECT_EQ(ruler.unitDivider(), c.divider);
        EXPECT_EQ(ruler.labelMultiplier(), c.labelMultiplier);
        for (qsizetype l = 0; l < c.labels.size(); ++l)
            EXPECT_EQ(ruler.labelForStep(l), c.labels.at(l)) << "step " << l;
    }
}

TEST(RulerViewTest, TheRulerFollowsTheZoomOfItsSourceWithoutBeingTold)
{
    // The ruler keeps no zoom of its own: the view's zoom changing is enough, and a source that
    // answers no usable zoom rules at 1.
    double viewZoom = 1.0;
    ASRulerView ruler(nullptr, Qt::Horizontal);
    ruler.setMeasurementUnits(QStringLiteral("Inches"));
    EXPECT_DOUBLE_EQ(ruler.unitSize(), 72.0) << "no source: zoom 1";
    ruler.setZoomSource([&viewZoom] { return viewZoom; });
    struct Step {
        double zoom;
        double unitSize;
        qint64 divider;
    };
    const Step steps[] = {{4.0, 144.0, 2}, {0.25, 36.0, 1}, {0.0, 72.0, 1}, {-3.0, 72.0, 1}, {1.0, 72.0, 1}};
    for (const Step &step : steps) {
        viewZoom = step.zoom;
        EXPECT_DOUBLE_EQ(ruler.zoomFactor(), step.zoom > 0.0 ? step.zoom : 1.0) << step.zoom;
        EXPECT_DOUBLE_EQ(ruler.unitSize(), step.unitSize) << step.zoom;
        EXPECT_EQ(ruler.unitDivider(), step.divider) << step.zoom;
    }
    // The units still count: points at zoom 4 are ruled in hundreds, halved.
    viewZoom = 4.0;
    ruler.setMeasurementUnits(QStringLiteral("Points"));
    EXPECT_DOUBLE_EQ(ruler.unitSize(), 200.0);
    EXPECT_EQ(ruler.labelMultiplier(), 100);
}

TEST(RulerViewTest, TheVerticalRulerCountsDownwardFromTheOrigin)
{
    ASRulerView vertical(nullptr, Qt::Vertical);
    vertical.setMeasurementUnits(QStringLiteral("Inches"));
    vertical.setZoomSource([] { return 8.0; });
    const QString quarter = QString(QChar(0x00BC)), half = QString(QChar(0x00BD)), threeQuarters = QString(QChar(0x00BE));
    const QStringList expected{"", quarter, half, threeQuarters, "1", "1" + quarter};
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(vertical.labelForStep(-i), expected.at(i)) << "step " << -i;
    EXPECT_FALSE(vertical.isFlipped());
}

class RulerDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASRulerView::installAsRulerClass();
        scroll = std::make_unique<ASZoomScrollView>();
        scroll->resize(400, 300);
        scroll->setHasHorizontalRuler(true);
        scroll->setHasVerticalRuler(true);
        scroll->setRulersVisible(true);
        ruler = static_cast<ASRulerView *>(scroll->horizontalRulerView());
        ruler->setMeasurementUnits(QStringLiteral("Inches"));
        ruler->setZoomSource([] { return 1.0; });
        // Room above the rule for the labels, as the canvas reserves it.
        ruler->setReservedThicknessForMarkers(8.0);
        ruler->setReservedThicknessForAccessoryView(10.0);
        // No document view and no scroll: the document's x = 0 is the ruler's left edge.
        ruler->setOriginOffset(0.0);
    }
    void TearDown() override { ScrollView::setRulerViewMaker(nullptr); }

    QImage image() { return ruler->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static bool dark(QRgb pixel) { return qGray(pixel) < 100; }
    // Outside the picture counts as not marked.
    static bool darkAt(const QImage &picture, int x, int y) { return picture.rect().contains(x, y) && dark(picture.pixel(x, y)); }

    std::unique_ptr<ASZoomScrollView> scroll;
    ASRulerView *ruler = nullptr;
};

TEST_F(RulerDrawingTest, TicksGetShorterForHalvesQuartersAndEighths)
{
    const QImage picture = image();
    const int bottom = picture.height() - 1;
    struct Tick {
        int x;
        int length;
    };
    // Inches at zoom 1: inch ticks across the rule, halves 8 long, quarters and eighths 5.
    for (const Tick &t : {Tick{72, 16}, Tick{144, 16}, Tick{36, 8}, Tick{18, 5}, Tick{45, 5}, Tick{63, 5}}) {
        SCOPED_TRACE(t.x);
        EXPECT_TRUE(dark(picture.pixel(t.x, bottom - (t.length - 1))));
        EXPECT_FALSE(dark(picture.pixel(t.x, bottom - t.length - 1)));
    }
    EXPECT_FALSE(dark(picture.pixel(58, bottom))) << "nothing finer than eighths";
}

TEST_F(RulerDrawingTest, LabelsAreDrawnUnlessTheFirstLabelSaysNone)
{
    auto labelPixels = [](const QImage &picture) {
        int count = 0;
        for (int y = 0; y < picture.height() - 9; ++y)
            for (int x = 75; x < 88; ++x)
                count += dark(picture.pixel(x, y)) ? 1 : 0;
        return count;
    };
    EXPECT_GT(labelPixels(image()), 0) << "the label 1 next to the first inch";

    QImage plain(ruler->size(), QImage::Format_RGB32);
    plain.fill(Qt::white);
    {
        QPainter painter(&plain);
        ruler->drawMarksInRect(&painter, QRectF(0, plain.height() - 16, 400, 16), 72.0, 0, 400, 0.0, ASRulerView::NoLabels);
    }
    EXPECT_EQ(labelPixels(plain), 0);
}

struct ZeroCase {
    const char *name;
    QPoint pageCorner;  // the page's top-left pixel in the backdrop, y down
    QPoint scroll;      // scroll bar values
};

TEST_F(RulerDrawingTest, BothRulersPutTheirZeroOnThePageCornerWhereverTheViewIsScrolled)
{
    // The offsets are given as the edit area gives them: the page's x, and its top less one in the
    // backdrop's upward units. The zero tick, one whole rule long, must then sit on the page's first
    // pixel column and row as the viewport shows them, not a rule thickness further on.
    auto *backdrop = new ASPageView;
    backdrop->resize(2000, 2000);
    scroll->setDocumentView(backdrop);
    scroll->show();
    auto *vertical = static_cast<ASRulerView *>(scroll->verticalRulerView());
    vertical->setMeasurementUnits(QStringLiteral("Inches"));
    vertical->setZoomSource([] { return 1.0; });
    const ZeroCase cases[] = {
        {"not scrolled", {100, 60}, {0, 0}},
        {"scrolled", {300, 500}, {250, 420}},
        {"page corner at the viewport edge", {140, 90}, {140, 90}},
    };
    for (const ZeroCase &c : cases) {
        SCOPED_TRACE(c.name);
        ruler->setOriginOffset(c.pageCorner.x());
        vertical->setOriginOffset(2000.0 - c.pageCorner.y() - 1.0);
        scroll->horizontalScrollBar()->setValue(c.scroll.x());
        scroll->verticalScrollBar()->setValue(c.scroll.y());

        const QImage top = image();
        const int bottom = top.height() - 1;
        const int x = c.pageCorner.x() - c.scroll.x();
        EXPECT_TRUE(dark(top.pixel(x, bottom)));
        EXPECT_TRUE(dark(top.pixel(x, bottom - 14))) << "a whole-unit tick";
        EXPECT_FALSE(darkAt(top, x - 1, bottom));
        EXPECT_FALSE(darkAt(top, x + 1, bottom));

        const QImage side = vertical->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int right = side.width() - 1;
        const int y = c.pageCorner.y() - c.scroll.y();
        EXPECT_TRUE(dark(side.pixel(right, y)));
        EXPECT_TRUE(dark(side.pixel(right - 14, y))) << "a whole-unit tick";
        EXPECT_FALSE(darkAt(side, right, y - 1));
        EXPECT_FALSE(darkAt(side, right, y + 1));
    }
}

}  // namespace
