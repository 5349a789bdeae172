// The inspector's controller: the selection kinds and the tools each kind is offered, the key
// equivalents that follow the titles, the tools remembered per kind, the Tools menu it fills, the
// deferred entry of its fields, and the geometry of switching, collapsing and placing its window.
#include "ASApplicationContext.h"
#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGear.h"
#include "ASGraphicView.h"
#include "ASImage.h"
#include "ASPolygon.h"
#include "ASRectangle.h"
#include "ASSettings.h"
#include "ASSizePanel.h"
#include "ASStarPolygon.h"
#include "ASTextArea.h"
#include "AlbumoraResources.h"
#include "EditHost.h"
#include "HUDContentView.h"
#include "HUDTextField.h"
#include "HUDTextPopUpButton.h"
#include "HUDToolTable.h"
#include "HUDWindow.h"
#include "ASInspectorPanelRegistry.h"
#include "HUDWindowController.h"
#include "HUDWindowPlacement.h"
#include "RunLoop.h"
#include "TempHome.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace HUDToolTable;

// Gives the shared rectangle as a plain GraphicPtr, so it fits straight into a selection list. The
// default 40 by 30 size matters only where a test measures it; the typing tests pass their own
// bounds and check widths against those.
GraphicPtr rectangle(const QRectF &bounds = QRectF(20, 20, 40, 30))
{
    auto g = std::make_shared<ASRectangle>();
    g->setBounds(bounds);
    return g;
}

// Serves the graphic types that need nothing beyond their bounds. The caller names the type, as in
// made<ASGear>(), because it can't be deduced from the arguments. A type whose kind depends on
// another property needs its own helper, as the curve does below.
template <class T>
GraphicPtr made(const QRectF &bounds = QRectF(20, 20, 40, 30))
{
    auto g = std::make_shared<T>();
    g->setBounds(bounds);
    return g;
}

// The closed flag alone moves a curve from one kind to another: open it counts as kind 3 with the
// line tools, closed as kind 9 with the full shape list.
GraphicPtr curve(bool closed)
{
    auto g = std::make_shared<ASCurvedLine>();
    g->setBounds(QRectF(10, 10, 50, 50));
    g->setClosedPath(closed);
    return g;
}

// Keeps the menu's order, and the tests rely on that: comparing two QLists checks the sequence as
// well as the members, and several checks look only at last().
QList<int> tagsOf(const ToolMenu &menu)
{
    QList<int> tags;
    for (const ToolItem &item : menu.items)
        tags.append(item.tag);
    return tags;
}

// Loads the resources once for the whole suite. These tests work on the tool tables alone, so they
// need no document, canvas or temporary home.
class ToolTableTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { initAlbumoraResources(); }
};

TEST_F(ToolTableTest, TheSelectionsKindDecidesItsTools)
{
    struct Case {
        const char *name;
        // A function rather than a finished list, so each row builds its own graphics when the
        // loop reaches it and no row shares a graphic with another.
        std::function<GraphicList()> selection;
        int kind;
        QList<int> tools;
    };
    // The base list for kinds 8, 9 and 10. Kinds 8 and 9 offer exactly these tools, and kind 10
    // adds tag 18 at the end.
    const QList<int> shapeTools{2, 4, 11, 21, 13, 5, 6, 15};
    // Two rules are easy to miss here. A polygon and a gear stay together in kind 10, while a
    // polygon and a star fall back to kind 8 and lose tag 18. Kind 7 offers less than its members
    // have in common: an image and a text box both list 11, 5 and 6, yet only 2, 4 and 15 are
    // left.
    const Case cases[] = {
        {"nothing", [] { return GraphicList(); }, 0, {}},
        {"one image", [] { return GraphicList{made<ASImage>()}; }, 1, {2, 4, 11, 8, 9, 5, 6, 15}},
        {"one text box", [] { return GraphicList{made<ASTextArea>()}; }, 2, {2, 4, 11, 21, 10, 23, 16, 13, 5, 6, 15}},
        {"an open curve is a line", [] { return GraphicList{curve(false)}; }, 3, {2, 4, 12, 5, 6, 15}},
        {"a closed curve is a shape", [] { return GraphicList{curve(true)}; }, 9, shapeTools},
        {"a star offers its modifier", [] { return GraphicList{made<ASStarPolygon>()}; }, 10,
         shapeTools + QList<int>{18}},
        {"a star and a rectangle lose it", [] { return GraphicList{made<ASStarPolygon>(), rectangle()}; }, 8, shapeTools},
        {"a polygon and a gear", [] { return GraphicList{made<ASPolygon>(), made<ASGear>()}; }, 10,
         shapeTools + QList<int>{18}},
        {"a polygon and a star", [] { return GraphicList{made<ASPolygon>(), made<ASStarPolygon>()}; }, 8, shapeTools},
        {"an image and a text box", [] { return GraphicList{made<ASImage>(), made<ASTextArea>()}; }, 7, {2, 4, 15}},
        {"a rectangle, an image and a star", [] { return GraphicList{rectangle(), made<ASImage>(), made<ASStarPolygon>()}; },
         7, {2, 4, 15}},
    };
    for (const Case &c : cases) {
        // A new request for each row, so everything except the selection keeps its default and no
        // setting carries over from the row before.
        ToolMenuRequest request;
        request.selection = c.selection();
        const ToolMenu menu = toolMenu(request);
        // The kind needs its own check because the tools can't tell kinds 8 and 9 apart.
        EXPECT_EQ(menu.kind, c.kind) << c.name;
        EXPECT_EQ(tagsOf(menu), c.tools) << c.name;
    }
    // The star's item is titled by what its slider changes.
    ToolMenuRequest star;
    star.selection = {made<ASStarPolygon>()};
    // Reading the last item works because tag 18 is appended after the shared shape tools.
    EXPECT_EQ(toolMenu(star).items.last().title, QStringLiteral("Points"));
}

