/*
 * Checks how the canvas selection changes through direct calls, clicks, rubber bands and the menu
 * of graphics under a point, and what each change leaves behind in notifications and undo steps.
 * The fixture turns the notifications into a string, one letter per notice, so "wd" is one
 * will-change and did-change pair. Tests build shapes or groups, clear that string and the undo
 * stack where earlier steps would blur the count, then act and compare. Grouped graphics get most
 * attention, since they enter and leave the selection together unless a member is singled out. A
 * separate table checks the type name given to each kind of graphic.
 */
#include "CanvasMouse.h"

#include "ASCurvedLine.h"
#include "ASImage.h"
#include "ASOneRoundCorner.h"
#include "ASRoundedRect.h"
#include "ASStar.h"
#include "ASTextArea.h"
#include "ASTriangle.h"
#include "NotificationCenter.h"

#include <QMouseEvent>

namespace {

const QColor Blue(40, 60, 200);

class SelectionTest : public CanvasMouseFixture
{
protected:
    // Both observers append to the same string, so it preserves the order of the two kinds of
    // notice as well as their number.
    void SetUp() override
    {
        CanvasMouseFixture::SetUp();
        for (const QString &name : {ASGraphicView::SelectionWillChangeNotification, ASGraphicView::SelectionDidChangeNotification})
            NotificationCenter::defaultCenter().addObserver(this, name, canvas.get(), [this, name](const Notification &) {
                posted.append(name == ASGraphicView::SelectionWillChangeNotification ? 'w' : 'd');
            });
    }
    // The observers capture this fixture and are removed before its members are destroyed.
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(this);
        CanvasMouseFixture::TearDown();
    }

    // A group of count members, frontmost first from `first` on layer 1; answers them parent first.
    QList<std::shared_ptr<ASRectangle>> addGroup(int count, const QPointF &at)
    {
        // Each new rectangle goes in front of the earlier ones, so the members are made from last
        // to first and prepended. With count 4 at (60, 60), the one at x = 150 is made first and
        // the one at x = 60 last, which makes members[0] the frontmost.
        QList<std::shared_ptr<ASRectangle>> members;
        for (int i = count - 1; i >= 0; --i)
            members.prepend(addRectangle(QRectF(at.x() + 30 * i, at.y(), 20, 20), Blue));
        // Uniting a null rectangle with another gives the other, so the first member needs no
        // special case. Four members at (60, 60) give a frame of 110 by 20.
        QRectF frame;
        for (const auto &m : members)
            frame = frame.united(m->rotatedBounds());
        for (int i = 0; i < count; ++i) {
            members[i]->setIsGrouped(true);
            members[i]->setGroupBounds(frame);
            // The parent alone carries a count, and it leaves itself out: 3 for a group of four.
            members[i]->setGroupedChildrenCount(i == 0 ? count - 1 : 0);
        }
        // Drops the undo steps left by building the group, so that tests can count from zero.
        doc->undoManager()->removeAllActions();
        return members;
    }

    // The notices so far, 'w' for will change and 'd' for did change.
    QString posted;
};

TEST_F(SelectionTest, ASecondGroupChildSelectsTheWholeGroupWithOnePairEachInOneUndoStep)
{
    const auto group = addGroup(4, QPointF(60, 60));
    UndoManager *undo = doc->undoManager();
    // The explicit group gathers what the selection registers for each member, and undoCount()
    // then shows a single step.
    undo->beginUndoGrouping();
    canvas->selectGraphic(group[2]);
    undo->endUndoGrouping();
    EXPECT_EQ(canvas->selectedGraphics().size(), 4);
    // Four members join one after another, each with its own pair. Undoing takes them out the same
    // way, hence the same string again below.
    EXPECT_EQ(posted, QStringLiteral("wdwdwdwd"));
    EXPECT_EQ(undo->undoCount(), 1);
    posted.clear();
    undo->undo();
    EXPECT_TRUE(canvas->selectedGraphics().isEmpty());
    EXPECT_EQ(posted, QStringLiteral("wdwdwdwd"));
    undo->redo();
    EXPECT_EQ(canvas->selectedGraphics().size(), 4);
    // Deselecting any member takes the whole group out.
    canvas->deselectGraphic(group[3].get());
    EXPECT_TRUE(canvas->selectedGraphics().isEmpty());
}

