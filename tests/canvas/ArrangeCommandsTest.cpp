// The arrange commands on the canvas: stacking order, alignment, same width and height, natural size
// and distributing evenly, each one undoable step named after it.
#include "LayerFixture.h"

#include "ASImage.h"

#include <QAction>

namespace {

class ArrangeTest : public LayerFixture
{
};

struct StackingCase {
    const char *name;
    const char *selected;  // letters, in the order of selecting
    void (ASGraphicView::*command)(QObject *);
    const char *order;     // the layer afterwards, front to back
    const char *undoName;
};

void PrintTo(const StackingCase &c, std::ostream *os)
{
    *os << c.name;
}

class StackingTest : public ArrangeTest, public ::testing::WithParamInterface<StackingCase>
{
};

// A layer of five, a to e front to back.
TEST_P(StackingTest, MovesTheSelectionAsOneStepThatUndoesAndRedoes)
{
    const StackingCase &c = GetParam();
    fillLayer(5);
    select(QString::fromLatin1(c.selected));
    (canvas.get()->*c.command)(nullptr);
    EXPECT_EQ(order(), QString::fromLatin1(c.order));
    UndoManager *undo = doc->undoManager();
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undoName(), QString::fromLatin1(c.undoName));
    undo->undo();
    EXPECT_EQ(order(), QStringLiteral("abcde"));
    undo->redo();
    EXPECT_EQ(order(), QString::fromLatin1(c.order));
}

INSTANTIATE_TEST_SUITE_P(
    Table, StackingTest,
    ::testing::Values(
        // The two end at indices 1 and 2, in their former order.
        StackingCase{"ForwardTwoAndFourOfFive", "ec", &ASGraphicView::bringForward, "acebd", "Bring Forward"},
        // Already at the front: the selection gathers there, like bring to front.
        StackingCase{"ForwardAtIndexZeroGathersAtTheFront", "ca", &ASGraphicView::bringForward, "acbde", "Bring Forward"},
        StackingCase{"BackwardOneStep", "ac", &ASGraphicView::sendBackward, "bdace", "Send Backward"},
        StackingCase{"BackwardAtTheBackGathersAtTheBack", "be", &ASGraphicView::sendBackward, "acdbe", "Send Backward"},
        StackingCase{"ToFront", "db", &ASGraphicView::bringToFront, "bdace", "Bring To Front"},
        StackingCase{"ToBack", "ca", &ASGraphicView::sendToBack, "bdeac", "Send To Back"}));

// x, then a group of four p q r s, then the selected t.
class StackingPastAGroupTest : public ArrangeTest
{
protected:
    void SetUp() override
    {
        ArrangeTest::SetUp();
        fillLayer(6);  // a b c d e f
        markGroup(QStringLiteral("bcde"));
    }
};

TEST_F(StackingPastAGroupTest, ForwardStepsOverTheWholeGroupToItsParent)
{
    select(QStringLiteral("f"));
    canvas->bringForward(nullptr);
    EXPECT_EQ(order(), QStringLiteral("afbcde"));
}

TEST_F(StackingPastAGroupTest, BackwardStepsBehindTheGroupsLastMember)
{
    select(QStringLiteral("a"));
    canvas->sendBackward(nullptr);
    EXPECT_EQ(order(), QStringLiteral("bcdeaf"));
}

TEST_F(StackingPastAGroupTest, ASelectedGroupMovesAsOneBlock)
{
    select(QStringLiteral("c"));  // the whole group
    canvas->bringToFront(nullptr);
    EXPECT_EQ(order(), QStringLiteral("bcdeaf"));
    canvas->sendBackward(nullptr);
    EXPECT_EQ(order(), QStringLiteral("abcdef"));
}

TEST_F(ArrangeTest, StackingLeavesAnotherPageThatDoesNotHoldTheGraphicsAlone)
{
    fillLayer(3);
    doc->addPageWithGraphics(ASDocument::Layers(doc->graphicsOnPage(0).size()));
    auto elsewhere = std::make_shared<ASRectangle>();
    auto behind = std::make_shared<ASRectangle>();
    doc->insertGraphic(behind, 0, 1, 1);
    doc->insertGraphic(elsewhere, 0, 1, 1);
    ASSERT_EQ(canvas->linkedPages(), (QList<int>{0, 1}));
    select(QStringLiteral("c"));
    canvas->bringToFront(nullptr);
    canvas->sendToBack(nullptr);
    canvas->bringForward(nullptr);
    EXPECT_EQ(order(), QStringLiteral("acb"));
    EXPECT_EQ(doc->graphicsOnPage(1).at(1), (GraphicList{elsewhere, behind}));
}

