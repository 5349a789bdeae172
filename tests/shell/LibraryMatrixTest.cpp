// The library grid on a small Favorites library: selection by plain, Shift and Ctrl clicks, the drag
// threshold, what a drag of each kind of item carries, drops from this grid and from elsewhere, and
// the two cells' drawing.
#include "LibraryFixture.h"

#include "ASLibraryCell.h"
#include "ASLibraryModel.h"
#include "ASLibraryTextCell.h"
#include "ImageButton.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRadioButton>

namespace {

using namespace ASLibraryModel;

// Five items in three columns fill cells 0 to 4 and leave cell 5 as an empty cell after the last
// item. The cases below name cells by number, so they hold only for this layout.
class LibraryMatrixTest : public LibraryFixture
{
protected:
    // A library of five picture items in a grid of three columns.
    void openWithFive()
    {
        open(300, 400);
        // Checked before filling, because centreOf() turns a cell number into row and column by
        // this count: with three columns cell 5 is row 1, column 2.
        ASSERT_EQ(matrix().numberOfColumns(), 3);
        fill(5);
        // The grid counts whole rows, so five items in rows of three give 6 cells, not 5.
        ASSERT_EQ(matrix().numberOfCells(), 6);
    }
};

// ---- Clicks

struct Click {
    // Counted row by row from 0, and may name an empty cell after the last item.
    int cell;
    Qt::KeyboardModifiers modifiers;
};

// Replays each list of clicks through mouseDown() and compares the selection, the anchor and the
// minus button afterwards. The selection is expected in ascending order whatever the click order:
// 3 and then Shift on 0 gives 0, 1, 2, 3 with the anchor still at 3.
TEST_F(LibraryMatrixTest, ClicksSelectFromTheAnchorWithShiftBeforeCtrl)
{
    const Qt::KeyboardModifiers none, shift(Qt::ShiftModifier), ctrl(Qt::ControlModifier);
    const int noAnchor = ASLibraryMatrix::NotFound;
    struct Case {
        const char *name;
        QList<Click> clicks;
        QList<int> selected;
        int anchor;
    } cases[] = {
        {"a plain click selects and anchors", {{1, none}}, {1}, 1},
        {"a plain click on the cell after the last clears", {{1, none}, {5, none}}, {}, noAnchor},
        {"Shift past the last item selects up to it", {{1, none}, {5, shift}}, {1, 2, 3, 4}, 1},
        {"Shift backwards from the anchor", {{3, none}, {0, shift}}, {0, 1, 2, 3}, 3},
        {"Shift without an anchor selects that cell and anchors it", {{2, shift}, {4, shift}}, {2, 3, 4}, 2},
        {"Ctrl on a selected cell deselects only it", {{1, none}, {3, shift}, {2, ctrl}}, {1, 3}, 1},
        {"Ctrl adds a cell", {{0, none}, {4, ctrl}}, {0, 4}, 0},
        {"Ctrl without an anchor selects and anchors", {{3, ctrl}}, {3}, 3},
        {"Ctrl past the last item does nothing", {{0, none}, {5, ctrl}}, {0}, 0},
        {"Shift with Ctrl counts as Shift", {{0, none}, {2, shift | ctrl}}, {0, 1, 2}, 0},
        {"a plain click after a range starts again", {{0, none}, {3, shift}, {4, none}}, {4}, 4},
    };
    // All cases share one library, so selection and anchor carry over from one to the next unless
    // cleared.
    openWithFive();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        matrix().mouseDown(centreOf(0), {}, 1);  // a plain click, then one on the empty cell: a fresh start
        matrix().mouseDown(centreOf(5), {}, 1);
        // The cases without an anchor depend on this clean start; an anchor left by the previous
        // case would turn their first Shift click into a range.
        ASSERT_TRUE(matrix().selectedCells().isEmpty());
        for (const Click &click : c.clicks)
            matrix().mouseDown(centreOf(click.cell), click.modifiers, 1);
        EXPECT_EQ(matrix().selectedCells(), c.selected);
        EXPECT_EQ(matrix().anchor(), c.anchor);
        // The minus button follows the selection: enabled as soon as one cell is selected,
        // disabled when none is.
        EXPECT_EQ(library->minusButton()->isEnabled(), !c.selected.isEmpty());
    }
    // A click on no cell at all (below the rows) changes nothing but is kept as the press.
    matrix().mouseDown(centreOf(1), {}, 1);
    // 20 points below the content height is under the last row, so the point belongs to no cell.
    // That differs from the empty cell 5, where a plain click clears the selection.
    matrix().mouseDown(QPointF(10, matrix().contentSize().height() + 20), {}, 1);
    EXPECT_EQ(matrix().selectedCells(), QList<int>{1});
}

