// The edit area applying a zoom: the backdrop and the canvas take their sizes from the layout, the
// graphics get the zoom, the pop-up shows it and the centre of the visible area stays in place.
#include "ASApplicationContext.h"
#include "EditHost.h"
#include "ASCanvasHost.h"
#include "ASDocument.h"
#include "ASEditAreaLayout.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASPageView.h"
#include "ASRectangle.h"
#include "ASRulerView.h"
#include "ASWindowHost.h"
#include "ASZoomScale.h"
#include "ASZoomScrollView.h"
#include "ASZoomSliderHost.h"
#include "PopUpImageButton.h"
#include "RulerView.h"
#include "ScrollView.h"
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>

#include <memory>

namespace {

// Drives an edit controller in a shown 900 x 700 window and checks what a zoom does to page view,
// canvas, rulers, pop-up and scroll position. SetUp builds the document, host and controller;
// zoomTo then plays the window, giving host and controller the same factor. Expected sizes come
// from ASEditAreaLayout, so the tests check that the controller applies the layout, not the
// layout's own sums. The last test runs the other way, from the pop-up to the slider positions the
// host records.
class EditAreaZoomTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        scope = std::make_unique<ASApplicationContext::Scope>();
        // The edit area's rulers are the program's, as the application controller installs them.
        ASRulerView::installAsRulerClass();
        doc = std::make_unique<ASDocument>();
        host.doc = doc.get();
        edit = std::make_unique<ASEditController>();
        host.edit = edit.get();
        edit->setWindowController(&host);
        window.resize(900, 700);
        edit->showPageInView(&window, QRect(0, 0, 900, 700));
        window.show();
        edit->updateView();
    }
    void TearDown() override
    {
        // Reverse of SetUp. The host keeps raw pointers to both objects, so nothing may go through
        // it afterwards.
        edit.reset();
        doc.reset();
        scope.reset();
        TempHomeTest::TearDown();
    }
    void zoomTo(double zoom)
    {
        host.zoom = zoom;
        edit->setZoomFactor(zoom);
    }
    QSizeF expectedBackdrop(double zoom) const
    {
        // 900 x 700 repeats the window size of SetUp; the two have to change together.
        return ASEditAreaLayout::backdropSize(edit->paperSize(), 1, zoom,
                                              {{900, 700}, ASEditController::scrollerWidth(), 0, 0});
    }
    // The centre as a fraction of the page's bounds, so that different zooms compare directly: x
    // 800 in a width of 2000 is 0.4.
    QPointF visibleCentreFraction() const
    {
        const QRectF visible = edit->scrollView()->documentVisibleRect();
        const QSizeF bounds = edit->pageView()->bounds().size();
        return {visible.center().x() / bounds.width(), visible.center().y() / bounds.height()};
    }

    std::unique_ptr<ASApplicationContext::Scope> scope;
    std::unique_ptr<ASDocument> doc;
    EditHost host;
    QWidget window;
    std::unique_ptr<ASEditController> edit;
};

TEST_F(EditAreaZoomTest, TheBackdropAndTheCanvasFollowTheZoom)
{
    const QSizeF paper = edit->paperSize();
    for (double zoom : {1.0, 2.0, 0.5, 3.0}) {
        zoomTo(zoom);
        EXPECT_EQ(QSizeF(edit->pageView()->size()), expectedBackdrop(zoom)) << zoom;
        // value(0) yields null for an empty list, so the assertion below ends the test instead of
        // an index out of range.
        ASGraphicView *canvas = edit->graphicViews().value(0);
        ASSERT_NE(canvas, nullptr);
        // One canvas covers the whole backdrop.
        EXPECT_EQ(QSizeF(canvas->size()), expectedBackdrop(zoom)) << zoom;
        EXPECT_EQ(edit->pageView()->pageSize(), ASEditAreaLayout::scaledPageSize(paper, zoom)) << zoom;
        EXPECT_EQ(edit->zoomScrollView()->zoomPopupButton()->itemText(ASZoomScrollView::CurrentZoomItem).trimmed(),
                  QStringLiteral("%1%").arg(ASZoomScale::zoomPercent(zoom)))
            << zoom;
    }
}

