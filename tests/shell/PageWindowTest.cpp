// The page grid, the page selector, the layout buttons and the page save prompt in the real main
// window: a launch on the fixture library, driven with synthesised events, the prompt answered by
// script, the page files and the grid's thumbnails checked afterwards.
#include "ASAppController.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASMainWindow.h"
#include "ASPageGridView.h"
#include "ASRectangle.h"
#include "ASWindowController.h"
#include "Alert.h"
#include "AppContext.h"
#include "FixtureLibrary.h"
#include "RealWindowFixture.h"
#include "ImageButton.h"
#include "TempHome.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QComboBox>
#include <QDirIterator>
#include <QTest>

namespace {

using fixture::runEventsUntil;

using fixture::near;

class PageWindowTest : public RealWindowTest
{
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        summer = ASAlbumLibraryController::scrapbooksPath() + QStringLiteral("/Summer Holiday");
    }
    ASPageGridView *grid() const { return window()->pageTable; }
    QString openPage() const
    {
        return controller() && controller()->document() ? lastPathComponent(controller()->document()->fileName()) : QString();
    }
    // Until the page is open and read whole (the change count the reading leaves is reset one pass
    // later), so that an edit or a click after it counts.
    bool waitForPage(const QString &file)
    {
        return runEventsUntil([this, file] {
            return openPage() == file && !controller()->document()->isDocumentEdited();
        });
    }
    // The centre of the cell showing the page list's entry, in the grid's viewport.
    QPoint cellCentre(int index) const
    {
        const QPoint cell = grid()->cellForPageIndex(index);
        return grid()->visualRect(grid()->model()->index(cell.x(), cell.y())).center();
    }
    void clickPage(const QString &name)
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(int(controller()->library().pageNamesArray().indexOf(name))));
    }
    // A black square over the page's top-left corner.
    void edit()
    {
        auto shape = std::make_shared<ASRectangle>();
        shape->setBounds(QRectF(0, 0, fixture::PageSide / 5, fixture::PageSide / 5));
        shape->setFillColor(Qt::black);
        shape->setFillType(1);
        shape->setDrawsStroke(false);
        controller()->document()->insertGraphic(shape, 0, 1, 0);
        controller()->document()->undoManager()->closeEventGroup();
        ASSERT_TRUE(controller()->document()->isDocumentEdited());
    }
    // The colour near the top-left corner of the thumbnail in the entry's cell, as the window shows it.
    QColor thumbnailCornerColour(int index) const
    {
        const QPoint cell = grid()->cellForPageIndex(index);
        const QRect frame = grid()->visualRect(grid()->model()->index(cell.x(), cell.y()));
        const QImage thumbnail = controller()->library().pageThumbnailAtIndex(index);
        const QPointF corner(frame.x() + (frame.width() - thumbnail.width()) / 2.0 + 3,
                             frame.y() + (frame.height() - thumbnail.height()) / 2.0 - 9.0 + 3);
        return grid()->viewport()->grab().toImage().pixelColor(corner.toPoint());
    }
    QStringList temporaryFiles() const
    {
        const QString folder = appContext().ASTemporaryFilesPath;
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next().mid(folder.size()));
        return files;
    }

    QString summer;
};

