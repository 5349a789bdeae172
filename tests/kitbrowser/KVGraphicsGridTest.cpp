// The graphics grid and the breadcrumb bar of a browser over five kits: pictures decoded only for the
// cells in view, and once; when a press and a move start the grid's own drag, the badges by count, a
// record deleted meanwhile, Cut and Paste refused; the bar's segments and tool tips.
#include "KitBrowserFixture.h"

#include "KVBrowserItem.h"
#include "KVBrowserItemModel.h"
#include "KVImageBrowserView.h"
#include "KVPathControl.h"
#include "KVPathLayout.h"
#include "KVTessakitModel.h"

#include <QDrag>
#include <QScrollBar>
#include <QTest>

namespace {

namespace O = KVTessakitModel::Object;

// Fixture for the grid tests: all five kits are imported and their papers listed before a test
// begins, so the grid has rows to show. Drags go to a counter instead of a real drag loop.
class GraphicsGrid : public KitBrowserTest
{
protected:
    void SetUp() override
    {
        KitBrowserTest::SetUp();
        start();
        importAll(KitSpecs::fiveKits());
        controller->pathControlAction(0);
        controller->selectImageType(QStringLiteral("Paper"));  // six papers of every kit
        grid = controller->outlets().imageBrowserG;
        // The performer is set on the class, not on this one grid. It takes the place of running
        // the drag, which would otherwise wait for a drop; the test gets the count and the picture
        // instead. The lambda holds this, so it must not outlive the fixture.
        KVImageBrowserView::setDragPerformer([this](QDrag *drag) {
            ++drags;
            dragImage = drag->pixmap().toImage();
            return Qt::CopyAction;
        });
    }
    void TearDown() override
    {
        // Cleared before the base is torn down: the lambda writes to drags and dragImage, and a
        // drag in a later test would reach into a destroyed fixture.
        KVImageBrowserView::setDragPerformer({});
        KitBrowserTest::TearDown();
    }
    QPoint center(int row) const { return grid->visualRect(grid->model()->index(row, 0)).center(); }
    // One whole gesture: press at from, a single move by the offset, release there. The release
    // ends the press even when no drag started, so that the next gesture begins afresh.
    void pressAndMove(QPoint from, QPoint by, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(grid->viewport(), Qt::LeftButton, modifiers, from);
        // The move has no button of its own but lists the left one as held, which tells it from
        // mere hovering. sendEvent delivers it before returning, so drags is up to date when the
        // gesture ends.
        QMouseEvent move(QEvent::MouseMove, from + by, grid->viewport()->mapToGlobal(from + by), Qt::NoButton,
                         Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(grid->viewport(), &move);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, modifiers, from + by);
    }
    KVImageBrowserView *grid = nullptr;
    int drags = 0;
    QImage dragImage;
};

TEST_F(GraphicsGrid, PicturesAreDecodedForTheCellsInViewAndOnlyOnce)
{
    // Cells as large as the grid is wide: one graphic in view at a time.
    grid->setCellSize(QSizeF(grid->contentWidth() - 8, grid->contentWidth() - 8));
    host->resize(host->width(), 200);
    QCoreApplication::processEvents();
    KVBrowserItemModel *model = grid->itemModel();
    ASSERT_GT(model->rowCount(), 3);
    model->pictureCache().clear();  // what the resize drew is forgotten
    // Read after the clear and used as a base for differences, so the checks hold whether or not
    // clearing resets the count.
    const int before = model->pictureCache().decodeCount();
    grid->viewport()->repaint();
    const int first = model->pictureCache().decodeCount() - before;
    EXPECT_GE(first, 1);
    EXPECT_LT(first, model->rowCount());  // not the cells out of view
    const QModelIndex top = grid->model()->index(0, 0);
    EXPECT_FALSE(top.data(Qt::DecorationRole).value<QImage>().isNull());
    grid->viewport()->repaint();
    EXPECT_EQ(model->pictureCache().decodeCount() - before, first);  // drawn again from the cache

    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    grid->viewport()->repaint();
    const QModelIndex last = grid->model()->index(model->rowCount() - 1, 0);
    // Read between the repaint and the question to the model: a decode caused by the question
    // itself would raise the count and fail the check below.
    const int seen = model->pictureCache().decodeCount();
    EXPECT_FALSE(last.data(Qt::DecorationRole).value<QImage>().isNull());
    EXPECT_EQ(model->pictureCache().decodeCount(), seen);  // decoded for the frame, before it was asked for
}

TEST_F(GraphicsGrid, ADragStartsFromAnItemPastFourPointsWithoutShiftOrCtrl)
{
    ASSERT_GE(grid->model()->rowCount(), 2);
    // Three points on both axes are about 4.2 in a straight line and 6 added up, yet no drag may
    // start. The limit therefore has to be measured on each axis by itself; five points down pass
    // it.
    pressAndMove(center(0), {3, 3});
    EXPECT_EQ(drags, 0);
    pressAndMove(center(0), {0, 5});
    EXPECT_EQ(drags, 1);
    // Five points sideways would be far enough without a modifier, so a count that stays at 1 is
    // due to Ctrl and Shift alone.
    pressAndMove(center(0), {5, 0}, Qt::ControlModifier);
    pressAndMove(center(0), {5, 0}, Qt::ShiftModifier);
    EXPECT_EQ(drags, 1);
    // The drag image: the thumbnail at the cell's width, half transparent.
    EXPECT_EQ(dragImage.width(), grid->visualRect(grid->model()->index(0, 0)).width());
    // Half of 255 is 127.5, so 128 leaves room for rounding up. The middle is sampled because the
    // badge sits in a corner.
    EXPECT_LE(qAlpha(dragImage.pixel(dragImage.width() / 2, dragImage.height() / 2)), 128);
}

TEST_F(GraphicsGrid, BadgesFollowTheCount)
{
    struct Case {
        int count;
        const char *name;
    };
    // In these cases the number in the file name follows the digits of the count: 3 uses the file
    // for one or two digits, 150 the one for three, 10000 the one for five.
    for (const Case &c : {Case{1, "DragBadge1-2.tiff"}, Case{3, "DragBadge1-2.tiff"}, Case{150, "DragBadge3.tiff"},
                          Case{1000, "DragBadge4.tiff"}, Case{10000, "DragBadge5.tiff"}}) {
        EXPECT_EQ(KVImageBrowserView::badgeImageName(c.count), QString::fromLatin1(c.name)) << c.count;
        // Checked for a count of 1 too: a badge can be made for a single item, and it is the drag
        // image that leaves it off.
        EXPECT_FALSE(KVImageBrowserView::dragBadgeWithCount(c.count).isNull()) << c.count;
    }
    const QImage one = grid->dragImageForIndex(0, 1), three = grid->dragImageForIndex(0, 3);
    ASSERT_EQ(one.size(), three.size());
    // Three carry the badge in the bottom-right corner; one has none.
    const QPoint corner(one.width() - 4, one.height() - 4);
    EXPECT_NE(one.pixel(corner), three.pixel(corner));
    EXPECT_EQ(one.pixel(2, 2), three.pixel(2, 2));
}

TEST_F(GraphicsGrid, ADeletedRecordGivesAnEmptyCellAndCutAndPasteAreRefused)
{
    // Held across the deletion, so the calls below are handed a record that the store no longer
    // has.
    const RecordPtr first = controller->objectsArray().at(0);
    EXPECT_FALSE(KVBrowserItem::imageRepresentation(first).isEmpty());
    controller->library().store()->remove(first);
    ASSERT_TRUE(controller->library().saveChanges());  // gone once the deletion is saved
    EXPECT_TRUE(KVBrowserItem::imageRepresentation(first).isEmpty());
    EXPECT_TRUE(KVBrowserItem::imageTitle(first).isEmpty());
    // Passes for an invalid value as well as for a valid one with a null picture, since either
    // leaves the cell blank.
    EXPECT_FALSE(grid->itemModel()->data(grid->model()->index(0, 0), Qt::DecorationRole).isValid()
                 && !grid->itemModel()->data(grid->model()->index(0, 0), Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_FALSE(KVImageBrowserView::validateEditAction(QKeySequence::Cut));
    EXPECT_FALSE(KVImageBrowserView::validateEditAction(QKeySequence::Paste));
    EXPECT_TRUE(KVImageBrowserView::validateEditAction(QKeySequence::Copy));
}

struct TipCase {
    const char *name;
    QStringList steps;  // calls: "home:N", "kit:NAME", "name:TEXT", "author:NAME"
    QString toolTip;
};

// GoogleTest finds this by overload and prints the case name on failure; without it the struct
// would be shown as raw bytes.
void PrintTo(const TipCase &c, std::ostream *os) { *os << c.name; }

// The fixture already brings GoogleTest's Test base, so just the parameter interface is added;
// TestWithParam would bring that base in a second time.
class BreadcrumbToolTip : public KitBrowserTest, public ::testing::WithParamInterface<TipCase>
{
};

TEST_P(BreadcrumbToolTip, NamesTheKitAndTheAuthorWhereTheyCount)
{
    KVTessakitController &c = start();
    importAll(KitSpecs::fiveKits());
    c.pathControlAction(0);
    for (const QString &step : GetParam().steps) {
        // Everything after the first colon, so "author:Bob" gives "Bob" and "home:1" gives "1".
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QStringLiteral("home:"))) {
            c.homeTableSelectionDidChange(arg.toInt());
        } else if (step.startsWith(QStringLiteral("name:"))) {
            c.intermediateTableSelectionDidChange(int(c.namesArray().indexOf(arg)));
        } else {
            const bool author = step.startsWith(QStringLiteral("author:"));
            // The list is read afresh for each step: after "author:Bob", "kit:Denim" is looked up
            // in whatever list that choice left. The first match wins, and a name that matches
            // nothing selects nothing, which shows up as a wrong tool tip.
            for (int i = 0; i < c.kitsArray().size(); ++i)
                if (c.kitsArray()[i]->text(author ? KVTessakitModel::Kit::author : KVTessakitModel::Kit::name) == arg) {
                    c.outlets().imageBrowserK->setSelectionIndexes({i});
                    break;
                }
        }
    }
    EXPECT_EQ(c.breadcrumbToolTip(), GetParam().toolTip);
}

// Denim gets two different tips by the way it was reached: "Denim (Bob)" through its author, "Bob"
// alone through Complete Kit. The names become part of the test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, BreadcrumbToolTip,
                         ::testing::Values(TipCase{"Mode1", {"home:0"}, {}},
                                           TipCase{"Mode5", {"home:1", "author:Bob"}, "Bob"},
                                           TipCase{"Mode6", {"home:1", "author:Bob", "kit:Denim"}, "Denim (Bob)"},
                                           TipCase{"Mode10", {"home:2", "name:Complete Kit", "kit:Denim"}, "Bob"}),
                         [](const ::testing::TestParamInfo<TipCase> &info) { return std::string(info.param.name); });

