// End to end through the real program's pieces: the application controller starts the main window on
// a fixture library, the page is edited on the canvas with synthesised mouse and key events as a user
// would, saved with the keyboard shortcut, and the program is quit and started again to see what the
// page file kept.
//
// This is the model for later end-to-end tests: launch() and quit() as a user starts and ends the
// program, restart() as a new process reads its preferences, and the canvas driven only through the
// window's own event delivery (QTest), never by calling the canvas's handlers directly.
#include "ASAppController.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASMainWindow.h"
#include "ASPageGridView.h"
#include "ASWindowController.h"
#include "AppContext.h"
#include "FixtureLibrary.h"
#include "TempHome.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QTest>

namespace {

using fixture::runEventsFor;
using fixture::runEventsUntil;

class EndToEndEditingTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        ASSERT_TRUE(ASAppController::initialize());
        fixture::writeLibrary(ASWindowController::scrapbooksPath());
    }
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
        ASSERT_TRUE(runEventsUntil([this] { return pageShown(); }));
        runEventsFor(50);
    }
    void quit()
    {
        if (m_app && !m_app->isTerminating())
            m_app->myTerminateAction(nullptr);
        m_app.reset();
        runEventsFor(20);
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
        ASSERT_TRUE(runEventsUntil([this, fileName] {
            return controller()->document() && controller()->document()->fileName().endsWith(QLatin1String(fileName))
                   && pageShown();
        }));
        runEventsFor(50);
    }

    std::unique_ptr<ASApplicationContext::Scope> m_scope;
    std::unique_ptr<ASAppController> m_app;
};

TEST_F(EndToEndEditingTest, AShapeDraggedAndNudgedIsWhereItWasLeftAfterSavingAndARestart)
{
    launch();
    // The second page of the first album: the harbour with its white square.
    openPageInGrid(1, "Harbour.albumora");
    const QString path = controller()->document()->fileName();
    ASSERT_EQ(controller()->zoomFactor(), 1.0);
    const GraphicPtr shape = theShape();
    ASSERT_NE(shape, nullptr);
    const QRectF before = pageBounds(*shape);

    // A click on the shape selects it.
    const QPoint grip = pixelsOf(shape->bounds().center());
    ASSERT_TRUE(canvas()->rect().contains(grip + QPoint(40, 0)));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, grip);
    runEventsFor(20);
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1u);
    EXPECT_EQ(canvas()->selectedGraphics().first(), shape);

    // Dragged 40 points to the right in steps, as a hand moves the mouse.
    QTest::mousePress(canvas(), Qt::LeftButton, {}, grip);
    for (int dx = 5; dx <= 40; dx += 5)
        QTest::mouseMove(canvas(), grip + QPoint(dx, 0));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, grip + QPoint(40, 0));
    runEventsFor(20);
    EXPECT_EQ(pageBounds(*shape), before.translated(40, 0));
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Move"));

    // One press of the right arrow key nudges it one point further.
    QTest::keyClick(canvas(), Qt::Key_Right);
    runEventsFor(20);
    EXPECT_EQ(pageBounds(*shape), before.translated(41, 0));
    EXPECT_TRUE(controller()->document()->isDocumentEdited());

    // Saved with the keyboard shortcut of File > Save.
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runEventsFor(20);
    EXPECT_FALSE(controller()->document()->isDocumentEdited());

    restart();
    ASSERT_TRUE(controller()->document()->fileName().endsWith(QLatin1String("Harbour.albumora")));
    const GraphicPtr reopened = theShape();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(pageBounds(*reopened), before.translated(41, 0));
    // The file itself holds the moved square and nothing else.
    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(path, QStringLiteral("Albumora Format"), nullptr));
    GraphicList onDisk;
    for (const GraphicList &layer : reread.graphicsOnPage(0))
        onDisk += layer;
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_EQ(pageBounds(*onDisk.first()), before.translated(41, 0));
}

}  // namespace
