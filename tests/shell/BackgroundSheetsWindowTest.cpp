// The page background sheets, the move sheet, the Insert commands and a placeholder's double-click,
// driven through the real window's menus and the sheets' own controls: each change is one named step
// that Undo takes back, a refused distance moves nothing, and what was set is in the file after a
// restart.
#include "RealWindowFixture.h"

#include "ASBackgroundColorSheet.h"
#include "ASBackgroundImageSheet.h"
#include "ASDrawerController.h"
#include "ASFolderImageBrowser.h"
#include "KVTessakitController.h"
#include "ASImage.h"
#include "ASMoveGraphicsSheet.h"
#include "ASPageView.h"
#include "ASRectangle.h"
#include "Alert.h"
#include "Beep.h"
#include "ColorWell.h"
#include "OpenPanel.h"
#include "UndoManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {

// The three rectangles do not overlap and have different corners. Clicks go to their centres and
// graphics are looked up by their top-left corner, so both rules must survive any change of these
// numbers.
const QRectF SquareBounds(100, 100, 200, 200);
const QRectF PhotoBounds(400, 400, 240, 160);
const QRectF PaperBounds(100, 500, 200, 200);
// Written into the library as the page's colour and expected again whenever undo has taken back a
// change of it.
const QColor PageBlue(110, 180, 240);

class BackgroundSheetsWindowTest : public RealWindowTest
{
protected:
    // One page: a blue background, a square, a photo and a paper placeholder.
    void writeLibrary() override
    {
        const QString scrapbooks = ASAlbumLibraryController::scrapbooksPath();
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        const QString photoFile = scrapbooks + QStringLiteral("/red.png");
        // The folder has to exist before the picture is saved, as QImage::save() creates none. The
        // photo's graphic then refers to this file by its path.
        ASSERT_TRUE(QDir().mkpath(scrapbooks));
        ASSERT_TRUE(picture.save(photoFile));
        fixture::writeOnePageLibrary(scrapbooks, QStringLiteral("Sheets"), [&](ASDocument &page) {
            page.setBackgroundColor(PageBlue);
            page.setDrawBackgroundColor(true);
            const int layer = page.layerCount() - 1;
            auto paper = std::make_shared<ASRectangle>();
            paper->setBounds(PaperBounds);
            paper->setIsPlaceholder(true);
            // The type decides what a double-click on the placeholder opens; the last test changes
            // it in place from round to round.
            paper->setPlaceholderTypeString(QStringLiteral("Paper"));
            page.insertGraphic(paper, 0, layer, 0);
            auto photo = std::make_shared<ASImage>();
            photo->setBounds(PhotoBounds);
            page.insertGraphic(photo, 0, layer, 0);
            photo->setImageFilePath(photoFile, true, false, ASGraphic::FillImage);
            auto square = std::make_shared<ASRectangle>();
            square->setBounds(SquareBounds);
            square->setFillType(1);
            square->setFillColor(QColor(30, 120, 60));
            page.insertGraphic(square, 0, layer, 0);
        });
    }

    // The document is asked for anew at each call, never kept, so the same helpers can be used
    // after restart().
    ASDocument *page() const { return controller()->document(); }
    ASEditController *edit() const { return controller()->editController(); }
    UndoManager *undo() const { return page()->undoManager(); }
    // Finds a graphic of the first page by its top-left corner alone; the size is not compared.
    // The result is null when nothing stands there, also for a graphic that has since been moved,
    // so callers check it before use.
    GraphicPtr standingAt(const QRectF &bounds) const
    {
        for (const GraphicList &layer : page()->graphicsOnPage(0))
            for (const GraphicPtr &g : layer)
                if (pageBounds(*g).topLeft() == bounds.topLeft())
                    return g;
        return {};
    }
    void clickOn(const QRectF &bounds)
    {
        // The mouse position is in canvas pixels, while the constants are relative to the page.
        // The corner of the visible page is added first, then the sum is turned into pixels.
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(bounds.center() + canvas()->visiblePageRect().topLeft()));
        runPendingEvents();
    }
};