TEST_F(KitBrowserTest, TheBreadcrumbShowsTheHomeIconAloneAtHomeAndShrinksLongNames)
{
    KVTessakitController &c = start();
    auto spec = KitSpecs::fiveKits()[0];
    spec.info.name = QStringLiteral("A Very Long Kit Name That Does Not Fit In A Narrow Drawer At All");
    importAll({spec});
    c.pathControlAction(0);
    EXPECT_EQ(c.outlets().pathControlH->segmentCount(), 1);
    EXPECT_EQ(c.outlets().pathControlH->labelForSegment(0), QStringLiteral("W"));

    c.homeTableSelectionDidChange(0);
    c.outlets().imageBrowserK->setSelectionIndexes({0});
    ASSERT_EQ(c.mode(), 2);
    KVPathControl *bar = c.outlets().pathControlI;
    host->resize(260, 600);
    // Pending layout work runs first, so that mainViewResized works from the new width.
    QCoreApplication::processEvents();
    c.mainViewResized();
    const QList<int> narrow = bar->segmentWidths();
    ASSERT_EQ(narrow.size(), 3);
    EXPECT_LE(narrow[0] + narrow[1] + narrow[2], c.view()->width());
    EXPECT_LT(narrow[2], KVPathLayout::labelWidth(spec.info.name));  // the kit name shrank first
    host->resize(40, 600);
    QCoreApplication::processEvents();
    c.mainViewResized();
    // Three times 15 is 45, more than the 40 asked of the host: segments stop shrinking at 15 even
    // when the bar no longer fits.
    EXPECT_EQ(bar->segmentWidths(), (QList<int>{15, 15, 15}));
}

}  // namespace
