// Placeholders made and edited through the real window: the settings sheet from Arrange > Define as
// Placeholder, its type menu's prompts and colours, the vertical label places both ways, the question
// for text boxes, undefining an empty placeholder, the page background's placeholder, and the main
// inspector parked while a sheet is up. What was defined is in the file after a restart.
#include "RealWindowFixture.h"

#include "ASGraphicViewClient.h"
#include "ASInspectorClients.h"
#include "ASInspectorHost.h"
#include "ASBackgroundColorSheet.h"
#include "ASPlaceholderSettings.h"
#include "ASImage.h"
#include "ASLine.h"
#include "ASRectangle.h"
#include "ASTextArea.h"
#include "Alert.h"
#include "AttributedString.h"
#include "ColorWell.h"
#include "PlistDictionary.h"
#include "StringForms.h"
#include "UndoManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace {

// Both rectangles are measured from the top left of the visible page, not in canvas coordinates.
// The square ends at x = 300 and the box starts at x = 400, so a click at the square's centre
// (200, 200) cannot land on the box.
const QRectF SquareBounds(100, 100, 200, 200);
const QRectF BoxBounds(400, 100, 300, 80);

// A test calls launch() first, which brings up the real window on the one-page library written
// below, and then works through menu commands, the canvas and the sheet's own controls. Graphics
// are found again by their corner on the page, so the same two constants serve before and after a
// restart.
class PlaceholdersWindowTest : public RealWindowTest
{
protected:
    // One page: an unstroked square and a text box.
    void writeLibrary() override
    {
        fixture::writeOnePageLibrary(ASAlbumLibraryController::scrapbooksPath(), QStringLiteral("Template"), [](ASDocument &page) {
            const int layer = page.layerCount() - 1;
            auto box = std::make_shared<ASTextArea>();
            box->setBounds(BoxBounds);
            box->setContents(AttributedString(QStringLiteral("Title")));
            page.insertGraphic(box, 0, layer, 0);
            auto square = std::make_shared<ASRectangle>();
            square->setBounds(SquareBounds);
            square->setFillType(1);
            square->setFillColor(QColor(30, 120, 60));
            // Without a stroke at the start, a stroke seen after the square is defined as a
            // placeholder must have come from the definition, and undo has something to take away
            // again.
            square->setDrawsStroke(false);
            page.insertGraphic(square, 0, layer, 0);
        });
    }

    // Asks the controller on each call and keeps no pointer, so a test can go on using page() and
    // undo() after restart() and reach the document that is open then.
    ASDocument *page() const { return controller()->document(); }
    UndoManager *undo() const { return page()->undoManager(); }
    // Goes through the layers of the first page and returns the first graphic whose page-relative
    // corner matches. The size is not compared, so a caller relies on no other graphic sharing
    // that corner. The result is an empty pointer when nothing matches, which is why callers
    // assert on it where the graphic might be gone.
    GraphicPtr standingAt(const QRectF &bounds) const
    {
        for (const GraphicList &layer : page()->graphicsOnPage(0))
            for (const GraphicPtr &g : layer)
                if (pageBounds(*g).topLeft() == bounds.topLeft())
                    return g;
        return {};
    }
    // Selects without the mouse. ASSERT_TRUE needs a function returning void and leaves only this
    // helper, so after a failure the calling test still runs on, already marked as failed.
    void select(const QRectF &bounds)
    {
        const GraphicPtr g = standingAt(bounds);
        ASSERT_TRUE(g);
        // Cleared first so that the command under test meets this graphic alone and not an earlier
        // selection as well.
        canvas()->clearSelection();
        canvas()->selectGraphic(g);
        runPendingEvents();
    }
    // Clicks the middle of a page-relative rectangle. The corner of the visible page is added to
    // get canvas coordinates, and pixelsOf turns those into widget pixels: the square's centre
    // (200, 200) becomes the page corner plus (200, 200).
    void clickOn(const QRectF &bounds)
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(bounds.center() + canvas()->visiblePageRect().topLeft()));
        runPendingEvents();
    }
    // Picks a type as a user would. The title has to match the menu entry exactly, because
    // findText compares whole strings by default and gives -1 when there is none.
    static void chooseType(ASPlaceholderSettings *sheet, const QString &title)
    {
        const int index = sheet->typePopup()->findText(title);
        ASSERT_GE(index, 0) << title.toStdString();
        sheet->typePopup()->setCurrentIndex(index);
        // QComboBox sends activated for a user's choice but not for setCurrentIndex, so the signal
        // is sent by hand; the prompt and colour that follow a choice depend on it.
        emit sheet->typePopup()->activated(index);
    }
};