TEST_F(ToolTableTest, GroupCropAndTheToolsNotBuiltChangeTheOffer)
{
    // A grouped shape offers the group panel while the preference allows it.
    const GraphicPtr a = rectangle();
    const GraphicPtr b = rectangle();
    a->setIsGrouped(true);
    b->setIsGrouped(true);
    // One request is reused to the end of the test, and each step changes one field on top of the
    // earlier ones. The order of the steps therefore matters.
    ToolMenuRequest request;
    request.selection = {a, b};
    request.showGroupTools = true;
    EXPECT_EQ(tagsOf(toolMenu(request)).last(), 20);
    request.showGroupTools = false;
    EXPECT_NE(tagsOf(toolMenu(request)).last(), 20);
    // A canvas in crop mode adds the crop tool, except in a standalone inspector.
    request.canvasCropping = true;
    // The group tools were switched off just before, so tag 20 can't compete with 19 for the last
    // place.
    EXPECT_EQ(tagsOf(toolMenu(request)).last(), 19);
    request.standalone = true;
    // Cropping is still on here, so it is the standalone flag alone that removes the crop tool.
    EXPECT_NE(tagsOf(toolMenu(request)).last(), 19);
    // Tools whose panels are not there are left out.
    request.available = [](int tag) { return tag == 2 || tag == 15; };
    // The filter removes items without reordering the ones it keeps, so 2 still comes before 15.
    EXPECT_EQ(tagsOf(toolMenu(request)), (QList<int>{2, 15}));
}

TEST_F(ToolTableTest, KeyEquivalentsFollowTheTitleThroughTheGroupSuffix)
{
    const GraphicPtr a = rectangle();
    const GraphicPtr b = rectangle();
    a->setIsGrouped(true);
    b->setIsGrouped(true);
    ToolMenuRequest request;
    request.selection = {a, b};
    request.showGroupTools = true;
    struct Case {
        int tag;
        const char *title;
        QKeySequence key;
    };
    // The suffix is ignored when the key is looked up: "Rotation (group)" gets the same Ctrl+2 as
    // "Rotation" would. The group panel's own item has no key, which is expected as an empty
    // sequence.
    const Case cases[] = {
        {2, "Dimensions (group)", QKeySequence(Qt::CTRL | Qt::Key_1)},
        {4, "Rotation (group)", QKeySequence(Qt::CTRL | Qt::Key_2)},
        {11, "Color (group)", QKeySequence(Qt::CTRL | Qt::Key_3)},
        {21, "Image (group)", QKeySequence(Qt::CTRL | Qt::Key_4)},
        {13, "Gradient (group)", QKeySequence(Qt::CTRL | Qt::Key_7)},
        {15, "Arrange (group)", QKeySequence(Qt::CTRL | Qt::Key_0)},
        {20, "Group", QKeySequence()},
    };
    const ToolMenu menu = toolMenu(request);
    for (const Case &c : cases) {
        const auto item = std::find_if(menu.items.begin(), menu.items.end(), [&c](const ToolItem &i) { return i.tag == c.tag; });
        // Has to be an assertion that ends the test: the next lines dereference the iterator,
        // which is undefined at end().
        ASSERT_NE(item, menu.items.end()) << c.tag;
        EXPECT_EQ(item->title, QLatin1String(c.title)) << c.tag;
        EXPECT_EQ(item->key, c.key) << c.tag;
    }
    // Both "Image" items carry Ctrl+4; the modifier masks of the others.
    EXPECT_EQ(keyEquivalentForTitle(QStringLiteral("Image")), QKeySequence(Qt::CTRL | Qt::Key_4));
    // Typography and Font Preview share the digit 6, so only Shift or Alt keeps them apart.
    EXPECT_EQ(keyEquivalentForTitle(QStringLiteral("Typography")), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_6));
    EXPECT_EQ(keyEquivalentForTitle(QStringLiteral("Font Preview")), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_6));
    // A title without a key gives an empty sequence, which callers can compare or assign without a
    // special case.
    EXPECT_EQ(keyEquivalentForTitle(QStringLiteral("Points")), QKeySequence());
}

