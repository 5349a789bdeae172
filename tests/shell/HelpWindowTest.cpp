// The smart-template help window: its box is the only writer of "DisableSmartTemplateHelp", both ways,
// and every showing is centred at the help view's size, whatever frame was kept from before.
#include "ASHelpWindowController.h"
#include "TempHome.h"
#include "UserDefaults.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

UserDefaults &defaults() { return UserDefaults::standardUserDefaults(); }

class HelpWindowTest : public TempHomeTest
{
protected:
    // Centred, give or take the pixels of the window frame, which is known only once it was shown.
    static bool centred(const QWidget *window)
    {
        const QPoint d = window->frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
        return std::abs(d.x()) <= 3 && std::abs(d.y()) <= 3;
    }
};

TEST_F(HelpWindowTest, TheBoxWritesThePreferenceBothWays)
{
    struct Case {
        const char *label;
        QList<bool> clicks;  // the box's state after each click, in order
        bool stored;
    } cases[] = {
        {"ticked, then closed", {true}, true},
        {"ticked and unticked before closing", {true, false}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        defaults().removeObjectForKey(ASHelpWindowController::DisableSmartTemplateHelpKey);
        ASHelpWindowController help(nullptr);
        help.showViewIndex(0, QStringLiteral("Smart Template Instructions"));
        help.showWindow();
        ASSERT_NE(help.window(), nullptr);
        EXPECT_EQ(help.window()->windowTitle(), QStringLiteral("Smart Template Instructions"));
        for (bool state : c.clicks) {
            QTest::mouseClick(help.dontShowAgainCheckbox(), Qt::LeftButton, {},
                              QPoint(8, help.dontShowAgainCheckbox()->height() / 2));
            ASSERT_EQ(help.dontShowAgainCheckbox()->isChecked(), state);
        }
        QTest::mouseClick(help.doneButton(), Qt::LeftButton);
        EXPECT_FALSE(help.window()->isVisible());
        EXPECT_TRUE(defaults().hasStoredValue(ASHelpWindowController::DisableSmartTemplateHelpKey));
        EXPECT_EQ(defaults().boolForKey(ASHelpWindowController::DisableSmartTemplateHelpKey), c.stored);
    }
}

TEST_F(HelpWindowTest, EveryShowingIsCentredAtTheHelpViewsSize)
{
    QList<QSize> sizes;
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        ASHelpWindowController help(nullptr);
        help.showViewIndex(index, QStringLiteral("Help"));
        help.showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help.window()));
        // The help view is the window's whole content.
        EXPECT_EQ(help.window()->size(), help.helpView()->size());
        EXPECT_TRUE(help.helpView()->isAncestorOf(help.doneButton()));
        EXPECT_TRUE(centred(help.window()));
        // Moved away and closed: the kept frame is where it was left, and the next showing is centred.
        help.window()->move(help.window()->pos() + QPoint(120, 80));
        help.doneAction();
        EXPECT_FALSE(defaults().dataForKey(QStringLiteral("Window Frame ") + ASHelpWindowController::FrameAutosaveName).isEmpty());
        help.showWindow();
        EXPECT_TRUE(centred(help.window()));
        sizes.append(help.window()->size());
    }
    EXPECT_NE(sizes.first(), sizes.last()) << "each help view brings its own size";
    // A second run's window starts from the kept frame and is centred all the same.
    ASHelpWindowController later(nullptr);
    later.showViewIndex(0, QStringLiteral("Help"));
    later.showWindow();
    EXPECT_TRUE(centred(later.window()));
}

} // namespace
