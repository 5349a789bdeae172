// The one road of a change to the canvas: a changed graphic's document tells each page observer once,
// with the rectangle, and the canvas of that page marks exactly that area, once; and a canvas draws,
// hit-tests and renders for the zoom it reads when it draws, whatever zoom was in force when its page
// came in.
#include "CanvasFixture.h"

#include "ASImage.h"

#include <QRegion>

namespace {

// Half a knob image and its slop, in screen pixels, as the knobs are hit.
constexpr double KnobReach = 5.0;

class CanvasChangeChannelTest : public CanvasFixture
{
protected:
    // An album page of 20 pages, each with a filled square on layer 1.
    void makeTwentyPages()
    {
        doc->undoManager()->disableUndoRegistration();
        for (int page = 1; page < 20; ++page)
            doc->addPageWithGraphics(ASDocument::Layers{GraphicList(), GraphicList()});
        for (int page = 0; page < 20; ++page) {
            auto square = std::make_shared<ASRectangle>();
            square->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
            square->setBounds(QRectF(80 + page, 70, 40, 40));
            square->setFillType(1);
            square->setFillColor(Qt::blue);
            doc->insertGraphic(square, 0, 1, page);
        }
        doc->undoManager()->enableUndoRegistration();
    }
    GraphicPtr squareOn(int page) const { return doc->graphicsOnPage(page).value(1).value(0); }
};

struct Heard {
    ASGraphic *graphic;
    ASGraphicChange change;
    QRectF rect;
    int page;
};

class RecordingObserver : public ASPageObserver
{
public:
    void graphicChanged(ASGraphic *graphic, ASGraphicChange change, const QRectF &rect, int page) override
    {
        heard.append({graphic, change, rect, page});
    }
    QList<Heard> heard;
};

TEST_F(CanvasChangeChannelTest, OneFillChangeOnATwentyPageAlbumReachesEachObserverOnceAndTheCanvasMarksItsAreaOnce)
{
    makeTwentyPages();
    canvas->setMultitextPageNum(3);
    ASGraphicView otherPage;  // the canvas of page 0, which must hear nothing to redraw
    otherPage.initCommon();
    otherPage.setWindowController(&host);
    otherPage.setMultitextPageNum(0);
    otherPage.resize(Width, Height);
    RecordingObserver first, second;
    doc->addPageObserver(&first);
    doc->addPageObserver(&second);
    (void)grab();  // what the page's arrival marked is painted
    ASSERT_TRUE(canvas->pendingDisplayRegion().isEmpty());

    const GraphicPtr square = squareOn(3);
    const QRegion before = canvas->pendingDisplayRegion();
    const qint64 marks = canvas->displayRequestCount();
    const qint64 otherMarks = otherPage.displayRequestCount();
    square->setFillColor(Qt::red);

    for (const RecordingObserver *observer : {&first, &second}) {
        ASSERT_EQ(observer->heard.size(), 1);
        const Heard &h = observer->heard.first();
        EXPECT_EQ(h.graphic, square.get());
        EXPECT_EQ(h.change, ASGraphicChange::Look);
        EXPECT_EQ(h.page, 3);
        EXPECT_EQ(h.rect, square->shadowDrawingBoundsWithHandles(true));
    }
    // The canvas of page 3 marks the rectangle it was told, grown by its margin, once.
    EXPECT_EQ(canvas->displayRequestCount(), marks + 1);
    const QRectF told = first.heard.first().rect.adjusted(-16, -16, 16, 16);
    EXPECT_EQ(canvas->pendingDisplayRegion() - before, QRegion(canvas->rectToPixels(told).toAlignedRect()));
    EXPECT_EQ(otherPage.displayRequestCount(), otherMarks);
    doc->removePageObserver(&first);
    doc->removePageObserver(&second);
}

TEST_F(CanvasChangeChannelTest, APageThatArrivesWhileZoomedIsHitDrawnAndRenderedForThatZoom)
{
    // The zoom is 200 % before the page's graphics are even there, as when a page is opened while
    // the view is zoomed.
    host.zoom = 2.0;
    canvas->resize(Width * 2, Height * 2);
    canvas->setVisiblePageRect(QRectF(100, 80, 400, 300));
    auto shape = addRectangle(QRectF(100, 80, 40, 30), Qt::blue);
    auto photo = std::make_shared<ASImage>();
    QImage pixels(20, 20, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(QColor(200, 120, 40));
    photo->setImage(pixels, ASGraphic::FillImage);
    photo->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
    photo->setBounds(QRectF(200, 80, 20, 20));
    photo->setBrightness(20);
    doc->insertGraphic(photo, 0, 1, 0);
    canvas->selectGraphic(shape);

    // The knob squares are 5 screen pixels either side: 2.5 points at 200 %.
    const QPointF corner = shape->bounds().topLeft();
    struct Case {
        QPointF offset;  // from the corner, in points
        bool knob;
    };
    for (const Case &c : {Case{{-2.0, -2.0}, true}, Case{{-KnobReach / 2.0 + 0.1, 0}, true}, Case{{-3.0, -3.0}, false},
                          Case{{-4.5, -4.5}, false}}) {
        EXPECT_EQ(canvas->graphicUnderPoint(corner + c.offset) == shape, c.knob)
            << c.offset.x() << ", " << c.offset.y();
        EXPECT_EQ(shape->knobUnderPoint(corner + c.offset, canvas->zoomFactor()) == 1, c.knob);
    }

    // The knob image keeps its screen size: 8 pixels across at any zoom, centred on the corner.
    const QImage screen = grab();
    const QPoint at = canvas->pageToViewTransform().map(corner).toPoint();
    EXPECT_TRUE(near(screen.pixel(at), QColor(255, 255, 255))) << "the knob's face on the corner";
    EXPECT_TRUE(near(screen.pixel(at + QPoint(-7, -7)), host.background)) << "and no more than 4 pixels out";
    // The photo's adjusted picture was rendered for the zoom it is shown at.
    EXPECT_EQ(photo->cachedCIImage().size(), QSize(40, 40));
}

}  // namespace