TEST(PlaceholderSettingsTest, VerticalLabelPlacesMapBothWays)
{
    // Indexed by the stored position; entry 0 is there just to make the indexes line up. The
    // values 1 to 8 each occur once, so the table can be read backwards: stored 4 is the sheet's
    // 1, and the sheet's 1 must come back as 4.
    const int sheetPlace[] = {0, 3, 4, 2, 1, 7, 5, 8, 6};
    for (int stored = 0; stored <= 9; ++stored) {
        SCOPED_TRACE(stored);
        // The loop goes one step past both ends of the table: 0 and 9 are outside 1 to 8 and have
        // to pass through unchanged in both directions.
        const int expected = stored >= 1 && stored <= 8 ? sheetPlace[stored] : stored;
        EXPECT_EQ(ASPlaceholderSettings::sheetPositionForVerticalLabel(stored), expected);
        EXPECT_EQ(ASPlaceholderSettings::storedPositionForVerticalLabel(expected), stored);
    }
}

TEST(PlaceholderSettingsTest, ATypeGivesItsPromptAndColour)
{
    // The prompt is not simply built from the type's name: Alphabet asks for a letter. The Frame
    // entry keeps the blanks that indent it in the menu, and the lookup has to cope with them.
    struct Case {
        const char *type;
        const char *prompt;
        QColor color;
    } cases[] = {
        {"Photo", "Drag Photo Here", Qt::white},
        {"Paper", "Drag Paper Here", Qt::black},
        {"Alphabet", "Drag Letter Here", Qt::gray},
        {"   Frame", "Drag Frame Here", Qt::gray},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(ASPlaceholderSettings::promptForType(QString::fromLatin1(c.type)), QString::fromLatin1(c.prompt));
        EXPECT_EQ(ASPlaceholderSettings::colorForType(QString::fromLatin1(c.type)), c.color);
    }
}

// Runs the same presets twice, with and without a label colour. beginSheet is the point where they
// are kept or dropped: without the colour, the prompt ends up empty, the pattern goes back to 0
// and the type to Photo, although all three were set beforehand.
TEST(PlaceholderSettingsTest, PresetsCountOnlyWithALabelColour)
{
    for (bool withLabelColour : {false, true}) {
        SCOPED_TRACE(withLabelColour);
        ASPlaceholderSettings sheet(false, nullptr);
        sheet.setTypeString(QStringLiteral("Frame"));  // found indented under its heading
        sheet.setPromptString(QStringLiteral("Here"));
        sheet.setPatternIndex(3);
        if (withLabelColour)
            sheet.setLabelColor(Qt::red);
        sheet.beginSheet();
        EXPECT_EQ(sheet.promptString(), withLabelColour ? QStringLiteral("Here") : QString());
        EXPECT_EQ(sheet.patternIndex(), withLabelColour ? 3 : 0);
        EXPECT_EQ(sheet.typeString(), withLabelColour ? QStringLiteral("Frame") : QStringLiteral("Photo"));
        // Ends the sheet begun above before the object leaves scope at the end of the round. The
        // button passed in is the one a user would have pressed.
        sheet.cancelOrOKAction(sheet.cancelButton());
    }
}

