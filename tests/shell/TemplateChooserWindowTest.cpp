// Templates in the real main window: Page > New Page opens the template chooser as a sheet, a
// template chosen by clicks becomes a page of the album, and Page > Save as Template files the open
// page with the user's templates.
#include "RealWindowFixture.h"

#include "ASLayoutSheetController.h"
#include "Alert.h"
#include "OpenPanel.h"
#include "PathUtilities.h"
#include "SavePanel.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using fixture::runEventsUntil;

// Adds one page template to the library that RealWindowTest writes, so the chooser has exactly one
// template to offer. Each test calls launch() itself, then works through menu actions, clicks and
// keys, and waits on the helpers below because sheets and grid changes may need turns of the event
// loop.
class TemplateChooserWindowTest : public RealWindowTest
{
protected:
    void writeLibrary() override
    {
        RealWindowTest::writeLibrary();
        const QString folder = ASApplicationContext::current().ASApplicationSupportPath
                               + QStringLiteral("/Templates/My Templates/Scrapbooks/864x864 pt/Single Pages");
        // On failure ASSERT_TRUE leaves only this function, and m_template then stays empty.
        ASSERT_TRUE(QDir().mkpath(folder));
        m_template = folder + QStringLiteral("/Stripes.albumorapt");
        // The dark blue background and the single graphic are what the tests later look for in the
        // page made from this template.
        fixture::writePage(m_template, {"Stripes", QColor(20, 20, 120), true, QColor(240, 240, 20)});
    }
    // Finds an action by object name in the menus under the menu bar; the first match wins and
    // nullptr means none. Call it again for each check, since the enabled state is only as fresh
    // as the last aboutToShow.
    QAction *menuItem(const char *action)
    {
        for (QMenu *menu : window()->menuBar()->findChildren<QMenu *>()) {
            // Emits the menu's signal without opening it, so slots that fill the menu or enable
            // its items run before the actions are read.
            QMetaObject::invokeMethod(menu, "aboutToShow");
            for (QAction *item : menu->actions())
                if (item->objectName() == QLatin1String(action))
                    return item;
        }
        return nullptr;
    }
    // Returns nullptr when the sheet is missing and also when it exists but is hidden, so the
    // tests use it both to wait for opening and to check closing.
    QDialog *chooserSheet() const
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("layoutSheet") && top->isVisible())
                return qobject_cast<QDialog *>(top);
        return nullptr;
    }
    // Read afresh on every call, which lets the waits poll it until a new page turns up.
    QStringList gridNames() const { return fixture::gridPageNames(controller(), window()->pageTable); }
    QString m_template;
};

TEST_F(TemplateChooserWindowTest, NewPageShowsTheChooserAndTheChosenTemplateBecomesAPage)
{
    launch();
    ASSERT_EQ(gridNames(), QStringList({"Beach", "Harbour"}));
    QAction *newPage = menuItem("newPageAction:");
    ASSERT_NE(newPage, nullptr);
    ASSERT_TRUE(newPage->isEnabled());
    newPage->trigger();
    ASSERT_TRUE(runEventsUntil([this] { return chooserSheet() != nullptr; }));
    QDialog *sheet = chooserSheet();
    // The clicks below are aimed by item and cell geometry, so the sheet has to be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // The cast gives access to templateArray(), cellRect() and selectedPath() of the concrete
    // chooser.
    auto *chooser = dynamic_cast<ASLayoutSheetController *>(controller()->library().layoutSheetController());
    ASSERT_NE(chooser, nullptr);

    // The user picks the pre-designed templates, then the template's cell, names the page and creates it.
    QTreeWidget *outline = sheet->findChild<QTreeWidget *>(QStringLiteral("outlineView"));
    ASSERT_NE(outline, nullptr);
    // Its headings show whole ("PRE-DESIGNED TEMPLATES", never "PRE-DE…").
    for (int i = 0; i < outline->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *heading = outline->topLevelItem(i);
        EXPECT_FALSE(heading->text(0).contains(QChar(0x2026))) << heading->text(0).toStdString();
        const QRect shown = outline->visualItemRect(heading);
        // A view that elides while painting leaves text(0) unchanged, so the width is measured
        // too. The room runs from the item's left edge to the viewport's right edge: a heading at
        // x 20 in a viewport 200 wide has 180 pixels.
        EXPECT_LE(QFontMetrics(heading->font(0)).horizontalAdvance(heading->text(0)), outline->viewport()->width() - shown.x())
            << heading->text(0).toStdString();
    }
    EXPECT_EQ(outline->topLevelItem(1)->text(0), QStringLiteral("PRE-DESIGNED TEMPLATES"));
    QTreeWidgetItem *designed = outline->topLevelItem(1);
    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the tree widget.
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualItemRect(designed).center());
    ASSERT_EQ(chooser->templateArray(), QStringList{m_template});
    QWidget *matrix = sheet->findChild<QWidget *>(QStringLiteral("templateMatrix"));
    ASSERT_NE(matrix, nullptr);
    QTest::mouseClick(matrix, Qt::LeftButton, {}, chooser->cellRect(0, 0).center());
    EXPECT_EQ(chooser->selectedPath(), m_template);
    QLineEdit *name = sheet->findChild<QLineEdit *>(QStringLiteral("nameField"));
    // Selecting everything makes the typed name replace any text already in the field.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Striped"));
    QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("createButton")), Qt::LeftButton);

    ASSERT_TRUE(runEventsUntil([this] { return gridNames().size() == 3; }));
    EXPECT_EQ(gridNames(), QStringList({"Beach", "Harbour", "Striped"}));
    // The controller has let the chooser go by now, so nothing after this point uses chooser or
    // sheet.
    EXPECT_EQ(controller()->library().layoutSheetController(), nullptr);
    const QString page = ASAlbumLibraryController::scrapbooksPath() + QStringLiteral("/Summer Holiday/Striped.albumora");
    // One graphic shows that the template's content came along and the page was not created blank.
    EXPECT_EQ(fixture::graphicsInPageFile(page), 1);
    // The new page opens with the template's look.
    ASSERT_TRUE(runEventsUntil([this, page] {
        // The document may still be null or belong to another page while events run, hence the
        // null check before the name is compared.
        return controller()->document() && controller()->document()->fileName() == page && pageShown();
    }));
    EXPECT_EQ(controller()->document()->backgroundColor(), QColor(20, 20, 120));
}