// Remembering depends on the kind, on crop mode and on the tool itself. A result of NoSlot means
// the choice is not stored.
TEST_F(ToolTableTest, OnlyKindsWithTheirOwnSlotRememberATool)
{
    struct Case {
        int kind;
        bool crop;
        int tag;
        PreferredSlot slot;
    };
    // Crop mode has separate slots, so a tool chosen while cropping doesn't replace the one used
    // otherwise: kind 9 writes ShapeSlot normally and ShapeCropSlot when cropping. Tag 19 is the
    // exception and is not stored for kind 9 even in crop mode.
    const Case cases[] = {
        {1, false, 6, ImageSlot},   {2, false, 16, TextSlot},     {2, true, 9, TextCropSlot},
        {9, false, 6, ShapeSlot},   {9, true, 2, ShapeCropSlot},  {9, true, 19, NoSlot},
        {3, false, 12, LineSlot},   {7, false, 15, MixedSlot},    {8, false, 4, NoSlot},
        {10, false, 18, NoSlot},    {0, false, 2, NoSlot},
    };
    for (const Case &c : cases)
        EXPECT_EQ(slotToRemember(c.kind, c.crop, c.tag), c.slot) << c.kind << " " << c.tag;
    // Kinds 8 and 10 read the shape slots all the same.
    EXPECT_EQ(slotToRead(8, false), ShapeSlot);
    // Reading and writing are deliberately unequal for these kinds: they start from the plain
    // shapes' tool, but what is chosen under them leaves that slot as it was.
    EXPECT_EQ(slotToRead(10, true), ShapeCropSlot);
}

// ---- Geometry

TEST(InspectorGeometry, SwitchingAndCollapsingKeepTheTopEdgeAndTheCentre)
{
    using namespace HUDWindowPlacement;
    // y up: a 200-wide, 136-high window whose top edge is at 500.
    const QRectF sizeWindow(100, 364, 200, 136);
    // The size passed in is the panel's, and the frame comes out 20 higher: 144 becomes 164. With
    // y up, the rectangle's y is its bottom edge, so holding the top at 500 gives 500 - 164 = 336.
    const QRectF crop = switchedFrame(sizeWindow, QSizeF(200, 144));
    EXPECT_EQ(crop, QRectF(100, 336, 200, 164)) << "grows downward";
    // The pill is 40 by 19. Centred on x 200 it starts at 180, and hanging from the top edge at
    // 500 it starts at 481.
    const QRectF pill = collapsedFrame(sizeWindow);
    EXPECT_EQ(pill, QRectF(180, 481, 40, 19));
    EXPECT_EQ(collapseFirstFrame(sizeWindow).size(), QSizeF(41, 20));
    EXPECT_DOUBLE_EQ(pill.center().x(), sizeWindow.center().x());
    // The way back uses only the pill's centre and top: 200 wide around x 200 starts at 100, and
    // 116 + 20 = 136 below 500 gives 364.
    EXPECT_EQ(switchedFrame(pill, QSizeF(200, 116)), sizeWindow) << "expanding restores it";
    // The pop-up is centred with truncation: an odd difference leaves it half a point left.
    EXPECT_EQ(centredPopupX(200, 91), 54);
    EXPECT_EQ(centredPopupX(200, 90), 55);
}

