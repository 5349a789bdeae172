// The status panel: the content its window type installs, the panel's size and the close button, and
// the one bezier panel the canvases are given.
#include "ASApplicationContext.h"
#include "AlbumoraResources.h"
#include "HUDContentView.h"
#include "HUDLabel.h"
#include "HUDStatusController.h"
#include "HUDWindow.h"
#include "ImageButton.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds status panels, both directly and through the application context, and checks what they
// show and how long they are kept. The label helper walks a view's child labels so that a test can
// search their texts. The first test compares the two contents inside the panel, the second shows,
// closes and shows one panel again, and the third asks the bezier controller for its panel before
// and after a maker is installed. Pictures are loaded before a panel is built.
QStringList labelsOf(QWidget *view)
{
    QStringList texts;
    for (const HUDLabel *label : view->findChildren<HUDLabel *>())
        texts.append(label->text());
    return texts;
}

TEST(HUDStatusController, TheWindowTypeChoosesTheContentAndTheWindowTakesItsSize)
{
    initAlbumoraResources();
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        HUDStatusController status(type);
        QWidget *shown = type == 1 ? status.bezierView() : status.groupView();
        QWidget *other = type == 1 ? status.groupView() : status.bezierView();
        EXPECT_EQ(shown->parentWidget(), status.contentView());
        // Visibility is asked relative to the content view, so the check works although the panel
        // itself was not put on screen.
        EXPECT_FALSE(other->isVisibleTo(status.contentView()));
        EXPECT_EQ(status.frameSize(), shown->size());
        EXPECT_FALSE(status.contentView()->isCollapsed());
        // The close button stays over the content.
        EXPECT_EQ(status.contentView()->childAt(status.closeButton()->geometry().center()), status.closeButton());
    }
    // The unnamed controller lives until the end of this statement, so its view stays valid while
    // the labels are read.
    EXPECT_TRUE(labelsOf(HUDStatusController(1).bezierView()).join(QLatin1Char(' ')).contains(QStringLiteral("Esc")));
}

TEST(HUDStatusController, ItShowsWhereItIsPutAndTheCloseButtonOrdersItOut)
{
    initAlbumoraResources();
    HUDStatusController status(HUDStatusController::BezierStatusWindowType);
    status.showAtTopLeft(QPoint(120, 80));
    EXPECT_TRUE(status.isShown());
    EXPECT_EQ(status.window()->pos(), QPoint(120, 80));
    QTest::mouseClick(status.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(status.isShown());
    status.showAtTopLeft(QPoint(10, 10));
    EXPECT_TRUE(status.isShown()) << "kept for the next curve";
}

TEST(HUDStatusController, InstalledItIsTheOneBezierPanelMadeOnFirstUse)
{
    initAlbumoraResources();
    ASApplicationContext::Scope scope;
    EXPECT_EQ(ASBezierStatusController::current().windowMadeOnFirstUse(), nullptr) << "none without a maker";
    HUDStatusController::installAsBezierStatusWindow();
    ASBezierStatusWindow *first = ASBezierStatusController::current().windowMadeOnFirstUse();
    ASSERT_NE(first, nullptr);
    // The cast is unchecked: it relies on the installed maker producing this very class.
    EXPECT_EQ(static_cast<HUDStatusController *>(first)->windowType(), HUDStatusController::BezierStatusWindowType);
    EXPECT_EQ(ASBezierStatusController::current().windowMadeOnFirstUse(), first);
}

}  // namespace