TEST_F(BackgroundSheetsWindowTest, TheColourSheetSetsColourDrawingAndPrintingEachAsItsOwnStep)
{
    launch();
    // The name of the step on top before the test touches anything. Reaching it again at the end
    // proves that the sheet added exactly the steps undone and no hidden extra one.
    const QString earlier = undo()->undoActionName();
    ScriptedColorChoices colours;
    // The answer must be queued before the click on the colour well, since the choice is asked for
    // during that click.
    colours.answer(QColor(250, 200, 30));
    choose("backgroundColorSheetAction:");
    ASBackgroundColorSheet *sheet = edit()->backgroundColorSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->colorWell()->color(), PageBlue);
    EXPECT_TRUE(sheet->drawCheckbox()->isChecked());

    QTest::mouseClick(sheet->colorWell(), Qt::LeftButton);
    runPendingEvents();
    EXPECT_EQ(page()->backgroundColor(), QColor(250, 200, 30));
    // The view behind the page has to follow the document: it shows the chosen colour while
    // drawing is on, and white as soon as it is off, though the document still keeps the colour.
    EXPECT_EQ(edit()->pageView()->pageColor(), QColor(250, 200, 30));
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Background Color"));

    QTest::mouseClick(sheet->drawCheckbox(), Qt::LeftButton);
    runPendingEvents();
    EXPECT_FALSE(page()->drawBackgroundColor());
    EXPECT_EQ(edit()->pageView()->pageColor(), QColor(Qt::white));
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Draw Background Color"));

    QTest::mouseClick(sheet->printCheckbox(), Qt::LeftButton);
    runPendingEvents();
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Print Background Color"));

    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    runPendingEvents();
    EXPECT_FALSE(sheet->isVisible());

    // Three changes were made: colour, drawing, printing. Two undos take back printing and
    // drawing, so drawing is on again and the new colour still stands; the third brings back the
    // blue.
    undo()->undo();
    undo()->undo();
    EXPECT_TRUE(page()->drawBackgroundColor());
    EXPECT_EQ(page()->backgroundColor(), QColor(250, 200, 30));
    // Each name went to its own step, never to the one before it.
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Background Color"));
    undo()->undo();
    EXPECT_EQ(page()->backgroundColor(), PageBlue);
    EXPECT_EQ(undo()->undoActionName(), earlier);
    // Two redos bring back the colour and the switched-off drawing but not the printing change.
    // This is the state that is saved and expected after the restart.
    undo()->redo();
    undo()->redo();
    EXPECT_FALSE(page()->drawBackgroundColor());

    // The closed sheet gives the activation back to the main window, as the window manager does.
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    // Saving goes through the real shortcut, which reaches the main window only while it is
    // active; hence the wait just before.
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(page()->isDocumentEdited());
    restart();
    EXPECT_EQ(page()->backgroundColor(), QColor(250, 200, 30));
    EXPECT_FALSE(page()->drawBackgroundColor());
}

TEST_F(BackgroundSheetsWindowTest, AChosenImageReplacesAPlaceholderAndItsSheetSetsTheTransparency)
{
    launch();
    page()->setHasBackgroundPlaceholder(true);
    runPendingEvents();  // that change is a step of its own
    // A chosen image is expected to switch the colour drawing off, which would prove nothing if it
    // were already off here.
    ASSERT_TRUE(page()->drawBackgroundColor());
    const QString earlier = undo()->undoActionName();
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString file = homePath() + QStringLiteral("/paper.png");
    ASSERT_TRUE(picture.save(file));

    // Cancelled: nothing changes.
    {
        ScriptedOpenPanels panels;
        // An empty list of files is the cancelled panel. The scripted panels live in this block
        // only, so the next ones start with no answers or records left over.
        panels.answer({});
        choose("chooseBackgroundImageAction:");
        runPendingEvents();
        EXPECT_TRUE(page()->backgroundImage().isNull());
        EXPECT_TRUE(page()->hasBackgroundPlaceholder());
    }
    ScriptedOpenPanels panels;
    panels.answer({file});
    choose("chooseBackgroundImageAction:");
    ASSERT_EQ(panels.shown().size(), 1);
    EXPECT_FALSE(panels.shown().first().allowsMultipleSelection);
    EXPECT_FALSE(page()->backgroundImage().isNull());
    EXPECT_FALSE(page()->hasBackgroundPlaceholder());
    EXPECT_FALSE(page()->drawBackgroundColor());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Set Background Image"));
    // The sheet need not be open yet when the command returns, so events are run until it is
    // visible.
    ASSERT_TRUE(runEventsUntil([this] { return edit()->backgroundImageSheet() && edit()->backgroundImageSheet()->isVisible(); }));

    ASBackgroundImageSheet *sheet = edit()->backgroundImageSheet();
    ASSERT_EQ(sheet->transparencySlider()->value(), 0);  // an opaque image
    // The slider counts transparency while the document stores opacity: a quarter of the way along
    // gives 1 - 0.25 = 0.75, and position 0 above means a solid image.
    sheet->transparencySlider()->setValue(ASBackgroundImageSheet::SliderSteps / 4);
    EXPECT_NEAR(page()->backgroundImageTransparency(), 0.75, 1e-6);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Background Image Transparency"));
    // Calling the signal directly reports the choice of row 1 as a user would make it, without
    // opening the popup list.
    sheet->scalingPopup()->activated(1);
    EXPECT_EQ(page()->backgroundImageScaling(), ASDocument::BackgroundTiled);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Background Image Scaling"));
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);

    // Undoing the image brings the placeholder and the colour drawing back.
    undo()->undo();
    undo()->undo();
    undo()->undo();
    EXPECT_TRUE(page()->backgroundImage().isNull());
    EXPECT_TRUE(page()->hasBackgroundPlaceholder());
    EXPECT_TRUE(page()->drawBackgroundColor());
    EXPECT_EQ(undo()->undoActionName(), earlier);
}

