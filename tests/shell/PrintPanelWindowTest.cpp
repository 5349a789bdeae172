// File > Print… in the real, maximised window at 50 %: while the print panel is open the canvas
// still shows the page, edge to edge; only while the page renders does it show its "Printing..."
// notice, and afterwards the page again.
#include "ASPrintSystem.h"
#include "ASRenderingView.h"
#include "ASZoomScrollView.h"
#include "RealWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>

#include <functional>

namespace {

// The print panel, answered "save as PDF" after the test looked at the window while it was open.
class WatchedPanelPrintSystem : public ASPrintSystem
{
public:
    bool runJob(const Job &job, ASRenderingView &view) override
    {
        panelOpen();
        Job saved = job;
        saved.showPanels = false;
        saved.pdfFilePath = pdfFile;
        saved.willRender = [&job, this] {
            if (job.willRender)
                job.willRender();
            rendering();
        };
        return ASPrintSystem::runJob(saved, view);
    }
    QString pdfFile;
    std::function<void()> panelOpen;
    std::function<void()> rendering;
};

class PrintPanelWindowTest : public RealWindowTest
{
protected:
    QWidget *viewport() const { return controller()->editController()->scrollView()->viewport(); }
    // The colours just inside and just outside each edge of the page's square, as the window shows it.
    struct Edges {
        bool inside = true;
        bool outside = true;
    };
    Edges squareEdges(const QColor &square) const
    {
        const QImage shot = viewport()->grab().toImage();
        const QRect r = canvas()->pageToViewTransform().mapRect(theShape()->bounds()).toRect().translated(
            canvas()->mapTo(viewport(), QPoint(0, 0)));
        const QPoint c = r.center();
        Edges edges;
        for (const QPoint &in : {QPoint(r.left() + 3, c.y()), QPoint(r.right() - 3, c.y()), QPoint(c.x(), r.top() + 3),
                                 QPoint(c.x(), r.bottom() - 3)})
            edges.inside = edges.inside && fixture::near(shot.pixelColor(in), square, 20);
        for (const QPoint &out : {QPoint(r.left() - 3, c.y()), QPoint(r.right() + 3, c.y()), QPoint(c.x(), r.top() - 3),
                                  QPoint(c.x(), r.bottom() + 3)})
            edges.outside = edges.outside && !fixture::near(shot.pixelColor(out), square, 20);
        return edges;
    }
};

TEST_F(PrintPanelWindowTest, ThePageStaysInViewWhileThePrintPanelIsOpen)
{
    launch();
    window()->showMaximized();
    runPendingEvents();
    // Zoom Out twice: 67 %, then 50 %, the page whole in the maximised window.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(window(), Qt::Key_Minus, Qt::ControlModifier);
    runPendingEvents();
    ASSERT_NEAR(controller()->zoomFactor(), 0.5, 0.01);
    ASSERT_NE(theShape(), nullptr);
    const QColor square = theShape()->fillColor();
    {
        SCOPED_TRACE("before printing");
        const Edges edges = squareEdges(square);
        ASSERT_TRUE(edges.inside && edges.outside);
    }

    WatchedPanelPrintSystem printSystem;
    printSystem.pdfFile = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Printed.pdf";
    bool panelShowedPage = false, printingWhilePanelOpen = true, printingWhileRendering = false;
    printSystem.panelOpen = [&] {
        printingWhilePanelOpen = controller()->document()->printing();
        const Edges edges = squareEdges(square);
        panelShowedPage = edges.inside && edges.outside;
    };
    printSystem.rendering = [&] { printingWhileRendering = controller()->document()->printing(); };
    const struct Installed {
        ASPrintSystem *previous;
        ~Installed() { ASPrintSystem::setCurrent(previous); }
    } installed{ASPrintSystem::setCurrent(&printSystem)};
    QAction *print = menuItem("printPage:");
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
    ASSERT_TRUE(runEventsUntil([&] { return QFileInfo(printSystem.pdfFile).size() > 0; }));
    advanceClock(50);
    runPendingEvents();

    EXPECT_FALSE(printingWhilePanelOpen);
    EXPECT_TRUE(panelShowedPage) << "the canvas hid the page while the print panel was open";
    EXPECT_TRUE(printingWhileRendering);
    EXPECT_FALSE(controller()->document()->printing());
    SCOPED_TRACE("after printing");
    const Edges edges = squareEdges(square);
    EXPECT_TRUE(edges.inside && edges.outside);
}

}  // namespace
