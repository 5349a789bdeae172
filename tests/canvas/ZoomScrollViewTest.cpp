// The zoom scroll view's pop-ups and the canvas as the rulers' client.
#include "ASGraphicView.h"
#include "ASPageView.h"
#include "ASRulerView.h"
#include "ASZoomScrollView.h"
#include "AlbumoraResources.h"
#include "PopUpImageButton.h"
#include "NotificationCenter.h"
#include "RulerView.h"

#include <QScrollBar>

#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// These tests drive an ASZoomScrollView through its public calls and read the result back from its
// pop-ups, scrollers and rulers. Each test gets a new 500 by 400 view from SetUp(), after the
// program's resources are initialised. The pop-up tests add the layer and dpi pop-ups themselves,
// while the zoom pop-up is there from the start. The last two tests put an ASPageView in as
// document view: one lets a canvas inside it toggle the rulers, the other scrolls it and watches
// the notification centre.
class ZoomScrollViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        initAlbumoraResources();
        scroll = std::make_unique<ASZoomScrollView>();
        scroll->resize(500, 400);
    }
    std::unique_ptr<ASZoomScrollView> scroll;
};

// Entry 15 is rewritten in place for the current zoom, so the count stays at 16. At the start
// entry 4 is selected although entry 15 already reads 100%; setting 137 moves the selection to
// entry 15.
TEST_F(ZoomScrollViewTest, TheZoomPopupOffersSixteenItemsAndShowsTheCurrentZoomLast)
{
    PopUpImageButton *zoom = scroll->zoomPopupButton();
    ASSERT_EQ(zoom->count(), 16);
    EXPECT_EQ(zoom->currentIndex(), 4);
    EXPECT_EQ(zoom->itemText(0), QStringLiteral("25%"));
    EXPECT_EQ(zoom->itemText(13), QStringLiteral("2100%"));
    EXPECT_EQ(zoom->itemText(14), QString());
    EXPECT_EQ(zoom->itemText(15), QStringLiteral(" 100%"));
    scroll->setZoomPercent(137);
    EXPECT_EQ(zoom->count(), 16);
    EXPECT_EQ(zoom->currentIndex(), 15);
    EXPECT_EQ(zoom->itemText(15), QStringLiteral(" 137%"));
    EXPECT_EQ(zoom->size(), QSize(62, 16));
    EXPECT_EQ(zoom->focusPolicy(), Qt::NoFocus);
}

TEST_F(ZoomScrollViewTest, LayerNamesComeBeforeTheSeparatorAndEditLayers)
{
    scroll->addLayerPopup();
    // The pop-up starts with two fixed entries, so count() - 2 is the place just before them: the
    // names go in at 0, 1 and 2 as the count grows from 2 to 4.
    for (const char *name : {"Background", "Foreground", "Photos"})
        scroll->insertLayerName(QString::fromLatin1(name), scroll->layerPopupButton()->count() - 2);
    PopUpImageButton *layers = scroll->layerPopupButton();
    ASSERT_EQ(layers->count(), 5);
    EXPECT_EQ(layers->itemText(2), QStringLiteral("Photos"));
    EXPECT_EQ(layers->itemText(4), QStringLiteral("Edit Layers..."));
    // This model pointer is used again after removeAllLayerNames(), so the pop-up has to keep the
    // same model and change its items.
    auto *items = qobject_cast<QStandardItemModel *>(layers->model());
    ASSERT_NE(items, nullptr);
    EXPECT_TRUE(items->item(4)->isEnabled()) << "it opens the Layers window";
    EXPECT_TRUE(items->item(2)->isEnabled());
    scroll->selectLayerNameAtIndex(1);
    EXPECT_EQ(layers->currentIndex(), 1);
    // With five entries the valid indices are 0 to 4, so 9 lies past the end and -1 before the
    // start.
    scroll->selectLayerNameAtIndex(9);
    scroll->removeLayerNameAtIndex(-1);
    scroll->removeLayerNameAtIndex(9);
    EXPECT_EQ(layers->count(), 5) << "indices outside the items do nothing";
    scroll->removeAllLayerNames();
    ASSERT_EQ(layers->count(), 2);
    EXPECT_EQ(layers->itemText(1), QStringLiteral("Edit Layers..."));
    EXPECT_TRUE(items->item(1)->isEnabled());
}

