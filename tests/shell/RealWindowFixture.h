#pragma once
// The real program started on a fixture library and driven as a user drives it: launch() and quit()
// as a user starts and ends the program, restart() as a new process reads its preferences, and the
// canvas of the design area reached only through the window's own event delivery (QTest), never by
// calling the canvas's handlers directly. Every test that starts the program derives from it.
//
// - The library the program finds is the fixture's (FixtureLibrary.h) unless the test writes its
//   own in writeLibrary(), or none.
// - The welcome window is switched off ("SkipWelcomeWindow"), so launch() reaches the main window at
//   once, unless the test asks for it (showsWelcomeWindow()).
// - ProgramTest<Controller> starts a controller of that class (a test's own subclass that watches
//   part of it); RealWindowTest starts the program's own.
// - The program's own delays and timers run on the fixture's manual clock: advanceClock() lets one
//   pass, runPendingEvents() runs what is due now, and runEventsUntil() moves the clock on while it
//   polls, so no test waits for real time to pass.
// - The program's end is recorded, not carried out: terminations counts the calls.
#include "ASAlbumLibraryController.h"
#include "ASAppController.h"
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASMainWindow.h"
#include "ASPageGridView.h"
#include "ASWindowController.h"
#include "EventLoop.h"
#include "FixtureLibrary.h"
#include "RunLoop.h"
#include "TempHome.h"
#include "UserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

template <class Controller>
class ProgramTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        ASSERT_TRUE(ASAppController::initialize());
        if (!showsWelcomeWindow())
            UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("SkipWelcomeWindow"));
        writeLibrary();
    }
    // Whether the program greets the user with the welcome window as it would on a new computer.
    virtual bool showsWelcomeWindow() const { return false; }
    // The library the program finds on its first start; the fixture's unless a test writes its own.
    virtual void writeLibrary() { fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath()); }
    // The fixture library with the graphic added on the top layer of the page the program opens on, for
    // a writeLibrary() of a test's own; saved through a window as the program saves it.
    void writeLibraryAddingToFirstPage(const std::shared_ptr<ASGraphic> &graphic)
    {
        fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath());
        const QString path = ASAlbumLibraryController::scrapbooksPath() + QStringLiteral("/Summer Holiday/Beach.albumora");
        ASDocument document;
        QString error;
        ASSERT_TRUE(document.readFromFile(path, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
        document.insertGraphic(graphic, 0, document.layerCount() - 1, 0);
        ASWindowController window;
        window.setDocument(&document);
        ASSERT_TRUE(document.saveToFile(path, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
        window.setDocument(nullptr);
    }
    void TearDown() override
    {
        quit();
        m_scope.reset();
        TempHomeTest::TearDown();
    }

    // The controller as the program makes it, not yet launched.
    Controller &start()
    {
        m_app = std::make_unique<Controller>();
        m_app->setTerminator([this](QObject *) { ++terminations; });
        return *m_app;
    }
    // The program started as the user starts it; with a library, its page open and read whole (the
    // change count the reading leaves is reset one pass after the page is read) and on the canvas.
    void launch()
    {
        if (!m_app)
            start();
        m_app->applicationDidFinishLaunching(nullptr);
        ASSERT_NE(controller(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        if (QFileInfo::exists(ASAlbumLibraryController::libraryFilePath())) {
            ASSERT_TRUE(runEventsUntil([this] { return pageOpenedWhole(); }));
        }
        runPendingEvents();
    }
    void quit()
    {
        if (m_app && !m_app->isTerminating())
            m_app->myTerminateAction(nullptr);
        m_app.reset();
        runPendingEvents();
    }
    // A second start reads the preferences from disk as a new process would.
    void restart()
    {
        quit();
        UserDefaults::resetStandardUserDefaults();
        ASSERT_TRUE(ASAppController::initialize());
        launch();
    }

    static void runPendingEvents() { eventloop::runPendingEvents(); }
    static void advanceClock(int milliseconds) { eventloop::advanceClock(milliseconds); }
    static bool runEventsUntil(const std::function<bool()> &condition) { return eventloop::runEventsUntil(condition); }

    ASWindowController *controller() const { return m_app ? m_app->windowController() : nullptr; }
    ASMainWindow *window() const { return controller() ? controller()->mainWindow() : nullptr; }
    ASGraphicView *canvas() const
    {
        ASEditController *edit = controller() ? controller()->editController() : nullptr;
        return edit ? edit->selectedGraphicView() : nullptr;
    }
    bool pageShown() const { return canvas() && canvas()->document() && !canvas()->pageIsHidden(); }
    bool pageOpenedWhole() const
    {
        return controller() && controller()->document() && !controller()->document()->isDocumentEdited() && pageShown();
    }
    // Every graphic of a document's first page, layer after layer, back to front.
    static GraphicList onPage(const ASDocument &document)
    {
        GraphicList all;
        for (const GraphicList &layer : document.graphicsOnPage(0))
            all += layer;
        return all;
    }
    // The page's only graphic.
    GraphicPtr theShape() const
    {
        const GraphicList all = onPage(*controller()->document());
        return all.size() == 1 ? all.first() : GraphicPtr();
    }
    // A graphic's bounds on the page, without the canvas's page origin.
    static QRectF pageBounds(const ASGraphic &graphic) { return graphic.bounds().translated(-graphic.visiblePageOrigin()); }
    // Where a point in the canvas's units is in the canvas's pixels.
    QPoint pixelsOf(const QPointF &canvasPoint) const { return canvas()->pageToViewTransform().map(canvasPoint).toPoint(); }

    // A drag entering a widget at a point, moving there and dropping, as the system delivers it; the
    // action the widget took, or IgnoreAction when it refused at any step.
    static Qt::DropAction deliverDrop(QWidget *to, const QMimeData &data, const QPoint &at)
    {
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to, &enter);
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to, &move);
        if (!move.isAccepted())
            return Qt::IgnoreAction;
        QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(to, &drop);
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }

    // A menu item of the window by its action name, after every menu has validated its items as
    // opening it does; null when no menu holds it.
    QAction *menuItem(const char *action) const
    {
        const QMenuBar *bar = window()->menuBar();
        for (QMenu *menu : bar->findChildren<QMenu *>()) {
            emit menu->aboutToShow();
            for (QAction *item : menu->actions())
                if (item->objectName() == QLatin1String(action))
                    return item;
        }
        return nullptr;
    }
    // Chooses the item as a user does: it is there and enabled.
    void choose(const char *action)
    {
        QAction *item = menuItem(action);
        ASSERT_NE(item, nullptr) << action;
        ASSERT_TRUE(item->isEnabled()) << action;
        item->trigger();
    }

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
        runPendingEvents();
    }

    RunLoop::ManualClock clock;
    std::unique_ptr<ASApplicationContext::Scope> m_scope;
    std::unique_ptr<Controller> m_app;
    int terminations = 0;
};

using RealWindowTest = ProgramTest<ASAppController>;