TEST_F(ArrangeTest, LockedAndTooFewGraphicsAreLeftAloneAndNameNoStep)
{
    fillLayer(3);
    at(u'c')->setLocked(true);
    select(QStringLiteral("c"));
    canvas->bringToFront(nullptr);
    canvas->alignLeftEdges(nullptr);
    canvas->makeNaturalSize(nullptr);
    select(QStringLiteral("bc"));
    canvas->alignLeftEdges(nullptr);
    canvas->makeSameWidth(nullptr);
    EXPECT_EQ(order(), QStringLiteral("abc"));
    EXPECT_EQ(doc->undoManager()->undoCount(), 0);
}

// ---- Alignment

struct AlignCase {
    const char *name;
    void (ASGraphicView::*command)(QObject *);
    QRectF moved;  // the second graphic, once aligned to the first
    const char *undoName;
};

void PrintTo(const AlignCase &c, std::ostream *os)
{
    *os << c.name;
}

class AlignTest : public ArrangeTest, public ::testing::WithParamInterface<AlignCase>
{
};

TEST_P(AlignTest, TheSecondGraphicMovesToTheFirstsValue)
{
    const AlignCase &c = GetParam();
    const auto reference = addRectangle(QRectF(100, 100, 40, 20), Qt::red);
    const auto other = addRectangle(QRectF(10, 60, 10, 50), Qt::blue);
    canvas->selectGraphic(reference);
    canvas->selectGraphic(other);
    doc->undoManager()->removeAllActions();
    (canvas.get()->*c.command)(nullptr);
    EXPECT_EQ(other->bounds(), c.moved);
    EXPECT_EQ(reference->bounds(), QRectF(100, 100, 40, 20));
    EXPECT_EQ(undoName(), QString::fromLatin1(c.undoName));
    doc->undoManager()->undo();
    EXPECT_EQ(other->bounds(), QRectF(10, 60, 10, 50));
}

INSTANTIATE_TEST_SUITE_P(
    Table, AlignTest,
    ::testing::Values(AlignCase{"Left", &ASGraphicView::alignLeftEdges, QRectF(100, 60, 10, 50), "Align Left Edges"},
                      AlignCase{"Right", &ASGraphicView::alignRightEdges, QRectF(130, 60, 10, 50), "Align Right Edges"},
                      AlignCase{"Top", &ASGraphicView::alignTopEdges, QRectF(10, 100, 10, 50), "Align Top Edges"},
                      AlignCase{"Bottom", &ASGraphicView::alignBottomEdges, QRectF(10, 70, 10, 50), "Align Bottom Edges"},
                      AlignCase{"HorizontalCenters", &ASGraphicView::alignHorizontalCenters, QRectF(115, 60, 10, 50),
                                "Align Horizontal Centers"},
                      AlignCase{"VerticalCenters", &ASGraphicView::alignVerticalCenters, QRectF(10, 85, 10, 50),
                                "Align Vertical Centers"}));

TEST_F(ArrangeTest, AlignmentToAGroupedReferenceUsesItsFrameAndMovesAnotherGroupAsAWhole)
{
    fillLayer(5);  // a b c d e at x 60
    at(u'a')->setBounds(QRectF(80, 50, 20, 10));
    markGroup(QStringLiteral("ab"));  // frame from x 60
    // A second group further right, its members at different x.
    at(u'c')->setBounds(QRectF(200, 74, 20, 10));
    at(u'd')->setBounds(QRectF(230, 86, 20, 10));
    markGroup(QStringLiteral("cd"));  // frame from x 200
    at(u'e')->setBounds(QRectF(60, 98, 20, 10));  // already at the reference value: left alone
    select(QStringLiteral("ace"));
    canvas->alignLeftEdges(nullptr);
    EXPECT_EQ(at(u'a')->bounds().x(), 80.0) << "the reference's own group stays";
    EXPECT_EQ(at(u'c')->bounds(), QRectF(60, 74, 20, 10));
    EXPECT_EQ(at(u'd')->bounds(), QRectF(90, 86, 20, 10));
    EXPECT_EQ(at(u'c')->groupBounds(), at(u'd')->groupBounds());
    EXPECT_EQ(at(u'd')->groupBounds().x(), 60.0);
    EXPECT_EQ(at(u'e')->bounds(), QRectF(60, 98, 20, 10));
    doc->undoManager()->undo();
    EXPECT_EQ(at(u'd')->bounds(), QRectF(230, 86, 20, 10));
    EXPECT_EQ(at(u'd')->groupBounds().x(), 200.0);
}

// ---- Sizes

TEST_F(ArrangeTest, SameWidthAndSameHeightTakeTheFirstGraphicsOwnSize)
{
    const auto first = addRectangle(QRectF(10, 10, 40, 30), Qt::red);
    const auto second = addRectangle(QRectF(100, 100, 10, 20), Qt::blue);
    canvas->selectGraphic(first);
    canvas->selectGraphic(second);
    canvas->makeSameWidth(nullptr);
    EXPECT_EQ(second->bounds(), QRectF(100, 100, 40, 20));
    EXPECT_EQ(undoName(), QStringLiteral("Make Same Width"));
    canvas->makeSameHeight(nullptr);
    EXPECT_EQ(second->bounds(), QRectF(100, 100, 40, 30));
    EXPECT_EQ(undoName(), QStringLiteral("Make Same Height"));
    doc->undoManager()->undo();
    EXPECT_EQ(second->bounds(), QRectF(100, 100, 40, 20));
}