TEST_F(PageWindowTest, ChoosingAnotherPageAfterAnEditAsksAndDiscardsOrSaves)
{
    launch();
    ASSERT_EQ(openPage(), QStringLiteral("Beach.albumora"));
    const QString beach = summer + QStringLiteral("/Beach.albumora");
    const QString harbour = summer + QStringLiteral("/Harbour.albumora");

    // Don't Save: the page file stays as it was and its copy is gone.
    edit();
    controller()->document()->forceSaveTemporaryFile();
    ASSERT_FALSE(temporaryFiles().isEmpty());
    {
        ScriptedAlerts alerts;
        alerts.answer(Alert::SecondButton);
        clickPage(QStringLiteral("Harbour"));
        ASSERT_TRUE(waitForPage(QStringLiteral("Harbour.albumora")));
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_TRUE(alerts.shownAsSheet().first());
        EXPECT_EQ(alerts.shown().first().buttons, (QStringList{"Save", "Don't Save", "Cancel"}));
    }
    EXPECT_EQ(fixture::graphicsInPageFile(beach), 1);
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(", ").toStdString();
    EXPECT_EQ(controller()->selectedPageName(), QStringLiteral("Harbour"));

    // Save: the edit is in the file, and the grid shows it in the page's thumbnail.
    const int harbourIndex = int(controller()->library().pageNamesArray().indexOf(QStringLiteral("Harbour")));
    EXPECT_TRUE(near(thumbnailCornerColour(harbourIndex), QColor(40, 150, 110)));
    edit();
    {
        ScriptedAlerts alerts;
        alerts.answer(Alert::FirstButton);
        clickPage(QStringLiteral("Beach"));
        ASSERT_TRUE(waitForPage(QStringLiteral("Beach.albumora")));
        EXPECT_EQ(alerts.shown().size(), 1);
    }
    runPendingEvents();
    EXPECT_EQ(fixture::graphicsInPageFile(harbour), 2);
    EXPECT_EQ(fixture::graphicsInPageFile(beach), 1);
    EXPECT_TRUE(near(thumbnailCornerColour(harbourIndex), Qt::black)) << thumbnailCornerColour(harbourIndex).name().toStdString();
    EXPECT_TRUE(QFileInfo(harbour + QStringLiteral("/Preview120.jpg")).isFile());

    // Cancel: nothing changes, the grid keeps the open page selected.
    edit();
    const QStringList selected = controller()->library().selectedCells();
    {
        ScriptedAlerts alerts;
        alerts.answer(Alert::ThirdButton);
        clickPage(QStringLiteral("Harbour"));
        advanceClock(fixture::DeferredOpenMilliseconds);
        EXPECT_EQ(alerts.shown().size(), 1);
    }
    EXPECT_EQ(openPage(), QStringLiteral("Beach.albumora"));
    EXPECT_TRUE(controller()->document()->isDocumentEdited());
    EXPECT_EQ(controller()->library().selectedCells(), selected);
    EXPECT_EQ(fixture::graphicsInPageFile(beach), 1);
}

TEST_F(PageWindowTest, ThePageSelectorMovesThroughThePages)
{
    launch();
    // The Birthday album: three pages.
    controller()->library().userSelectedAlbumRows({1});
    ASSERT_TRUE(waitForPage(QStringLiteral("Cake.albumora")));
    QComboBox *selector = window()->pageSelectorPopup;
    ASSERT_EQ(selector->count(), 3);
    EXPECT_EQ(selector->currentText(), QStringLiteral("Page 1 of 3"));
    const struct Step {
        Qt::Key key;
        const char *page;
        const char *title;
    } steps[] = {
        {Qt::Key_Down, "Balloons.albumora", "Page 2 of 3"},
        {Qt::Key_Down, "Presents.albumora", "Page 3 of 3"},
        {Qt::Key_Up, "Balloons.albumora", "Page 2 of 3"},
        {Qt::Key_Up, "Cake.albumora", "Page 1 of 3"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.page);
        selector->setFocus();
        QTest::keyClick(selector, step.key);
        // Opened whole: the change count the reading leaves is reset one pass later.
        ASSERT_TRUE(runEventsUntil([this, &step] {
            return openPage() == QLatin1String(step.page) && !controller()->document()->isDocumentEdited();
        }));
        EXPECT_EQ(selector->currentText(), QLatin1String(step.title));
        // The grid selects the same page.
        EXPECT_EQ(controller()->library().selectedPagePaths().value(0), controller()->document()->fileName());
    }
}

