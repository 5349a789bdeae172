// The edit area's selection intake: selection changes of its own document mark the inspectors stale,
// and one update of the edit area's window brings each inspector up to date once.
#include "ASApplicationContext.h"
#include "EditHost.h"
#include "ASCanvasHost.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASWindowHost.h"
#include "HUDWindowController.h"
#include "NotificationCenter.h"
#include "TempHome.h"
#include "WindowUpdates.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace {

// The fixture ties one edit controller to a main and a standalone inspector whose only behaviour
// is to count their update calls. Each test posts a selection change from a canvas, lets a window
// update follow, and compares needsUpdate() with the two counts. The change itself only sets a
// mark; the update of the window given to showPageInView() consumes it and calls the inspectors.
// The two canvases differ in the document behind their window controller, which is what decides
// whether a change counts.
class CountingInspector : public HUDWindowController
{
public:
    void updateFromGraphicView(ASGraphicView *) override { ++updates; }
    int updates = 0;
};

class InspectorIntakeTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        scope = std::make_unique<ASApplicationContext::Scope>();
        doc = std::make_unique<ASDocument>();
        otherDoc = std::make_unique<ASDocument>();
        host.doc = doc.get();
        otherHost.doc = otherDoc.get();
        edit = std::make_unique<ASEditController>();
        edit->setWindowController(&host);
        edit->setMainInspector(&main);
        edit->setStandaloneInspectors({&standalone});
        editWindow.resize(300, 200);
        edit->showPageInView(&editWindow, QRect(0, 0, 300, 200));
        canvas.setWindowController(&host);
        otherCanvas.setWindowController(&otherHost);
    }
    void TearDown() override
    {
        // The controller goes first, while the documents, hosts and inspectors it was given still
        // exist; the application scope goes after everything created under it.
        edit.reset();
        otherDoc.reset();
        doc.reset();
        scope.reset();
        TempHomeTest::TearDown();
    }
    void selectionChangedOn(ASGraphicView &view)
    {
        // The view is passed as the sender, so the receiver can tell which canvas changed. No real
        // selection is altered.
        NotificationCenter::defaultCenter().postNotification(ASGraphicView::SelectionDidChangeNotification, &view);
    }

    std::unique_ptr<ASApplicationContext::Scope> scope;
    std::unique_ptr<ASDocument> doc;
    std::unique_ptr<ASDocument> otherDoc;
    EditHost host;
    EditHost otherHost;
    CountingInspector main;
    CountingInspector standalone;
    QWidget editWindow;
    QWidget panel;
    ASGraphicView canvas;
    ASGraphicView otherCanvas;
    std::unique_ptr<ASEditController> edit;
};

TEST_F(InspectorIntakeTest, ManyChangesBeforeAWindowUpdateGiveOneUpdatePerInspector)
{
    struct Case { const char *name; int changes; int updates; };
    const Case cases[] = {{"no change", 0, 0}, {"one change", 1, 1}, {"a burst of changes", 25, 1}};
    for (const Case &c : cases) {
        // All cases share one fixture, so the counts start again from zero for each.
        main.updates = standalone.updates = 0;
        for (int i = 0; i < c.changes; ++i)
            selectionChangedOn(canvas);
        WindowUpdates::postUpdate(&editWindow);
        // The second update must find the mark already consumed: 25 changes and two updates still
        // give a count of 1.
        WindowUpdates::postUpdate(&editWindow);
        EXPECT_EQ(main.updates, c.updates) << c.name;
        EXPECT_EQ(standalone.updates, c.updates) << c.name;
        EXPECT_FALSE(edit->needsUpdate()) << c.name;
    }
}

TEST_F(InspectorIntakeTest, OnlyTheEditAreasOwnWindowConsumesTheMark)
{
    selectionChangedOn(canvas);
    // The controller was never given this widget, so its update has to leave the mark standing for
    // editWindow.
    WindowUpdates::postUpdate(&panel);
    EXPECT_TRUE(edit->needsUpdate());
    EXPECT_EQ(main.updates, 0);
    WindowUpdates::postUpdate(&editWindow);
    EXPECT_FALSE(edit->needsUpdate());
    EXPECT_EQ(main.updates, 1);
}

TEST_F(InspectorIntakeTest, AChangeOnACanvasOfAnotherDocumentMarksNothing)
{
    selectionChangedOn(otherCanvas);
    EXPECT_FALSE(edit->needsUpdate());
    WindowUpdates::postUpdate(&editWindow);
    EXPECT_EQ(main.updates, 0);
}

TEST_F(InspectorIntakeTest, AnInspectorThatWentAwayIsSkipped)
{
    {
        // This inspector dies at the end of the block while still first in the controller's list.
        // The later update must pass over it and still reach the one listed after it.
        CountingInspector passing;
        edit->setStandaloneInspectors({&passing, &standalone});
    }
    selectionChangedOn(canvas);
    WindowUpdates::postUpdate(&editWindow);
    EXPECT_EQ(main.updates, 1);
    EXPECT_EQ(standalone.updates, 1);
}

TEST_F(InspectorIntakeTest, TheEventLoopAnnouncesTheShownWindowWhenItIsAboutToWait)
{
    editWindow.show();
    selectionChangedOn(canvas);
    selectionChangedOn(canvas);
    // The loop works through what is queued and then waits for the timer.
    QEventLoop loop;
    // Without the timer exec() would not return, as nothing else quits the loop.
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(edit->needsUpdate());
    EXPECT_EQ(main.updates, 1);
}

} // namespace
