// The toolbar's items as the window controller makes and validates them: which apply to the
// canvas's selection, and the items that change their label and picture with it.
#include "ASApplicationContext.h"
#include "ASCanvasHost.h"
#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASGraphicView.h"
#include "ASImage.h"
#include "ASLine.h"
#include "ASRectangle.h"
#include "ASTextArea.h"
#include "ASWindowController.h"
#include "AlbumoraResources.h"
#include "HUDToolTable.h"
#include "ImagePopUpButton.h"
#include "TempHome.h"
#include "ToolbarItem.h"
#include "UndoManager.h"

#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Selection = ASWindowController::ToolbarSelection;

// An item's look after validation, or the look a case expects. The strings are borrowed: expected
// ones are literals, while those returned by validated() point into buffers that its next call
// overwrites.
struct ItemLook {
    bool enabled;
    const char *label;
    const char *image;
};

// Makes a fresh item and runs the validation on it, then reads back what the toolbar would show. A
// new controller and item per call keep a label changed by one case, such as Unlock, from leaking
// into the next.
ItemLook validated(const QString &identifier, bool designMode, const Selection &selection)
{
    initAlbumoraResources();
    ASWindowController controller;
    std::unique_ptr<ToolbarItem> item(controller.toolbarItemForItemIdentifier(identifier, true));
    // Static because the returned pointers must outlive this function, while the item dies with
    // it. Two results can't be held side by side: the second call replaces the text behind the
    // first.
    static QByteArray label, image;
    // Must run before the label and image are read, since it rewrites them on the item as well as
    // returning the enabled state.
    const bool enabled = ASWindowController::validateToolbarItemForSelection(item.get(), designMode, selection);
    label = item->label().toUtf8();
    image = item->imageName().toUtf8();
    return {enabled, label.constData(), image.constData()};
}

// Fills in just the two counts, of selected graphics that are unlocked and of all selected ones,
// so all minus unlocked is the number locked: (1, 2) is a mixed selection and (0, 2) a wholly
// locked one. The other fields keep their defaults, which the cases expect to act as "does not
// apply".
Selection selection(qsizetype unlocked, qsizetype all)
{
    Selection s;
    s.unlocked = unlocked;
    s.all = all;
    return s;
}