// ---- Dragging out

TEST_F(LibraryMatrixTest, ADragStartsOnlyOnceThePointerIsMoreThanFourPointsAway)
{
    // The threshold applies to each axis by itself, not to the straight distance: (4, 4) is about
    // 5.7 points away yet starts nothing, while (-4.5, 1) is shorter but passes 4 horizontally.
    // Shift held during the move also keeps a drag from starting.
    struct Case {
        QPointF move;
        Qt::KeyboardModifiers modifiers;
        int fromCell;
        bool drags;
    } cases[] = {
        {{3, 0}, {}, 1, false},     {{4, 4}, {}, 1, false},   {{5, 0}, {}, 1, true},
        {{0, -5}, {}, 1, true},     {{-4.5, 1}, {}, 1, true}, {{5, 0}, Qt::ShiftModifier, 1, false},
        {{8, 8}, {}, 5, false},  // the empty cell after the last item holds nothing to drag
    };
    openWithFive();
    int drags = 0;
    // Stands in for the real drag and runs inside mouseDragged(), so it can see the state that
    // holds only while a drag is under way.
    matrix().setDragRunner([&](std::unique_ptr<QMimeData>, const QImage &, const QPoint &) {
        ++drags;
        EXPECT_TRUE(matrix().dragOriginatedInThisView());
        return Qt::CopyAction;
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x() << ", " << c.move.y() << " from cell " << c.fromCell);
        drags = 0;
        const QPointF down = centreOf(c.fromCell);
        matrix().mouseDown(down, {}, 1);
        // Holds for the empty cell too: the press is remembered there, and it is the later move
        // that finds nothing to drag.
        ASSERT_TRUE(matrix().hasDownEvent());
        matrix().mouseDragged(down + c.move, c.modifiers);
        EXPECT_EQ(drags, c.drags ? 1 : 0);
        if (c.drags) {
            // A finished drag uses up the press, so further movement needs a new mouseDown(), and
            // the drag state and the selection are reset with it.
            EXPECT_FALSE(matrix().hasDownEvent());
            EXPECT_FALSE(matrix().dragOriginatedInThisView());
            EXPECT_EQ(matrix().dragCellIndex(), ASLibraryMatrix::NoCell);
            EXPECT_FALSE(library->minusButton()->isEnabled());
        }
    }
}

// The list is compared in order, so the graphics type has to come before the TIFF.
QStringList formatsOf(const QMimeData &data)
{
    return data.formats();
}

TEST_F(LibraryMatrixTest, ADragCarriesTheGraphicsUnderTheTypeOfItsKindAndATiffPicture)
{
    open(300, 400);
    fill(1);  // a copied picture file
    // The last argument places the new item, which the cases rely on: the picture is cell 0, the
    // single shape cell 1 and the group cell 2.
    library->makeNewGraphicsFromPasteboard(graphicsDrag({square()}).get(), 1);
    library->makeNewGraphicsFromPasteboard(graphicsDrag({square(QRectF(0, 0, 20, 20)), square(QRectF(30, 0, 20, 30), Qt::red)}).get(), 2);
    // The two shapes pasted together make one item, hence three items and not four.
    ASSERT_EQ(library->graphicCount(), 3);
    const QString graphics = Pasteboard::mimeTypeForType(Pasteboard::GraphicsType);
    const QString libraryGraphics = Pasteboard::mimeTypeForType(Pasteboard::LibraryGraphicsType);
    struct Case {
        const char *kind;
        int cell;
        QString type;
        int count;
    } cases[] = {
        {"one picture", 0, libraryGraphics, 1},
        {"one shape", 1, graphics, 1},
        {"a group", 2, graphics, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // Asks for the payload directly, without a press or a drag runner.
        ASLibraryMatrix::DragPayload payload = matrix().dragPayloadForCell(c.cell, centreOf(c.cell));
        ASSERT_TRUE(payload.data);
        EXPECT_EQ(formatsOf(*payload.data), (QStringList{c.type, QStringLiteral("image/tiff")}));
        // Decodes the data again to count its graphics: the group's single item yields both of its
        // shapes.
        EXPECT_EQ(ASDocument::graphicsForData(payload.data->data(c.type)).size(), c.count);
        // The buffer is not opened here because QImageReader opens a closed device itself for
        // reading.
        QBuffer tiff;
        tiff.setData(payload.data->data(QStringLiteral("image/tiff")));
        const QImage picture = QImageReader(&tiff, "TIFF").read();
        EXPECT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), payload.picture.size());
        // The picture starts centred in its cell.
        const QRectF frame = matrix().cellFrameAtRowColumn(c.cell / 3, c.cell % 3);
        // Origin plus half the picture's size is the picture's centre, which must match the centre
        // of the cell.
        EXPECT_EQ(payload.pictureOrigin + QPointF(payload.picture.width(), payload.picture.height()) / 2.0, frame.center());
    }
}

