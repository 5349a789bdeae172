// Delete, lock and unlock, group and ungroup on the canvas, and the two enabling queries of grouping.
#include "LayerFixture.h"

#include "ASCurvedLine.h"
#include "ASImage.h"
#include "NotificationCenter.h"

namespace {

// Layers are written as letters in layer order: fillLayer(4) gives "abcd", at(u'b') is the graphic
// of that letter and order() reads the layer back. A graphic stays reachable through at() after it
// has left the page, which lets a test ask about it after a delete. Selecting a member of a group
// by its letter selects the whole group.
class DeleteLockGroupTest : public LayerFixture
{
protected:
    // An open curve on the selected layer with its points at the given places (canvas units).
    std::shared_ptr<ASCurvedLine> addCurve(const QList<QPointF> &points)
    {
        auto curve = std::make_shared<ASCurvedLine>();
        curve->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
        curve->setBounds(QRectF(points.first(), QSizeF(1, 1)));
        doc->insertGraphic(curve, 0, 1, 0);
        for (const QPointF &p : points)
            curve->addControlPointAndModifiersAtPoint(p);
        // Inserting the curve and adding its points are part of the setup, so their steps are
        // dropped and a later count covers what the test itself does.
        doc->undoManager()->removeAllActions();
        return curve;
    }
    bool onPage(const GraphicPtr &g) const { return layer().contains(g); }
};

// ---- Delete

// A canvas that records the crop being cancelled, the one thing delete does in crop mode.
class CropRecordingCanvas : public ASGraphicView
{
public:
    // The override only counts and does not call the base, so the crop state is left as it was and
    // the count shows how often delete asked for a cancel.
    void cancelCrop() override { ++cancelled; }
    int cancelled = 0;
};

TEST_F(DeleteLockGroupTest, DeletingWhileAPictureIsCroppedOnlyCancelsTheCrop)
{
    // The bare pointer is taken before the move, because makeCanvas() takes over the object and
    // the unique_ptr is empty afterwards. The new canvas must be in place before the layer is
    // filled and the selection made.
    auto made = std::make_unique<CropRecordingCanvas>();
    CropRecordingCanvas *cropping = made.get();
    makeCanvas(std::move(made));
    fillLayer(2);
    select(QStringLiteral("ab"));
    // Both graphics take part in the crop, a as the picture and b as the frame, and both are
    // selected. An ordinary delete would therefore have emptied the layer.
    canvas->setImageGraphicForCrop(at(u'a'), at(u'b'), 0, false);
    canvas->deleteSelection(nullptr);
    EXPECT_EQ(cropping->cancelled, 1);
    EXPECT_EQ(order(), QStringLiteral("ab"));
}

TEST_F(DeleteLockGroupTest, InBezierModeDeleteTakesTheLastPointAndAtOnePointTheCurve)
{
    const auto curve = addCurve({QPointF(60, 60), QPointF(100, 60), QPointF(100, 100)});
    canvas->selectGraphic(curve);
    host.bezier = true;
    canvas->setEditingBezierGraphic(curve.get());
    // Selecting the curve and opening it for editing may not count as steps, because the undo
    // count is checked at the end.
    doc->undoManager()->removeAllActions();

    canvas->deleteSelection(nullptr);
    EXPECT_EQ(curve->numControlPoints(), 2);
    EXPECT_TRUE(onPage(curve));
    EXPECT_TRUE(host.bezier);
    canvas->deleteSelection(nullptr);
    ASSERT_EQ(curve->numControlPoints(), 1);

    int announced = 0;
    // Registered just before the last delete and for this curve alone, so the count belongs to the
    // step that removes the curve. The block refers to a local variable, so the observer is taken
    // off again before the test ends.
    NotificationCenter::defaultCenter().addObserver(this, ASGraphicView::DeleteGraphicNotification, curve.get(),
                                                    [&announced](const Notification &) { ++announced; });
    canvas->deleteSelection(nullptr);
    NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_FALSE(onPage(curve));
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(host.bezier);
    EXPECT_EQ(canvas->editingBezierGraphic(), nullptr);
    EXPECT_TRUE(canvas->selectedGraphics().isEmpty());
    // Three steps, each undoable: the curve comes back, then its points.
    UndoManager *undo = doc->undoManager();
    EXPECT_EQ(undo->undoCount(), 3);
    // The steps come back in reverse: first the curve with its one remaining point, then the
    // second point, then the third.
    undo->undo();
    EXPECT_TRUE(onPage(curve));
    undo->undo();
    undo->undo();
    EXPECT_EQ(curve->numControlPoints(), 3);
}

TEST_F(DeleteLockGroupTest, SelectedCurvePointsGoInsteadOfTheCurveAndTheOtherGraphicsGoWhole)
{
    fillLayer(1);
    const auto curve = addCurve({QPointF(60, 60), QPointF(80, 60), QPointF(100, 60), QPointF(120, 80)});
    // The places are noted beforehand because indexes shift on delete: with points 1 and 3 gone,
    // the old point 2 becomes point 1.
    const QPointF kept0 = curve->controlPointAtIndex(0, true);
    const QPointF kept2 = curve->controlPointAtIndex(2, true);
    canvas->selectGraphic(curve);
    canvas->selectGraphic(at(u'a'));
    curve->selectControlPointAtIndex(1, true);
    // Passing false keeps point 1 selected as well, so two points are selected when delete runs.
    curve->selectControlPointAtIndex(3, false);
    doc->undoManager()->removeAllActions();
    canvas->deleteSelection(nullptr);
    EXPECT_TRUE(onPage(curve));
    // The layer must hold exactly one graphic, which together with the check above is the curve.
    EXPECT_FALSE(onPage(at(u'a')) || layer().size() != 1);
    ASSERT_EQ(curve->numControlPoints(), 2);
    EXPECT_EQ(curve->controlPointAtIndex(0, true), kept0);
    EXPECT_EQ(curve->controlPointAtIndex(1, true), kept2);
    UndoManager *undo = doc->undoManager();
    // Both curve points and the graphic a go in a single step, so one undo has to bring back four
    // points and two graphics.
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undoName(), QStringLiteral("Delete"));
    undo->undo();
    EXPECT_EQ(curve->numControlPoints(), 4);
    EXPECT_EQ(layer().size(), 2);
    undo->redo();
    EXPECT_EQ(curve->numControlPoints(), 2);
    EXPECT_EQ(layer(), (GraphicList{curve}));
}