TEST_F(EditAreaZoomTest, ZoomingKeepsTheCentreOfTheVisibleArea)
{
    zoomTo(2.0);
    const QSizeF bounds = edit->pageView()->bounds().size();
    edit->scrollView()->scrollToPoint(QPointF(bounds.width() * 0.4, bounds.height() * 0.6));
    // Taken once, before the loop, so drift adding up over several zooms would show as well.
    const QPointF before = visibleCentreFraction();
    for (double zoom : {3.0, 2.5, 4.0}) {
        zoomTo(zoom);
        const QPointF after = visibleCentreFraction();
        const QSizeF now = edit->pageView()->bounds().size();
        // The tolerance is two document units turned into a fraction: 0.001 for a width of 2000.
        EXPECT_NEAR(after.x(), before.x(), 2.0 / now.width()) << zoom;
        EXPECT_NEAR(after.y(), before.y(), 2.0 / now.height()) << zoom;
    }
}

TEST_F(EditAreaZoomTest, TheSameZoomTwiceLeavesTheGraphicsAndTheScrollPositionAlone)
{
    auto rect = std::make_shared<ASRectangle>();
    doc->insertGraphic(rect, 0, 0, 0);
    zoomTo(2.0);
    EXPECT_EQ(edit->zoomFactor(), 2.0);
    edit->scrollView()->scrollToPoint(QPointF(300, 900));
    const QRectF visible = edit->scrollView()->documentVisibleRect();
    const QString before = rect->description();
    // No zoom reaches a graphic: zooming tells the page's observers nothing.
    struct Observer : ASPageObserver {
        int heard = 0;
        void graphicChanged(ASGraphic *, ASGraphicChange, const QRectF &, int) override { ++heard; }
    } observer;
    // Added after the insertion and the first zoom, so neither counts. The observer is a local and
    // the document outlives it, hence the removal below.
    doc->addPageObserver(&observer);
    // First the zoom already in force, then a trip to 3.0 and back, which must end on the same
    // visible rectangle.
    zoomTo(2.0);
    zoomTo(3.0);
    zoomTo(2.0);
    doc->removePageObserver(&observer);
    EXPECT_EQ(observer.heard, 0);
    EXPECT_EQ(rect->description(), before);
    EXPECT_EQ(edit->scrollView()->documentVisibleRect(), visible);
}

TEST_F(EditAreaZoomTest, TheEditAreaKeepsTheZoomAndTheRulersReadItFromThere)
{
    edit->scrollView()->setRulersVisible(true);
    // 0.0 follows 0.5, so keeping the previous zoom would give 0.5 and fail; 1.0 is expected.
    for (double zoom : {2.0, 0.5, 0.0, 4.0}) {
        zoomTo(zoom);
        const double kept = zoom > 0.0 ? zoom : 1.0;  // a zoom of 0 is no zoom to keep
        EXPECT_DOUBLE_EQ(edit->zoomFactor(), kept) << zoom;
        for (RulerView *ruler : {edit->scrollView()->horizontalRulerView(), edit->scrollView()->verticalRulerView()}) {
            auto *zoomRuler = dynamic_cast<ASRulerView *>(ruler);
            ASSERT_NE(zoomRuler, nullptr);
            EXPECT_DOUBLE_EQ(zoomRuler->zoomFactor(), kept) << zoom;
        }
    }
}

TEST_F(EditAreaZoomTest, ThePopupSetsTheSliderOfTheWindowController)
{
    PopUpImageButton *popup = edit->zoomScrollView()->zoomPopupButton();
    struct Case { int item; double position; int shown; };
    // Item 4 is 100 percent at position 6.0. The last figure is what the position converts back
    // to, hence 1199 rather than a round number.
    const Case cases[] = {{3, 5.09, 66}, {4, 6.0, 100}, {11, 9.537, 1199}, {12, 9.786, 1599}, {13, 10.0, 2100}};
    for (const Case &c : cases) {
        host.sliderPositions.clear();
        popup->setCurrentIndex(c.item);
        // The emitted signal plays the user's choice; comparing whole lists also catches a
        // position sent twice.
        Q_EMIT popup->activated(c.item);
        EXPECT_EQ(host.sliderPositions, QList<double>{c.position}) << c.item;
        EXPECT_EQ(ASZoomScale::zoomPercent(host.zoom), c.shown) << c.item;
    }
    // The empty item and the current-zoom item choose nothing.
    for (int item : {14, 15}) {
        host.sliderPositions.clear();
        popup->setCurrentIndex(item);
        Q_EMIT popup->activated(item);
        EXPECT_TRUE(host.sliderPositions.isEmpty()) << item;
    }
}

} // namespace