TEST_F(PlaceholdersWindowTest, ASquareBecomesAPhotoPlaceholderThroughTheSheetAndKeepsItAfterARestart)
{
    launch();
    select(SquareBounds);
    choose("defineAsPlaceholder:");
    ASPlaceholderSettings *sheet = canvas()->placeholderSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->isVisible());
    // The main inspector steps aside while the sheet is up.
    EXPECT_EQ(ASInspectorClients::current().main, nullptr);
    // Choosing the type fills in the prompt and the colour, so the test types neither of them; the
    // values checked on the graphic after OK come from this one choice.
    chooseType(sheet, QStringLiteral("Photo"));
    EXPECT_EQ(sheet->promptString(), QStringLiteral("Drag Photo Here"));
    EXPECT_EQ(sheet->color(), QColor(Qt::white));
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    runPendingEvents();
    // After OK the canvas no longer hands out a sheet, so the local sheet pointer must not be used
    // from here on.
    EXPECT_EQ(canvas()->placeholderSheet(), nullptr);

    const GraphicPtr square = standingAt(SquareBounds);
    EXPECT_TRUE(square->isPlaceholder());
    EXPECT_TRUE(square->drawsPlaceholderText());
    EXPECT_EQ(square->placeholderTypeString(), QStringLiteral("Photo"));
    EXPECT_EQ(square->placeholderLabel(), QStringLiteral("Drag Photo Here"));
    EXPECT_EQ(square->placeholderColor(), QColor(Qt::white));
    // The square was written without a stroke. Defining it adds a black line one point wide,
    // dashed 5 on and 5 off, so that an empty placeholder can be seen on the page.
    EXPECT_TRUE(square->drawsStroke());
    EXPECT_EQ(square->strokeLineWidth(), 1.0);
    EXPECT_EQ(square->strokeColor(), QColor(Qt::black));
    EXPECT_EQ(square->lineDashCount(), 2);
    EXPECT_EQ(square->getLineDashPattern()[0], 5.0);
    EXPECT_EQ(square->getLineDashPattern()[1], 5.0);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Define as Image Placeholder"));
    // The checked state matters beyond its look: choosing the same command on a checked item
    // undefines the placeholder.
    EXPECT_TRUE(menuItem("defineAsPlaceholder:")->isChecked());

    // A single undo has to take back the definition and the dashed stroke together, so both belong
    // to one step. The same graphic object is looked at before and after, since undo changes it in
    // place.
    undo()->undo();
    EXPECT_FALSE(square->isPlaceholder());
    EXPECT_FALSE(square->drawsStroke());
    // Redone before saving, because the restart below reads back whatever state is written now.
    undo()->redo();
    EXPECT_TRUE(square->isPlaceholder());

    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    restart();
    // The graphic is looked up afresh: the pointer held before the restart belongs to the document
    // of the earlier run and would show its values, not those read from the file.
    const GraphicPtr reread = standingAt(SquareBounds);
    ASSERT_TRUE(reread);
    EXPECT_TRUE(reread->isPlaceholder());
    EXPECT_EQ(reread->placeholderTypeString(), QStringLiteral("Photo"));
    EXPECT_EQ(reread->placeholderLabel(), QStringLiteral("Drag Photo Here"));
}

TEST_F(PlaceholdersWindowTest, CancelChangesNothingAndBringsTheInspectorBack)
{
    launch();
    // Taken before the sheet opens, so that the end of the test can ask for the very same
    // inspector and not merely for one that isn't null.
    ASGraphicViewClient *inspector = ASInspectorClients::current().main;
    select(SquareBounds);
    // The undo state is recorded instead of being assumed empty; Cancel must leave both the
    // possibility to undo and the name of the last step as they were.
    const bool couldUndo = undo()->canUndo();
    const QString lastStep = undo()->undoActionName();
    choose("defineAsPlaceholder:");
    ASPlaceholderSettings *sheet = canvas()->placeholderSheet();
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    runPendingEvents();
    EXPECT_FALSE(standingAt(SquareBounds)->isPlaceholder());
    EXPECT_EQ(undo()->canUndo(), couldUndo);
    EXPECT_EQ(undo()->undoActionName(), lastStep);
    EXPECT_EQ(ASInspectorClients::current().main, inspector);
}

TEST_F(PlaceholdersWindowTest, EditingAVerticalLabelShowsTheSheetsPlaceAndStoresItsOwnBack)
{
    launch();
    const GraphicPtr square = standingAt(SquareBounds);
    // The placeholder is set up directly on the graphic, so the stored position 4 is known without
    // having gone through the sheet's own conversion first.
    square->setIsPlaceholder(true);
    square->setDrawPlaceholderText(true);
    square->setPlaceholderTypeString(QStringLiteral("Paper"));
    square->setPlaceholderLabelIsVertical(true);
    square->setPlaceholderLabelPosition(4);
    runPendingEvents();
    select(SquareBounds);
    choose("editPlaceholderSettings:");
    ASPlaceholderSettings *sheet = canvas()->placeholderSheet();
    ASSERT_NE(sheet, nullptr);
    // Stored 4 is the sheet's place 1 for a vertical label; the sheet shows its own numbering.
    EXPECT_EQ(sheet->promptLocation(), 1);
    EXPECT_TRUE(sheet->promptIsVertical());
    EXPECT_EQ(sheet->typeString(), QStringLiteral("Paper"));
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    runPendingEvents();
    // OK without a change must convert back. If the sheet's number were written as it stands, the
    // graphic would now hold 1 instead of 4, and each further edit would move the label again.
    EXPECT_EQ(square->placeholderLabelPosition(), 4);
}

