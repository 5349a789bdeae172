// Every command the window offers reaches something that carries it out: with the page's square
// selected in the real window, each toolbar item the user can add that is enabled, and each enabled
// item of the Edit and Arrange menus, runs without a missing receiver; items whose work is not built
// yet wait disabled. A command that does reach no receiver is reported, never dropped in silence.
#include "AlbumoraResources.h"
#include "MissingReceiver.h"
#include "RealWindowFixture.h"
#include "Toolbar.h"
#include "UndoManager.h"
#include "ToolbarItem.h"
#include "Workspace.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace {

class CommandReceiversWindowTest : public RealWindowTest
{
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        // The program's own texts (the store's address among them), as the program's start gives them.
        initAlbumoraResources();
        m_previous = MissingReceiver::setHandler([this](const QString &action) { missing.append(action); });
        Workspace::setURLOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override
    {
        Workspace::setURLOpener({});
        MissingReceiver::setHandler(m_previous);
        RealWindowTest::TearDown();
    }
    // The page's one square, kept from the first call on: commands such as New Text add graphics.
    void selectTheSquare()
    {
        if (!m_square) {
            m_square = theShape();
            ASSERT_NE(m_square, nullptr);
            QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(m_square->bounds().center()));
        } else {
            // A new text box may lie over it now: chosen as the program chooses it.
            canvas()->clearSelection();
            canvas()->selectGraphic(m_square);
        }
        runPendingEvents();
        ASSERT_EQ(canvas()->selectedGraphics().size(), 1u);
    }
    QStringList missing;
    QList<QUrl> opened;

private:
    MissingReceiver::Handler m_previous;
    GraphicPtr m_square;
};

TEST_F(CommandReceiversWindowTest, EveryEnabledToolbarItemReachesAReceiver)
{
    launch();
    selectTheSquare();
    QStringList ran, waiting;
    for (const QString &identifier : controller()->toolbarAllowedItemIdentifiers()) {
        if (identifier.startsWith(QLatin1String("NSToolbar")) || identifier == Toolbar::SeparatorItemIdentifier
            || identifier == Toolbar::SpaceItemIdentifier || identifier == Toolbar::FlexibleSpaceItemIdentifier)
            continue;
        std::unique_ptr<ToolbarItem> item(controller()->toolbarItemForItemIdentifier(identifier, false));
        ASSERT_NE(item, nullptr) << identifier.toStdString();
        // An item's own view is the toolbar's once it shows it; this one is never shown.
        const std::unique_ptr<QWidget> view(item->view() && !item->view()->parent() ? item->view() : nullptr);
        const bool enabled = controller()->validateToolbarItem(item.get());
        if (!enabled) {
            waiting.append(identifier);
            continue;
        }
        // A pull-down item (grid, slideshow) carries its commands in its menu; every other one its own.
        EXPECT_TRUE(item->hasAction() || item->view()) << identifier.toStdString() << " is enabled and does nothing";
        if (item->hasAction()) {
            item->setEnabled(true);
            item->activate();
            runPendingEvents();
            ran.append(identifier);
        }
        // Each command leaves the square selected for the next, as far as it can.
        if (canvas()->selectedGraphics().isEmpty())
            selectTheSquare();
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(ran.contains("ASBringForwardID") && ran.contains("ASLockID") && ran.contains("ASShowRulersID")
                && ran.contains("ASInsertTextID") && ran.contains("ASInsertCurvedTextID"))
        << ran.join(QLatin1Char(' ')).toStdString();
    // What does not apply waits disabled: Crop, and the font panel, with a square selected; the
    // square's colour panel opens.
    for (const char *later : {"ASCropID", "ASFontPanelID"})
        EXPECT_TRUE(waiting.contains(QLatin1String(later))) << later;
    EXPECT_TRUE(ran.contains("ASColorPanelID")) << ran.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(opened.size(), 1) << "the store's page";
}

TEST_F(CommandReceiversWindowTest, EveryEnabledEditAndArrangeItemReachesTheCanvas)
{
    launch();
    selectTheSquare();
    QStringList ran;
    for (QMenu *menu : window()->menuBar()->findChildren<QMenu *>()) {
        const QString title = menu->title().remove(QLatin1Char('&'));
        if (title != QLatin1String("Edit") && title != QLatin1String("Arrange") && menu->parent() == window()->menuBar())
            continue;
        emit menu->aboutToShow();
        for (QAction *item : menu->actions()) {
            if (item->menu() || item->isSeparator() || !ASGraphicView::hasAction(item->objectName()))
                continue;
            emit menu->aboutToShow();  // what the last command changed decides the next
            if (!item->isEnabled())
                continue;
            item->trigger();
            runPendingEvents();
            ran.append(item->objectName());
            // A command that took the square away (Delete) is undone, so the next has it to act on.
            if (!theShape())
                controller()->document()->undoManager()->undo();
            if (canvas()->selectedGraphics().isEmpty() && theShape())
                selectTheSquare();
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(ran.contains("bringToFront:")) << ran.join(QLatin1Char(' ')).toStdString();
}

TEST_F(CommandReceiversWindowTest, ACommandThatReachesNoReceiverIsReported)
{
    launch();
    selectTheSquare();
    // A name the canvas has no command of.
    controller()->performCanvasCommand(QStringLiteral("noSuchCommand:"), nullptr);
    EXPECT_EQ(missing, QStringList{"noSuchCommand:"});
}

}  // namespace