// The preferred place is centred below the selection. When the screen leaves no room there, the
// window goes to the left, then to the right, and last of all to the clamped x.
TEST(InspectorGeometry, PlacementUnderBesideAndInsideTheScreen)
{
    using namespace HUDWindowPlacement;
    // y up throughout: a 1000 by 800 screen whose visible frame starts 20 up; the canvas area inside.
    const QRectF screen(0, 20, 1000, 760);
    // In y-up terms this area's top edge is at 60 + 600 = 660, the value that limits the second
    // row below.
    const QRectF area(100, 60, 700, 600);
    struct Case {
        const char *name;
        QRectF selection;
        bool selected;
        QRectF area;
        QRectF expected;  // of a 200 by 136 window
    };
    // First row: the centre x of 350 less half of 200 gives 250, and 400 less the gap of 5 less
    // 136 gives 259. Second row: the area's top of 660 replaces the selection's bottom, so 660 - 5
    // - 136 = 519. Third row: below would be 40 - 5 - 136 = -101, off the screen, so x becomes 400
    // - 5 - 200 = 195. Fourth row: the left would be -55, outside the area, so x becomes 250 + 5 =
    // 255.
    const Case cases[] = {
        {"under the selection, centred", QRectF(300, 400, 100, 100), true, area, QRectF(250, 259, 200, 136)},
        {"near the canvas top: pulled under the area's top", QRectF(300, 700, 100, 100), true, area,
         QRectF(250, 519, 200, 136)},
        {"near the screen bottom: to the left of the selection", QRectF(400, 40, 100, 100), true,
         QRectF(100, 0, 700, 600), QRectF(195, 28, 200, 136)},
        {"no room on the left: to the right", QRectF(150, 40, 100, 100), true, QRectF(100, 0, 700, 600),
         QRectF(255, 28, 200, 136)},
        {"no room on either side: the clamped x", QRectF(120, 40, 760, 100), true, QRectF(100, 0, 880, 600),
         QRectF(400, 28, 200, 136)},
        {"right edge of the area", QRectF(700, 400, 100, 100), true, area, QRectF(574, 259, 200, 136)},
        {"nothing selected: only kept inside the area across", QRectF(), false, area, QRectF(110, 0, 200, 136)},
        {"a window pushed above the screen's top comes down into it", QRectF(300, 700, 100, 100), true,
         QRectF(100, 760, 700, 400), QRectF(250, 644, 200, 136)},
    };
    for (const Case &c : cases) {
        Surroundings around;
        around.gap = 5;
        around.area = c.area;
        // With nothing selected the field keeps its default instead of receiving an empty
        // rectangle.
        if (c.selected)
            around.selection = c.selection;
        around.screen = screen;
        // The window starts at the origin, so any other coordinate in the result comes from the
        // surroundings. With nothing selected y stays 0, although the screen starts at 20: only
        // the x is corrected.
        EXPECT_EQ(constrainedWindowRect(QRectF(0, 0, 200, 136), around), c.expected) << c.name;
    }
}

// ---- The controller with a canvas

