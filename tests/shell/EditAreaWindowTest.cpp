// The edit area in the real main window: the button bar's zoom slider zooms the page about the centre
// of what is in view, and a two-page spread shows both its pages side by side on the one canvas.
#include "ASPageView.h"
#include "ASRectangle.h"
#include "AppContext.h"
#include "ASInspectorWindows.h"
#include "HUDWindowController.h"
#include "ImageButton.h"
#include "ASZoomScrollView.h"
#include "ASDoubleSlider.h"
#include "PathUtilities.h"
#include "PopUpImageButton.h"
#include "PropertyList.h"
#include "RealWindowFixture.h"

#include <QEventLoop>
#include "ASSplitView.h"
#include <QStyleOptionSlider>
#include <QTimer>

namespace {


QColor colorAt(const QImage &image, const QPoint &at)
{
    return image.pixelColor(at);
}

using fixture::near;

class EditAreaWindowTest : public RealWindowTest
{
protected:
    ScrollView *scrollView() const { return controller()->editController()->scrollView(); }
    // The page point (without the canvas's page origin) at the centre of the scroll view's viewport.
    QPointF pagePointAtViewportCentre() const
    {
        QWidget *viewport = scrollView()->viewport();
        const QPointF pixels = canvas()->mapFrom(viewport, viewport->rect().center());
        return pixels / controller()->zoomFactor() - canvas()->visiblePageRect().topLeft();
    }
    QPointF visibleCentreFraction() const
    {
        const QRectF visible = scrollView()->documentVisibleRect();
        const QSizeF bounds = controller()->editController()->pageView()->bounds().size();
        return {visible.center().x() / bounds.width(), visible.center().y() / bounds.height()};
    }
    // Drags the slider's thumb by dx pixels, as a hand does.
    void dragZoomSlider(int dx)
    {
        ASDoubleSlider *slider = window()->zoomSlider;
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        const QPoint thumb =
            slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
        QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(slider, thumb + QPoint(dx * step / 4, 0));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, thumb + QPoint(dx, 0));
        runPendingEvents();
    }
};

TEST_F(EditAreaWindowTest, ZoomingWithTheSliderKeepsTheCentreOfWhatIsInView)
{
    launch();
    ASSERT_EQ(controller()->zoomFactor(), 1.0);
    // Somewhere off the page's middle, so that a zoom about any other point would show.
    const QSizeF bounds = controller()->editController()->pageView()->bounds().size();
    scrollView()->scrollToPoint(QPointF(bounds.width() * 0.1, bounds.height() * 0.95));
    runPendingEvents();
    const QPointF fraction = visibleCentreFraction();
    const QPointF point = pagePointAtViewportCentre();

    dragZoomSlider(30);
    const double zoom = controller()->zoomFactor();
    ASSERT_GT(zoom, 1.2);
    EXPECT_EQ(controller()->editController()->zoomScrollView()->zoomPopupButton()->currentText().trimmed(),
              QStringLiteral("%1%").arg(int(zoom * 100)));
    const QSizeF now = controller()->editController()->pageView()->bounds().size();
    EXPECT_NEAR(visibleCentreFraction().x(), fraction.x(), 2.0 / now.width());
    EXPECT_NEAR(visibleCentreFraction().y(), fraction.y(), 2.0 / now.height());
    // The unscaled margin of the backdrop lets the page point drift by a few points at most.
    EXPECT_NEAR(pagePointAtViewportCentre().x(), point.x(), 4.0);
    EXPECT_NEAR(pagePointAtViewportCentre().y(), point.y(), 4.0);

    // Further in, and part of the way back out, still about the same place.
    for (int dx : {30, -20}) {
        const double before = controller()->zoomFactor();
        dragZoomSlider(dx);
        ASSERT_NE(controller()->zoomFactor(), before) << dx;
        EXPECT_NEAR(pagePointAtViewportCentre().x(), point.x(), 4.0) << dx;
        EXPECT_NEAR(pagePointAtViewportCentre().y(), point.y(), 4.0) << dx;
    }
}

class CountingInspector : public HUDWindowController
{
public:
    void updateFromGraphicView(ASGraphicView *) override { ++updates; }
    void centerWindowUnderSelectedGraphics() override { ++centrings; }
    int updates = 0;
    int centrings = 0;
};

