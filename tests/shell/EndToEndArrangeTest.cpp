// End to end through the real program: on a page of three shapes the user groups two from the Arrange
// menu, drags the group's corner knob, brings it to the front, deletes the third with Backspace and
// takes that back with Ctrl+Z; the page saved and the program started again hold what was left.
#include "RealWindowFixture.h"

#include "Beep.h"
#include "UndoManager.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// Where each shape stands on the page (page points), and the one the test leaves alone.
const QRectF Third(100, 100, 100, 100);
const QRectF First(300, 300, 100, 80);
const QRectF Second(450, 350, 120, 100);

class EndToEndArrangeTest : public RealWindowTest
{
protected:
    // One page, "Shapes", with three rectangles: the third frontmost, then the first, then the second.
    void writeLibrary() override
    {
        fixture::writeOnePageLibrary(ASAlbumLibraryController::scrapbooksPath(), QStringLiteral("Shapes"), [](ASDocument &page) {
            int index = 0;
            for (const QRectF &bounds : {Third, First, Second}) {
                auto shape = std::make_shared<ASRectangle>();
                shape->setBounds(bounds);
                shape->setFillType(1);
                shape->setFillColor(QColor(60 * (index + 1), 90, 140));
                shape->setDrawsStroke(false);
                page.insertGraphic(shape, index++, page.layerCount() - 1, 0);
            }
        });
    }

    GraphicList layer() const
    {
        const ASDocument *page = controller()->document();
        return page->graphicsOnPage(0).at(page->selectedLayerIndex());
    }
    GraphicPtr standingAt(const QRectF &pageRect) const
    {
        for (const GraphicPtr &g : layer())
            if (pageBounds(*g) == pageRect)
                return g;
        return {};
    }
    // The menu bar's menu of that title.
    QMenu *menu(const QString &title) const
    {
        for (QAction *entry : window()->menuBar()->actions())
            if (entry->menu() && entry->text() == title)
                return entry->menu();
        return nullptr;
    }
    // Opens the menu as the user does, and answers its item for the action, enabled or not.
    QAction *openItem(QMenu *in, const QString &action)
    {
        in->popup(window()->mapToGlobal(QPoint(10, 10)));
        runPendingEvents();
        for (QAction *item : in->findChildren<QAction *>())
            if (item->objectName() == action)
                return item;
        return nullptr;
    }
    void choose(QMenu *in, const QString &action)
    {
        QAction *item = openItem(in, action);
        ASSERT_NE(item, nullptr) << action.toStdString();
        EXPECT_TRUE(item->isEnabled()) << action.toStdString();
        item->trigger();
        in->hide();
        runPendingEvents();
    }
};