TEST_F(PageWindowTest, TheLayoutButtonsSwitchColumnsWithoutOpeningAnotherPage)
{
    launch();
    clickPage(QStringLiteral("Harbour"));
    ASSERT_TRUE(waitForPage(QStringLiteral("Harbour.albumora")));
    ASDocument *open = controller()->document();
    QTest::mouseClick(window()->singlePageButton, Qt::LeftButton);
    advanceClock(fixture::DeferredOpenMilliseconds);
    EXPECT_EQ(grid()->columnCount(), 1);
    EXPECT_EQ(controller()->library().pageNamesArray(), (QStringList{"Beach", "Harbour"}));
    EXPECT_EQ(controller()->library().selectedCells(), QStringList{"{1, 0}"});
    EXPECT_EQ(controller()->document(), open);
    EXPECT_EQ(window()->singlePageButton->componentImageString(), QStringLiteral("SinglePageS|SinglePage1"));
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("SingleColumnPageTableKey")));

    QTest::mouseClick(window()->doublePageButton, Qt::LeftButton);
    advanceClock(fixture::DeferredOpenMilliseconds);
    EXPECT_EQ(grid()->columnCount(), 2);
    EXPECT_EQ(controller()->library().pageNamesArray(), (QStringList{"in", "Beach", "Harbour"}));
    EXPECT_EQ(controller()->library().selectedCells(), QStringList{"{1, 0}"});
    EXPECT_EQ(controller()->document(), open);
    EXPECT_EQ(window()->doublePageButton->componentImageString(), QStringLiteral("DoublePageS|DoublePage1"));
    // The leading cell cannot be chosen; a click there changes nothing.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(0));
    advanceClock(fixture::DeferredOpenMilliseconds);
    EXPECT_EQ(controller()->library().selectedCells(), QStringList{"{1, 0}"});
}

TEST_F(PageWindowTest, APageOpenWhenTheProgramWasKilledComesBackRecoveredAtLaunch)
{
    // What an abnormal end leaves: the open page's auto-recover copy, with an edit the page lacks.
    const QString copy = appContext().ASTemporaryFilesPath + QStringLiteral("Summer Holiday/Beach.albumora");
    {
        ASDocument page;
        ASSERT_TRUE(page.readFromFile(summer + QStringLiteral("/Beach.albumora"), QStringLiteral("Albumora Format"), nullptr));
        auto shape = std::make_shared<ASRectangle>();
        shape->setBounds(QRectF(0, 0, 100, 100));
        page.insertGraphic(shape, 0, 1, 0);
        QDir().mkpath(stringByDeletingLastPathComponent(copy));
        ASSERT_TRUE(page.saveToFile(copy, QStringLiteral("Albumora Format"), nullptr));
    }
    ScriptedAlerts alerts;
    launch();
    ASSERT_TRUE(waitForPage(QStringLiteral("Beach (recovered).albumora")));
    EXPECT_EQ(controller()->library().pageNamesArray(), (QStringList{"in", "Beach", "Beach (recovered)", "Harbour"}));
    EXPECT_EQ(controller()->selectedPageName(), QStringLiteral("Beach (recovered)"));
    EXPECT_EQ(fixture::graphicsInPageFile(summer + QStringLiteral("/Beach (recovered).albumora")), 2);
    ASSERT_TRUE(runEventsUntil([&] { return !alerts.shown().isEmpty(); }));
    EXPECT_EQ(alerts.shown().last().messageText, QStringLiteral("Albumora wasn't properly shut down the last time it was run."));
    EXPECT_TRUE(alerts.shownAsSheet().last());
    // The recovered page's cell is the selected one, beside the page it copies.
    EXPECT_EQ(controller()->library().selectedCells(), QStringList{"{1, 0}"});
}

TEST_F(PageWindowTest, QuittingWithAnEditedPageAsksAndCancelKeepsTheProgramRunning)
{
    launch();
    const QString beach = summer + QStringLiteral("/Beach.albumora");
    edit();
    controller()->document()->forceSaveTemporaryFile();
    {
        ScriptedAlerts alerts;
        alerts.answer(Alert::ThirdButton);
        m_app->myTerminateAction(nullptr);
        runPendingEvents();
        EXPECT_EQ(alerts.shown().size(), 1);
        EXPECT_EQ(terminations, 0);
        EXPECT_FALSE(m_app->isTerminating());
        EXPECT_TRUE(controller()->document()->isDocumentEdited());
    }
    ScriptedAlerts alerts;
    alerts.answer(Alert::SecondButton);
    m_app->myTerminateAction(nullptr);
    runPendingEvents();
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(fixture::graphicsInPageFile(beach), 1);
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(", ").toStdString();
}

}  // namespace