TEST_F(PlaceholdersWindowTest, UndefiningAnEmptyPlaceholderTakesItsPatternAway)
{
    launch();
    select(SquareBounds);
    choose("defineAsPlaceholder:");
    ASPlaceholderSettings *sheet = canvas()->placeholderSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->setPatternIndex(2);
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    runPendingEvents();
    const GraphicPtr square = standingAt(SquareBounds);
    // Confirms that the pattern really produced a fill image. Without this, the check for a
    // missing image after undefining could pass even if there had never been one.
    ASSERT_FALSE(square->imageOfType(ASGraphic::FillImage).isNull());
    EXPECT_EQ(square->placeholderPatternIndex(), 2);

    choose("defineAsPlaceholder:");  // checked: it undefines
    EXPECT_FALSE(square->isPlaceholder());
    EXPECT_FALSE(square->drawsPlaceholderText());
    // No photo was put in, so the fill image was just the pattern's, and it goes together with the
    // definition.
    EXPECT_TRUE(square->imageOfType(ASGraphic::FillImage).isNull());
    // Defining and undefining carry the same step name, so the name alone does not tell which of
    // the two an undo would take back.
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Define as Image Placeholder"));
}

TEST_F(PlaceholdersWindowTest, ATextBoxAsksWhichKindOfTextPlaceholder)
{
    launch();
    // The button number is the index in the alert's button list, checked further down: 0 is
    // Regular Text, 1 is Text+Image, 2 is Cancel. The stored type for the first is written without
    // the blank that its button shows.
    struct Case {
        const char *label;
        int button;
        bool placeholder;
        const char *type;
    } cases[] = {
        {"Cancel", 2, false, ""},
        {"Regular Text", 0, true, "RegularText"},
        {"Text+Image", 1, true, "Text+Image"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedAlerts alerts;
        // The answer has to be queued before the command is chosen, because the alert is shown and
        // answered while the command runs.
        alerts.answer(c.button);
        select(BoxBounds);
        const GraphicPtr box = standingAt(BoxBounds);
        // The rounds share one box. After the Regular Text round it is a placeholder, and the
        // command would then undefine it instead of asking, so it is reset here.
        box->setIsPlaceholder(false);
        choose("defineAsPlaceholder:");
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("What kind of text placeholder do you want?"));
        EXPECT_EQ(alerts.shown().first().buttons,
                  QStringList({QStringLiteral("Regular Text"), QStringLiteral("Text+Image"), QStringLiteral("Cancel")}));
        EXPECT_EQ(box->isPlaceholder(), c.placeholder);
        // After Cancel the type is not compared; what counts there is that the box has not become
        // a placeholder.
        if (c.placeholder) {
            EXPECT_EQ(box->placeholderTypeString(), QString::fromLatin1(c.type));
        }
        EXPECT_NE(ASInspectorClients::current().main, nullptr);
    }
}

