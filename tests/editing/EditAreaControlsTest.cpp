// The edit area's grid, snapping, guide, ruler and unit commands and the preferences they write.
#include "ASApplicationContext.h"
#include "EditHost.h"
#include "ASCanvasHost.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASPageView.h"
#include "ASWindowHost.h"
#include "ASZoomScrollView.h"
#include "NotificationCenter.h"
#include "RulerView.h"
#include "TempHome.h"
#include "UserDefaults.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QWidget>

#include <memory>

namespace {

// Runs the edit area's commands on a real controller and canvas, then checks both what the canvas
// or rulers report and what the user defaults hold. SetUp registers the defaults before it builds
// the controller, so that a new canvas starts from known settings. The controller reaches the
// document through the host and shows its page in a plain widget that the fixture owns. Commands
// act on the controller directly, while a change of units goes through the defaults and a
// notification.
class EditAreaControlsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        UserDefaults::resetStandardUserDefaults();
        // As the application shell registers them.
        UserDefaults::standardUserDefaults().registerDefaults(
            {{QStringLiteral("Show Grid"), false}, {QStringLiteral("Show Grid Below"), false},
             {QStringLiteral("Snap To Grid"), false}, {QStringLiteral("Draw Dynamic Guides"), true},
             {QStringLiteral("Units Type"), 0}, {QStringLiteral("Grid Spacing"), 9.0}, {QStringLiteral("Grid Guide Spacing"), 8}});
        scope = std::make_unique<ASApplicationContext::Scope>();
        doc = std::make_unique<ASDocument>();
        host.doc = doc.get();
        edit = std::make_unique<ASEditController>();
        edit->setWindowController(&host);
        edit->showPageInView(&window, QRect(0, 0, 1200, 1100));
        edit->updateView();
    }
    void TearDown() override
    {
        // The controller goes first, while the document and the application scope that it works
        // with still exist.
        edit.reset();
        doc.reset();
        scope.reset();
        UserDefaults::resetStandardUserDefaults();
        TempHomeTest::TearDown();
    }
    // Gives null when there is no canvas, which is why the grid test asserts on it before using
    // it.
    ASGraphicView *canvas() const { return edit->graphicViews().value(0); }
    bool pref(const char *key) const { return UserDefaults::standardUserDefaults().boolForKey(QLatin1String(key)); }

    std::unique_ptr<ASApplicationContext::Scope> scope;
    std::unique_ptr<ASDocument> doc;
    EditHost host;
    QWidget window;
    std::unique_ptr<ASEditController> edit;
};

TEST_F(EditAreaControlsTest, GridCommandsFlipEachModeAndRecordIt)
{
    ASSERT_NE(canvas(), nullptr);
    EXPECT_EQ(canvas()->showsGrid(), 0);
    EXPECT_FALSE(pref("Show Grid"));
    EXPECT_FALSE(pref("Show Grid Below"));
    struct Step { const char *name; void (ASEditController::*command)(QObject *); int mode; bool above; bool below; };
    // The rows run in order on one canvas, and each starts from the state the row before it left.
    // Mode 0 is no grid, 1 above and 2 below. The two preferences are never both true here: going
    // from above to below clears one and sets the other.
    const Step steps[] = {
        {"grid above", &ASEditController::toggleGridAbove, 1, true, false},
        {"above switches to below", &ASEditController::toggleGridBelow, 2, false, true},
        {"below again hides it", &ASEditController::toggleGridBelow, 0, false, false},
        {"below from none", &ASEditController::toggleGridBelow, 2, false, true},
        {"hide while below", &ASEditController::hideGrid, 0, false, false},
        {"hide while hidden changes nothing", &ASEditController::hideGrid, 0, false, false},
        {"above again", &ASEditController::toggleGridAbove, 1, true, false},
        {"hide while above", &ASEditController::hideGrid, 0, false, false},
    };
    for (const Step &step : steps) {
        (edit.get()->*step.command)(nullptr);
        EXPECT_EQ(canvas()->showsGrid(), step.mode) << step.name;
        EXPECT_EQ(pref("Show Grid"), step.above) << step.name;
        EXPECT_EQ(pref("Show Grid Below"), step.below) << step.name;
    }
}

TEST_F(EditAreaControlsTest, SnappingAndGuidesFlip)
{
    edit->snapToGrid(nullptr);
    EXPECT_TRUE(canvas()->snapsToGrid());
    EXPECT_TRUE(pref("Snap To Grid"));
    edit->snapToGrid(nullptr);
    EXPECT_FALSE(canvas()->snapsToGrid());
    EXPECT_FALSE(pref("Snap To Grid"));
    // Guides are registered as on, so the first command turns them off, unlike snapping, which
    // starts off.
    EXPECT_TRUE(pref("Draw Dynamic Guides"));
    edit->drawAlignmentGuides(nullptr);
    EXPECT_FALSE(pref("Draw Dynamic Guides"));
    edit->drawAlignmentGuides(nullptr);
    EXPECT_TRUE(pref("Draw Dynamic Guides"));
}

TEST_F(EditAreaControlsTest, TheUnitsTypeChoosesTheRulersUnits)
{
    struct Case { int units; const char *name; };
    // Only 0 and 1 have units of their own besides points. Numbers outside the known range, such
    // as 7 and -1, fall back to points.
    const Case cases[] = {{0, "Inches"}, {1, "Centimeters"}, {2, "Points"}, {7, "Points"}, {-1, "Points"}};
    for (const Case &c : cases) {
        UserDefaults::standardUserDefaults().setInteger(c.units, QStringLiteral("Units Type"));
        // The preference is written directly here, so the notification is what tells the edit area
        // to set its rulers again.
        NotificationCenter::defaultCenter().postNotification(QStringLiteral("ASUnitsTypeChanged"));
        ScrollView *scroll = edit->scrollView();
        EXPECT_EQ(scroll->horizontalRulerView()->measurementUnits(), QLatin1String(c.name)) << c.units;
        EXPECT_EQ(scroll->verticalRulerView()->measurementUnits(), QLatin1String(c.name)) << c.units;
    }
}

TEST_F(EditAreaControlsTest, HidingTheRulersGivesTheirRoomToTheBackdrop)
{
    ScrollView *scroll = edit->scrollView();
    // The test works from either starting state: it notes whether the rulers were shown, and that
    // decides whether the backdrop must grow or shrink.
    const bool shown = scroll->rulersVisible();
    const QSize before = edit->pageView() ? edit->pageView()->size() : QSize();
    edit->toggleRulers(nullptr);
    EXPECT_NE(scroll->rulersVisible(), shown);
    // The page view is measured right after the command, so the new layout has to be in place by
    // the time toggleRulers returns.
    const QSize after = edit->pageView()->size();
    // In a window larger than the page the backdrop fills the room, which the rulers share.
    if (shown) {
        EXPECT_GT(after.width(), before.width());
        EXPECT_GT(after.height(), before.height());
    } else {
        EXPECT_LT(after.width(), before.width());
        EXPECT_LT(after.height(), before.height());
    }
}

} // namespace
