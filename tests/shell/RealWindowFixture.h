#pragma once
// The real program started on a fixture library and driven as a user drives it: launch() and quit()
// as a user starts and ends the program, restart() as a new process reads its preferences, and the
// canvas of the design area reached only through the window's own event delivery (QTest), never by
// calling the canvas's handlers directly. End-to-end tests derive from it.
#include "ASAppController.h"
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASMainWindow.h"
#include "ASPageGridView.h"
#include "ASWindowController.h"
#include "FixtureLibrary.h"
#include "TempHome.h"
#include "UserDefaults.h"

#include <QTest>

#include <memory>

class RealWindowTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        ASSERT_TRUE(ASAppController::initialize());
        writeLibrary();
    }
    // The library the program finds on its first start; the fixture's unless a test writes its own.
    virtual void writeLibrary() { fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath()); }
    void TearDown() override
    {
        quit();
        m_scope.reset();
        TempHomeTest::TearDown();
    }

    // The program started as the user starts it, with the library loaded and its page open.
    void launch()
    {
        m_app = std::make_unique<ASAppController>();
        m_app->setTerminator([](QObject *) {});
        m_app->applicationDidFinishLaunching(nullptr);
        ASSERT_NE(controller(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        ASSERT_TRUE(fixture::runEventsUntil([this] { return pageShown(); }));
        fixture::runEventsFor(50);
    }
    void quit()
    {
        if (m_app && !m_app->isTerminating())
            m_app->myTerminateAction(nullptr);
        m_app.reset();
        fixture::runEventsFor(20);
    }
    // A second start reads the preferences from disk as a new process would.
    void restart()
    {
        quit();
        UserDefaults::resetStandardUserDefaults();
        ASSERT_TRUE(ASAppController::initialize());
        launch();
    }

    ASWindowController *controller() const { return m_app ? m_app->windowController() : nullptr; }
    ASMainWindow *window() const { return controller() ? controller()->mainWindow() : nullptr; }
    ASGraphicView *canvas() const
    {
        ASEditController *edit = controller() ? controller()->editController() : nullptr;
        return edit ? edit->selectedGraphicView() : nullptr;
    }
    bool pageShown() const { return canvas() && canvas()->document() && !canvas()->pageIsHidden(); }
    // The page's only graphic.
    GraphicPtr theShape() const
    {
        GraphicList all;
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            all += layer;
        return all.size() == 1 ? all.first() : GraphicPtr();
    }
    // A graphic's bounds on the page, without the canvas's page origin.
    static QRectF pageBounds(const ASGraphic &graphic) { return graphic.bounds().translated(-graphic.visiblePageOrigin()); }
    // Where a point in the canvas's units is in the canvas's pixels.
    QPoint pixelsOf(const QPointF &canvasPoint) const { return canvas()->pageToViewTransform().map(canvasPoint).toPoint(); }

    void openPageInGrid(int index, const char *fileName)
    {
        ASPageGridView *grid = window()->pageTable;
        const QPoint cell = grid->cellForPageIndex(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(cell.x(), cell.y())).center());
        ASSERT_TRUE(fixture::runEventsUntil([this, fileName] {
            return controller()->document() && controller()->document()->fileName().endsWith(QLatin1String(fileName))
                   && pageShown();
        }));
        fixture::runEventsFor(50);
    }

    std::unique_ptr<ASApplicationContext::Scope> m_scope;
    std::unique_ptr<ASAppController> m_app;
};
