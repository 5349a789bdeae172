// The inspector at work in the real program: a click on the page's square brings the contextual
// inspector up beside it, the Tools menu's keys switch its panels, a width typed in inches and an
// angle typed in the box change the square as single undo steps, and what was saved comes back after
// a restart, as does a standalone inspector at its place.
#include "ASRotationPanel.h"
#include "ASSizePanel.h"
#include "ASZoomScrollView.h"
#include "HUDComboBox.h"
#include "HUDTextField.h"
#include "HUDWindow.h"
#include "HUDWindowController.h"
#include "RealWindowFixture.h"

#include <QEventLoop>
#include <QTimer>
#include "UndoManager.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace {

// The edit area brings the inspectors up to date when the event loop is about to wait, as after a
// click in the program.
inline void letTheWindowUpdate()
{
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

class InspectorEndToEndTest : public RealWindowTest
{
protected:
    QRect globalRect(QWidget *widget) const { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }
    // Types as the keyboard does: to the window that has it.
    static void typeIntoFocus(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(QGuiApplication::focusWindow(), c.toLatin1());
    }
};

TEST_F(InspectorEndToEndTest, ASquareSizedInInchesAndTurnedInTheInspectorIsSavedAsItWasLeft)
{
    launch();
    openPageInGrid(int(controller()->library().pageNamesArray().indexOf(QStringLiteral("Harbour"))), "Harbour.albumora");
    const QString path = controller()->document()->fileName();
    const GraphicPtr square = theShape();
    ASSERT_NE(square, nullptr);
    HUDWindowController *inspector = m_app->smartInspector();
    ASSERT_NE(inspector, nullptr);
    ASSERT_EQ(inspector->inspectorMode(), HUDWindowController::ContextualMode);
    EXPECT_FALSE(inspector->isWindowVisible());

    // 1. A click on the square: the inspector comes up by it, inside the screen and the canvas area.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(square->bounds().center()));
    letTheWindowUpdate();
    advanceClock(600);  // it starts collapsed
    ASSERT_TRUE(inspector->isWindowVisible());
    HUDWindow *hud = inspector->window();
    const QRect screen = hud->screen()->availableGeometry();
    const QRect placed = hud->geometry();
    EXPECT_TRUE(screen.contains(placed)) << "inside the screen";
    const QRect area = globalRect(canvas()->enclosingScrollView());
    EXPECT_GE(placed.left(), area.left() + 10);
    EXPECT_LE(placed.right(), area.right() - 26 + 1);
    const QRect squareOnScreen(canvas()->mapToGlobal(pixelsOf(square->bounds().topLeft())),
                               canvas()->mapToGlobal(pixelsOf(square->bounds().bottomRight())));
    EXPECT_NEAR(placed.center().x(), squareOnScreen.center().x(), 2) << "centred on the square";

    // 2. Ctrl+1, a width of 2 (inches), a pause: 144 points on the page.
    QTest::keyClick(window(), Qt::Key_1, Qt::ControlModifier);
    runPendingEvents();
    ASSERT_EQ(inspector->selectedToolsTag(), 2);
    auto *size = static_cast<ASSizePanel *>(inspector->panel(2));
    HUDTextField *width = size->field(ASSizePanel::WidthField);
    EXPECT_EQ(width->text(), QStringLiteral("6 in"));
    QTest::mouseClick(width, Qt::LeftButton, {}, QPoint(10, 9));  // takes the keyboard, selects all
    runPendingEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), hud->windowHandle());
    typeIntoFocus(QStringLiteral("2"));
    advanceClock(500);
    EXPECT_DOUBLE_EQ(pageBounds(*square).width(), 144.0);
    EXPECT_DOUBLE_EQ(pageBounds(*square).height(), 432.0);

    // 3. Ctrl+2 while the inspector has the keyboard, 30 and Return in the angle box.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_2, Qt::ControlModifier);
    runPendingEvents();
    ASSERT_EQ(inspector->selectedToolsTag(), 4);
    auto *rotation = static_cast<ASRotationPanel *>(inspector->panel(4));
    QLineEdit *angle = rotation->comboBox()->lineEdit();
    QTest::mouseClick(angle, Qt::LeftButton, {}, QPoint(10, 9));
    runPendingEvents();
    angle->selectAll();
    typeIntoFocus(QStringLiteral("30"));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
    runPendingEvents();
    EXPECT_DOUBLE_EQ(square->rotation(), 30.0);
    UndoManager *undo = controller()->document()->undoManager();
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Set Rotation"));

    // 4. Undo and redo from the main window's Edit menu keys.
    window()->activateWindow();
    runPendingEvents();
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_DOUBLE_EQ(square->rotation(), 0.0);
    EXPECT_DOUBLE_EQ(pageBounds(*square).width(), 144.0) << "the width was a step of its own";
    EXPECT_EQ(rotation->comboBox()->currentText(), QStringLiteral("0\u00BA")) << "the panel follows the page";
    ASSERT_TRUE(undo->canRedo());
    EXPECT_EQ(undo->redoActionName(), QStringLiteral("Set Rotation"));
    const QKeyCombination redoKey = QKeySequence(QKeySequence::Redo)[0];
    QTest::keyClick(window(), redoKey.key(), redoKey.keyboardModifiers());
    runPendingEvents();
    EXPECT_DOUBLE_EQ(square->rotation(), 30.0);

    // A standalone inspector, put somewhere.
    m_app->newStandaloneInspector(nullptr);
    ASSERT_EQ(m_app->standaloneInspectors().size(), 1);
    m_app->standaloneInspectors().first()->setWindowOrigin(QPointF(120, 90));

    // 5. Saved with Ctrl+S; after a restart the file holds the width and the turn.
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());
    restart();
    const GraphicPtr reopened = theShape();
    ASSERT_NE(reopened, nullptr);
    EXPECT_DOUBLE_EQ(pageBounds(*reopened).width(), 144.0);
    EXPECT_DOUBLE_EQ(reopened->rotation(), 30.0);
    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(path, QStringLiteral("Albumora Format"), nullptr));
    GraphicList onDisk;
    for (const GraphicList &layer : reread.graphicsOnPage(0))
        onDisk += layer;
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_DOUBLE_EQ(pageBounds(*onDisk.first()).width(), 144.0);
    EXPECT_DOUBLE_EQ(onDisk.first()->rotation(), 30.0);
    ASSERT_EQ(m_app->standaloneInspectors().size(), 1);
    EXPECT_EQ(m_app->standaloneInspectors().first()->windowOrigin(), QPointF(120, 90));
    EXPECT_TRUE(m_app->standaloneInspectors().first()->isWindowVisible());
}

}  // namespace