TEST_F(LibraryMatrixTest, AnItemWhoseLinkedFileIsGoneShowsMissingFileAndDragsNothing)
{
    open(300, 400);
    const QString path = picture(QStringLiteral("gone.png"));
    // The false links the file instead of copying it, so the item depends on the file staying
    // where it is.
    library->addImageFilesToLibrary({path}, false);
    ASSERT_EQ(library->graphicCount(), 1);
    // Removed only after the item exists, since the file must be there to be added.
    ASSERT_TRUE(QFile::remove(path));
    int drags = 0;
    matrix().setDragRunner([&](std::unique_ptr<QMimeData>, const QImage &, const QPoint &) {
        ++drags;
        return Qt::CopyAction;
    });
    EXPECT_FALSE(matrix().dragPayloadForCell(0, centreOf(0)).data);
    matrix().mouseDown(centreOf(0), {}, 1);
    // Ten points is well past the threshold, so it is the missing file and not a short move that
    // prevents the drag.
    matrix().mouseDragged(centreOf(0) + QPointF(10, 0), {});
    EXPECT_EQ(drags, 0);
    // One alert in total for the direct request and the attempted drag together.
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown().first().messageText, QStringLiteral("Missing File"));
    EXPECT_TRUE(alerts->shown().first().informativeText.startsWith(QStringLiteral("This image was created by linking")));
}

// ---- Drops