TEST_F(BackgroundSheetsWindowTest, TheSelectedPhotoBecomesTheBackgroundAndClearingPutsThePageBack)
{
    launch();
    // With the square selected there is neither a photo to use nor a background image to clear, so
    // both commands must be off.
    clickOn(SquareBounds);
    EXPECT_FALSE(menuItem("useSelectedImageAsBackgroundAction:")->isEnabled());
    EXPECT_FALSE(menuItem("clearBackgroundImageAction:")->isEnabled());
    clickOn(PhotoBounds);
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1);
    choose("useSelectedImageAsBackgroundAction:");
    const QImage background = page()->backgroundImage();
    ASSERT_FALSE(background.isNull());
    // The page gets its own JPEG copy of the picture, and JPEG changes colours slightly, so the
    // middle pixel is compared with a tolerance.
    EXPECT_TRUE(fixture::near(background.pixelColor(background.width() / 2, background.height() / 2), QColor(200, 40, 40)));
    EXPECT_TRUE(page()->backgroundImagePath().endsWith(QLatin1String(".jpg")));
    EXPECT_TRUE(edit()->backgroundImageSheet() && edit()->backgroundImageSheet()->isVisible());
    // The command opened the image sheet by itself; it is closed before going on with the menus.
    edit()->backgroundImageSheet()->close();
    EXPECT_TRUE(menuItem("clearBackgroundImageAction:")->isEnabled());

    choose("clearBackgroundImageAction:");
    EXPECT_TRUE(page()->backgroundImage().isNull());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Clear Background Image"));

    // A placeholder background with an image cleared: no image, white, not drawn.
    undo()->undo();
    ASSERT_FALSE(page()->backgroundImage().isNull());
    // The page now has an image and a placeholder at the same time, so the one command has to
    // clear both.
    page()->setHasBackgroundPlaceholder(true);
    runPendingEvents();  // that change is a step of its own
    ASSERT_TRUE(menuItem("clearBackgroundPlaceholderAction:")->isEnabled());
    choose("clearBackgroundPlaceholderAction:");
    EXPECT_FALSE(page()->hasBackgroundPlaceholder());
    EXPECT_FALSE(page()->drawBackgroundColor());
    EXPECT_EQ(page()->backgroundColor(), QColor(Qt::white));
    EXPECT_TRUE(page()->backgroundImage().isNull());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Clear Background Placeholder"));
    // One undo must bring back all four values the command changed: placeholder, colour drawing,
    // colour and image. If they were separate steps, some of them would still be cleared here.
    undo()->undo();
    EXPECT_TRUE(page()->hasBackgroundPlaceholder());
    EXPECT_TRUE(page()->drawBackgroundColor());
    EXPECT_EQ(page()->backgroundColor(), PageBlue);
    EXPECT_FALSE(page()->backgroundImage().isNull());
}

