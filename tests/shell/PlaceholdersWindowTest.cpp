// Placeholders made and edited through the real window: the settings sheet from Arrange > Define as
// Placeholder, its type menu's prompts and colours, the vertical label places both ways, the question
// for text boxes, undefining an empty placeholder, the page background's placeholder, and the main
// inspector parked while a sheet is up. What was defined is in the file after a restart.
#include "RealWindowFixture.h"

#include "ASGraphicViewClient.h"
#include "ASInspectorClients.h"
#include "ASPlaceholderSettings.h"
#include "ASRectangle.h"
#include "ASTextArea.h"
#include "Alert.h"
#include "AttributedString.h"
#include "ColorWell.h"
#include "UndoManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QRectF SquareBounds(100, 100, 200, 200);
const QRectF BoxBounds(400, 100, 300, 80);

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
            square->setDrawsStroke(false);
            page.insertGraphic(square, 0, layer, 0);
        });
    }

    ASDocument *page() const { return controller()->document(); }
    UndoManager *undo() const { return page()->undoManager(); }
    GraphicPtr standingAt(const QRectF &bounds) const
    {
        for (const GraphicList &layer : page()->graphicsOnPage(0))
            for (const GraphicPtr &g : layer)
                if (pageBounds(*g).topLeft() == bounds.topLeft())
                    return g;
        return {};
    }
    void select(const QRectF &bounds)
    {
        const GraphicPtr g = standingAt(bounds);
        ASSERT_TRUE(g);
        canvas()->clearSelection();
        canvas()->selectGraphic(g);
        runPendingEvents();
    }
    static void chooseType(ASPlaceholderSettings *sheet, const QString &title)
    {
        const int index = sheet->typePopup()->findText(title);
        ASSERT_GE(index, 0) << title.toStdString();
        sheet->typePopup()->setCurrentIndex(index);
        emit sheet->typePopup()->activated(index);
    }
};

TEST(PlaceholderSettingsTest, VerticalLabelPlacesMapBothWays)
{
    const int sheetPlace[] = {0, 3, 4, 2, 1, 7, 5, 8, 6};
    for (int stored = 0; stored <= 9; ++stored) {
        SCOPED_TRACE(stored);
        const int expected = stored >= 1 && stored <= 8 ? sheetPlace[stored] : stored;
        EXPECT_EQ(ASPlaceholderSettings::sheetPositionForVerticalLabel(stored), expected);
        EXPECT_EQ(ASPlaceholderSettings::storedPositionForVerticalLabel(expected), stored);
    }
}

TEST(PlaceholderSettingsTest, ATypeGivesItsPromptAndColour)
{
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
    chooseType(sheet, QStringLiteral("Photo"));
    EXPECT_EQ(sheet->promptString(), QStringLiteral("Drag Photo Here"));
    EXPECT_EQ(sheet->color(), QColor(Qt::white));
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    runPendingEvents();
    EXPECT_EQ(canvas()->placeholderSheet(), nullptr);

    const GraphicPtr square = standingAt(SquareBounds);
    EXPECT_TRUE(square->isPlaceholder());
    EXPECT_TRUE(square->drawsPlaceholderText());
    EXPECT_EQ(square->placeholderTypeString(), QStringLiteral("Photo"));
    EXPECT_EQ(square->placeholderLabel(), QStringLiteral("Drag Photo Here"));
    EXPECT_EQ(square->placeholderColor(), QColor(Qt::white));
    EXPECT_TRUE(square->drawsStroke());
    EXPECT_EQ(square->strokeLineWidth(), 1.0);
    EXPECT_EQ(square->lineDashCount(), 2);
    EXPECT_EQ(square->getLineDashPattern()[0], 5.0);
    EXPECT_EQ(square->getLineDashPattern()[1], 5.0);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Define as Image Placeholder"));
    EXPECT_TRUE(menuItem("defineAsPlaceholder:")->isChecked());

    undo()->undo();
    EXPECT_FALSE(square->isPlaceholder());
    EXPECT_FALSE(square->drawsStroke());
    undo()->redo();
    EXPECT_TRUE(square->isPlaceholder());

    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    restart();
    const GraphicPtr reread = standingAt(SquareBounds);
    ASSERT_TRUE(reread);
    EXPECT_TRUE(reread->isPlaceholder());
    EXPECT_EQ(reread->placeholderTypeString(), QStringLiteral("Photo"));
    EXPECT_EQ(reread->placeholderLabel(), QStringLiteral("Drag Photo Here"));
}

TEST_F(PlaceholdersWindowTest, CancelChangesNothingAndBringsTheInspectorBack)
{
    launch();
    ASGraphicViewClient *inspector = ASInspectorClients::current().main;
    select(SquareBounds);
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
    EXPECT_EQ(sheet->promptLocation(), 1);
    EXPECT_TRUE(sheet->promptIsVertical());
    EXPECT_EQ(sheet->typeString(), QStringLiteral("Paper"));
    QTest::mouseClick(sheet->okButton(), Qt::LeftButton);
    runPendingEvents();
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
    ASSERT_FALSE(square->imageOfType(ASGraphic::FillImage).isNull());
    EXPECT_EQ(square->placeholderPatternIndex(), 2);

    choose("defineAsPlaceholder:");  // checked: it undefines
    EXPECT_FALSE(square->isPlaceholder());
    EXPECT_FALSE(square->drawsPlaceholderText());
    EXPECT_TRUE(square->imageOfType(ASGraphic::FillImage).isNull());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Define as Image Placeholder"));
}

TEST_F(PlaceholdersWindowTest, ATextBoxAsksWhichKindOfTextPlaceholder)
{
    launch();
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
        alerts.answer(c.button);
        select(BoxBounds);
        const GraphicPtr box = standingAt(BoxBounds);
        box->setIsPlaceholder(false);
        choose("defineAsPlaceholder:");
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("What kind of text placeholder do you want?"));
        EXPECT_EQ(alerts.shown().first().buttons.size(), 3);
        EXPECT_EQ(box->isPlaceholder(), c.placeholder);
        if (c.placeholder) {
            EXPECT_EQ(box->placeholderTypeString(), QString::fromLatin1(c.type));
        }
        EXPECT_NE(ASInspectorClients::current().main, nullptr);
    }
}

TEST_F(PlaceholdersWindowTest, TheBackgroundPlaceholderIsDefinedFromItsSheetAndCleared)
{
    launch();
    choose("defineBackgroundPlaceholderAction:");
    ASPlaceholderSettings *sheet = controller()->editController()->backgroundPlaceholderSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isBackgroundPlaceholder());
    EXPECT_EQ(sheet->typePopup(), nullptr);
    sheet->setPromptString(QStringLiteral("Drag Paper Here"));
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

    // Opened again, the sheet shows what the page holds.
    choose("defineBackgroundPlaceholderAction:");
    sheet = controller()->editController()->backgroundPlaceholderSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->promptLocation(), 7);
    EXPECT_EQ(sheet->promptString(), QStringLiteral("Drag Paper Here"));
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    runPendingEvents();

    undo()->undo();
    EXPECT_FALSE(page()->hasBackgroundPlaceholder());
}

} // namespace