TEST_F(PlaceholdersWindowTest, TheBackgroundPlaceholderIsDefinedFromItsSheetAndCleared)
{
    launch();
    ASGraphicViewClient *inspector = ASInspectorClients::current().main;
    ASInspectorHost *host = ASApplicationContext::current().ASSmartInspector;
    ASSERT_NE(inspector, nullptr);
    // Kept for the last line of the test, where undoing the definition must bring this name back.
    const QString earlier = undo()->undoActionName();
    choose("defineBackgroundPlaceholderAction:");
    ASPlaceholderSettings *sheet = controller()->editController()->backgroundPlaceholderSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isBackgroundPlaceholder());
    // The main inspector steps aside while the sheet is up.
    EXPECT_EQ(ASInspectorClients::current().main, nullptr);
    // Two places refer to the inspector, the current main client and the application context. Both
    // are emptied while the sheet is up, and both must get their former objects back after OK.
    EXPECT_EQ(ASApplicationContext::current().ASSmartInspector, nullptr);
    // The background's sheet has no type menu, so no choice supplies a prompt and the test sets it
    // itself.
    EXPECT_EQ(sheet->typePopup(), nullptr);
    sheet->setPromptString(QStringLiteral("Drag Paper Here"));
    // The label has to be vertical for the place numbers to be converted; this is what makes 7
    // turn into 5 below.
    sheet->setPromptIsVertical(true);
    sheet->setPromptLocation(7);  // the sheet's place for stored 5
    sheet->setPatternIndex(1);
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    runPendingEvents();
    EXPECT_TRUE(page()->hasBackgroundPlaceholder());
    EXPECT_EQ(page()->placeholderLabel(), QStringLiteral("Drag Paper Here"));
    EXPECT_EQ(page()->placeholderLabelPosition(), 5);
    EXPECT_EQ(page()->placeholderPatternIndex(), 1);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Define Background Placeholder"));
    EXPECT_EQ(ASInspectorClients::current().main, inspector);
    EXPECT_EQ(ASApplicationContext::current().ASSmartInspector, host);

    // Opened again, the sheet shows what the page holds.
    choose("defineBackgroundPlaceholderAction:");
    // Asked for again, since the pointer from the first opening belongs to a sheet that has ended.
    sheet = controller()->editController()->backgroundPlaceholderSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->promptLocation(), 7);
    EXPECT_EQ(sheet->promptString(), QStringLiteral("Drag Paper Here"));
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    runPendingEvents();

    EXPECT_EQ(ASInspectorClients::current().main, inspector);
    // The second sheet was cancelled and must not have added a step. One undo therefore reaches
    // the definition, and the earlier step name shows that the definition was a single step.
    undo()->undo();
    EXPECT_FALSE(page()->hasBackgroundPlaceholder());
    EXPECT_EQ(undo()->undoActionName(), earlier);
}

TEST(PlaceholderReplacementTest, FramesAndPictureRectangles)
{
    // Ratio is the one the placeholder keeps, aspect is the picture's width divided by its height.
    // For 1.5 on a 100-point square the width stays 100, the height becomes 100 / 1.5 = 66.67, and
    // (100 - 66.67) / 2 = 16.67 centres it. In the last case the height of 50 stays and an aspect
    // of 1 gives a width of 50, starting at 25.
    struct FrameCase {
        const char *label;
        QRectF bounds;
        double ratio;
        double aspect;
        QRectF frame;
    } frames[] = {
        {"3 : 2 photo on a square", {0, 0, 100, 100}, 1.0, 1.5, {0, 100.0 / 6.0, 100, 200.0 / 3.0}},
        {"portrait photo on a square", {0, 0, 100, 100}, 1.0, 0.5, {25, 0, 50, 100}},
        {"wide placeholder kept from its own ratio", {0, 0, 100, 50}, 4.0, 1.0, {25, 0, 50, 50}},
    };
    for (const FrameCase &c : frames) {
        SCOPED_TRACE(c.label);
        const QRectF got = ASGraphicView::placeholderFrameForImage(c.bounds, c.ratio, c.aspect);
        // Thirds and sixths of 100 have no exact binary value, hence a tolerance instead of
        // equality.
        EXPECT_NEAR(got.x(), c.frame.x(), 1e-9);
        EXPECT_NEAR(got.y(), c.frame.y(), 1e-9);
        EXPECT_NEAR(got.width(), c.frame.width(), 1e-9);
        EXPECT_NEAR(got.height(), c.frame.height(), 1e-9);
    }
    // With cover the picture fills the 100-point square and may stick out: aspect 2 takes the full
    // height, becomes 200 wide and starts at (100 - 200) / 2 = -50. Without it the picture stays
    // inside: the same aspect takes the full width, is 50 high and starts at 25 from the top.
    struct RectCase {
        const char *label;
        double aspect;
        bool cover;
        QRectF rect;
    } rects[] = {
        {"wide picture covers by height", 2.0, true, {-50, 0, 200, 100}},
        {"tall picture covers by width", 0.5, true, {0, -50, 100, 200}},
        {"wide picture fits by width", 2.0, false, {0, 25, 100, 50}},
        {"tall picture fits by height", 0.5, false, {25, 0, 50, 100}},
    };
    for (const RectCase &c : rects) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ASGraphicView::placeholderImageRect(QRectF(0, 0, 100, 100), c.aspect, c.cover), c.rect);
    }
}