TEST_F(DeleteLockGroupTest, ALockedGraphicSurvivesDeleteAndAfterUnlockIsAllThatIsSelected)
{
    fillLayer(4);
    markGroup(QStringLiteral("bc"));
    // Locking is kept on each member, so both b and c are locked; the unlock further down has to
    // clear both although just one of them is named.
    at(u'b')->setLocked(true);
    at(u'c')->setLocked(true);
    select(QStringLiteral("ab"));  // a, and the locked group b c
    canvas->deleteSelection(nullptr);
    EXPECT_EQ(order(), QStringLiteral("bcd"));
    EXPECT_EQ(undoName(), QStringLiteral("Delete"));

    select(QStringLiteral("db"));
    canvas->unlock(nullptr);
    EXPECT_FALSE(at(u'b')->locked());
    EXPECT_FALSE(at(u'c')->locked());
    // The graphic d was selected too but was not locked, so it drops out of the selection. Undo
    // restores the locks and the earlier selection in its earlier order: d, b, c.
    EXPECT_EQ(canvas->selectedGraphics(), (GraphicList{at(u'b'), at(u'c')}));
    EXPECT_EQ(undoName(), QStringLiteral("Unlock"));
    doc->undoManager()->undo();
    EXPECT_TRUE(at(u'b')->locked());
    EXPECT_EQ(canvas->selectedGraphics(), (GraphicList{at(u'd'), at(u'b'), at(u'c')}));
}