class InspectorControllerTest : public TempHomeTest
{
protected:
    // The temporary home comes first, so that the defaults reset and written below belong to this
    // test. The host must know both the document and the edit controller before the controller is
    // attached to it and updates its view.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        initAlbumoraResources();
        scope = std::make_unique<ASApplicationContext::Scope>();
        UserDefaults::resetStandardUserDefaults();
        // With this value the fields show points, which the typing tests depend on when they
        // expect "12 pt".
        ASSettings::UnitsType.setValue(2);
        ASSettings::ShowGroupHUDWindow.setValue(true);
        UserDefaults::standardUserDefaults().setInteger(5, QStringLiteral("Smart Inspector Window Gap"));
        doc = std::make_unique<ASDocument>();
        host.doc = doc.get();
        edit = std::make_unique<ASEditController>();
        host.edit = edit.get();
        edit->setWindowController(&host);
        edit->updateView();
    }
    // Takes things down in the reverse order of SetUp: the inspector goes before the canvas it was
    // fed from, and the edit controller before the document. The host holds only raw pointers and
    // owns neither.
    void TearDown() override
    {
        inspector.reset();
        edit.reset();
        doc.reset();
        scope.reset();
        UserDefaults::resetStandardUserDefaults();
        TempHomeTest::TearDown();
    }
    // Inserts without selecting, and hands the same pointer back so that a test can create and
    // keep a graphic in one statement.
    GraphicPtr add(const GraphicPtr &g)
    {
        doc->insertGraphic(g, 0, 1, 0);
        return g;
    }
    ASGraphicView *canvas() const { return edit->selectedGraphicView(); }
    // Needs make() to have run, since it uses the inspector. The explicit update comes after the
    // whole selection is in place, so that intake sees the final set and not a half-built one.
    void select(const GraphicList &graphics)
    {
        canvas()->clearSelection();
        for (const GraphicPtr &g : graphics)
            canvas()->selectGraphic(g);
        inspector->updateFromGraphicView(canvas());
    }
    // Replaces any earlier inspector. The reference returned is good until the next call or
    // TearDown.
    HUDWindowController &make(int mode)
    {
        inspector = std::make_unique<HUDWindowController>(mode, nullptr);
        return *inspector;
    }

    // Time passes only when a test advances it, in milliseconds, so waits are exact and cost
    // nothing. Being the first member, it is built before the others and destroyed after them.
    RunLoop::ManualClock clock;
    std::unique_ptr<ASApplicationContext::Scope> scope;
    std::unique_ptr<ASDocument> doc;
    EditHost host;
    std::unique_ptr<ASEditController> edit;
    std::unique_ptr<HUDWindowController> inspector;
};

TEST_F(InspectorControllerTest, TheChosenToolIsRememberedPerKindAndACollapsedInspectorStaysCollapsed)
{
    HUDWindowController &hud = make(HUDWindowController::ContextualMode);
    const GraphicPtr first = add(rectangle());
    const GraphicPtr second = add(rectangle(QRectF(100, 100, 30, 30)));
    const GraphicPtr star = add(made<ASStarPolygon>(QRectF(200, 100, 40, 40)));
    select({first});
    EXPECT_TRUE(hud.isWindowVisible());
    EXPECT_TRUE(hud.toolsPopup()->isEnabled());
    // Nothing shown yet: the intake leaves the window as it is until a tool is chosen or it collapses.
    EXPECT_EQ(hud.selectedToolsTag(), 0);
    clock.advance(500);
    // Tag 1 stands for the collapsed state here, and 0 for nothing shown yet.
    EXPECT_EQ(hud.selectedToolsTag(), 1) << "the main inspector starts collapsed";
    select({second});
    EXPECT_EQ(hud.selectedToolsTag(), 1) << "a collapsed inspector stays collapsed";

    hud.toolsPopupAction(4);
    select({first});
    EXPECT_EQ(hud.selectedToolsTag(), 4) << "the rotation is offered for shapes: it stays";
    hud.toolsPopupAction(15);
    select({first, second});
    EXPECT_EQ(hud.selectedToolsTag(), 15);
    // Chosen while a star is selected, a tool is not remembered for plain shapes.
    select({star});
    // A star alone is kind 10, which has no slot of its own, so this choice is shown but not
    // stored.
    hud.toolsPopupAction(18);
    select({second});
    // Tag 18 isn't offered for a rectangle, so the inspector can't keep it and falls back to the
    // shape slot, last written with 15.
    EXPECT_EQ(hud.selectedToolsTag(), 15) << "the shape slot still holds Arrange";
    EXPECT_EQ(hud.preferredToolsTag(ShapeSlot), 15);

    // The double click on the pill expands to the kind's tool.
    hud.collapseButtonAction();
    ASSERT_TRUE(hud.isCollapsed());
    // The point is about the middle of the 40 by 19 pill.
    QTest::mouseDClick(hud.contentView(), Qt::LeftButton, {}, QPoint(20, 9));
    EXPECT_EQ(hud.selectedToolsTag(), 15);
    EXPECT_EQ(hud.toolsPopup()->currentData().toInt(), 15);
}

TEST_F(InspectorControllerTest, ARememberedToolThatIsNotBuiltGivesWayToTheFirstToolOffered)
{
    HUDWindowController &hud = make(HUDWindowController::ContextualMode);
    const GraphicPtr star = add(made<ASStarPolygon>());
    const GraphicPtr text = add(made<ASTextArea>());
    select({star});
    hud.toolsPopupAction(18);
    // Text boxes start on the font tools; here they have no panel either.
    hud.panelRegistry().unregisterPanel(10);
    // The star's tag 18 isn't offered for text, so a new tool must be found. With panel 10 gone
    // the choice falls to the head of the text list, tag 2.
    select({text});
    EXPECT_EQ(hud.selectedToolsTag(), 2);
    EXPECT_EQ(hud.toolsPopup()->currentData().toInt(), 2);
}