// Cancels twice, by button and by Escape; the second opening also shows that the first cancel left
// the chooser usable.
TEST_F(TemplateChooserWindowTest, CancellingTheChooserAddsNothing)
{
    launch();
    menuItem("newPageAction:")->trigger();
    ASSERT_TRUE(runEventsUntil([this] { return chooserSheet() != nullptr; }));
    QTest::mouseClick(chooserSheet()->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    // Lets any closing work queued by the click finish before the sheet is looked for.
    runPendingEvents();
    EXPECT_EQ(chooserSheet(), nullptr);
    EXPECT_EQ(gridNames(), QStringList({"Beach", "Harbour"}));
    // Escape is Cancel too: the window controller lets the chooser go.
    menuItem("newPageAction:")->trigger();
    ASSERT_TRUE(runEventsUntil([this] { return chooserSheet() != nullptr; }));
    QTest::keyClick(chooserSheet(), Qt::Key_Escape);
    runPendingEvents();
    EXPECT_EQ(controller()->library().layoutSheetController(), nullptr);
    EXPECT_EQ(chooserSheet(), nullptr);
    EXPECT_EQ(gridNames(), QStringList({"Beach", "Harbour"}));
}

TEST_F(TemplateChooserWindowTest, SaveAsTemplateFilesTheOpenPageWithTheUsersTemplates)
{
    launch();
    ScriptedSavePanels panels;
    // The answer is queued before the action is triggered. Its empty first part leaves the panel
    // untouched, and the second is the file name given.
    panels.answer({{}, QStringLiteral("My Beach")});
    QAction *save = menuItem("savePageAsTemplate:");
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    save->trigger();
    ASSERT_TRUE(runEventsUntil([&panels] { return panels.shownCount() == 1; }));
    const QString saved = ASApplicationContext::current().ASApplicationSupportPath
                          + QStringLiteral("/Templates/My Templates/Scrapbooks/864x864 pt/Single Pages/My Beach.albumorapt");
    EXPECT_EQ(fixture::graphicsInPageFile(saved), 1);
    EXPECT_TRUE(menuItem("saveAlbumAsTemplate:")->isEnabled());
    EXPECT_TRUE(menuItem("ourOpenFile:")->isEnabled());
}

// Covers both sheets: the template-added one, whose first button creates the page, and the
// file-added one with its switch.
TEST_F(TemplateChooserWindowTest, OpenedTemplatesAreFiledAndTheSheetsCreateButtonMakesTheirPages)
{
    launch();
    const QString incoming = homePath() + QStringLiteral("/incoming");
    ASSERT_TRUE(QDir().mkpath(incoming));
    const QString opened = incoming + QStringLiteral("/Dots.albumorapt");
    fixture::writePage(opened, {"Dots", QColor(200, 20, 20), true, QColor(20, 200, 20)});
    ScriptedAlerts alerts;
    alerts.answer(Alert::FirstButton);  // "Create Page"
    ScriptedOpenPanels panels;
    panels.answer({opened});
    QAction *open = menuItem("ourOpenFile:");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    open->trigger();
    ASSERT_TRUE(runEventsUntil([this] { return gridNames().size() == 3; }));
    EXPECT_EQ(gridNames(), QStringList({"Beach", "Harbour", "Dots"}));
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().first().buttons.value(0), QStringLiteral("Create Page"));
    // A filed template is a package, so it must be a directory.
    EXPECT_TRUE(QFileInfo(ASApplicationContext::current().ASApplicationSupportPath
                          + QStringLiteral("/Templates/My Templates/Scrapbooks/864x864 pt/Single Pages/Dots.albumorapt"))
                    .isDir());

    // The file-added sheet's switch, ticked, stops the next sheets.
    const QString page = incoming + QStringLiteral("/Loose.albumora");
    fixture::writePage(page, {"Loose", QColor(20, 20, 20), false, QColor(200, 200, 200)});
    // The second argument ticks the switch in the scripted answer.
    alerts.answer(Alert::FirstButton, true);
    controller()->openFiles({page});
    // (The page opened in the window may ask about its changes first.)
    ASSERT_TRUE(runEventsUntil([&alerts] { return alerts.shown().last().showsSuppressionButton; }));
    EXPECT_EQ(alerts.shown().last().messageText, QStringLiteral("The page has been added to the selected album."));
    runPendingEvents();
    // The stored value is the reverse of the switch: ticked means false.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Notify User When File Is Added")));
}

}  // namespace
