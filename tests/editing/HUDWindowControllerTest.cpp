// The inspector's real window as its controller drives it: a frameless tool window kept on top that
// shows and hides with the controller, keeps its origin, collapses to the pill and expands again
// around its top edge and centre, is moved by dragging its background, and collapses or expands on a
// double click there.
#include "HUDContentView.h"
#include "HUDTestSupport.h"
#include "HUDTextPopUpButton.h"
#include "HUDWindow.h"
#include "HUDWindowController.h"
#include "ImageButton.h"
#include "TempHome.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QTest>

namespace {

using namespace hudtest;

class HUDWindowControllerTest : public HUDControlTest
{
protected:
    void SetUp() override { UserDefaults::resetStandardUserDefaults(); }
    void TearDown() override { UserDefaults::resetStandardUserDefaults(); }
    TempHome home;
};

TEST_F(HUDWindowControllerTest, TheWindowIsAFramelessTranslucentToolWindowKeptOnTopThatRefusesFocusAtFirst)
{
    HUDWindowController inspector(HUDWindowController::NonContextualMode, nullptr);
    ASSERT_TRUE(inspector.isWindowLoaded());
    HUDWindow *window = inspector.window();
    EXPECT_EQ(window->windowType(), Qt::Tool);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window->contentView(), inspector.contentView());
    // The main inspector in its contextual mode waits for its first use.
    HUDWindowController contextual(HUDWindowController::ContextualMode, nullptr);
    EXPECT_FALSE(contextual.isWindowLoaded());
    contextual.orderFront();
    EXPECT_TRUE(contextual.isWindowLoaded());
    EXPECT_TRUE(contextual.window()->isVisible());
    contextual.orderOut();
    EXPECT_FALSE(contextual.window()->isVisible());
    EXPECT_FALSE(contextual.isWindowVisible());
}

TEST_F(HUDWindowControllerTest, TheCloseButtonShowsTheModesPicturesAndTheChooserWaitsForTools)
{
    struct Case {
        int mode;
        const char *images;
    } cases[] = {{HUDWindowController::ContextualMode, "HUDMinimizeButton|HUDMinimizeButton1"},
                 {HUDWindowController::NonContextualMode, "HUDCloseButton|HUDCloseButton1"},
                 {HUDWindowController::StandaloneMode, "HUDCloseButton|HUDCloseButton1"}};
    for (const Case &c : cases) {
        HUDWindowController inspector(c.mode, nullptr);
        EXPECT_EQ(inspector.closeButton()->componentImageString(), QString::fromLatin1(c.images)) << c.mode;
        EXPECT_FALSE(inspector.toolsPopup()->isEnabled());
    }
    HUDWindowController main(HUDWindowController::ContextualMode, nullptr);
    main.window();
    main.setInspectorMode(HUDWindowController::NonContextualMode);
    EXPECT_EQ(main.closeButton()->componentImageString(), QStringLiteral("HUDCloseButton|HUDCloseButton1"));
}

TEST_F(HUDWindowControllerTest, CollapsingKeepsTheTopEdgeAndTheCentreAndExpandingRestoresThem)
{
    HUDWindowController inspector(HUDWindowController::ContextualMode, nullptr);
    inspector.toolsPopupAction(2);
    inspector.setWindowOrigin(QPointF(300, 500));
    inspector.orderFront();
    HUDWindow *window = inspector.window();
    const QSize panel(HUDWindowController::EmptyPanelSize.width(),
                      HUDWindowController::EmptyPanelSize.height() + HUDWindowController::TitleBarHeight);
    EXPECT_EQ(window->geometry(), QRect(QPoint(300, 500), panel));
    EXPECT_TRUE(inspector.titleBarView()->isVisible());
    EXPECT_FALSE(inspector.contentView()->isCollapsed());

    const double centre = QRectF(window->geometry()).center().x();
    inspector.collapseButtonAction();
    EXPECT_TRUE(inspector.isCollapsed());
    EXPECT_EQ(window->geometry(), QRect(300 + (200 - 40) / 2, 500, 40, 19));
    EXPECT_DOUBLE_EQ(QRectF(window->geometry()).center().x(), centre);
    EXPECT_EQ(inspector.windowOrigin(), QPointF(380, 500));
    EXPECT_TRUE(inspector.contentView()->isCollapsed());
    EXPECT_FALSE(inspector.titleBarView()->isVisible());

    // The pill has no title bar: a tool chosen (the Tools menu, a double click) expands it again.
    inspector.toolsPopupAction(2);
    EXPECT_EQ(window->geometry(), QRect(QPoint(300, 500), panel));
    // The chooser sits in the middle of the title bar.
    const QRect chooser = inspector.toolsPopup()->geometry();
    EXPECT_EQ(chooser.x(), (panel.width() - chooser.width()) / 2);
}