TEST_F(PlaceholdersWindowTest, APictureOnAnImagePlaceholderTakesItsProportionsAroundTheOldFrame)
{
    launch();
    auto holder = std::make_shared<ASImage>();
    const QRectF frame(canvas()->visiblePageRect().topLeft() + QPointF(400, 400), QSizeF(200, 200));
    holder->setBounds(frame);
    holder->setIsPlaceholder(true);  // keeps its 1 : 1 ratio from here on
    holder->setDrawPlaceholderText(true);
    page()->insertGraphic(holder, 0, int(page()->selectedLayerIndex()), 0);
    runPendingEvents();
    QImage landscape(300, 200, QImage::Format_RGB32);
    landscape.fill(Qt::darkCyan);
    const QString file = homePath() + QStringLiteral("/landscape.png");
    ASSERT_TRUE(landscape.save(file));

    // A null image with a path makes the canvas read the picture from the file; other tests pass
    // an image and an empty path. True means that the placeholder took the picture.
    EXPECT_TRUE(canvas()->replacePlaceholderGraphic(holder, QImage(), file, frame.center()));
    const QRectF b = holder->bounds();
    // The 200 by 200 frame keeps its width and shrinks to 200 / 1.5 = 133.33 in height, around the
    // same centre.
    EXPECT_NEAR(b.width() / b.height(), 1.5, 1e-9);
    EXPECT_NEAR(b.width(), 200.0, 1e-9);
    EXPECT_NEAR(b.center().x(), frame.center().x(), 1e-9);
    EXPECT_NEAR(b.center().y(), frame.center().y(), 1e-9);
    EXPECT_FALSE(holder->drawsPlaceholderText());
    EXPECT_FALSE(holder->imageOfType(ASGraphic::FillImage).isNull());
}

TEST_F(PlaceholdersWindowTest, APhotoFillsAnEmptyPlaceholderAndTheNextOneAsksFirst)
{
    launch();
    const GraphicPtr square = standingAt(SquareBounds);
    square->setIsPlaceholder(true);
    square->setPlaceholderTypeString(QStringLiteral("Photo"));
    square->setDrawPlaceholderText(true);
    runPendingEvents();
    QImage wide(300, 200, QImage::Format_RGB32);
    wide.fill(QColor(200, 40, 40));
    const QString first = homePath() + QStringLiteral("/first.png");
    ASSERT_TRUE(wide.save(first));
    ScriptedAlerts alerts;
    // Queued before the first photo although that one must not ask; the empty list of shown alerts
    // proves the answer is still waiting for the second.
    alerts.answer(1);  // the second photo: Place On Canvas

    EXPECT_TRUE(canvas()->replacePlaceholderGraphic(square, QImage(), first, square->bounds().center()));
    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_FALSE(square->drawsPlaceholderText());
    EXPECT_FALSE(square->imageOfType(ASGraphic::FillImage).isNull());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Replace Placeholder Image"));

    // Counted over all layers, so the comparison does not depend on which layer receives the new
    // graphic.
    qsizetype before = 0;
    for (const GraphicList &layer : page()->graphicsOnPage(0))
        before += layer.size();
    // Off the centre on purpose: a graphic placed at the drop point can then be told from one
    // centred on the placeholder.
    const QPointF drop = square->bounds().center() + QPointF(30, 40);
    QImage tall(100, 200, QImage::Format_RGB32);
    tall.fill(Qt::blue);
    // False says that the placeholder did not take the picture. It still reached the page, as a
    // selected graphic of its own.
    EXPECT_FALSE(canvas()->replacePlaceholderGraphic(square, tall, QString(), drop));
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("Do you want to replace the current placeholder image?"));
    qsizetype after = 0;
    for (const GraphicList &layer : page()->graphicsOnPage(0))
        after += layer.size();
    EXPECT_EQ(after, before + 1);
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1);
    EXPECT_EQ(canvas()->selectedGraphics().first()->bounds().center(), drop);
    // The placeholder kept its first photo.
    EXPECT_EQ(square->imageOfType(ASGraphic::FillImage).pixelColor(0, 0), QColor(200, 40, 40));
}