TEST_F(DeleteLockGroupTest, DeletingAMemberPickedOutOfAGroupRegroupsTheOtherTwo)
{
    fillLayer(3);
    markGroup(QStringLiteral("abc"));
    // Picking out a member takes the group apart for the time being, which the next check confirms
    // on a. The canvas remembers in graphicsToRegroup() what has to be put together again.
    canvas->selectSubGraphicInGroup(at(u'b'));
    ASSERT_FALSE(at(u'a')->isGrouped());
    canvas->deleteSelection(nullptr);
    EXPECT_EQ(order(), QStringLiteral("ac"));
    // The regrouped pair has a as its parent, and the count leaves the parent out, so two members
    // give 1. The list of graphics waiting to be regrouped must be empty, or a later regrouping
    // would work on a group that is already made.
    EXPECT_EQ(at(u'a')->groupedChildrenCount(), 1);
    EXPECT_TRUE(at(u'c')->isGrouped());
    EXPECT_EQ(canvas->selectedGraphics(), (GraphicList{at(u'a'), at(u'c')}));
    EXPECT_TRUE(canvas->graphicsToRegroup().isEmpty());
    EXPECT_EQ(undoName(), QStringLiteral("Delete"));
}

TEST_F(DeleteLockGroupTest, LockLocksTheUnlockedSelectionAndDeselectsAsOneStep)
{
    fillLayer(3);
    select(QStringLiteral("ac"));
    canvas->lock(nullptr);
    EXPECT_TRUE(at(u'a')->locked());
    EXPECT_TRUE(at(u'c')->locked());
    EXPECT_FALSE(at(u'b')->locked());
    EXPECT_TRUE(canvas->selectedGraphics().isEmpty());
    UndoManager *undo = doc->undoManager();
    // Locking and deselecting share one step, so a single undo both unlocks the two graphics and
    // selects them again.
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undoName(), QStringLiteral("Lock"));
    undo->undo();
    EXPECT_FALSE(at(u'a')->locked());
    EXPECT_EQ(canvas->selectedGraphics().size(), 2);
    // Locked, a graphic is not deleted, moved or resized by any command.
    undo->redo();
    select(QStringLiteral("a"));
    canvas->deleteSelection(nullptr);
    canvas->bringToFront(nullptr);
    canvas->makeNaturalSize(nullptr);
    EXPECT_EQ(order(), QStringLiteral("abc"));
    // A refused command must not leave an empty step in the history either.
    EXPECT_EQ(undo->undoCount(), 0);
}

// ---- Enabling queries

struct EnablingCase {
    // One row of the table: the letters to select and what the two queries must answer for that
    // selection.
    const char *name;
    const char *selected;  // of a b c d e, with a b c one group and e locked
    bool group;
    bool ungroup;
};

// GoogleTest finds this through the type's own namespace. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const EnablingCase &c, std::ostream *os)
{
    *os << c.name;
}

// Adds the parameter through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class EnablingTest : public DeleteLockGroupTest, public ::testing::WithParamInterface<EnablingCase>
{
};

TEST_P(EnablingTest, GroupingIsOffForExactlyOneWholeGroup)
{
    const EnablingCase &c = GetParam();
    fillLayer(5);
    markGroup(QStringLiteral("abc"));
    at(u'e')->setLocked(true);
    // A letter out of a b c stands for the whole group, so "b" selects three graphics and "bd"
    // four.
    select(QString::fromLatin1(c.selected));
    EXPECT_EQ(canvas->groupCommandEnabled(), c.group);
    EXPECT_EQ(canvas->ungroupCommandEnabled(), c.ungroup);
}

// Locked graphics do not count towards grouping: "de" leaves one loose graphic, and "be" leaves
// one whole group with nothing to add to it. Ungrouping needs just a group in the selection, so it
// stays on in both "bd" and "be".
INSTANTIATE_TEST_SUITE_P(Table, EnablingTest,
                         ::testing::Values(EnablingCase{"Nothing", "", false, false},
                                           EnablingCase{"OneLoose", "d", false, false},
                                           EnablingCase{"OneLooseAndOneLocked", "de", false, false},
                                           EnablingCase{"TheWholeGroup", "b", false, true},
                                           EnablingCase{"TheGroupAndOneMore", "bd", true, true},
                                           EnablingCase{"TheGroupAndALockedOne", "be", false, true}));

// ---- Group and ungroup