TEST_F(EndToEndArrangeTest, GroupedResizedBroughtToFrontAndADeleteTakenBackAreWhatTheFileHolds)
{
    launch();
    ASSERT_TRUE(pageShown());
    const QString path = controller()->document()->fileName();
    const GraphicPtr third = standingAt(Third);
    const GraphicPtr first = standingAt(First);
    const GraphicPtr second = standingAt(Second);
    ASSERT_TRUE(third && first && second);
    ASSERT_EQ(layer(), (GraphicList{third, first, second}));
    QMenu *arrange = menu(QStringLiteral("&Arrange"));
    QMenu *edit = menu(QStringLiteral("&Edit"));
    ASSERT_TRUE(arrange && edit);

    // Nothing selected: there is nothing to group.
    QAction *groupItem = openItem(arrange, QStringLiteral("group:"));
    ASSERT_NE(groupItem, nullptr);
    EXPECT_FALSE(groupItem->isEnabled());
    arrange->hide();
    runPendingEvents();

    // A click on the first, a Shift-click on the second, then Arrange > Group.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(first->bounds().center()));
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::ShiftModifier, pixelsOf(second->bounds().center()));
    runPendingEvents();
    ASSERT_EQ(canvas()->selectedGraphics().size(), 2u);
    choose(arrange, QStringLiteral("group:"));
    EXPECT_EQ(first->groupedChildrenCount(), 1);
    EXPECT_TRUE(second->isGrouped());
    EXPECT_EQ(layer(), (GraphicList{third, first, second}));
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Group"));

    // The group's lower-right knob dragged 20 points down and to the right.
    const QRectF frame = first->groupBounds();
    ASSERT_EQ(frame.translated(-first->visiblePageOrigin()), QRectF(300, 300, 270, 150));
    const QPoint knob = pixelsOf(frame.bottomRight());
    const double zoom = controller()->zoomFactor();
    const QPoint moved = pixelsOf(frame.bottomRight() + QPointF(20, 20));
    QTest::mousePress(canvas(), Qt::LeftButton, {}, knob);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(canvas(), knob + (moved - knob) * step / 4);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, moved);
    runPendingEvents();
    const QRectF grown = first->groupBounds().translated(-first->visiblePageOrigin());
    EXPECT_NEAR(grown.width(), 290.0, 1.0 / zoom);
    EXPECT_NEAR(grown.height(), 170.0, 1.0 / zoom);
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Resize"));
    const QRectF firstResized = pageBounds(*first);
    const QRectF secondResized = pageBounds(*second);

    choose(arrange, QStringLiteral("bringToFront:"));
    EXPECT_EQ(layer(), (GraphicList{first, second, third}));

    // The third shape alone, deleted with Backspace; the Edit menu offers to take it back.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(third->bounds().center()));
    runPendingEvents();
    ASSERT_EQ(canvas()->selectedGraphics(), (GraphicList{third}));
    QTest::keyClick(canvas(), Qt::Key_Backspace);
    runPendingEvents();
    EXPECT_EQ(layer(), (GraphicList{first, second}));
    QAction *undoItem = openItem(edit, QStringLiteral("undo:"));
    ASSERT_NE(undoItem, nullptr);
    EXPECT_EQ(undoItem->text(), QStringLiteral("Undo Delete"));
    EXPECT_TRUE(undoItem->isEnabled());
    edit->hide();
    runPendingEvents();
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_EQ(layer(), (GraphicList{first, second, third}));

    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());

    restart();
    ASSERT_TRUE(pageShown());
    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(path, QStringLiteral("Albumora Format"), nullptr));
    const GraphicList onDisk = reread.graphicsOnPage(0).at(reread.selectedLayerIndex());
    ASSERT_EQ(onDisk.size(), 3u);
    const GraphicPtr &parent = onDisk.at(0);
    const GraphicPtr &child = onDisk.at(1);
    EXPECT_EQ(parent->groupedChildrenCount(), 1);
    EXPECT_TRUE(parent->isGrouped());
    EXPECT_TRUE(child->isGrouped());
    EXPECT_EQ(child->groupedChildrenCount(), 0);
    EXPECT_EQ(parent->groupBounds(), child->groupBounds());
    EXPECT_NEAR(parent->groupBounds().width(), grown.width(), 0.01);
    EXPECT_NEAR(parent->groupBounds().height(), grown.height(), 0.01);
    const auto near = [](const QRectF &a, const QRectF &b) {
        return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01 && std::abs(a.width() - b.width()) < 0.01
               && std::abs(a.height() - b.height()) < 0.01;
    };
    EXPECT_TRUE(near(pageBounds(*parent), firstResized));
    EXPECT_TRUE(near(pageBounds(*child), secondResized));
    EXPECT_EQ(pageBounds(*onDisk.at(2)), Third);
    EXPECT_FALSE(onDisk.at(2)->isGrouped());
}

// A key equivalent fires without its menu: it is judged when it fires, not by what the menu showed
// the last time it was open.
TEST_F(EndToEndArrangeTest, AKeyWorksAfterItsMenuShowedItDisabled)
{
    launch();
    ASSERT_TRUE(pageShown());
    const GraphicPtr second = standingAt(Second);
    QMenu *arrange = menu(QStringLiteral("&Arrange"));
    QAction *toFront = openItem(arrange, QStringLiteral("bringToFront:"));
    ASSERT_NE(toFront, nullptr);
    EXPECT_FALSE(toFront->isEnabled());
    arrange->hide();
    runPendingEvents();

    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(second->bounds().center()));
    QTest::keyClick(window(), Qt::Key_BracketRight, Qt::ControlModifier | Qt::ShiftModifier);
    runPendingEvents();
    EXPECT_EQ(layer().first(), second);
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Bring To Front"));
}

// An item that was enabled when its menu opened is judged again when it fires: with its selection
// gone it does nothing but beep, and leaves no step.
TEST_F(EndToEndArrangeTest, AnItemWhoseSelectionWentAwayBeepsAndDoesNothing)
{
    launch();
    ASSERT_TRUE(pageShown());
    BeepTesting::setSilent(true);
    BeepTesting::resetBeepCount();
    const GraphicPtr second = standingAt(Second);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(second->bounds().center()));
    runPendingEvents();
    QMenu *arrange = menu(QStringLiteral("&Arrange"));
    QAction *lock = openItem(arrange, QStringLiteral("lock:"));
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(lock->isEnabled());
    canvas()->deselectAll(nullptr);
    const UndoManager *undo = controller()->document()->undoManager();
    const int steps = undo->undoCount();
    lock->trigger();
    arrange->hide();
    runPendingEvents();
    EXPECT_EQ(BeepTesting::beepCount(), 1);
    EXPECT_FALSE(second->locked());
    EXPECT_EQ(undo->undoCount(), steps);
    BeepTesting::setSilent(false);
}

}  // namespace