TEST_F(LibraryMatrixTest, AnItemDroppedInItsOwnGridMovesBeforeTheCellItLandsOn)
{
    struct Case {
        const char *name;
        int from;
        int onCell;  // -1: below every row
        QStringList order;
    } cases[] = {
        {"on its own cell", 1, 1, {"o0", "o1", "o2", "o3", "o4"}},
        {"on the first cell", 3, 0, {"o3", "o0", "o1", "o2", "o4"}},
        {"on the empty cell after the last", 1, 5, {"o0", "o2", "o3", "o4", "o1"}},
        {"below every row", 0, -1, {"o1", "o2", "o3", "o4", "o0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A move changes the order, so each case needs a new library. The first TearDown() here
        // closes what the framework set up, and the framework's own closes the last SetUp().
        TearDown();
        SetUp();
        openWithFive();
        Qt::DropAction offered = Qt::IgnoreAction;
        // Performs the drop while mouseDragged() is still running, when the grid still counts the
        // drag as its own. That is why a move is offered here, where the same calls outside a drag
        // offer a copy.
        matrix().setDragRunner([&](std::unique_ptr<QMimeData> data, const QImage &, const QPoint &) {
            const QPointF at = c.onCell >= 0 ? centreOf(c.onCell) : QPointF(5, matrix().contentSize().height() + 30);
            offered = matrix().draggingUpdated(data.get(), at);
            matrix().concludeDragOperation(data.get(), at);
            return offered;
        });
        matrix().mouseDown(centreOf(c.from), {}, 1);
        // Six points to the side, enough to pass the threshold of four.
        matrix().mouseDragged(centreOf(c.from) + QPointF(6, 0), {});
        EXPECT_EQ(offered, Qt::MoveAction);
        EXPECT_EQ(names(), c.order);
        EXPECT_TRUE(matrix().selectedCells().isEmpty());
        EXPECT_EQ(library->graphicCount(), 5) << "a move adds nothing";
    }
}

TEST_F(LibraryMatrixTest, DropsFromElsewhereAddFilesAsCopiesAndGraphicsAtTheDropCell)
{
    openWithFive();
    // Whatever the open panel was last told, dropped files are copied.
    library->openPanelButtonMatrix()->button(1)->setChecked(true);
    const std::unique_ptr<QMimeData> files = filesDrag({picture(QStringLiteral("dropped.png"))});
    EXPECT_EQ(matrix().draggingUpdated(files.get(), centreOf(2)), Qt::CopyAction);
    EXPECT_EQ(matrix().selectedCells(), QList<int>{2}) << "the drop cell shows where the items will land";
    matrix().concludeDragOperation(files.get(), centreOf(2));
    // The file goes in before the item in the drop cell, so o2 and those after it each move on by
    // one.
    EXPECT_EQ(names(), (QStringList{"o0", "o1", "dropped", "o2", "o3", "o4"}));
    EXPECT_EQ(library->objects().at(2)->integer(Object::type), qint64(CopiedImageFile));

    const std::unique_ptr<QMimeData> shape = graphicsDrag({square()});
    EXPECT_EQ(matrix().draggingUpdated(shape.get(), centreOf(0)), Qt::CopyAction);
    // Leaving the grid takes away the selection that marked the drop cell.
    matrix().draggingExited();
    EXPECT_TRUE(matrix().selectedCells().isEmpty());
    // The drop goes by the point passed here, so the shape still lands at cell 0 although the mark
    // is gone.
    matrix().concludeDragOperation(shape.get(), centreOf(0));
    // Five items to begin with, plus the dropped file and the shape.
    ASSERT_EQ(library->graphicCount(), 7);
    EXPECT_EQ(library->objects().at(0)->integer(Object::type), qint64(Graphics));
    EXPECT_FALSE(library->minusButton()->isEnabled());

    // A picture without a file is offered but refused with a beep; what the grid does not know is
    // not offered at all.
    QMimeData pixels;
    pixels.setImageData(QImage(8, 8, QImage::Format_ARGB32));
    EXPECT_EQ(matrix().dragOperationForDraggingInfo(&pixels), Qt::CopyAction);
    matrix().concludeDragOperation(&pixels, centreOf(1));
    // The count starts at zero in SetUp(), so the two accepted drops before this made no beep.
    EXPECT_EQ(BeepTesting::beepCount(), 1);
    EXPECT_EQ(library->graphicCount(), 7);
    QMimeData words;
    words.setText(QStringLiteral("words"));
    EXPECT_EQ(matrix().dragOperationForDraggingInfo(&words), Qt::IgnoreAction);
    matrix().setAcceptsDrags(false);
    // The same shape was offered a copy above; only the switch has changed.
    EXPECT_EQ(matrix().dragOperationForDraggingInfo(shape.get()), Qt::IgnoreAction);
}

// ---- Cells

TEST(LibraryCells, ATitledCellDrawsSmallPicturesAtTheirSizeAndFitsLargerOnes)
{
    // In this frame pictures get a square of 76 by 76. A 200 by 100 picture is scaled by 76 / 200
    // = 0.38 to 76 by 38, while 50 by 40 fits already and is not enlarged.
    const QRectF frame(0, 0, 100, 100);
    struct Case {
        QSizeF image;
        QSizeF drawn;
    } cases[] = {
        {{50, 40}, {50, 40}},
        {{200, 100}, {76, 38}},
        {{100, 200}, {38, 76}},
        {{76, 76}, {76, 76}},
    };
    for (const Case &c : cases) {
        const QRectF r = ASLibraryTextCell::imageRectInFrame(c.image, frame);
        EXPECT_EQ(r.size(), c.drawn) << c.image.width() << " x " << c.image.height();
        EXPECT_EQ(r.center().x(), 50.0);
        // The picture square starts 3 below the top, so its centre is at 3 + 38 = 41 whatever the
        // picture's height.
        EXPECT_EQ(r.center().y(), 3.0 + 76.0 / 2.0);
    }
    // The title starts at 83, below the picture square that ends at 79, and ends at 97, leaving
    // the same margin of 3 as at the sides.
    EXPECT_EQ(ASLibraryTextCell::titleRectInFrame(frame), QRectF(3, 83, 94, 14));
}

TEST(LibraryCells, AHighlightedCellIsFramedInTheFocusColourAroundItsInsetPicture)
{
    QImage picture(200, 100, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // Both renderings differ only in the highlight flag, so a changed pixel can come only from the
    // highlight.
    const auto render = [&](bool highlighted) {
        QImage out(82, 82, QImage::Format_ARGB32);
        out.fill(Qt::white);
        QPainter painter(&out);
        ASLibraryCell().drawInteriorWithFrame(painter, QRectF(0, 0, 82, 82), {picture, QString(), highlighted});
        return out;
    };
    const QImage plain = render(false);
    const QImage framed = render(true);
    // The picture is fitted into the frame inset by 6: 70 wide, 35 high, centred.
    EXPECT_EQ(plain.pixelColor(41, 41), QColor(Qt::red));
    // The picture covers about y 23.5 to 58.5, so y 21 lies just above it.
    EXPECT_EQ(plain.pixelColor(41, 41 - 20), QColor(Qt::white));
    // x 3 is inside the 6 wide margin left of the picture: white here, and the focus colour once
    // highlighted.
    EXPECT_EQ(plain.pixelColor(3, 41), QColor(Qt::white));
    EXPECT_EQ(framed.pixelColor(3, 41).rgb(), ASLibraryCell::focusRingColor().rgb());
    EXPECT_EQ(framed.pixelColor(41, 41), QColor(Qt::red));
}

}  // namespace