TEST_F(SelectionTest, ClearSelectionPostsOnePairAndNothingWhenEmpty)
{
    const auto a = addRectangle(QRectF(60, 60, 20, 20), Blue);
    const auto b = addRectangle(QRectF(100, 60, 20, 20), Blue);
    // Clearing an empty selection must leave no trace, neither a notice nor an undo step that
    // would appear to do nothing.
    canvas->clearSelection();
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(doc->undoManager()->undoCount(), 0);
    canvas->selectGraphic(a);
    canvas->selectGraphic(b);
    // Removes the steps of the two selections, so the undo below can only be that of the clearing.
    doc->undoManager()->removeAllActions();
    posted.clear();
    canvas->clearSelection();
    // Two graphics leave, yet there is one pair: clearing is announced as a whole, unlike the
    // member-by-member selection of a group.
    EXPECT_EQ(posted, QStringLiteral("wd"));
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Selection Change"));
    doc->undoManager()->undo();
    EXPECT_EQ(canvas->selectedGraphics().size(), 2);
}

TEST_F(SelectionTest, SelectionChangesNeverMarkThePageEdited)
{
    const auto a = addRectangle(QRectF(60, 60, 20, 20), Blue);
    // Adding the rectangle may itself count as an edit, so the document is marked unchanged before
    // the selection is touched.
    doc->updateChangeCount(Document::ChangeCleared);
    UndoManager *undo = doc->undoManager();
    // Grouping by event normally ends with the event loop's turn. Closing the group by hand after
    // each command separates the two steps, which the count of 2 confirms: undo is recorded
    // although the document stays unedited.
    undo->setGroupsByEvent(true);
    canvas->selectAll(nullptr);
    undo->closeEventGroup();
    canvas->clearSelection();
    undo->closeEventGroup();
    EXPECT_EQ(undo->undoCount(), 2);
    EXPECT_FALSE(doc->isDocumentEdited());
}

TEST_F(SelectionTest, SelectAllPostsOnePairForTheWholeLayerInOneStep)
{
    QList<std::shared_ptr<ASRectangle>> shapes;
    for (int i = 0; i < 4; ++i)
        shapes.append(addRectangle(QRectF(60 + 30 * i, 60, 20, 20), Blue));
    // One graphic is selected beforehand, so that undoing has to return to this selection and not
    // simply to an empty one.
    canvas->selectGraphic(shapes[1]);
    UndoManager *undo = doc->undoManager();
    undo->removeAllActions();
    posted.clear();
    canvas->selectAll(nullptr);
    EXPECT_EQ(canvas->selectedGraphics().size(), 4);
    EXPECT_EQ(posted, QStringLiteral("wd")) << "one pair, however many graphics join";
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Selection Change"));
    posted.clear();
    // With everything already selected, the command has nothing to add and must stay silent.
    canvas->selectAll(nullptr);
    EXPECT_TRUE(posted.isEmpty()) << "nothing joined";
    // Undone, each graphic leaves on its own again, as a single removal always has.
    undo->undo();
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{shapes[1]});
    // The notices are held only for the command: a later selection posts its own.
    posted.clear();
    // Would stay silent if the holding back of notices outlasted the select-all command or its
    // undo.
    canvas->selectGraphic(shapes[0]);
    EXPECT_EQ(posted, QStringLiteral("wd"));
}

