// The main inspector's window in the real program: a frameless tool window kept above the main
// window, collapsing and expanding on a double click on its background (one collapse request per
// double click), and taking the keyboard only once a text field in it is clicked, after which the
// typing goes to that field.
#include "HUDContentView.h"
#include "HUDTextField.h"
#include "HUDWindow.h"
#include "HUDWindowController.h"
#include "NotificationCenter.h"
#include "RealWindowFixture.h"

#include <QEventLoop>
#include <QTimer>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWindow>

namespace {

// The edit area brings the inspectors up to date when the event loop is about to wait, as after a
// click in the program.
inline void letTheWindowUpdate()
{
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

using eventloop::runEventsFor;

class InspectorWindowTest : public RealWindowTest
{
protected:
    // Opens the non-contextual main inspector on a tool from the Tools menu, as the user does: the
    // inspector fills the menu with the tools of the selection.
    void openFromTheToolsMenu(int toolTag)
    {
        QMenu *tools = m_app->inspectorToolsMenu();
        ASSERT_NE(tools, nullptr);
        QAction *item = nullptr;
        for (QAction *offered : tools->actions())
            if (offered->objectName() == QLatin1String("inspectorToolsAction:") && offered->data().toInt() == toolTag)
                item = offered;
        ASSERT_NE(item, nullptr) << "tool " << toolTag << " is not in the Tools menu";
        item->trigger();
        runEventsFor(50);
    }
    // A click on the page's square selects it.
    void selectTheSquare()
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(theShape()->bounds().center()));
        letTheWindowUpdate();
    }
};

TEST_F(InspectorWindowTest, TheMainInspectorFloatsAboveTheMainWindowCollapsesOnDoubleClicksAndTakesTheKeyboardForItsField)
{
    UserDefaults::standardUserDefaults().setBool(false, QStringLiteral("Show Contextual Inspector"));
    launch();
    window()->activateWindow();
    runEventsFor(20);
    HUDWindowController *inspector = m_app->smartInspector();
    ASSERT_NE(inspector, nullptr);
    selectTheSquare();
    EXPECT_FALSE(inspector->isWindowVisible()) << "not contextual: the selection leaves it hidden";
    openFromTheToolsMenu(2);
    HUDWindow *hud = inspector->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(hud));
    runEventsFor(20);

    // A frameless tool window over the main window.
    EXPECT_TRUE(hud->isVisible());
    EXPECT_EQ(hud->windowType(), Qt::Tool);
    EXPECT_TRUE(hud->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(hud->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(inspector->isCollapsed());

    // One collapse request per double click on its background. Not contextual, the inspector closes
    // on it as on its close button, and the Tools menu opens it again.
    int requests = 0;
    NotificationCenter::defaultCenter().addObserver(this, HUDContentView::CollapseInspectorNotification, nullptr,
                                                    [&requests](const Notification &) { ++requests; });
    HUDContentView *background = inspector->contentView();
    const QPoint onBody(background->width() / 2, background->height() - 10);
    QTest::mouseDClick(background, Qt::LeftButton, {}, onBody);
    runEventsFor(20);
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(hud->isVisible());
    openFromTheToolsMenu(2);
    EXPECT_TRUE(hud->isVisible());
    EXPECT_FALSE(inspector->isCollapsed());

    // Made contextual from its menu item, it collapses to the pill and expands again, to the tool of
    // the selection's kind.
    m_app->toggleInspectorMenuItem()->trigger();
    runEventsFor(20);
    ASSERT_EQ(inspector->inspectorMode(), HUDWindowController::ContextualMode);
    QTest::mouseDClick(background, Qt::LeftButton, {}, onBody);
    runEventsFor(20);
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(hud->isVisible());
    EXPECT_TRUE(inspector->isCollapsed());
    EXPECT_EQ(hud->size(), HUDWindowController::CollapsedSize);
    QTest::mouseDClick(background, Qt::LeftButton, {}, QPoint(20, 9));
    runEventsFor(20);
    EXPECT_EQ(requests, 3);
    EXPECT_FALSE(inspector->isCollapsed());
    EXPECT_EQ(inspector->selectedToolsTag(), 2);
    EXPECT_TRUE(hud->isVisible());
    NotificationCenter::defaultCenter().removeObserver(this);

    // A panel's text field: until it is clicked, the keyboard stays with the main window.
    auto *field = new HUDTextField(inspector->panelView());
    field->setGeometry(20, 20, 100, 19);
    field->show();
    runEventsFor(20);
    EXPECT_FALSE(hud->acceptsKeyboard());
    EXPECT_EQ(QApplication::activeWindow(), window());
    EXPECT_EQ(QGuiApplication::focusWindow(), window()->windowHandle());
    QTest::keyClick(QGuiApplication::focusWindow(), '7');
    runEventsFor(20);
    EXPECT_TRUE(field->text().isEmpty());

    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(10, 9));
    runEventsFor(20);
    EXPECT_TRUE(hud->acceptsKeyboard());
    EXPECT_TRUE(hud->isKeyWindow());
    EXPECT_TRUE(inspector->contentView()->drawsKeyLook());
    ASSERT_EQ(QGuiApplication::focusWindow(), hud->windowHandle());
    // Typed as the keyboard types: to the window that has the keyboard.
    for (char c : std::string("2.5"))
        QTest::keyClick(QGuiApplication::focusWindow(), c);
    runEventsFor(20);
    EXPECT_EQ(field->text(), QStringLiteral("2.5"));

    // Back in the main window, the inspector gives the keyboard up again.
    window()->activateWindow();
    runEventsFor(20);
    EXPECT_FALSE(hud->acceptsKeyboard());
    EXPECT_FALSE(inspector->contentView()->drawsKeyLook());
}

}  // namespace