TEST_F(PlaceholdersWindowTest, NothingGoesIntoALineOrFromAnUnreadableFile)
{
    launch();
    auto line = std::make_shared<ASLine>();
    line->setBounds(QRectF(canvas()->visiblePageRect().topLeft() + QPointF(50, 600), QSizeF(200, 0)));
    line->setIsPlaceholder(true);
    page()->insertGraphic(line, 0, int(page()->selectedLayerIndex()), 0);
    QImage photo(40, 40, QImage::Format_RGB32);
    photo.fill(Qt::red);
    EXPECT_FALSE(canvas()->replacePlaceholderGraphic(line, photo, QString(), QPointF(100, 600)));
    EXPECT_TRUE(line->imageOfType(ASGraphic::FillImage).isNull());

    const GraphicPtr square = standingAt(SquareBounds);
    square->setIsPlaceholder(true);
    const QString broken = homePath() + QStringLiteral("/broken.png");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and can be opened, so what fails is reading it as a picture, not finding it.
    // The alert has to name the file, and the square has to stay without an image.
    file.write("not a picture");
    file.close();
    ScriptedAlerts alerts;
    EXPECT_FALSE(canvas()->replacePlaceholderGraphic(square, QImage(), broken, square->bounds().center()));
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown().first().informativeText.contains(QStringLiteral("broken.png")));
    EXPECT_TRUE(square->imageOfType(ASGraphic::FillImage).isNull());
}

TEST_F(PlaceholdersWindowTest, AnImageCropPlaceholderIsCroppedAnewAroundItsNewPicture)
{
    launch();
    QImage first(300, 200, QImage::Format_RGB32);
    first.fill(Qt::red);
    const QString file = homePath() + QStringLiteral("/crop.png");
    ASSERT_TRUE(first.save(file));
    ASSERT_TRUE(canvas()->makeNewImageFromContentsOfFile(file, canvas()->visiblePageRect().topLeft() + QPointF(600, 600),
                                                         QSizeF(0, 0)));
    runPendingEvents();
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1);
    ASSERT_TRUE(canvas()->performAction(QStringLiteral("cropUncrop:"), nullptr));
    ASSERT_TRUE(canvas()->isCropping());
    // Return finishes the crop that the command above began; until then the canvas is in its
    // cropping mode and there is no finished crop to turn into a placeholder.
    QTest::keyClick(canvas(), Qt::Key_Return);
    runPendingEvents();
    ASSERT_FALSE(canvas()->isCropping());
    const GraphicPtr crop = canvas()->selectedGraphics().value(0);
    // value(0) gives an empty pointer for an empty selection, so the pointer is tested before it
    // is used.
    ASSERT_TRUE(crop && crop->isImageCrop());
    crop->setIsPlaceholder(true);
    crop->setPlaceholderTypeString(QStringLiteral("Photo"));
    crop->setDrawPlaceholderText(true);
    runPendingEvents();

    QImage second(100, 100, QImage::Format_RGB32);
    second.fill(Qt::blue);
    // Replacing the picture puts the canvas back into cropping and does not finish by itself; a
    // second Return is needed to settle it. The new picture is square where the first was 3 : 2,
    // so the old crop could not simply be carried over.
    EXPECT_TRUE(canvas()->replacePlaceholderGraphic(crop, second, QString(), crop->bounds().center()));
    EXPECT_TRUE(canvas()->isCropping());
    QTest::keyClick(canvas(), Qt::Key_Return);
    runPendingEvents();
    EXPECT_FALSE(canvas()->isCropping());
    EXPECT_TRUE(crop->isImageCrop() || canvas()->selectedGraphics().value(0)->isImageCrop());
}