TEST_F(SelectionTest, LockedGraphicsAreSelectedButLeftOutOfTheUnlockedSelection)
{
    const auto a = addRectangle(QRectF(60, 60, 20, 20), Blue);
    const auto locked = addRectangle(QRectF(100, 60, 20, 20), Blue);
    locked->setLocked(true);
    canvas->selectAll(nullptr);
    // The argument says whether locked graphics are included: both with true, only the unlocked
    // one with false.
    EXPECT_EQ(canvas->selectedGraphics(true).size(), 2);
    ASSERT_EQ(canvas->selectedGraphics(false).size(), 1);
    EXPECT_EQ(canvas->selectedGraphics(false).first(), a);
}

TEST_F(SelectionTest, OrderedSelectionIsFrontToBack)
{
    QList<std::shared_ptr<ASRectangle>> shapes;
    for (int i = 0; i < 6; ++i)
        shapes.prepend(addRectangle(QRectF(60 + 10 * i, 60, 8, 8), Blue));  // shapes[i] at layer index i
    // Picked in the order 5, 1, 3, so that neither the order of selection nor its reverse gives
    // the expected 1, 3, 5.
    canvas->selectGraphic(shapes[5]);
    canvas->selectGraphic(shapes[1]);
    canvas->selectGraphic(shapes[3]);
    const GraphicList ordered = canvas->orderedSelectedGraphics();
    ASSERT_EQ(ordered.size(), 3);
    EXPECT_EQ(ordered[0], shapes[1]);
    EXPECT_EQ(ordered[1], shapes[3]);
    EXPECT_EQ(ordered[2], shapes[5]);
}

TEST_F(SelectionTest, AGraphicOfAnotherLayerDoesNotStaySelected)
{
    // Placed on layer 0, while the other shapes here go to layer 1. Selecting it is accepted as a
    // call but leaves the selection empty.
    const auto other = addRectangle(QRectF(60, 60, 20, 20), Blue, 0);
    canvas->selectGraphic(other);
    EXPECT_TRUE(canvas->selectedGraphics().isEmpty());
}

TEST_F(SelectionTest, APendingSubSelectionIsRegroupedByTheNextChange)
{
    const auto group = addGroup(3, QPointF(60, 60));
    const auto other = addRectangle(QRectF(60, 120, 20, 20), Blue);
    canvas->selectGraphic(group[0]);
    // Singling out a member suspends the group: the member loses its grouped flag, and all three
    // are remembered for regrouping.
    canvas->selectSubGraphicInGroup(group[1]);
    ASSERT_EQ(canvas->selectedGraphics().size(), 1);
    EXPECT_EQ(canvas->selectedGraphics().first(), group[1]);
    EXPECT_FALSE(group[1]->isGrouped());
    EXPECT_EQ(canvas->graphicsToRegroup().size(), 3);
    // Any further selection change settles the suspended group first. The three members come back
    // selected, and with the new graphic that makes four.
    canvas->selectGraphic(other);
    EXPECT_TRUE(canvas->graphicsToRegroup().isEmpty());
    for (const auto &m : group)
        EXPECT_TRUE(m->isGrouped());
    // The parent's count has to be restored as well as the flags, or the group would no longer
    // know its two other members.
    EXPECT_EQ(group[0]->groupedChildrenCount(), 2);
    EXPECT_EQ(canvas->selectedGraphics().size(), 4) << "the regrouped members stay selected";
}

TEST_F(SelectionTest, HitTestingFindsTheFrontmostAndAHandleOfASelectedGraphicBehind)
{
    // The two squares overlap from 100 to 120 in both directions. (110, 110) is therefore in both
    // and goes to the front one, while (70, 70) is in the back one alone.
    const auto back = addRectangle(QRectF(60, 60, 60, 60), Blue);
    const auto front = addRectangle(QRectF(100, 100, 60, 60), Blue);
    EXPECT_EQ(canvas->graphicUnderPoint(QPointF(110, 110)), front);
    EXPECT_EQ(canvas->graphicUnderPoint(QPointF(70, 70)), back);
    EXPECT_EQ(canvas->graphicUnderPoint(QPointF(300, 250)), nullptr);
    canvas->selectGraphic(back);
    // The lower right handle of the back graphic lies under the front one.
    const QPointF handle = back->bounds().bottomRight();
    // Makes sure that (120, 120) really is a knob of the back graphic; the front one covers that
    // point too and would win if handles had no priority.
    ASSERT_NE(back->knobUnderPoint(handle), 0);
    EXPECT_EQ(canvas->graphicUnderPoint(handle), back);
}

