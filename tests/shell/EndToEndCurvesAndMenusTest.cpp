// End to end in the real window: the pointer over a knob shows what a press does (and Ctrl turns it
// into the rotation cursor without a move), a locked square's Delete is disabled in the menu and its
// key deletes nothing, a right-click where two shapes overlap offers both, and an open curve
// double-clicked is drawn on point by point under its status panel and kept through a save and a
// restart.
#include "ASBezierStatusWindow.h"
#include "ASCurvedLine.h"
#include "RealWindowFixture.h"
#include "UndoManager.h"

#include <QContextMenuEvent>
#include <QTimer>

namespace {

// The harbour page of the fixture with, besides its white square, an open curve of three points over
// the square's top edge, bowed upward, and a grey rectangle overlapping the square's lower edge.
class EndToEndCurvesAndMenusTest : public RealWindowTest
{
protected:
    static constexpr double S = fixture::PageSide;

    static QString pagePath()
    {
        return stringByAppendingPathComponent(
            stringByAppendingPathComponent(ASAlbumLibraryController::scrapbooksPath(), QStringLiteral("Summer Holiday")),
            QStringLiteral("Harbour.albumora"));
    }
    void writeLibrary() override
    {
        RealWindowTest::writeLibrary();
        const QString path = pagePath();
        ASDocument page;
        ASSERT_TRUE(page.readFromFile(path, QStringLiteral("Albumora Format"), nullptr));
        const int layer = page.layerCount() - 1;
        auto other = std::make_shared<ASRectangle>();
        other->setBounds(QRectF(S / 4 + 84, S * 3 / 4 - 128, 200, 100));
        other->setFillColor(QColor(120, 120, 120));
        other->setFillType(1);
        page.insertGraphic(other, 0, layer, 0);
        auto curve = std::make_shared<ASCurvedLine>();
        curve->setBounds(QRectF(S / 4, S / 4 - 120, S / 2, 100));
        for (const QPointF &p : {QPointF(S / 4 + 20, S / 4 - 40), QPointF(S / 2, S / 4 - 116), QPointF(S * 3 / 4 - 20, S / 4 - 40)})
            curve->addControlPointAndModifiersAtPoint(p);
        page.insertGraphic(curve, 0, layer, 0);
        ASWindowController window;
        window.setDocument(&page);
        QString error;
        ASSERT_TRUE(page.saveToFile(path, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
        window.setDocument(nullptr);
    }

    GraphicList pageGraphics() const
    {
        GraphicList all;
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            all += layer;
        return all;
    }
    GraphicPtr graphicOfKind(bool curve, const QColor &fill = QColor()) const
    {
        for (const GraphicPtr &g : pageGraphics()) {
            const bool isCurve = dynamic_cast<ASCurvedLine *>(g.get()) != nullptr;
            if (isCurve == curve && (curve || g->fillColor() == fill))
                return g;
        }
        return nullptr;
    }
    bool showsCursor(ASGraphicView::CursorKind kind) const { return canvas()->QWidget::cursor() == canvas()->cursor(kind); }
    // Where a point of the page is in the canvas's pixels, checked to be in view.
    QPoint onScreen(const QPointF &pagePoint) const
    {
        const QPoint p = pixelsOf(pagePoint + canvas()->visiblePageRect().topLeft());
        const QRect shown = canvas()->visibleRegion().boundingRect();
        EXPECT_TRUE(canvas()->visibleRegion().contains(p)) << p.x() << "," << p.y() << " in " << shown.x() << "," << shown.y()
                                                           << " " << shown.width() << "x" << shown.height();
        return p;
    }
};

TEST_F(EndToEndCurvesAndMenusTest, CursorsMenusAndACurveDrawnOnPointByPoint)
{
    launch();
    openPageInGrid(int(controller()->library().pageNamesArray().indexOf(QStringLiteral("Harbour"))), "Harbour.albumora");
    ASSERT_EQ(controller()->zoomFactor(), 1.0);
    const GraphicPtr square = graphicOfKind(false, Qt::white);
    const GraphicPtr grey = graphicOfKind(false, QColor(120, 120, 120));
    auto curve = std::dynamic_pointer_cast<ASCurvedLine>(graphicOfKind(true));
    ASSERT_TRUE(square && grey && curve);
    UndoManager *undo = controller()->document()->undoManager();

    // 1. The square selected, the pointer over its right knob: the resize cursor; Ctrl: the rotation cursor.
    const QPoint middle = onScreen(QPointF(S / 2, S / 2 - 40));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, middle);
    runPendingEvents();
    ASSERT_EQ(canvas()->selectedGraphics(), GraphicList{square});
    const QPoint knob5 = onScreen(QPointF(S * 3 / 4, S / 2));
    QTest::mouseMove(canvas(), knob5);
    runPendingEvents();
    EXPECT_TRUE(showsCursor(ASGraphicView::HResizeCursor));
    QTest::keyPress(canvas(), Qt::Key_Control, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_TRUE(showsCursor(ASGraphicView::MiddleRightRotateCursor)) << "without a mouse move";
    QTest::keyRelease(canvas(), Qt::Key_Control, Qt::NoModifier);
    runPendingEvents();
    EXPECT_TRUE(showsCursor(ASGraphicView::HResizeCursor));

    // 2. Locked: Edit > Delete is disabled and Backspace deletes nothing.
    choose("lock:");
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, middle);
    runPendingEvents();
    ASSERT_EQ(canvas()->selectedGraphics(), GraphicList{square});
    ASSERT_TRUE(square->locked());
    const int steps = undo->undoCount();
    EXPECT_FALSE(menuItem("delete:")->isEnabled());
    EXPECT_TRUE(menuItem("unlock:")->isEnabled());
    QTest::keyClick(canvas(), Qt::Key_Backspace);
    runPendingEvents();
    EXPECT_TRUE(pageGraphics().contains(square));
    EXPECT_EQ(undo->undoCount(), steps) << "no step";
    choose("unlock:");
    choose("deselectAll:");
    ASSERT_TRUE(canvas()->selectedGraphics().isEmpty());

    // 3. A right-click where the square and the grey rectangle overlap offers both; the lower one is chosen.
    const QPoint overlap = onScreen(QPointF(S / 4 + 184, S * 3 / 4 - 108));
    QStringList offered;
    // The menu is modal: it is read and answered from the event loop it runs.
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&offered, &answer] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        answer.stop();
        for (QAction *item : menu->actions())
            offered.append(item->text());
        if (menu->actions().size() == 2)
            menu->actions().at(1)->trigger();  // front to back: the square is the lower one
        menu->close();
    });
    QTest::mousePress(canvas(), Qt::RightButton, {}, overlap);
    // What the window system sends the widget after a right press.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, overlap, canvas()->mapToGlobal(overlap));
    answer.start();
    QApplication::sendEvent(canvas(), &rightClick);
    answer.stop();
    QTest::mouseRelease(canvas(), Qt::RightButton, {}, overlap);
    runPendingEvents();
    EXPECT_EQ(offered.size(), 2) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(canvas()->selectedGraphics(), GraphicList{square});
    // The offscreen platform gives the activation back to no window when a popup closes; a window
    // system gives it to the main window, as the user's next click would.
    window()->activateWindow();
    runPendingEvents();

    // 4. A double-click on the open curve draws on with the status panel over the page; two clicks add
    // two points; Esc ends the drawing.
    // Inside the bow of the curve, which a press on an open curve hits.
    const QPoint onCurve = onScreen(QPointF(S / 2, S / 4 - 66));
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, onCurve);
    runPendingEvents();
    ASSERT_EQ(canvas()->editingBezierGraphic(), curve.get());
    ASBezierStatusWindow *panel = ASBezierStatusController::current().window.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isShown());
    EXPECT_TRUE(showsCursor(ASGraphicView::BezierToolCursor));
    const QList<QPointF> added{{S * 3 / 4, S / 4 - 10}, {S * 3 / 4 + 40, S / 4 + 40}};
    for (const QPointF &p : added) {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, onScreen(p));
        runPendingEvents();
    }
    EXPECT_EQ(curve->numControlPoints(), 5);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Add Point"));
    QTest::keyClick(canvas(), Qt::Key_Escape);
    runPendingEvents();
    EXPECT_EQ(canvas()->editingBezierGraphic(), nullptr);
    EXPECT_FALSE(panel->isShown());

    // 5. Saved with Ctrl+S; after a restart the file holds the curve with its new points.
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());
    const QList<QPointF> expected{{S / 4 + 20, S / 4 - 40}, {S / 2, S / 4 - 116}, {S * 3 / 4 - 20, S / 4 - 40},
                                  added.at(0), added.at(1)};
    restart();
    // The page file itself, read apart from the program, and the page the program opens again.
    ASDocument file;
    ASSERT_TRUE(file.readFromFile(pagePath(), QStringLiteral("Albumora Format"), nullptr));
    std::shared_ptr<ASCurvedLine> stored;
    for (const GraphicList &layer : file.graphicsOnPage(0))
        for (const GraphicPtr &g : layer)
            if (auto c = std::dynamic_pointer_cast<ASCurvedLine>(g))
                stored = c;
    auto reopened = std::dynamic_pointer_cast<ASCurvedLine>(graphicOfKind(true));
    for (const std::shared_ptr<ASCurvedLine> &c : {stored, reopened}) {
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->numControlPoints(), 5);
        const QPointF origin = c->visiblePageOrigin();
        for (qint64 i = 0; i < 5; ++i)
            EXPECT_EQ(c->controlPointAtIndex(i, true) - origin, expected.at(i)) << i;
    }
}

}  // namespace