TEST_F(BackgroundSheetsWindowTest, TheMoveSheetMovesByExactlyTheTypedDistance)
{
    launch();
    BeepTesting::setSilent(true);
    // Nothing is selected after the start, so there is nothing to move and the command must be
    // off.
    EXPECT_FALSE(menuItem("moveGraphicsAction:")->isEnabled());
    clickOn(SquareBounds);
    // The pointer is kept because the square leaves its first place, after which a search by its
    // old corner would no longer find it.
    const GraphicPtr square = standingAt(SquareBounds);
    ASSERT_TRUE(square);

    struct Case {
        const char *label;
        int unitsType;
        const char *unit;
        const char *dx;
        const char *dy;
        bool pressMove;
        QPointF moved;  // from where the square stood before the case
        bool stillOpen;
    } cases[] = {
        {"centimetres", 1, "cm", "2", "-1", true, {56.6929134, -28.3464567}, false},
        {"inches", 0, "in", "1", "0.5", true, {72, 36}, false},
        {"points", 2, "pt", "3", "-4", true, {3, -4}, false},
        {"the other button", 1, "cm", "5", "5", false, {0, 0}, false},
        {"not a number", 1, "cm", "abc", "1", true, {0, 0}, true},
        {"not finite", 1, "cm", "inf", "1", true, {0, 0}, true},
        {"not a number either", 2, "pt", "1", "nan", true, {0, 0}, true},
    };
    // The last horizontal distance that really moved the square. The cancelled 5 is not recorded,
    // so from the points case on this stays "3", and a refused entry must put that back in the
    // field.
    QString lastGood;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The unit is set before the sheet is opened, and the label is then expected to show it.
        UserDefaults::standardUserDefaults().setInteger(c.unitsType, QStringLiteral("Units Type"));
        const QPointF before = pageBounds(*square).topLeft();
        // Beeps are counted from here, as the counter runs on through the cases.
        const int beeps = BeepTesting::beepCount();
        choose("moveGraphicsAction:");
        ASMoveGraphicsSheet *sheet = edit()->moveGraphicsSheet();
        ASSERT_TRUE(sheet && sheet->isVisible());
        EXPECT_EQ(sheet->horizontalUnitLabel()->text(), QString::fromLatin1(c.unit));
        sheet->horizontalField()->setText(QString::fromLatin1(c.dx));
        sheet->verticalField()->setText(QString::fromLatin1(c.dy));
        QTest::mouseClick(c.pressMove ? sheet->moveButton() : sheet->cancelButton(), Qt::LeftButton);
        runPendingEvents();
        const QPointF d = pageBounds(*square).topLeft() - before;
        EXPECT_NEAR(d.x(), c.moved.x(), 1e-4);
        EXPECT_NEAR(d.y(), c.moved.y(), 1e-4);
        EXPECT_EQ(sheet->isVisible(), c.stillOpen);
        if (c.stillOpen) {
            EXPECT_EQ(BeepTesting::beepCount(), beeps + 1);
            // The last good distances are shown again.
            EXPECT_EQ(sheet->horizontalField()->text(), lastGood);
            // A refused distance leaves the sheet open, so it is closed here to let the next case
            // start from the menu again.
            sheet->close();
        }
        if (c.moved != QPointF()) {
            lastGood = QString::fromLatin1(c.dx);
            EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Move"));
            // Undo must bring back the exact position. The redo then leaves the square moved,
            // which is why every case measures from its own starting point and not from the first
            // one.
            undo()->undo();
            EXPECT_EQ(pageBounds(*square).topLeft(), before);
            undo()->redo();
        }
    }
}

// The picture's copy for the page cannot be written (its folder is a file): the user is told, and the
// background, the steps and the change count stay as they were.
TEST_F(BackgroundSheetsWindowTest, APictureThatCannotBeWrittenLeavesTheBackgroundAsItWas)
{
    launch();
    clickOn(PhotoBounds);
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1);
    // An ordinary file stands where a folder is needed, so nothing can be created below it. Unlike
    // withdrawn write permission, this also stops a user with full rights.
    const QString blocker = homePath() + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a file where the folder should be");
    file.close();
    // A reference into the application's shared context, so assigning to it redirects the real
    // command. The old path is kept to be put back.
    QString &temporary = ASApplicationContext::current().ASTemporaryFilesPath;
    const QString kept = temporary;
    temporary = blocker + QLatin1Char('/');
    // The state before the failure. Both the possibility to undo and the name of the step are
    // compared, as a step left behind by the failed command would change at least one of them.
    const bool couldUndo = undo()->canUndo();
    const QString lastStep = undo()->undoActionName();

    ScriptedAlerts alerts;
    alerts.answer(0);
    choose("useSelectedImageAsBackgroundAction:");
    runPendingEvents();
    // Put back before the first ASSERT that follows: a failing one leaves the test at once, and
    // the wrong path would stay set for whatever runs afterwards.
    temporary = kept;
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("The picture could not be made the page background."));
    // The message has to name the path that failed, so that the user can tell which folder is
    // meant.
    EXPECT_TRUE(alerts.shown().first().informativeText.contains(QStringLiteral("not-a-folder")));
    EXPECT_TRUE(page()->backgroundImage().isNull());
    EXPECT_TRUE(page()->backgroundImagePath().isEmpty());
    EXPECT_TRUE(page()->drawBackgroundColor());
    EXPECT_EQ(undo()->canUndo(), couldUndo);
    EXPECT_EQ(undo()->undoActionName(), lastStep);
    EXPECT_FALSE(page()->isDocumentEdited());
    // The sheet would normally open after this command; with no image set it must stay closed or
    // not exist at all.
    EXPECT_FALSE(edit()->backgroundImageSheet() && edit()->backgroundImageSheet()->isVisible());

    // With its folder back, the same command works.
    choose("useSelectedImageAsBackgroundAction:");
    EXPECT_FALSE(page()->backgroundImage().isNull());
    EXPECT_TRUE(page()->backgroundImagePath().startsWith(kept));
}