TEST_F(HUDWindowControllerTest, AnOpenNonContextualInspectorClosesWithItsButtonAndComesBackCollapsedUntilAToolIsChosen)
{
    HUDWindowController inspector(HUDWindowController::NonContextualMode, nullptr);
    inspector.forceOpen();
    inspector.toolsPopupAction(4);
    ASSERT_TRUE(inspector.window()->isVisible());
    QTest::mouseClick(inspector.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(inspector.window()->isVisible());
    EXPECT_FALSE(inspector.isWindowVisible());
    EXPECT_TRUE(inspector.isCollapsed());
    // Opened again it is still collapsed; choosing a tool opens it on that tool.
    inspector.forceOpen();
    EXPECT_TRUE(inspector.window()->isVisible());
    EXPECT_TRUE(inspector.isCollapsed());
    inspector.orderOut();
    inspector.toolsPopupAction(4);
    EXPECT_TRUE(inspector.window()->isVisible());
    EXPECT_FALSE(inspector.isCollapsed());
    EXPECT_EQ(inspector.selectedToolsTag(), 4);
}

TEST_F(HUDWindowControllerTest, ADoubleClickOnTheBackgroundCollapsesAndOnThePillWithNothingSelectedChangesNothing)
{
    HUDWindowController inspector(HUDWindowController::ContextualMode, nullptr);
    inspector.toolsPopupAction(6);
    inspector.setWindowOrigin(QPointF(200, 200));
    inspector.orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.window()));
    QTest::mouseDClick(inspector.contentView(), Qt::LeftButton, {}, QPoint(100, 80));
    EXPECT_TRUE(inspector.isCollapsed());
    EXPECT_EQ(inspector.window()->size(), HUDWindowController::CollapsedSize);
    // The pill expands to the tool of the selection's kind (InspectorControllerTest); with nothing
    // selected there is none.
    QTest::mouseDClick(inspector.contentView(), Qt::LeftButton, {}, QPoint(20, 9));
    EXPECT_TRUE(inspector.isCollapsed());
    EXPECT_EQ(inspector.window()->pos(), QPoint(280, 200));

    // A standalone inspector keeps its tool: a double click does not close it.
    HUDWindowController standalone(HUDWindowController::StandaloneMode, nullptr);
    int closed = 0;
    QObject::connect(&standalone, &HUDWindowController::standaloneInspectorClosed, [&closed] { ++closed; });
    standalone.setStandaloneToolTag(2, QPointF(50, 50));
    QTest::mouseDClick(standalone.contentView(), Qt::LeftButton, {}, QPoint(100, 80));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(standalone.isWindowVisible());
}

TEST_F(HUDWindowControllerTest, DraggingTheBackgroundMovesTheWindowAndTheOriginFollowsAFractionalOriginIsKept)
{
    HUDWindowController inspector(HUDWindowController::StandaloneMode, nullptr);
    inspector.setStandaloneToolTag(2, QPointF(40.5, 70.25));
    EXPECT_EQ(inspector.windowOrigin(), QPointF(40.5, 70.25));
    EXPECT_EQ(inspector.window()->pos(), QPoint(41, 70));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.window()));
    QWidget *background = inspector.contentView();
    QTest::mousePress(background, Qt::LeftButton, {}, QPoint(100, 100));
    // A hand's jitter within a click is no drag: the presses of a double click stay where they are.
    QTest::mouseMove(background, QPoint(102, 101));
    EXPECT_EQ(inspector.window()->pos(), QPoint(41, 70));
    QTest::mouseMove(background, QPoint(130, 110));
    QTest::mouseRelease(background, Qt::LeftButton, {}, QPoint(130, 110));
    EXPECT_EQ(inspector.window()->pos(), QPoint(71, 80));
    EXPECT_EQ(inspector.windowOrigin(), QPointF(71, 80));
}

TEST_F(HUDWindowControllerTest, ShowingTheInspectorLeavesTheKeyboardWithTheWindowTheUserWorksIn)
{
    QWidget main;
    main.resize(300, 200);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.activateWindow();
    QTest::qWait(20);
    HUDWindowController inspector(HUDWindowController::NonContextualMode, nullptr);
    inspector.forceOpen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(inspector.window()));
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_FALSE(inspector.window()->isKeyWindow());
    EXPECT_FALSE(inspector.contentView()->drawsKeyLook());
}

}  // namespace