// Runs the event loop as the program does, waiting for events between passes (which the fixture's
// processEvents loop never does, so the windows' once-per-pass update would not come).
void runEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST_F(EditAreaWindowTest, TheInspectorHearsOfSelectionChangesOncePerWindowUpdateAndFollowsTheWindow)
{
    launch();
    CountingInspector inspector;
    ASInspectorWindows::setMain(&inspector);
    const GraphicPtr disc = controller()->document()->graphicsOnPage(0).value(1).value(0);
    ASSERT_NE(disc, nullptr);
    const QPoint onDisc = canvas()->pageToViewTransform().map(disc->bounds().center()).toPoint();
    const QPoint offDisc = canvas()->pageToViewTransform().map(disc->bounds().topLeft() - QPointF(30, 30)).toPoint();
    struct Step { const char *name; QPoint at; qsizetype selected; };
    const Step steps[] = {{"a click on the disc", onDisc, 1}, {"a click beside it", offDisc, 0}, {"on it again", onDisc, 1}};
    for (const Step &step : steps) {
        inspector.updates = 0;
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, step.at);
        runEventLoopFor(30);
        EXPECT_EQ(canvas()->selectedGraphics().size(), step.selected) << step.name;
        EXPECT_EQ(inspector.updates, 1) << step.name;
    }
    // A rubber band over the disc changes the selection at many moves; the inspector hears once.
    inspector.updates = 0;
    QTest::mousePress(canvas(), Qt::LeftButton, {}, offDisc);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(canvas(), offDisc + (onDisc - offDisc) * step / 5);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, offDisc + (onDisc - offDisc) * 2);
    runEventLoopFor(30);
    EXPECT_EQ(canvas()->selectedGraphics().size(), 1u);
    EXPECT_EQ(inspector.updates, 1);

    window()->move(window()->pos() + QPoint(15, 10));
    runEventLoopFor(30);
    EXPECT_GE(inspector.centrings, 1);
    ASInspectorWindows::setMain(nullptr);
}

TEST_F(EditAreaWindowTest, TheLayerPopupOfTheEditAreaShowsTheBottomLayerAloneAndThenAllAgain)
{
    launch();
    PopUpImageButton *layers = controller()->editController()->zoomScrollView()->layerPopupButton();
    ASSERT_NE(layers, nullptr);
    EXPECT_TRUE(layers->isVisible());
    EXPECT_EQ(layers->itemText(0), QStringLiteral("Foreground"));
    EXPECT_EQ(layers->itemText(1), QStringLiteral("Background"));
    EXPECT_EQ(layers->currentIndex(), 0);
    // The pop-up shows the layer's whole name, not "Foregrou…".
    EXPECT_EQ(layers->drawnTitle(), QStringLiteral("Foreground"));
    const GraphicPtr disc = controller()->document()->graphicsOnPage(0).value(1).value(0);
    ASSERT_NE(disc, nullptr);
    const QPoint centre = canvas()->mapTo(window(), canvas()->pageToViewTransform().map(disc->bounds().center()).toPoint());
    EXPECT_TRUE(near(window()->grab().toImage().pixelColor(centre), QColor(250, 220, 40)));

    // The arrow keys choose in the pop-up as the mouse does.
    QTest::keyClick(layers, Qt::Key_Down);
    runPendingEvents();
    EXPECT_EQ(controller()->document()->selectedLayerIndex(), 0);
    EXPECT_FALSE(controller()->document()->layerAtIndexIsVisible(1));
    EXPECT_TRUE(near(window()->grab().toImage().pixelColor(centre), QColor(110, 180, 240)));  // the sky behind the disc

    QTest::keyClick(layers, Qt::Key_Up);
    runPendingEvents();
    EXPECT_EQ(controller()->document()->selectedLayerIndex(), 1);
    EXPECT_TRUE(near(window()->grab().toImage().pixelColor(centre), QColor(250, 220, 40)));
}

TEST_F(EditAreaWindowTest, TheOpenDrawerComesBackOnePointWiderAfterAQuit)
{
    launch();
    QTest::mouseClick(window()->favoritesTab, Qt::LeftButton);
    runPendingEvents();
    ASSERT_EQ(controller()->openDrawerIndex(), 2);
    ASSERT_EQ(controller()->editController()->openDrawerIndex(), 2);
    const int width = window()->drawerSuperview->width();
    ASSERT_GT(width, 0);
    restart();
    EXPECT_EQ(UserDefaults::standardUserDefaults().doubleForKey(QStringLiteral("Scrapbook Drawer Width")), width + 1.0);
    EXPECT_EQ(controller()->openDrawerIndex(), 2);
    EXPECT_EQ(window()->designSplitView->sizes().at(2), width + 1);
}