TEST_F(SelectionTest, PlaceholderHitPassesOverTextPlaceholders)
{
    // The text area is added later and lies in front, and (80, 80) is inside both.
    const auto image = addRectangle(QRectF(60, 60, 60, 60), Blue);
    image->setIsPlaceholder(true);
    auto text = std::make_shared<ASTextArea>();
    text->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
    text->setBounds(QRectF(70, 70, 60, 60));
    text->setIsPlaceholder(true);
    text->setFillType(1);
    doc->insertGraphic(text, 0, 1, 0);
    // Without the flag the text is hit, which shows that the next line passes over it and doesn't
    // just miss it.
    ASSERT_EQ(canvas->graphicUnderPointCheckForPlaceholder(QPointF(80, 80), false), text);
    EXPECT_EQ(canvas->graphicUnderPointCheckForPlaceholder(QPointF(80, 80), true), image);
}

TEST_F(SelectionTest, ClicksSelectShiftClicksToggleAndEmptyClicksClear)
{
    const auto a = addRectangle(QRectF(60, 60, 20, 20), Blue);
    const auto b = addRectangle(QRectF(100, 60, 20, 20), Blue);
    click(QPointF(70, 70));
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{a});
    // Shift adds an unselected graphic and, in the next click, removes a selected one, leaving b.
    click(QPointF(110, 70), Qt::ShiftModifier);
    EXPECT_EQ(canvas->selectedGraphics().size(), 2);
    click(QPointF(70, 70), Qt::ShiftModifier);
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{b});
    // A plain click replaces the selection, so b drops out as a comes in.
    click(QPointF(70, 70));
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{a});
    click(QPointF(300, 250));
    EXPECT_TRUE(canvas->selectedGraphics().isEmpty());
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Selection Change"));
}

TEST_F(SelectionTest, ShiftClickingASelectedGroupOutMarksItsFrameAndKnobsForRedrawing)
{
    // Two members on a diagonal: the group frame's upper-right corner, with its knob, lies far from
    // either member's own box and knobs.
    // Each is put in front, so the parent comes last.
    const auto second = addRectangle(QRectF(120, 120, 20, 20), Blue);
    // Added last and therefore frontmost, this one is the parent and gets the count of 1.
    const auto first = addRectangle(QRectF(60, 60, 20, 20), Blue);
    const QRectF frame(60, 60, 80, 80);
    for (const auto &m : {first, second}) {
        m->setIsGrouped(true);
        m->setGroupBounds(frame);
    }
    first->setGroupedChildrenCount(1);
    second->setGroupedChildrenCount(0);
    click(QPointF(70, 70));
    ASSERT_EQ(canvas->selectedGraphics().size(), 2);
    (void)grab();
    // Painting has to use up the earlier marks first, otherwise they could pass for those of the
    // Shift-click.
    ASSERT_TRUE(canvas->pendingDisplayRegion().isEmpty());

    click(QPointF(70, 70), Qt::ShiftModifier);
    EXPECT_TRUE(canvas->selectedGraphics().isEmpty());
    // Read before anything is painted again, while the region still holds what the click marked.
    const QRegion marked = canvas->pendingDisplayRegion();
    // The knobs are at (140, 60), (60, 140) and (140, 100), all outside the members' boxes, which
    // end at 80 or begin at 120 on both axes. Marking the members alone would leave these places
    // with stale drawing. The region's test for a rectangle is met by an overlap, so a one-unit
    // square at each knob is enough.
    for (const QPointF &knob : {frame.topRight(), frame.bottomLeft(), QPointF(frame.right(), frame.center().y())})
        EXPECT_TRUE(marked.contains(canvas->rectToPixels(QRectF(knob, QSizeF(1, 1))).toAlignedRect()))
            << knob.x() << ", " << knob.y();
}