TEST_F(InspectorControllerTest, TheToolsMenuHoldsTheOfferedToolsWithTheirKeysOrNoSelection)
{
    HUDWindowController &hud = make(HUDWindowController::NonContextualMode);
    // Parent of the menu and the action below, which Qt deletes along with it.
    QWidget window;
    auto *bar = new QMenu(&window);
    QMenu *tools = bar->addMenu(QStringLiteral("Tools"));
    // Another menu of the window holds Ctrl+0 already.
    auto *actualSize = new QAction(QStringLiteral("Actual Size"), &window);
    // The same key that Arrange would take, and it is in place before the Tools menu is handed
    // over, so the conflict exists when the menu is filled.
    actualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    window.addAction(actualSize);
    hud.setToolsMenu(tools);
    const GraphicPtr star = add(made<ASStarPolygon>());
    select({star});
    EXPECT_FALSE(hud.isWindowVisible()) << "not contextual: it stays hidden";
    QStringList titles;
    for (QAction *item : tools->actions()) {
        titles.append(item->text());
        EXPECT_EQ(item->objectName(), QStringLiteral("inspectorToolsAction:"));
        EXPECT_TRUE(item->isEnabled());
    }
    EXPECT_EQ(titles, (QStringList{"Dimensions", "Rotation", "Color", "Image", "Gradient", "Transparency", "Shadow", "Arrange",
                                   "Points"}));
    EXPECT_EQ(tools->actions().at(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
    // Each item carries its tool's tag as data, so the title needn't be parsed to find the tool.
    EXPECT_EQ(tools->actions().at(0)->data().toInt(), 2);
    EXPECT_EQ(tools->actions().at(int(titles.indexOf("Arrange")))->shortcut(), QKeySequence())
        << "Ctrl+0 stays with the earlier menu";
    EXPECT_EQ(hud.contextualMenuForView(canvas())->actions().size(), titles.size() + 1) << "a blank title row and the tools";

    select({});
    // Ends the test if the menu is empty, since first() needs an item.
    ASSERT_EQ(tools->actions().size(), 1);
    EXPECT_EQ(tools->actions().first()->text(), QStringLiteral("No Selection"));
    EXPECT_FALSE(tools->actions().first()->isEnabled());
}

TEST_F(InspectorControllerTest, AnOpenedNonContextualInspectorStaysOpenUntilTheSelectionChanges)
{
    HUDWindowController &hud = make(HUDWindowController::NonContextualMode);
    const GraphicPtr a = add(rectangle());
    const GraphicPtr b = add(rectangle(QRectF(100, 100, 30, 30)));
    select({a});
    hud.toolsPopupAction(4);
    ASSERT_TRUE(hud.isWindowVisible());
    // An intake with an unchanged selection must not count as a change, or any refresh of the
    // canvas would close the window the user has just opened.
    hud.updateFromGraphicView(canvas());  // the same selection again
    EXPECT_TRUE(hud.isWindowVisible());
    select({b});
    EXPECT_FALSE(hud.isWindowVisible());
    // A request from the canvas shows it at the next intake all the same.
    hud.forceSelectModifiedShapeTools(true);
    // The request stays pending while the star is added and is met by the intake in select(). Tag
    // 18 then wins even though this mode would otherwise keep the window hidden.
    const GraphicPtr star = add(made<ASStarPolygon>(QRectF(200, 100, 40, 40)));
    select({star});
    EXPECT_TRUE(hud.isWindowVisible());
    EXPECT_EQ(hud.selectedToolsTag(), 18);
}

TEST_F(InspectorControllerTest, TypingActsOnceHalfASecondAfterTheLastKeystroke)
{
    HUDWindowController &hud = make(HUDWindowController::ContextualMode);
    const GraphicPtr shape = add(rectangle(QRectF(20, 20, 40, 30)));
    select({shape});
    hud.toolsPopupAction(2);
    auto *size = static_cast<ASSizePanel *>(hud.panel(2));
    HUDTextField *width = size->field(ASSizePanel::WidthField);
    UndoManager *undo = doc->undoManager();
    // Closes the group holding the setup's edits, so they can't merge with the typed change and
    // spoil the count.
    undo->closeEventGroup();
    const int steps = undo->undoCount();

    // Selecting the old text makes the first key replace it rather than add to it.
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("1"));
    clock.advance(400);
    EXPECT_DOUBLE_EQ(shape->bounds().width(), 40.0) << "not yet";
    QTest::keyClicks(width, QStringLiteral("2"));
    // 800 ms after the first key but only 400 after the second. A wait counted from the first key
    // would have ended at 500 and already set the width to 12.
    clock.advance(400);
    EXPECT_DOUBLE_EQ(shape->bounds().width(), 40.0) << "the second key started the wait again";
    clock.advance(100);
    EXPECT_DOUBLE_EQ(shape->bounds().width(), 12.0);
    // Adding the unit now would disturb someone still typing; it appears only on Return.
    EXPECT_EQ(width->text(), QStringLiteral("12")) << "the typed text is left alone";
    clock.advance(1000);
    // The step is counted once its group is closed, hence the call before reading the count.
    undo->closeEventGroup();
    EXPECT_EQ(undo->undoCount(), steps + 1) << "applied once";
    // Return then finds the text unchanged since it last acted... and shows the value in its unit.
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(width->text(), QStringLiteral("12 pt"));
    undo->closeEventGroup();
    EXPECT_EQ(undo->undoCount(), steps + 1);
}

TEST_F(InspectorControllerTest, WhatIsTypedGoesToTheGraphicsItWasTypedForWhenTheSelectionChangesFirst)
{
    HUDWindowController &hud = make(HUDWindowController::ContextualMode);
    const GraphicPtr typedFor = add(rectangle(QRectF(20, 20, 40, 30)));
    const GraphicPtr next = add(rectangle(QRectF(100, 100, 40, 30)));
    select({typedFor});
    hud.toolsPopupAction(2);
    HUDTextField *width = static_cast<ASSizePanel *>(hud.panel(2))->field(ASSizePanel::WidthField);
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("90"));
    clock.advance(200);
    // The change of selection applies the pending text at once, 200 ms into the 500 ms wait, and
    // to the old graphic before the field is filled from the new one.
    select({next});  // before the pause is over
    EXPECT_DOUBLE_EQ(typedFor->bounds().width(), 90.0);
    EXPECT_DOUBLE_EQ(next->bounds().width(), 40.0);
    clock.advance(1000);
    // Checks the leftover timer: if it still acted, it would now write into the newly selected
    // graphic.
    EXPECT_DOUBLE_EQ(next->bounds().width(), 40.0) << "the wait that was under way has nothing left to do";
    EXPECT_EQ(width->text(), QStringLiteral("40 pt"));
}