TEST(ToolbarValidation, TheItemsFollowTheSelection)
{
    // One whole group can be ungrouped but not grouped again, and this is the state in which the
    // group item turns into Ungroup. Once groupEnabled is set as well, in groupAndMore, grouping
    // wins and the item stays Group.
    Selection groupOnly = selection(2, 2);
    groupOnly.ungroupEnabled = true;
    Selection groupAndMore = groupOnly;
    groupAndMore.groupEnabled = true;
    Selection twoPlain = selection(2, 2);
    twoPlain.groupEnabled = true;
    Selection oneImage = selection(1, 1);
    // cropUncrop is 1 for a picture that can be cropped and 2 for one already cropped, which turns
    // the label into Uncrop. cropWithShape is 1 for a picture with a shape and 2 for one with
    // text. The picture on the item is TBCrop in all of these states.
    oneImage.cropUncrop = 1;
    Selection cropped = selection(1, 1);
    cropped.cropUncrop = 2;
    Selection imageAndShape = selection(2, 2);
    imageAndShape.cropWithShape = 1;
    Selection imageAndText = selection(2, 2);
    imageAndText.cropWithShape = 2;
    Selection trimmed = selection(0, 0);
    trimmed.trimToPage = true;

    // A selection and the look expected from it in design mode. Selections are written by hand
    // here, so the validation is tested apart from the canvas queries, which ToolbarSelectionTest
    // covers.
    struct Case {
        const char *name;
        const char *identifier;
        Selection selection;
        ItemLook expected;
    } cases[] = {
        {"forward, nothing selected", "ASBringForwardID", selection(0, 0), {false, "Forward", "TBBringForward"}},
        {"forward, only locked", "ASBringForwardID", selection(0, 2), {false, "Forward", "TBBringForward"}},
        {"back, one unlocked", "ASSendToBackID", selection(1, 1), {true, "Back", "TBSendToBack"}},
        {"lock, nothing selected", "ASLockID", selection(0, 0), {false, "Lock", "TBLock"}},
        {"lock, only locked", "ASLockID", selection(0, 2), {true, "Unlock", "TBUnlock"}},
        {"lock, mixed", "ASLockID", selection(1, 2), {true, "Lock", "TBLock"}},
        {"unlock, mixed", "ASUnlockID", selection(1, 2), {true, "Unlock", "TBUnlock"}},
        {"unlock, none locked", "ASUnlockID", selection(2, 2), {false, "Unlock", "TBUnlock"}},
        {"group, one whole group", "ASGroupID", groupOnly, {true, "Ungroup", "TBUngroup"}},
        {"group, a group and more", "ASGroupID", groupAndMore, {true, "Group", "TBGroup"}},
        {"group, two plain", "ASGroupID", twoPlain, {true, "Group", "TBGroup"}},
        {"group, nothing", "ASGroupID", selection(0, 0), {false, "Group", "TBGroup"}},
        {"ungroup, two plain", "ASUngroupID", twoPlain, {false, "Ungroup", "TBUngroup"}},
        {"crop, one image", "ASCropID", oneImage, {true, "Crop", "TBCrop"}},
        {"crop, a cropped image", "ASCropID", cropped, {true, "Uncrop", "TBCrop"}},
        {"crop, image and shape", "ASCropID", imageAndShape, {true, "Crop w/ Shape", "TBCrop"}},
        {"crop, image and text", "ASCropID", imageAndText, {true, "Crop w/ Text", "TBCrop"}},
        {"crop, nothing suitable", "ASCropID", selection(1, 1), {false, "Crop", "TBCrop"}},
        {"trim, off", "ASTrimToPageID", selection(0, 0), {true, "Trim To Page", "TBTrimOn"}},
        {"trim, on", "ASTrimToPageID", trimmed, {true, "Trim Off       ", "TBTrimOff"}},
        {"rulers", "ASShowRulersID", selection(0, 0), {true, "Rulers", "TBRulers"}},
        {"store", "ASAlbumoraStoreID", selection(0, 0), {true, "Albumora Store", "TBAlbumoraStore"}},
        {"new text", "ASInsertTextID", selection(0, 0), {true, "New Text", "TBInsertText"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The look is used up within this round, before the next call to validated() reuses its
        // buffers.
        const ItemLook look = validated(QLatin1String(c.identifier), true, c.selection);
        EXPECT_EQ(look.enabled, c.expected.enabled);
        // Compares the characters, not the pointers, which differ between a literal and the static
        // buffer.
        EXPECT_STREQ(look.label, c.expected.label);
        EXPECT_STREQ(look.image, c.expected.image);
    }
}

// Three locked graphics and no unlocked one would, in design mode, disable Forward and turn Lock
// into Unlock, as the (0, 2) cases above show. The same kind of selection must leave the items
// alone here, which proves that the mode is looked at before the selection.
TEST(ToolbarValidation, OutsideDesignModeEveryItemIsEnabledAsMade)
{
    for (const char *identifier : {"ASBringForwardID", "ASLockID", "ASGroupID", "ASCropID", "ASUnlockID", "ASUngroupID"}) {
        SCOPED_TRACE(identifier);
        const ItemLook look = validated(QLatin1String(identifier), false, selection(0, 3));
        EXPECT_TRUE(look.enabled);
    }
    // The enabled state alone would not show this, because a wholly locked selection enables the
    // lock item in design mode too; the unchanged label is what tells the modes apart.
    const ItemLook lock = validated(QStringLiteral("ASLockID"), false, selection(0, 3));
    EXPECT_STREQ(lock.label, "Lock");
}

// Checks items straight from the maker, with no validation in between, so Crop and Trim To Page
// have their starting labels. An identifier the maker doesn't know still gives an item that
// carries the identifier, but with empty texts, no action and no picture.
TEST(ToolbarItems, TheMakerGivesEachItemItsCommandTagAndLook)
{
    initAlbumoraResources();
    ASWindowController controller;
    struct Case {
        const char *identifier;
        const char *label;
        const char *toolTip;
        const char *action;
        // Tells apart items that share a command: both text items send createTextBoxAction:, with
        // 1 for a plain text box and 2 for a curved one.
        int tag;
    } cases[] = {
        {"ASInsertTextID", "New Text", "Create a new text box", "createTextBoxAction:", 1},
        {"ASInsertCurvedTextID", "Curved Text", "Create a new curved text box", "createTextBoxAction:", 2},
        {"ASCropID", "Crop", "Crop or uncrop the selected image", "cropToolbarAction:", 0},
        {"ASSendBackwardID", "Backward", "Send the selected object(s) backward", "sendBackward:", 0},
        {"ASTrimToPageID", "Trim To Page", "Show/hide graphics that lie outside of the page boundaries", "trimToPageAction:", 0},
        {"ASAlbumoraStoreID", "Albumora Store", "Go to the Albumora Store", "AlbumoraStoreAction:", 0},
        {"ASFontPanelID", "Fonts", "Show the font panel of the inspector", "orderFrontFontPanel:", 0},
        {"ASColorPanelID", "Colors", "Show the color panel of the inspector", "orderFrontColorPanel:", 0},
        {"SomethingElse", "", "", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.identifier);
        // The caller owns the item it gets, so the unique_ptr deletes it at the end of the round.
        std::unique_ptr<ToolbarItem> item(controller.toolbarItemForItemIdentifier(QLatin1String(c.identifier), true));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->itemIdentifier(), QLatin1String(c.identifier));
        EXPECT_EQ(item->label(), QLatin1String(c.label));
        EXPECT_EQ(item->paletteLabel(), QLatin1String(c.label));
        EXPECT_EQ(item->toolTip(), QLatin1String(c.toolTip));
        EXPECT_EQ(item->action(), QLatin1String(c.action));
        EXPECT_EQ(item->tag(), c.tag);
        // One check for both directions: a labelled item must have a picture that loads, and the
        // unknown item, whose label is the empty string, must have none. The pictures come from
        // the resources initialised at the top of the test.
        EXPECT_EQ(item->image().isNull(), *c.label == '\0');
    }
}

// These two items show a button of their own in place of a plain picture, so their size and menu
// are checked on the view.
TEST(ToolbarItems, TheGridAndSlideshowPullDownsSizeForTheToolbarAndListTheirCommands)
{
    initAlbumoraResources();
    ASWindowController controller;
    struct Case {
        const char *identifier;
        QStringList commands;
        QStringList titles;
    } cases[] = {
        {"ASShowGridID", {"hideGrid:", "toggleGridAbove:", "toggleGridBelow:"}, {"Hide Grid", "Show Grid Above Artwork", "Show Grid Below Artwork"}},
        {"ASSlideshowID", {"slideshow1Action:", "slideshow2Action:"}, {"1 Page Per Screen", "2 Pages Per Screen"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.identifier);
        std::unique_ptr<ToolbarItem> item(controller.toolbarItemForItemIdentifier(QLatin1String(c.identifier), true));
        // Gives null if the item has no view or one of another class, and the assertion below then
        // ends the test before the button is used.
        auto *button = qobject_cast<ImagePopUpButton *>(item->view());
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(item->paletteLabel().isEmpty());
        EXPECT_EQ(button->size(), QSize(38, 32));  // a toolbar of the regular size
        // Equal minimum and maximum sizes keep the toolbar from stretching or squeezing the
        // button.
        EXPECT_EQ(item->minSize(), QSize(38, 32));
        EXPECT_EQ(item->maxSize(), QSize(38, 32));
        EXPECT_FALSE(button->iconImage().isNull());
        const QList<QAction *> all = button->buttonMenu()->actions();
        ASSERT_FALSE(all.isEmpty());
        // The menu starts with a placeholder marked 9999 that is not a command. offeredItems()
        // leaves it out, so the lists below begin with the first real entry; code that walks
        // buttonMenu() itself has to skip it.
        EXPECT_EQ(all.first()->text(), QStringLiteral("(dummy)"));
        EXPECT_EQ(all.first()->data().toInt(), 9999);
        QStringList commands, titles;
        for (QAction *entry : button->offeredItems()) {
            // The command's name travels in the action's object name, the title in its text.
            commands.append(entry->objectName());
            titles.append(entry->text());
        }
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(titles, c.titles);
    }
}

// A canvas on a fresh page, for the selection queries the toolbar decides from.
class Host : public ASCanvasHost
{
public:
    ASDocument *document() const override { return doc; }
    double zoomFactor() const override { return 1.0; }
    bool selectedPageIsSpread() const override { return false; }
    void drawBackgroundColor(QPainter *, const QRectF &) override {}
    void drawBackgroundImage(QPainter *, const QRectF &, const QRectF &) override {}
    // Borrowed from the fixture, which owns the document and sets this before handing the host to
    // the canvas.
    ASDocument *doc = nullptr;
};

// Gives each test a canvas over a new document, with the selection made through the canvas as in
// the program. Tests add graphics with add() or addGroup(), select them and then ask the
// controller for the toolbar's view of the selection.
class ToolbarSelectionTest : public TempHomeTest
{
protected:
    // The order matters: the application context exists before the document, and the host has its
    // document before the canvas is told about the host, through which it reaches the document.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        scope = std::make_unique<ASApplicationContext::Scope>();
        doc = std::make_unique<ASDocument>();
        host.doc = doc.get();
        canvas = std::make_unique<ASGraphicView>();
        canvas->initCommon();
        canvas->setWindowController(&host);
        canvas->setMultitextPageNum(0);
        canvas->resize(400, 300);
        // The graphics made by add() span 60 to 100 both ways, so they lie wholly within this
        // rectangle, which runs from 50 to 250 across and from 40 to 190 down.
        canvas->setVisiblePageRect(QRectF(50, 40, 200, 150));
    }
    // Undoes SetUp in reverse, so the canvas is gone before the document it reaches through the
    // host, and the document before its context.
    void TearDown() override
    {
        canvas.reset();
        doc.reset();
        scope.reset();
        TempHomeTest::TearDown();
    }
    // Puts the graphic on the last layer, at index 0, and returns it for selecting. Graphics added
    // this way all share the same bounds and cover one another, so tests select them by pointer
    // and not by position.
    GraphicPtr add(GraphicPtr graphic)
    {
        graphic->setBounds(QRectF(60, 60, 40, 40));
        doc->insertGraphic(graphic, 0, doc->layerCount() - 1, 0);
        return graphic;
    }
    // count members grouped under the first, which is frontmost.
    QList<GraphicPtr> addGroup(int count)
    {
        QList<GraphicPtr> members;
        // Prepending makes the list run from front to back, since a graphic added later lies in
        // front. With count 3, graphics made in the order A, B, C end up as C, B, A.
        for (int i = 0; i < count; ++i)
            members.prepend(add(std::make_shared<ASRectangle>()));
        for (int i = 0; i < count; ++i) {
            members[i]->setIsGrouped(true);
            members[i]->setGroupBounds(QRectF(60, 60, 40, 40));
            // The first member stands for the group and holds the number of members under it,
            // itself not counted: 2 for a group of three. The others hold 0.
            members[i]->setGroupedChildrenCount(i == 0 ? count - 1 : 0);
        }
        return members;
    }
    std::unique_ptr<ASApplicationContext::Scope> scope;
    std::unique_ptr<ASDocument> doc;
    Host host;
    std::unique_ptr<ASGraphicView> canvas;
};

// A picture is selected first and then, in most cases, one other graphic. A lone picture can be
// cropped by itself; with a second graphic that no longer applies, and what matters is whether the
// other one is a closed shape or text.
TEST_F(ToolbarSelectionTest, CropCommandsDependOnWhatIsSelectedWithThePicture)
{
    struct Case {
        const char *name;
        // A factory, not a graphic, so that the object is made when its case runs.
        std::function<GraphicPtr()> other;  // null: the picture alone
        int cropUncrop;
        int cropWithShape;
    } cases[] = {
        {"picture alone", {}, 1, 0},
        {"with a rectangle", [] { return std::make_shared<ASRectangle>(); }, 0, 1},
        {"with a text box", [] { return std::make_shared<ASTextArea>(); }, 0, 2},
        {"with a line", [] { return std::make_shared<ASLine>(); }, 0, 0},
        {"with an open curve", [] { return std::make_shared<ASCurvedLine>(); }, 0, 0},
        {"with a closed curve",
         [] {
             auto curve = std::make_shared<ASCurvedLine>();
             // An open curve encloses no area and gives 0; closing the path is all that makes the
             // same class count as a shape.
             curve->setClosedPath(true);
             return curve;
         },
         0, 1},
        {"with a second picture", [] { return std::make_shared<ASImage>(); }, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Graphics of earlier rounds stay in the document, so the selection has to be emptied for
        // the counts to concern this case alone.
        canvas->clearSelection();
        const GraphicPtr picture = add(std::make_shared<ASImage>());
        canvas->selectGraphic(picture);
        if (c.other)
            canvas->selectGraphic(add(c.other()));
        const Selection s = ASWindowController::toolbarSelectionForCanvas(canvas.get());
        EXPECT_EQ(s.cropUncrop, c.cropUncrop);
        EXPECT_EQ(s.cropWithShape, c.cropWithShape);
    }
    // A shape holding a picture of its own is a cropped picture.
    canvas->clearSelection();
    const GraphicPtr frame = add(std::make_shared<ASRectangle>());
    QImage fill(4, 4, QImage::Format_ARGB32);
    // A new QImage has undefined pixels until it is filled.
    fill.fill(Qt::red);
    frame->setImage(fill, ASGraphic::FillImage);
    // No ASImage is selected here: the rectangle's fill picture alone is enough for 2, the value
    // that makes the toolbar say Uncrop.
    canvas->selectGraphic(frame);
    EXPECT_EQ(ASWindowController::toolbarSelectionForCanvas(canvas.get()).cropUncrop, 2);
}

TEST_F(ToolbarSelectionTest, GroupingAppliesUnlessTheSelectionIsExactlyOneGroup)
{
    const QList<GraphicPtr> group = addGroup(3);
    canvas->selectGraphic(group.first());  // selects the whole group
    // A snapshot of the selection at this moment; it has to be taken again after each change
    // below. The count of 3 shows that selecting the first member brought in the two under it.
    Selection s = ASWindowController::toolbarSelectionForCanvas(canvas.get());
    EXPECT_EQ(s.unlocked, 3);
    EXPECT_FALSE(s.groupEnabled);
    EXPECT_TRUE(s.ungroupEnabled);

    const GraphicPtr loose = add(std::make_shared<ASRectangle>());
    // Adds to the selection without replacing it, giving a group of three and a loose rectangle.
    // They can be grouped together, and the group within can still be ungrouped.
    canvas->selectGraphic(loose);
    s = ASWindowController::toolbarSelectionForCanvas(canvas.get());
    EXPECT_TRUE(s.groupEnabled);
    EXPECT_TRUE(s.ungroupEnabled);

    // Locked graphics count for the lock items only.
    canvas->clearSelection();
    // Locked while unselected and selected again afterwards, so the query sees one selected
    // graphic, none of it unlocked.
    loose->setLocked(true);
    canvas->selectGraphic(loose);
    s = ASWindowController::toolbarSelectionForCanvas(canvas.get());
    EXPECT_EQ(s.unlocked, 0);
    EXPECT_EQ(s.all, 1);
    EXPECT_FALSE(s.groupEnabled);
    EXPECT_FALSE(s.ungroupEnabled);
}

// The font and colour items open the inspector's panel for the selection, and apply only where the
// inspector offers one: text has fonts, shapes and pictures a colour, lines a line colour.
TEST(ToolbarItems, TheFontAndColourItemsFindTheInspectorsPanelForTheSelection)
{
    const GraphicPtr text = std::make_shared<ASTextArea>();
    const GraphicPtr shape = std::make_shared<ASRectangle>();
    const GraphicPtr line = std::make_shared<ASLine>();
    const GraphicPtr picture = std::make_shared<ASImage>();
    // The expected tool of the inspector for each item, where 0 means it offers none and the item
    // does not apply. A text box answers to both items, while a shape together with a line answers
    // to neither, since their colour tools differ.
    struct Case {
        const char *name;
        GraphicList selection;
        int font;
        int colour;
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0},
        {"a text box", {text}, HUDToolTable::FontTools, HUDToolTable::ShapeColorTools},
        {"a shape", {shape}, 0, HUDToolTable::ShapeColorTools},
        {"a line", {line}, 0, HUDToolTable::LineColorTools},
        {"a picture", {picture}, 0, HUDToolTable::ShapeColorTools},
        {"a shape and a line", {shape, line}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ASWindowController::inspectorToolForPanelItem(QStringLiteral("ASFontPanelID"), c.selection), c.font);
        EXPECT_EQ(ASWindowController::inspectorToolForPanelItem(QStringLiteral("ASColorPanelID"), c.selection), c.colour);
        // An item that opens no panel must give 0 whatever is selected.
        EXPECT_EQ(ASWindowController::inspectorToolForPanelItem(QStringLiteral("ASLockID"), c.selection), 0);
    }
}

}  // namespace