TEST_F(SelectionTest, RubberBandSelectsAndOptionBandDeselects)
{
    const auto a = addRectangle(QRectF(60, 60, 20, 20), Blue);
    const auto b = addRectangle(QRectF(100, 60, 20, 20), Blue);
    const auto c = addRectangle(QRectF(140, 60, 20, 20), Blue);
    // The band runs from 55 to 125 across, over a (60 to 80) and b (100 to 120), and stops short
    // of c, which begins at 140.
    press(QPointF(55, 50));
    drag(QPointF(125, 90));
    EXPECT_EQ(canvas->rubberbandRect(), QRectF(55, 50, 70, 40));
    // Cleared just before the release, so that the pair counted below belongs to the release and
    // not to the press or drag.
    posted.clear();
    release(QPointF(125, 90));
    EXPECT_EQ(canvas->selectedGraphics().size(), 2);
    EXPECT_TRUE(canvas->rubberbandRect().isNull());
    EXPECT_EQ(doc->undoManager()->undoCount(), 1) << "one band, one step";
    EXPECT_EQ(posted, QStringLiteral("wd")) << "one pair of notices, however many graphics the band takes";
    // An Option band over the two selected and one unselected graphic: the two leave, the other stays
    // out. Shift keeps the press from clearing the selection first; Shift+Ctrl stands for Option too.
    for (Qt::KeyboardModifiers option : {Qt::ShiftModifier | Qt::AltModifier, Qt::ShiftModifier | Qt::ControlModifier}) {
        // Selecting both again restores the starting point for the second modifier pair, as the
        // first round leaves only a.
        canvas->selectGraphic(a);
        canvas->selectGraphic(b);
        // This band spans 90 to 165 and meets b and c but not a. So b leaves, c isn't added, and a
        // remains.
        press(QPointF(90, 50), option);
        drag(QPointF(165, 90), option);
        posted.clear();
        release(QPointF(165, 90), option);
        EXPECT_EQ(canvas->selectedGraphics(), GraphicList{a});
        EXPECT_FALSE(canvas->graphicIsSelected(c.get()));
        EXPECT_EQ(posted, QStringLiteral("wd"));
    }
    // A band that changes nothing (an Option band over unselected graphics only) posts nothing.
    press(QPointF(130, 50), Qt::ShiftModifier | Qt::AltModifier);
    // From 130 to 165 there is only c, which isn't selected, so there is nothing to take out.
    drag(QPointF(165, 90), Qt::ShiftModifier | Qt::AltModifier);
    posted.clear();
    release(QPointF(165, 90), Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{a});
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(SelectionTest, AnOptionBandWithoutShiftStartsFromAnEmptySelection)
{
    const auto a = addRectangle(QRectF(60, 60, 20, 20), Blue);
    canvas->selectGraphic(a);
    // Without Shift the press on empty page clears the selection at once. The band is then drawn
    // leftwards over a, and as it can only deselect, a stays out; a band that toggled would bring
    // it back.
    press(QPointF(90, 50), Qt::AltModifier);
    drag(QPointF(50, 90), Qt::AltModifier);
    release(QPointF(50, 90), Qt::AltModifier);
    EXPECT_TRUE(canvas->selectedGraphics().isEmpty());
}

TEST_F(SelectionTest, ARubberBandReleasedWhereItStartedSelectsNothing)
{
    addRectangle(QRectF(60, 60, 20, 20), Blue);
    press(QPointF(55, 50));
    // The band covers the rectangle on the way and is then pulled back to its start. What counts
    // is the band at the release, not what it touched before.
    drag(QPointF(90, 90));
    drag(QPointF(55, 50));
    release(QPointF(55, 50));
    EXPECT_TRUE(canvas->selectedGraphics().isEmpty());
}

TEST_F(SelectionTest, TheMenuOfGraphicsUnderAPointListsGroupsWithTheirMembers)
{
    const auto single = addRectangle(QRectF(200, 150, 20, 20), Blue);
    // A graphic outside any group yields no rows, even directly under the point.
    EXPECT_TRUE(canvas->buildMenuOfGraphicsUnderPoint(QPointF(210, 160)).isEmpty());
    // Two members overlapping at one point.
    const auto back = addRectangle(QRectF(60, 60, 40, 40), Blue);
    const auto front = addRectangle(QRectF(70, 70, 40, 40), Blue);
    QRectF frame = back->rotatedBounds().united(front->rotatedBounds());
    for (const auto &m : {front, back}) {
        m->setIsGrouped(true);
        m->setGroupBounds(frame);
    }
    // The front member is the parent, with one other member.
    front->setGroupedChildrenCount(1);
    const auto rows = canvas->buildMenuOfGraphicsUnderPoint(QPointF(80, 80));
    // One heading row and two member rows, the latter indented by three spaces.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].title, QStringLiteral("GROUP"));
    EXPECT_EQ(rows[1].title, QStringLiteral("   Rectangle"));
    EXPECT_EQ(rows[2].title, QStringLiteral("   Rectangle"));
    // Rows count from 0 with the heading first, so row 2 is the second member, the one behind.
    canvas->hitGraphicsMenuAction(2);
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{back}) << "a member row singles the member out";
    // An index past the three rows has to be ignored, and the selection made by the previous call
    // stays.
    canvas->hitGraphicsMenuAction(7);
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{back}) << "a row no longer there changes nothing";
}