TEST_F(ZoomScrollViewTest, PopupsSitLeftToRightBeforeTheScroller)
{
    scroll->addLayerPopup();
    scroll->addDpiPopup();
    // Qt may put off laying out a widget until it is shown, so the positions are read only after
    // this.
    scroll->show();
    const int zoomX = scroll->zoomPopupButton()->mapTo(scroll.get(), QPoint()).x();
    const int dpiX = scroll->dpiPopupButton()->mapTo(scroll.get(), QPoint()).x();
    const int layerX = scroll->layerPopupButton()->mapTo(scroll.get(), QPoint()).x();
    EXPECT_EQ(dpiX, zoomX + 62);
    EXPECT_EQ(layerX, dpiX + scroll->dpiPopupButton()->width());
    const int scrollerX = scroll->horizontalScrollBar()->mapTo(scroll.get(), QPoint()).x();
    // The pop-ups must touch each other exactly, but the scroller may start further right.
    EXPECT_GE(scrollerX, layerX + 81);
    // The button is 16 high, so this point is on its bottom edge. Bottoms are compared because the
    // scroller may have another height.
    const int bottom = scroll->zoomPopupButton()->mapTo(scroll.get(), QPoint(0, 16)).y();
    EXPECT_EQ(bottom, scroll->horizontalScrollBar()->mapTo(scroll.get(), QPoint(0, scroll->horizontalScrollBar()->height())).y());
}

TEST_F(ZoomScrollViewTest, TheCanvasShowsAndHidesTheRulersAndSizesThemOnce)
{
    auto *backdrop = new ASPageView;
    backdrop->resize(900, 800);
    scroll->setDocumentView(backdrop);
    auto *canvas = new ASGraphicView(backdrop);
    canvas->initCommon();
    ASSERT_EQ(canvas->enclosingScrollView(), scroll.get());

    canvas->toggleRuler(nullptr);
    EXPECT_TRUE(scroll->rulersVisible());
    EXPECT_TRUE(canvas->rulersInited());
    RulerView *horizontal = scroll->horizontalRulerView();
    EXPECT_EQ(horizontal->reservedThicknessForMarkers(), 8.0);
    EXPECT_EQ(horizontal->reservedThicknessForAccessoryView(), 10.0);
    EXPECT_EQ(scroll->verticalRulerView()->reservedThicknessForMarkers(), 8.0);

    // A value other than the 8 set at first showing, so that sizing the rulers a second time would
    // be noticed. The marker does the same for updates: it survives hiding and goes at the next
    // showing.
    horizontal->setReservedThicknessForMarkers(3.0);
    horizontal->setMarkers({QStringLiteral("tab")});
    canvas->toggleRuler(nullptr);
    EXPECT_FALSE(scroll->rulersVisible());
    EXPECT_EQ(horizontal->markers().size(), 1) << "hiding does not update the rulers";
    canvas->toggleRuler(nullptr);
    EXPECT_TRUE(scroll->rulersVisible());
    EXPECT_EQ(horizontal->reservedThicknessForMarkers(), 3.0) << "sized on the first showing only";
    EXPECT_TRUE(horizontal->markers().isEmpty()) << "showing updates the rulers, which keep no markers";
}

TEST_F(ZoomScrollViewTest, ScrollingTellsTheObserversOfViewBounds)
{
    auto *backdrop = new ASPageView;
    backdrop->resize(2000, 2000);
    scroll->setDocumentView(backdrop);
    scroll->show();
    int told = 0;
    // No event loop runs before the count is checked, so the notification has to arrive during
    // setValue(). The observer is removed before the test ends because its callback refers to a
    // local variable.
    NotificationCenter::defaultCenter().addObserver(&told, View::BoundsDidChangeNotification, scroll.get(),
                                                    [&](const Notification &) { ++told; });
    scroll->horizontalScrollBar()->setValue(120);
    NotificationCenter::defaultCenter().removeObserver(&told);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(backdrop->pos().x(), -120);
    const QRectF visible = scroll->documentVisibleRect();
    EXPECT_EQ(visible.x(), 120.0);
    // The backdrop counts y upward: the viewport's top row is the backdrop's highest visible y.
    EXPECT_EQ(visible.y() + visible.height(), 2000.0);
}

}  // namespace
