// The window's menus and toolbar through the real program, as a user drives them: the Page menu
// titled for two selected pages, a key judged by the selection of the moment rather than by the menu
// last shown, the View menu's check marks following the design area, the toolbar's Group, Lock and
// colour items, and the Insert hint and a typed resolution kept over a restart.
#include "ASDisplayPrefsPane.h"
#include "ASDrawerController.h"
#include "ASFolderImageBrowser.h"
#include "ASRectangle.h"
#include "ASZoomScrollView.h"
#include "Alert.h"
#include "Beep.h"
#include "HUDToolTable.h"
#include "HUDWindowController.h"
#include "ASImage.h"
#include "ImagePopUpButton.h"
#include "PopUpImageButton.h"
#include "PreferencesWindowController.h"
#include "RealWindowFixture.h"
#include "SavePanel.h"
#include "Toolbar.h"
#include "ToolbarItem.h"
#include "UndoManager.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QHash>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

UserDefaults &defaults() { return UserDefaults::standardUserDefaults(); }

class WindowMenusEndToEndTest : public RealWindowTest
{
protected:
    // Clicks the page of that name in the page grid; clicks of one test are never a double-click.
    void clickPage(const char *name, Qt::KeyboardModifiers modifiers = {})
    {
        ASPageGridView *grid = window()->pageTable;
        const QPoint cell = controller()->library().cellPointForPageIndex(
            int(controller()->library().pageNamesArray().indexOf(QString::fromLatin1(name))));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->frameOfCell(cell.y(), cell.x()).center());
        advanceClock(fixture::DeferredOpenMilliseconds);
        runPendingEvents();
    }
};

