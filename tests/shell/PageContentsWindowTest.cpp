// Pages whose contents ask most of the renderer and of hit-testing, opened and used through the real
// main window: a photo seen through its effects, and a press on a crowded page finding the one turned
// graphic it lands on.
#include "RealWindowFixture.h"

#include <cmath>

namespace {


using fixture::near;

QColor inverted(const QColor &c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); }

class PhotoEffectsWindowTest : public RealWindowTest
{
protected:
    // The photo square covers its shape whole (scaling by crop rectangles) with an inversion of its
    // colours (effect kind 1) and nothing else.
    void writeLibrary() override
    {
        fixture::writePhotoLibrary(ASAlbumLibraryController::scrapbooksPath(), 2, [](ASGraphic &square) {
            const QPointF centre(0.5, 0.5);
            square.addEffect(1, 0, 0, 0, 0, 0, 0, centre, centre, centre, centre, QColor(), false);
        });
    }
    // The canvas's colour at a fraction across and down a graphic's bounds.
    QColor shownAt(const ASGraphic &graphic, double fx, double fy) const
    {
        const QRectF b = graphic.bounds();
        return canvas()->grab().toImage().pixelColor(pixelsOf(QPointF(b.x() + b.width() * fx, b.y() + b.height() * fy)));
    }
};

TEST_F(PhotoEffectsWindowTest, APhotoOpenedInTheWindowIsShownThroughItsEffects)
{
    launch();
    const GraphicPtr square = theShape();
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(square->numEffects(), 1);
    // Read back from the page file with its effect, the square shows the photo's halves inverted and
    // the grey page beside it as it is.
    EXPECT_TRUE(near(shownAt(*square, 0.25, 0.5), inverted(fixture::PhotoRed), 12))
        << shownAt(*square, 0.25, 0.5).name().toStdString();
    EXPECT_TRUE(near(shownAt(*square, 0.75, 0.5), inverted(fixture::PhotoBlue), 12))
        << shownAt(*square, 0.75, 0.5).name().toStdString();
    EXPECT_TRUE(near(shownAt(*square, -0.25, 0.5), fixture::PhotoPageGrey, 12));

}

// A page of 400 small squares in rows over its top half and, alone below them, one square turned by
// 45 degrees: every press goes through the page's index of graphics.
constexpr int Columns = 20, Rows = 20;
constexpr double Cell = fixture::PageSide / Columns, Small = Cell * 0.6;
const QRectF turnedBounds(fixture::PageSide / 2 - 100, fixture::PageSide * 0.75 - 100, 200, 200);

class CrowdedPageWindowTest : public RealWindowTest
{
protected:
    void writeLibrary() override
    {
        fixture::writeOnePageLibrary(ASAlbumLibraryController::scrapbooksPath(), QStringLiteral("Crowd"), [](ASDocument &document) {
            const int layer = document.layerCount() - 1;
            for (int row = 0; row < Rows; ++row)
                for (int column = 0; column < Columns; ++column) {
                    auto shape = std::make_shared<ASRectangle>();
                    shape->setBounds(QRectF(column * Cell, row * Cell / 2, Small, Small / 2));
                    shape->setFillColor(QColor(40, 90 + row * 5, 160));
                    shape->setFillType(1);
                    document.insertGraphic(shape, 0, layer, 0);
                }
            auto turned = std::make_shared<ASRectangle>();
            turned->setBounds(turnedBounds);
            turned->setFillColor(QColor(220, 30, 30));
            turned->setFillType(1);
            turned->setRotation(45.0);
            document.insertGraphic(turned, 0, layer, 0);
        });
    }
    // The graphic of the page whose bounds on the page are `bounds`.
    GraphicPtr graphicWithBounds(const QRectF &bounds) const
    {
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            for (const GraphicPtr &g : layer)
                if (pageBounds(*g) == bounds)
                    return g;
        return {};
    }
    // The canvas point of a point on the page.
    QPointF onCanvas(const QPointF &pagePoint, const ASGraphic &anyGraphic) const
    {
        return pagePoint + (anyGraphic.bounds().topLeft() - pageBounds(anyGraphic).topLeft());
    }
};

TEST_F(CrowdedPageWindowTest, APressAmongFourHundredGraphicsSelectsTheTurnedOneOnlyWhereItLies)
{
    launch();
    qsizetype count = 0;
    for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
        count += layer.size();
    ASSERT_EQ(count, Rows * Columns + 1);
    const GraphicPtr turned = graphicWithBounds(turnedBounds);
    ASSERT_NE(turned, nullptr);
    const QPointF centre = turnedBounds.center();
    const double half = turnedBounds.width() / 2;

    const struct
    {
        const char *where;
        QPointF pagePoint;
        bool selectsTurned;
    } presses[] = {
        // Beyond the upright square's side but inside the turned one: its corner points down.
        {"below the upright square, inside the turned corner", centre + QPointF(0, half * 1.3), true},
        {"the middle", centre, true},
        // Inside the upright square's corner, outside the turned one.
        {"the upright square's corner", centre + QPointF(half * 0.9, half * 0.9), false},
    };
    const QPoint empty = pixelsOf(onCanvas(QPointF(20, fixture::PageSide - 20), *turned));
    for (const auto &press : presses) {
        SCOPED_TRACE(press.where);
        // A click on the empty page first, so that each press starts with nothing selected.
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, empty);
        runPendingEvents();
        ASSERT_TRUE(canvas()->selectedGraphics().isEmpty());
        const QPoint at = pixelsOf(onCanvas(press.pagePoint, *turned));
        ASSERT_TRUE(canvas()->rect().contains(at));
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, at);
        runPendingEvents();
        if (press.selectsTurned) {
            ASSERT_EQ(canvas()->selectedGraphics().size(), 1);
            EXPECT_EQ(canvas()->selectedGraphics().first(), turned);
        } else {
            EXPECT_TRUE(canvas()->selectedGraphics().isEmpty());
        }
    }

    // A press on one of the small squares selects that one.
    const QRectF small(7 * Cell, 3 * Cell / 2, Small, Small / 2);
    const GraphicPtr square = graphicWithBounds(small);
    ASSERT_NE(square, nullptr);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(onCanvas(small.center(), *turned)));
    runPendingEvents();
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1);
    EXPECT_EQ(canvas()->selectedGraphics().first(), square);
}

}  // namespace