// A graphic with only the base class's rule for its natural size.
class PlainGraphic : public ASGraphic
{
public:
    QString className() const override { return QStringLiteral("PlainGraphic"); }
};

TEST_F(ArrangeTest, NaturalSizeIsEachKindsOwnAsOneStep)
{
    auto plain = std::make_shared<PlainGraphic>();
    plain->setBounds(QRectF(10, 10, 100, 50));
    doc->insertGraphic(plain, 0, 1, 0);
    auto picture = std::make_shared<ASImage>();
    picture->setBounds(QRectF(30, 40, 70, 20));
    picture->setFlippedHorizontally(true);
    doc->insertGraphic(picture, 0, 1, 0);
    canvas->selectGraphic(plain);
    canvas->selectGraphic(picture);
    doc->undoManager()->removeAllActions();
    canvas->makeNaturalSize(nullptr);
    // The square of the smaller side; a picture without its picture is 10 x 10, unflipped.
    EXPECT_EQ(plain->bounds(), QRectF(10, 10, 50, 50));
    EXPECT_EQ(picture->bounds(), QRectF(30, 40, 10, 10));
    EXPECT_FALSE(picture->flippedHorizontally());
    EXPECT_EQ(doc->undoManager()->undoCount(), 1);
    EXPECT_EQ(undoName(), QStringLiteral("Make Natural Size"));
    doc->undoManager()->undo();
    EXPECT_EQ(plain->bounds(), QRectF(10, 10, 100, 50));
    EXPECT_EQ(picture->bounds(), QRectF(30, 40, 70, 20));
}

// ---- Distributing

TEST_F(ArrangeTest, DistributingHorizontallySpreadsTheMiddleOnesWithEqualGaps)
{
    // Selected out of their order: the sort goes by the left edges.
    const auto last = addRectangle(QRectF(100, 10, 10, 10), Qt::red);
    const auto middle = addRectangle(QRectF(20, 30, 10, 10), Qt::green);
    const auto first = addRectangle(QRectF(0, 50, 10, 10), Qt::blue);
    for (const GraphicPtr &g : GraphicList{last, first, middle})
        canvas->selectGraphic(g);
    doc->undoManager()->removeAllActions();
    QAction horizontally;
    horizontally.setProperty(ASGraphicView::SenderTagProperty, ASGraphicView::DistributeHorizontallyTag);
    canvas->distributeEvenly(&horizontally);
    EXPECT_EQ(middle->bounds(), QRectF(50, 30, 10, 10));  // a gap of 40 on each side
    EXPECT_EQ(first->bounds(), QRectF(0, 50, 10, 10));
    EXPECT_EQ(last->bounds(), QRectF(100, 10, 10, 10));
    EXPECT_EQ(undoName(), QStringLiteral("Distribute Horizontally"));
    doc->undoManager()->undo();
    EXPECT_EQ(middle->bounds(), QRectF(20, 30, 10, 10));

    // Any other tag is vertical: by the top edges 10, 30, 50 the middle one already sits evenly.
    QAction vertically;
    vertically.setProperty(ASGraphicView::SenderTagProperty, ASGraphicView::DistributeVerticallyTag);
    canvas->distributeEvenly(&vertically);
    EXPECT_EQ(middle->bounds(), QRectF(20, 30, 10, 10));
}

TEST_F(ArrangeTest, DistributingTwoMovesNothingAndLeavesTheStepBeforeAsItWas)
{
    const auto a = addRectangle(QRectF(0, 10, 10, 10), Qt::red);
    const auto b = addRectangle(QRectF(20, 10, 10, 10), Qt::blue);
    canvas->selectGraphic(a);
    canvas->selectGraphic(b);
    doc->undoManager()->removeAllActions();
    a->setBounds(QRectF(0, 12, 10, 10));
    doc->undoManager()->setActionName(QStringLiteral("Nudge"));
    QAction horizontally;
    horizontally.setProperty(ASGraphicView::SenderTagProperty, ASGraphicView::DistributeHorizontallyTag);
    canvas->distributeEvenly(&horizontally);
    EXPECT_EQ(b->bounds(), QRectF(20, 10, 10, 10));
    // The name went to the command's own group, which holds nothing and leaves no step.
    EXPECT_EQ(doc->undoManager()->undoCount(), 1);
    EXPECT_EQ(undoName(), QStringLiteral("Nudge"));
}

}  // namespace