TEST_F(DeleteLockGroupTest, GroupingZeroTwoAndFourGathersThemUnderTheFrontmostWithOneTurnedFrame)
{
    fillLayer(5);
    // The turn makes the outline of c differ from its plain bounds, so the frame shows which of
    // the two the command measures. The assertion below guards this: were both unions equal, the
    // frame check would prove nothing.
    at(u'c')->setRotation(45.0);
    doc->undoManager()->removeAllActions();
    const QRectF frame = at(u'a')->rotatedBounds().united(at(u'c')->rotatedBounds()).united(at(u'e')->rotatedBounds());
    ASSERT_NE(frame, at(u'a')->bounds().united(at(u'c')->bounds()).united(at(u'e')->bounds()));
    // Selected back to front on purpose: the group must follow the layer order a c e and not the
    // order of selection.
    select(QStringLiteral("eca"));
    canvas->group(nullptr);
    // The members close up behind a, and b and d keep their order after them.
    EXPECT_EQ(order(), QStringLiteral("acebd"));
    // The parent holds the number of other members, 2 for a group of three, while the other
    // members hold 0. The frame, by contrast, is the same on all three.
    EXPECT_EQ(at(u'a')->groupedChildrenCount(), 2);
    for (const QChar member : QStringLiteral("ace")) {
        SCOPED_TRACE(std::string(1, char(member.unicode())));
        EXPECT_TRUE(at(member)->isGrouped());
        EXPECT_EQ(at(member)->groupBounds(), frame);
    }
    EXPECT_EQ(at(u'c')->groupedChildrenCount(), 0);
    EXPECT_FALSE(at(u'b')->isGrouped());
    UndoManager *undo = doc->undoManager();
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undoName(), QStringLiteral("Group"));
    // The new group is what stays selected, and one whole group cannot be grouped again.
    EXPECT_FALSE(canvas->groupCommandEnabled());
    undo->undo();
    EXPECT_EQ(order(), QStringLiteral("abcde"));
    EXPECT_EQ(at(u'a')->groupedChildrenCount(), 0);
    EXPECT_FALSE(at(u'e')->isGrouped());
    undo->redo();
    EXPECT_EQ(order(), QStringLiteral("acebd"));
    EXPECT_EQ(at(u'a')->groupedChildrenCount(), 2);
}

TEST_F(DeleteLockGroupTest, GroupingAGroupWithAnotherGraphicMakesOneFlatGroup)
{
    fillLayer(4);
    // Here b is the parent of c with a count of 1. When a takes over all four, that count has to
    // go back to 0, or the layer would hold a group inside a group.
    markGroup(QStringLiteral("bc"));
    select(QStringLiteral("da"));
    canvas->selectGraphic(at(u'c'));  // and with it b
    canvas->group(nullptr);
    EXPECT_EQ(order(), QStringLiteral("abcd"));
    EXPECT_EQ(at(u'a')->groupedChildrenCount(), 3);
    EXPECT_EQ(at(u'b')->groupedChildrenCount(), 0);
    EXPECT_EQ(canvas->groupParentOfGraphic(at(u'd').get(), true), at(u'a'));
}

TEST_F(DeleteLockGroupTest, UngroupingATurnedGroupKeepsEveryMemberAtItsAngle)
{
    fillLayer(3);
    markGroup(QStringLiteral("abc"));
    at(u'b')->setRotation(10.0);
    // The angle of a group is stored on every member beside the member's own rotation, so it is
    // set on all three.
    for (const QChar member : QStringLiteral("abc"))
        at(member)->setGroupRotation(30.0);
    select(QStringLiteral("b"));
    canvas->ungroup(nullptr);
    for (const QChar member : QStringLiteral("abc")) {
        SCOPED_TRACE(std::string(1, char(member.unicode())));
        EXPECT_FALSE(at(member)->isGrouped());
        EXPECT_EQ(at(member)->groupedChildrenCount(), 0);
        EXPECT_EQ(at(member)->groupRotation(), 0.0);
    }
    // Ungrouping adds the group's angle to the member's own: 0 + 30 for a, 10 + 30 for b. Undo has
    // to split the sum again, which is checked on b with 10 and 30.
    EXPECT_EQ(at(u'a')->rotation(), 30.0);
    EXPECT_EQ(at(u'b')->rotation(), 40.0);
    EXPECT_EQ(undoName(), QStringLiteral("Ungroup"));
    doc->undoManager()->undo();
    EXPECT_EQ(at(u'a')->groupedChildrenCount(), 2);
    EXPECT_EQ(at(u'b')->rotation(), 10.0);
    EXPECT_EQ(at(u'b')->groupRotation(), 30.0);
}

}  // namespace