TEST_F(WindowMenusEndToEndTest, TwoSelectedPagesRetitleThePageMenuAndAKeyGoesByTheSelectionOfTheMoment)
{
    launch();
    ASSERT_EQ(controller()->library().selectedCells().size(), 1);
    EXPECT_EQ(menuItem("duplicatePageAction:")->text(), QStringLiteral("Duplicate Page"));
    EXPECT_EQ(menuItem("deletePageAction:")->text(), QStringLiteral("Delete Page"));
    // One page: the File menu offers its export.

    window()->pageTable->setFocus();
    clickPage("Beach");
    QAction *exportPage = menuItem("exportPageAction:");
    ASSERT_TRUE(exportPage->isEnabled());
    clickPage("Harbour", Qt::ControlModifier);
    ASSERT_EQ(controller()->library().selectedCells().size(), 2);
    // Export's key after the second page joined, with no menu opened since: nothing is exported.
    ScriptedSavePanels panels;
    panels.answer({{}, QString()});
    QTest::keyClick(window(), Qt::Key_E, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_EQ(panels.shownCount(), 0);
    EXPECT_FALSE(exportPage->isEnabled());

    QAction *duplicate = menuItem("duplicatePageAction:");
    EXPECT_EQ(duplicate->text(), QStringLiteral("Duplicate Pages"));
    EXPECT_TRUE(duplicate->isEnabled());
    EXPECT_EQ(menuItem("deletePageAction:")->text(), QStringLiteral("Delete Pages"));
    EXPECT_FALSE(menuItem("savePageAsTemplate:")->isEnabled());

    // Back to one page: the key exports it (the grid has the keys, so Duplicate is the grid's).
    EXPECT_TRUE(menuItem("duplicate:")->isEnabled());
    clickPage("Beach");
    ASSERT_EQ(controller()->library().selectedCells().size(), 1);
    QTest::keyClick(window(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(runEventsUntil([&panels] { return panels.shownCount() == 1; }));
}

TEST_F(WindowMenusEndToEndTest, InsertPhotoHintsOnceAndATypedResolutionSurvivesARestart)
{
    BeepTesting::setSilent(true);
    // A photo for the drawer's photo browser to show.
    const QString photos = ASFolderImageBrowser::photosFolder();
    ASSERT_TRUE(QDir().mkpath(photos));
    QImage photo(16, 16, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(photos + QStringLiteral("/photo.png")));
    launch();
    ScriptedAlerts alerts;
    alerts.answer(Alert::FirstButton, true);  // the hint, with its box ticked
    choose("insertPhotoAction:");
    ASSERT_NE(controller()->graphicsDrawer(), nullptr);
    EXPECT_EQ(controller()->openDrawerIndex(), 0);
    EXPECT_EQ(controller()->graphicsDrawer()->mode(), ASDrawerController::PhotosMode);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("Insert"));
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("DisableInsertMenuAlert")));

    // Preferences, Appearance, 300 dpi typed: the edit area's pop-up shows it.
    choose("showPrefsPanel:");
    PreferencesWindowController *prefs = m_app->prefsWindow();
    ASSERT_NE(prefs, nullptr);
    QAction *appearance = prefs->toolbarItemNamed(QStringLiteral("DisplayPrefs"));
    ASSERT_NE(appearance, nullptr);
    QTest::mouseClick(prefs->toolBar()->widgetForAction(appearance), Qt::LeftButton);
    auto *display = dynamic_cast<ASDisplayPrefsPane *>(prefs->paneNamed(QStringLiteral("DisplayPrefs")));
    ASSERT_NE(display, nullptr);
    QLineEdit *quality = display->imageQualityBox->lineEdit();
    quality->setFocus();
    quality->selectAll();
    QTest::keyClick(quality, Qt::Key_Backspace);
    QTest::keyClicks(quality, QStringLiteral("300"));
    QTest::keyClick(quality, Qt::Key_Return);
    PopUpImageButton *dpi = controller()->editController()->zoomScrollView()->dpiPopupButton();
    EXPECT_EQ(dpi->currentText(), QStringLiteral("Slow Drawing (300 dpi)"));

    restart();
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Image Quality")), 300);
    EXPECT_EQ(controller()->editController()->zoomScrollView()->dpiPopupButton()->currentText(),
              QStringLiteral("Slow Drawing (300 dpi)"));
    const qsizetype shown = alerts.shown().size();
    choose("insertPhotoAction:");
    EXPECT_EQ(controller()->graphicsDrawer()->mode(), ASDrawerController::PhotosMode);
    EXPECT_EQ(alerts.shown().size(), shown) << "the hint stays away";
    BeepTesting::setSilent(false);
}

// One page of two squares side by side.
class WindowMenusOnShapesTest : public RealWindowTest
{
protected:
    static constexpr QRectF Left{40, 40, 60, 60};
    static constexpr QRectF Right{140, 40, 60, 60};
    void writeLibrary() override
    {
        fixture::writeOnePageLibrary(ASAlbumLibraryController::scrapbooksPath(), QStringLiteral("Squares"), [](ASDocument &page) {
            for (const QRectF &bounds : {Left, Right}) {
                auto square = std::make_shared<ASRectangle>();
                square->setBounds(bounds);
                square->setFillType(1);
                square->setFillColor(QColor(40, 120, 200));
                page.insertGraphic(square, 0, page.layerCount() - 1, 0);
            }
        });
    }
    GraphicList squares() const
    {
        const ASDocument *page = controller()->document();
        return page->graphicsOnPage(0).at(page->selectedLayerIndex());
    }
    void clickOn(const GraphicPtr &graphic, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, modifiers, pixelsOf(graphic->bounds().center()));
        runPendingEvents();
    }
    ToolbarItem *toolbarItem(const char *identifier) const
    {
        return controller()->editToolbar()->itemWithIdentifier(QString::fromLatin1(identifier));
    }
    void clickToolbarItem(const char *identifier)
    {
        ToolbarItem *item = toolbarItem(identifier);
        ASSERT_NE(item, nullptr) << identifier;
        QWidget *button = controller()->editToolbar()->widgetForItem(item);
        ASSERT_NE(button, nullptr) << identifier;
        ASSERT_TRUE(button->isEnabled()) << identifier;
        QTest::mouseClick(button, Qt::LeftButton);
        runPendingEvents();
    }
};