// One row of the name table. The graphic is given as a function, so it is built when the test runs
// and not when the table is registered.
struct NameCase {
    const char *name;
    std::function<GraphicPtr()> make;
    const char *key;
};

class NameForGraphicTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(NameForGraphicTest, TypeNameKey)
{
    const GraphicPtr g = GetParam().make();
    EXPECT_EQ(ASGraphicView::typeNameKeyForGraphic(g.get()), QString::fromLatin1(GetParam().key));
}

// Printed as its name, which ctest then names the case by.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name;
}

// The last two rows reuse classes listed above them with the placeholder flag set, and the flag
// decides: an ASRectangle is "Rectangle" without it and "Image Placeholder" with it.
INSTANTIATE_TEST_SUITE_P(
    Table, NameForGraphicTest,
    ::testing::Values(
        NameCase{"OneRoundCorner", [] { return std::make_shared<ASOneRoundCorner>(); }, "One Round Corner Rectangle"},
        NameCase{"RoundedRect", [] { return std::make_shared<ASRoundedRect>(); }, "Rounded Rectangle"},
        NameCase{"Rectangle", [] { return std::make_shared<ASRectangle>(); }, "Rectangle"},
        NameCase{"Triangle", [] { return std::make_shared<ASTriangle>(); }, "Triangle"},
        NameCase{"Star", [] { return std::make_shared<ASStar>(); }, "Star"},
        NameCase{"Curve", [] { return std::make_shared<ASCurvedLine>(); }, "Bezier Shape"},
        NameCase{"Image", [] { return std::make_shared<ASImage>(); }, "Image"},
        NameCase{"TextBox", [] { return std::make_shared<ASTextArea>(); }, "Text Box"},
        NameCase{"ImagePlaceholder",
                 [] {
                     auto g = std::make_shared<ASRectangle>();
                     g->setIsPlaceholder(true);
                     return g;
                 },
                 "Image Placeholder"},
        NameCase{"TextPlaceholder",
                 [] {
                     // A text area keeps a placeholder name of its own and doesn't fall under the
                     // image one.
                     auto g = std::make_shared<ASTextArea>();
                     g->setIsPlaceholder(true);
                     return g;
                 },
                 "Text Placeholder"}));

}  // namespace