// A library of one album holding one spread: two 432-point pages side by side, a red square on the
// left page and a blue one on the right.
class SpreadWindowTest : public EditAreaWindowTest
{
protected:
    static constexpr double Side = 432.0;
    void writeLibrary() override
    {
        const QString scrapbooks = ASAlbumLibraryController::scrapbooksPath();
        const QString folder = stringByAppendingPathComponent(scrapbooks, QStringLiteral("Spreads"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString page = stringByAppendingPathComponent(folder, QStringLiteral("Fold.albumora"));
        {
            ASDocument document;
            document.setDimensionInfo(ASDocument::blankPageDimensionInfo(QSizeF(Side, Side), true));
            document.setBackgroundColor(Qt::white);
            document.setDrawBackgroundColor(true);
            for (const auto &[x, colour] : {std::pair{Side / 4, QColor(220, 30, 30)}, std::pair{Side * 5 / 4, QColor(30, 60, 220)}}) {
                auto square = std::make_shared<ASRectangle>();
                square->setBounds(QRectF(x, Side / 4, Side / 2, Side / 2));
                square->setFillColor(colour);
                square->setFillType(1);
                square->setDrawsStroke(false);
                document.insertGraphic(square, 0, document.layerCount() - 1, 0);
            }
            ASWindowController previews;
            previews.setDocument(&document);
            QString error;
            ASSERT_TRUE(document.saveToFile(page, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
            previews.setDocument(nullptr);
        }
        const QVariantMap album{{QStringLiteral("PagePaths"), QVariantList{page}},
                                {QStringLiteral("PageNames"), QVariantList{QStringLiteral("Fold")}},
                                {QStringLiteral("PageSpreads"), QVariantList{true}},
                                {QStringLiteral("SelectedPageIndex"), qint64(0)},
                                {QStringLiteral("PageWidth"), Side},
                                {QStringLiteral("PageHeight"), Side}};
        ASSERT_TRUE(PropertyList::writeXmlFile(stringByAppendingPathComponent(folder, QStringLiteral("Spreads.albumoraad")), album));
        const QVariantMap library{{QStringLiteral("AlbumPaths"), QVariantList{folder}},
                                  {QStringLiteral("AlbumNames"), QVariantList{QStringLiteral("Spreads")}},
                                  {QStringLiteral("SelectedAlbumIndex"), qint64(0)}};
        ASSERT_TRUE(PropertyList::writeXmlFile(stringByAppendingPathComponent(scrapbooks, QStringLiteral("Library.xml")), library));
    }
};

TEST_F(SpreadWindowTest, ASpreadShowsBothPagesSideBySide)
{
    launch();
    ASSERT_TRUE(controller()->selectedPageIsSpread());
    controller()->zoomToFit();
    runPendingEvents();
    const double zoom = controller()->zoomFactor();
    ASSERT_LT(zoom, 1.0);
    // One canvas and one page on the backdrop, twice as wide as high.
    ASSERT_EQ(controller()->editController()->numberOfPages(), 1);
    const QRectF page = canvas()->visiblePageRect();
    EXPECT_EQ(page.size(), QSizeF(2 * Side, Side));
    EXPECT_EQ(controller()->editController()->pageView()->pageSize(), QSizeF(std::trunc(2 * Side * zoom), std::trunc(Side * zoom)));

    // Both pages in view at once: the left one's red square beside the right one's blue square.
    const QImage shot = window()->grab().toImage();
    const auto at = [this, &page](double fx, double fy) {
        const QPointF pixels = canvas()->pageToViewTransform().map(page.topLeft() + QPointF(page.width() * fx, page.height() * fy));
        return canvas()->mapTo(window(), pixels.toPoint());
    };
    QWidget *viewport = scrollView()->viewport();
    const QRect inView(viewport->mapTo(window(), QPoint(0, 0)), viewport->size());
    for (double fx : {0.0, 1.0})
        for (double fy : {0.0, 1.0})
            EXPECT_TRUE(inView.contains(at(fx, fy))) << fx << ", " << fy;
    EXPECT_TRUE(near(colorAt(shot, at(0.25, 0.5)), QColor(220, 30, 30)));
    EXPECT_TRUE(near(colorAt(shot, at(0.75, 0.5)), QColor(30, 60, 220)));
    EXPECT_TRUE(near(colorAt(shot, at(0.5, 0.1)), Qt::white, 70));  // the fold between them, not a square
    EXPECT_TRUE(near(colorAt(shot, at(0.05, 0.5)), Qt::white));
    EXPECT_TRUE(near(colorAt(shot, at(0.95, 0.5)), Qt::white));
}

}  // namespace