TEST_F(BackgroundSheetsWindowTest, InsertOpensTheDrawerOnItsModeAndTheHintCanBeSilenced)
{
    launch();
    ScriptedAlerts alerts;
    // Two answers are queued: the first closes the hint and leaves it on, the second also asks not
    // to see it again. The second insert must therefore still show it, and only the third is
    // silent.
    alerts.answer(0, false);
    alerts.answer(0, true);
    choose("insertTessakitImageAction:");
    ASSERT_NE(controller()->graphicsDrawer(), nullptr);
    EXPECT_EQ(controller()->openDrawerIndex(), 0);
    EXPECT_EQ(controller()->graphicsDrawer()->mode(), ASDrawerController::KitsMode);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("Insert"));

    choose("insertShapeAction:");
    EXPECT_EQ(controller()->graphicsDrawer()->mode(), ASDrawerController::ShapesMode);
    EXPECT_EQ(alerts.shown().size(), 2);
    // The choice is kept in the user defaults, and the third command below has to respect it while
    // still switching the drawer's mode.
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("DisableInsertMenuAlert")));
    // Silenced: the drawer still switches, and no hint comes.
    choose("insertTessakitImageAction:");
    EXPECT_EQ(controller()->graphicsDrawer()->mode(), ASDrawerController::KitsMode);
    EXPECT_EQ(alerts.shown().size(), 2);
}

TEST_F(BackgroundSheetsWindowTest, DoubleClickingAPlaceholderOpensTheDrawerOnWhatFitsIt)
{
    struct Case {
        const char *type;
        int mode;
        bool kitTypeAsked;
    } cases[] = {
        {"Paper", ASDrawerController::KitsMode, true},
        {"Photo", ASDrawerController::PhotosMode, false},
    };
    // The photo folder holds a photo, so the drawer has something to show in photo mode.
    const QString photos = homePath() + QStringLiteral("/Photos");
    ASSERT_TRUE(QDir().mkpath(photos));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(photos + QStringLiteral("/one.png")));
    // The folder and the skipped kit check are stored before launch(), so that the window finds
    // them already set when it starts.
    UserDefaults::standardUserDefaults().setString(photos, ASFolderImageBrowser::PhotosFolderKey);
    // The sample kit was offered at an earlier start, so the kit browser is left on the type asked for
    // (a first entry into the kits mode imports the sample kit and shows it instead).
    UserDefaults::standardUserDefaults().setBool(true, ASDrawerController::SkipKitCheckKey);
    launch();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // The first round leaves the drawer open. It has to be closed again, or the later check
        // could not tell whether the double-click opened it.
        if (controller()->openDrawerIndex() == 0)
            edit()->toggleDrawer(0);
        const GraphicPtr placeholder = standingAt(PaperBounds);
        ASSERT_TRUE(placeholder);
        // The same placeholder serves both rounds; only its type changes, so a different drawer
        // mode can come from nothing else.
        placeholder->setPlaceholderTypeString(QString::fromLatin1(c.type));
        runPendingEvents();
        ASSERT_NE(controller()->openDrawerIndex(), 0);
        QTest::mouseDClick(canvas(), Qt::LeftButton, {}, pixelsOf(PaperBounds.center() + canvas()->visiblePageRect().topLeft()));
        runPendingEvents();
        EXPECT_EQ(controller()->openDrawerIndex(), 0);
        ASDrawerController *drawer = controller()->graphicsDrawer();
        ASSERT_NE(drawer, nullptr);
        EXPECT_EQ(drawer->mode(), c.mode);
        // Only the paper type leads to the kit browser; for a photo the drawer goes to its photo
        // mode and the kits are not looked at.
        if (c.kitTypeAsked) {
            // The kit browser was asked for the type: it shows the image types (this library has no kits).
            ASSERT_NE(drawer->tessakitController(), nullptr);
            EXPECT_EQ(drawer->tessakitController()->mode(), 12);
        }
    }
}

} // namespace