// The whole way a user goes: the square clicked and made a Photo placeholder through Arrange ▸ Define
// as Placeholder and the sheet's own controls, a photo file dropped on it from the file manager (it
// covers the square), the background coloured from its sheet, Ctrl+Z and redo, Ctrl+S, and the page as
// saved read again after a restart.
TEST_F(PlaceholdersWindowTest, ADroppedPhotoFillsThePlaceholderAndThePageKeepsItWithItsBackground)
{
    launch();
    const QColor before = page()->backgroundColor();
    // 1. The square as a Photo placeholder, its type chosen with the keyboard in the type menu: away
    //    and back, each choice writing its prompt and colour.
    clickOn(SquareBounds);
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1);
    choose("defineAsPlaceholder:");
    ASPlaceholderSettings *sheet = canvas()->placeholderSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->isVisible());
    // The keys below go to the menu itself, and moving through it by key counts as a user's
    // choice, so activated is sent by Qt here and not by hand.
    sheet->typePopup()->setFocus();
    QTest::keyClick(sheet->typePopup(), Qt::Key_Down);
    EXPECT_EQ(sheet->promptString(), QStringLiteral("Drag Paper Here"));
    EXPECT_EQ(sheet->color(), QColor(Qt::black));
    QTest::keyClick(sheet->typePopup(), Qt::Key_Up);
    EXPECT_EQ(sheet->typeString(), QStringLiteral("Photo"));
    EXPECT_EQ(sheet->promptString(), QStringLiteral("Drag Photo Here"));
    EXPECT_EQ(sheet->color(), QColor(Qt::white));
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    runPendingEvents();
    const GraphicPtr square = standingAt(SquareBounds);
    ASSERT_TRUE(square->isPlaceholder());
    ASSERT_TRUE(square->drawsPlaceholderText());
    EXPECT_EQ(square->placeholderTypeString(), QStringLiteral("Photo"));

    // 2. A 3 : 2 photo file dropped on it: it covers the 200-point square, 300 wide, centred across it.
    QImage wide(300, 200, QImage::Format_RGB32);
    wide.fill(QColor(200, 40, 40));
    const QString photo = homePath() + QStringLiteral("/wide.png");
    ASSERT_TRUE(wide.save(photo));
    QMimeData files;
    // A file manager hands over file addresses, not image data, so the drop has to go through
    // reading the file.
    files.setUrls({QUrl::fromLocalFile(photo)});
    EXPECT_NE(deliverDrop(canvas(), files, pixelsOf(SquareBounds.center() + canvas()->visiblePageRect().topLeft())),
              Qt::IgnoreAction);
    runPendingEvents();
    EXPECT_FALSE(square->drawsPlaceholderText());
    ASSERT_FALSE(square->imageOfType(ASGraphic::FillImage).isNull());
    // The crop rectangle is taken from the graphic's property list, the form in which it also has
    // to survive saving. Covering 200 by 200 at 3 : 2 gives a height of 200 and a width of 300, so
    // 50 points stick out on either side.
    const QRectF crop = rectFromString(square->propertyListRepresentation().value(QStringLiteral("OrigCropImageBounds")).toString());
    EXPECT_EQ(crop.size(), QSizeF(300, 200));
    EXPECT_EQ(crop.center(), square->bounds().center());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Replace Placeholder Image"));

    // 3. The background colour from its sheet.
    ScriptedColorChoices colours;
    // Queued before the colour well is clicked, since the choice is asked for during that click.
    colours.answer(QColor(240, 230, 200));
    choose("backgroundColorSheetAction:");
    ASBackgroundColorSheet *background = controller()->editController()->backgroundColorSheet();
    ASSERT_NE(background, nullptr);
    QTest::mouseClick(background->colorWell(), Qt::LeftButton);
    QTest::mouseClick(background->closeButton(), Qt::LeftButton);
    runPendingEvents();
    EXPECT_EQ(page()->backgroundColor(), QColor(240, 230, 200));

    // 4. Ctrl+Z, then redo, then Ctrl+S. The closed sheet gives the activation back to the main window,
    //    as the window manager does.
    window()->activateWindow();
    runPendingEvents();
    // The keyboard shortcuts below depend on the main window being active; stopping here gives a
    // clearer failure than a colour that did not change.
    ASSERT_EQ(QApplication::activeWindow(), window());
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_EQ(page()->backgroundColor(), before);
    EXPECT_FALSE(square->imageOfType(ASGraphic::FillImage).isNull()) << "one step back takes the colour only";
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    runPendingEvents();
    EXPECT_EQ(page()->backgroundColor(), QColor(240, 230, 200));
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    // The restart reads what is on disk, so the test goes on only when the save has left no
    // unsaved changes.
    ASSERT_FALSE(page()->isDocumentEdited());

    restart();
    const GraphicPtr reread = standingAt(SquareBounds);
    ASSERT_TRUE(reread);
    EXPECT_TRUE(reread->isPlaceholder());
    // A filled placeholder stays a placeholder and merely stops drawing its prompt; both facts
    // have to come back from the file separately.
    EXPECT_FALSE(reread->drawsPlaceholderText());
    EXPECT_FALSE(reread->imageOfType(ASGraphic::FillImage).isNull());
    const QRectF rereadCrop =
        rectFromString(reread->propertyListRepresentation().value(QStringLiteral("OrigCropImageBounds")).toString());
    EXPECT_EQ(rereadCrop.size(), QSizeF(300, 200));
    EXPECT_EQ(rereadCrop.center(), reread->bounds().center());
    EXPECT_EQ(page()->backgroundColor(), QColor(240, 230, 200));
}

} // namespace