TEST_F(InspectorControllerTest, KeysTheInspectorDoesNotTakeActOnThePageAndItsUndoIsThePages)
{
    HUDWindowController &hud = make(HUDWindowController::ContextualMode);
    const GraphicPtr shape = add(rectangle(QRectF(20, 20, 40, 30)));
    select({shape});
    hud.toolsPopupAction(15);
    EXPECT_EQ(hud.windowWillReturnUndoManager(), doc->undoManager());
    const QRectF before = shape->bounds();
    // Lives on the stack because sendEvent delivers at once and doesn't take ownership.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(hud.window(), &right);
    // An arrow key without modifiers moves the shape by one unit and leaves its size alone.
    EXPECT_EQ(shape->bounds(), before.translated(1, 0));
    hud.resetAndHide();
    // Once hidden and reset, the inspector no longer refers to the document, so it has no undo
    // manager to offer.
    EXPECT_EQ(hud.windowWillReturnUndoManager(), nullptr);
}

TEST(InspectorNumbers, TrailingZerosAndTheDecimalPointGo)
{
    // Zeros go only when there is a decimal point, so "000" stays whole. "45.000000" loses its
    // zeros and then the bare point, while "-22.250000" stops at the 5. An empty string comes back
    // empty.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {{"45.000000", "45"}, {"12.500000", "12.5"}, {"0.000000", "0"}, {"", ""}, {"000", "000"}, {"-22.250000", "-22.25"}};
    for (const auto &c : cases)
        EXPECT_EQ(HUDWindowController::stripTrailingZerosFromString(QString::fromLatin1(c.in)), QLatin1String(c.out)) << c.in;
}

}  // namespace