// Duplicate's key with the canvas's selection gone since the Edit menu last offered it: nothing is
// duplicated and no step is left to undo.
TEST_F(WindowMenusOnShapesTest, ADisabledCommandsKeyDoesNothingAndLeavesNoUndoStep)
{
    launch();
    const GraphicList both = squares();
    ASSERT_EQ(both.size(), 2);
    clickOn(both.first());
    canvas()->setFocus();
    QAction *duplicate = menuItem("duplicate:");
    ASSERT_TRUE(duplicate->isEnabled());
    canvas()->deselectAll(nullptr);
    const UndoManager *undo = controller()->document()->undoManager();
    const int steps = undo->undoCount();
    QTest::keyClick(canvas(), Qt::Key_D, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_EQ(squares().size(), 2);
    EXPECT_EQ(undo->undoCount(), steps);
    EXPECT_FALSE(duplicate->isEnabled());
}

TEST_F(WindowMenusOnShapesTest, TheViewMenuIsCheckedAsTheDesignAreaIs)
{
    launch();
    struct Case {
        const char *action;
        std::function<bool()> isOn;
    };
    const Case cases[] = {
        {"toggleRulers:", [this] { return controller()->editController()->rulersAreVisible(); }},
        {"snapToGrid:", [this] { return controller()->editController()->snapToGrid(); }},
        {"drawAlignmentGuides:", [] { return defaults().boolForKey(QStringLiteral("Draw Dynamic Guides")); }},
        {"trimToPageAction:", [this] { return canvas()->trimToPageIsOn(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        const bool before = c.isOn();
        QAction *item = menuItem(c.action);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isCheckable());
        EXPECT_EQ(item->isChecked(), before);
        choose(c.action);
        runPendingEvents();
        EXPECT_EQ(c.isOn(), !before);
        EXPECT_EQ(menuItem(c.action)->isChecked(), !before);
    }
    // The grid's three choices: each but the one in force.
    ASSERT_EQ(controller()->editController()->showsGrid(), 0);
    EXPECT_FALSE(menuItem("hideGrid:")->isEnabled());
    choose("toggleGridAbove:");
    EXPECT_EQ(controller()->editController()->showsGrid(), 1);
    EXPECT_TRUE(menuItem("hideGrid:")->isEnabled());
    EXPECT_FALSE(menuItem("toggleGridAbove:")->isEnabled());
    EXPECT_TRUE(menuItem("toggleGridBelow:")->isEnabled());
    // The toolbar's grid pull-down judges its choices the same way as it opens.
    auto *pullDown = qobject_cast<ImagePopUpButton *>(toolbarItem("ASShowGridID")->view());
    ASSERT_NE(pullDown, nullptr);
    emit pullDown->buttonMenu()->aboutToShow();
    QHash<QString, bool> offered;
    for (QAction *entry : pullDown->buttonMenu()->actions())
        offered.insert(entry->objectName(), entry->isEnabled());
    EXPECT_TRUE(offered.value(QStringLiteral("hideGrid:")));
    EXPECT_FALSE(offered.value(QStringLiteral("toggleGridAbove:"), true));
    EXPECT_TRUE(offered.value(QStringLiteral("toggleGridBelow:")));
}

// The toolbar's Group and Lock send their opposites when the selection can only be undone that way.
TEST_F(WindowMenusOnShapesTest, TheToolbarsGroupAndLockUndoWhatTheSelectionHolds)
{
    launch();
    const GraphicList both = squares();
    clickOn(both.first());
    clickOn(both.last(), Qt::ShiftModifier);
    ASSERT_EQ(canvas()->selectedGraphics(false).size(), 2);
    clickToolbarItem("ASGroupID");
    ASSERT_TRUE(both.first()->isGrouped());
    EXPECT_EQ(toolbarItem("ASGroupID")->label(), QStringLiteral("Ungroup"));
    clickToolbarItem("ASGroupID");
    EXPECT_FALSE(both.first()->isGrouped());
    EXPECT_FALSE(both.last()->isGrouped());

    canvas()->deselectAll(nullptr);
    clickOn(both.first());
    clickToolbarItem("ASLockID");
    ASSERT_TRUE(both.first()->locked());
    // Locking lets go of the selection; the locked square chosen again is all that is selected.
    clickOn(both.first());
    ASSERT_EQ(canvas()->selectedGraphics(true).size(), 1);
    ASSERT_EQ(canvas()->selectedGraphics(false).size(), 0);
    EXPECT_EQ(toolbarItem("ASLockID")->label(), QStringLiteral("Unlock"));
    clickToolbarItem("ASLockID");
    EXPECT_FALSE(both.first()->locked());
    EXPECT_EQ(toolbarItem("ASLockID")->label(), QStringLiteral("Lock"));
}

// The colour item opens the inspector on the square's colour panel; with nothing selected it waits.
TEST_F(WindowMenusOnShapesTest, TheColourItemOpensTheInspectorsColourPanel)
{
    launch();
    controller()->editToolbar()->insertItemWithItemIdentifier(QStringLiteral("ASColorPanelID"), 0);
    controller()->editToolbar()->validateVisibleItems();
    QWidget *button = controller()->editToolbar()->widgetForItem(toolbarItem("ASColorPanelID"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    clickOn(squares().first());
    EXPECT_TRUE(button->isEnabled()) << "revalidated as the selection changed";
    clickToolbarItem("ASColorPanelID");
    HUDWindowController *inspector = m_app->smartInspector();
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(inspector->selectedToolsTag(), HUDToolTable::ShapeColorTools);
}

// One page holding one photo.
class WindowCommandsOnAPhotoTest : public RealWindowTest
{
protected:
    static constexpr QRectF Photo{200, 200, 300, 150};
    void writeLibrary() override
    {
        fixture::writeOnePhotoLibrary(ASAlbumLibraryController::scrapbooksPath(), Photo, {30, 15}, QColor(220, 30, 30));
    }
    void triggerToolbarItem(const char *identifier)
    {
        Toolbar *toolbar = controller()->editToolbar();
        ASSERT_NE(toolbar, nullptr);
        ToolbarItem *item = toolbar->itemWithIdentifier(QString::fromLatin1(identifier));
        ASSERT_NE(item, nullptr) << identifier;
        toolbar->actionForItem(item)->trigger();
        runPendingEvents();
    }
};

// The toolbar's Crop is passed on to the canvas in every mode of the window, while the commands that
// need the design mode (Lock, Bring to Front) do nothing outside it. The window is put in the page
// grid's mode with the page still on the canvas, as it is while it switches modes.
TEST_F(WindowCommandsOnAPhotoTest, CropIsPassedOnInEveryModeAndDesignCommandsOnlyInDesignMode)
{
    launch();
    const ASDocument *page = controller()->document();
    ASSERT_NE(page, nullptr);
    const GraphicPtr photo = page->graphicsOnPage(0).at(page->selectedLayerIndex()).first();
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(photo->bounds().center()));
    runPendingEvents();
    ASSERT_EQ(canvas()->selectedGraphics(), GraphicList{photo});

    controller()->setWindowMode(ASWindowController::PageGridMode);
    triggerToolbarItem("ASLockID");
    EXPECT_FALSE(photo->locked()) << "Lock acts in design mode only";
    triggerToolbarItem("ASCropID");
    EXPECT_TRUE(canvas()->isCropping()) << "Crop acts in every mode";

    controller()->setWindowMode(ASWindowController::DesignMode);
    QTest::keyClick(canvas(), Qt::Key_Escape);
    runPendingEvents();
    EXPECT_FALSE(canvas()->isCropping());
    triggerToolbarItem("ASLockID");
    EXPECT_TRUE(photo->locked());
}

}  // namespace
