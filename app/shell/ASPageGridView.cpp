/*
 * Shows an album's pages as a table of one or two columns and turns mouse, keyboard and drag
 * events into requests to a delegate. The delegate owns the pages, the selection and the drop
 * target; the grid keeps only the click anchor, the state of the current press or drag, and table
 * items rebuilt by reloadData. Selection changes are proposed as a whole list that the delegate
 * may refuse. Delegate calls can end in the grid or the delegate being destroyed, so guarded
 * pointers are checked after the riskier ones. A press only records; the release clicks, unless
 * movement started a drag.
 */
#include "ASPageGridView.h"

#include "ASAlbumLibraryController.h"
#include "ASPageThumbnailCell.h"
#include "KeyBindings.h"
#include "PainterStateGuard.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {
constexpr double kDragThreshold = 5.0;
constexpr double kMaxAutoScrollStep = 10.0;
constexpr int kDropAbove = 1;

// One starter shared by all grids; while it is empty, startDrag runs the real drag.
ASPageGridView::DragStarter &dragStarter()
{
    static ASPageGridView::DragStarter starter;
    return starter;
}

// Cells travel as QPoint(row, column): x is the row and y the column, the reverse of a screen
// point. Delegate calls that take two numbers want the column first.
QString cellString(const QPoint &cell)
{
    return ASAlbumLibraryController::cellPointString(cell);
}

QPoint cellFromString(const QString &text)
{
    return ASAlbumLibraryController::cellPointFromString(text);
}
}  // namespace

void ASPageGridView::setDragStarterForTesting(DragStarter starter)
{
    dragStarter() = std::move(starter);
}

// The controller is passed twice, as the delegate and as the QObject whose deletion can be
// noticed.
ASPageGridView::ASPageGridView(ASAlbumLibraryController *controller, QWidget *parent)
    : ASPageGridView(controller, controller, parent)
{
}

ASPageGridView::ASPageGridView(ASPageTableViewDelegate *delegate, QObject *delegateObject, QWidget *parent)
    : ASTableView(parent), m_delegate(delegate), m_delegateObject(delegateObject)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    // The selection is the delegate's; the base table's row selection is never used.
    setSelectionMode(QAbstractItemView::NoSelection);
    setDrawHighlighting(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by points, so a drag's automatic scrolling moves a few points a step.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // One cell object draws the pages; the preparer fills it from the delegate for a column and
    // row, so images and selection are not stored in the table items.
    m_cell = new ASPageThumbnailCell(this);
    m_cell->setPreparer([this](ASPageThumbnailCell &cell, int column, int row) { prepareCell(cell, column, row); });
    setItemDelegate(m_cell);
    QFont small = font();
    small.setPointSizeF(11.0);
    setFont(small);
    setColumnCount(m_columns);
    connect(this, &QTableWidget::itemChanged, this, &ASPageGridView::nameEdited);
    setAcceptDrops(true);
    // The base class only takes drops; drags out are started by this class from mouseMoveEvent.
    setDragDropMode(QAbstractItemView::DropOnly);
}

ASPageGridView::~ASPageGridView() = default;

void ASPageGridView::prepareCell(ASPageThumbnailCell &cell, int column, int row) const
{
    ASPageTableViewDelegate *source = delegate();
    if (!source)
        return;
    const ASPageTableViewDelegate::PageCellDisplay display = source->displayForPageTableCell(column, row);
    cell.setTitle(source->objectValueForPageTableCell(column, row));
    cell.setImage(display.image);
    cell.setDrawsBackground(display.drawsBackground);
    cell.setSelected(display.selected);
    cell.setFocused(isFirstResponderInKeyWindow());
    cell.setDrawLeftDropLine(display.leftLine, display.topLine, display.rightLine, display.bottomLine);
}

void ASPageGridView::setNumberOfColumns(int columns)
{
    // Any count other than 1 becomes 2, so the rest of the code deals with those two layouts only.
    m_columns = columns == 1 ? 1 : 2;
    setColumnCount(m_columns);
    reloadData();
}

void ASPageGridView::reloadData()
{
    // A name being edited is not torn down under its editor.
    if (state() == QAbstractItemView::EditingState)
        return;
    ASPageTableViewDelegate *source = delegate();
    // Filling in item texts would otherwise arrive in nameEdited as if the user had renamed pages;
    // the flag below guards against the same.
    const QSignalBlocker blocker(this);
    m_reloading = true;
    // Spans outlast a change of rows, so old ones are cleared before the new layout sets its own.
    clearSpans();
    const int rows = source ? source->numberOfRowsInPageTable() : 0;
    setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const int span = source->spanForPageTableCell(column, row);
            // Span 0 marks the half covered by the spread to its left. takeItem hands the item
            // over to the caller, so it must be deleted here.
            if (span == 0) {
                delete takeItem(row, column);
                continue;
            }
            QTableWidgetItem *cell = item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                setItem(row, column, cell);
            }
            cell->setText(source->objectValueForPageTableCell(column, row));
            cell->setFlags(source->shouldEditPageTableCell(column, row) ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::ItemIsEnabled);
            // A span is set only where it fits: in a single column a spread of 2 from column 0
            // would need two columns, so it stays one cell wide.
            if (span > 1 && column + span <= m_columns)
                setSpan(row, column, 1, span);
        }
    }
    // The current cell follows the first selected cell, for the keyboard focus frame.
    const QStringList selected = source ? source->selectedCells() : QStringList();
    const QPoint current = selected.isEmpty() ? QPoint(-1, -1) : cellFromString(selected.first());
    // The selection may name a row that is gone after the reload, hence the range check; NoUpdate
    // moves the current cell without touching Qt's own selection.
    if (current.x() >= 0 && current.x() < rows && current.y() >= 0 && current.y() < m_columns)
        setCurrentCell(current.x(), current.y(), QItemSelectionModel::NoUpdate);
    m_reloading = false;
    // Images, selection marks and drop lines are not held by the items, so a repaint is needed
    // even when no text changed.
    viewport()->update();
}

QPoint ASPageGridView::cellForPageIndex(int index) const
{
    return delegate() ? delegate()->cellPointForPageIndex(index) : QPoint(-1, -1);
}

int ASPageGridView::pageIndexForCell(int row, int column) const
{
    return delegate() ? delegate()->pageIndexForCellPoint(QPoint(row, column)) : -1;
}

void ASPageGridView::scrollToCell(const QPoint &cell)
{
    if (cell.x() >= 0 && cell.x() < rowCount())
        scrollTo(model()->index(cell.x(), 0));
}

// The frame in viewport coordinates, empty for a cell outside the table or the covered half of a
// spread. A span of 2 over columns of 150 gives a width of 300; the sum stops at the last column.
QRect ASPageGridView::frameOfCell(int column, int row) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    const int span = delegate() ? delegate()->spanForPageTableCell(column, row) : 1;
    if (span == 0)
        return {};
    int width = 0;
    for (int c = column; c < std::min(columnCount(), column + std::max(span, 1)); ++c)
        width += columnWidth(c);
    return QRect(columnViewportPosition(column), rowViewportPosition(row), width, rowHeight(row));
}

// Takes a viewport position and answers (-1, -1) when it lies off the rows or columns.
QPoint ASPageGridView::cellAt(const QPoint &position) const
{
    const int row = rowAt(position.y());
    int column = columnAt(position.x());
    if (row < 0 || column < 0)
        return {-1, -1};
    // The covered half of a spread addresses the spread's cell.
    if (column > 0 && frameOfCell(column, row).width() == 0)
        --column;
    return {row, column};
}

void ASPageGridView::redrawCell(int row, int column)
{
    const QRect frame = frameOfCell(column, row);
    if (!frame.isEmpty())
        viewport()->update(frame);
}

// The bottom right corner of the table, which need not hold a page of its own: it can be the
// covered half of a spread, and its row is -1 in an empty grid.
QPoint ASPageGridView::lastCell() const
{
    return QPoint(rowCount() - 1, columnCount() - 1);
}

// ---- Clicks and keys

void ASPageGridView::processClick(const QPoint &cell, bool command, bool shift, int clickCount)
{
    // Builds the complete selection the click would lead to, then asks the delegate. Plain,
    // command and shift clicks differ only in that proposal and in whether they move the anchor.
    ASPageTableViewDelegate *source = delegate();
    if (!source || cell.x() < 0 || cell.y() < 0)
        return;
    // A double click on a name that may not be edited falls through and counts as an ordinary
    // click.
    if (clickCount >= 2 && source->shouldEditPageTableCell(cell.y(), cell.x())) {
        if (QTableWidgetItem *target = item(cell.x(), cell.y())) {
            editItem(target);
            return;
        }
    }
    const QStringList selected = source->selectedCells();
    const QString clicked = cellString(cell);
    QStringList proposal;
    if (selected.isEmpty()) {
        proposal = {clicked};
        if (!command && !shift)
            m_anchor = cell;
    } else if (command) {
        // A command click toggles. Taking a cell out leaves the anchor alone and can make the
        // proposal empty, which the delegate then judges.
        proposal = selected;
        if (proposal.contains(clicked)) {
            proposal.removeAll(clicked);
        } else {
            m_anchor = cell;
            // The list stays in reading order, which moveUp and moveDown rely on when they take
            // its first and last cells.
            ASAlbumLibraryController::insertCellInSortedArray(cell, proposal);
        }
    } else if (shift) {
        // With no anchor yet, the range starts from the first selected cell.
        if ((m_anchor.x() < 0 || m_anchor.y() < 0) && !selected.isEmpty())
            m_anchor = cellFromString(selected.first());
        if (m_anchor.x() < 0 || m_anchor.y() < 0) {
            proposal = {clicked};
        } else {
            // The range runs in reading order whichever end was clicked. In two columns, anchor
            // (2, 1) and a click on (0, 1) swap, giving (0, 1), (1, 0), (1, 1), (2, 0) and (2, 1).
            // m_anchor itself stays, so the next shift click measures from the same place.
            QPoint start = m_anchor;
            QPoint end = cell;
            if (end.x() < start.x() || (end.x() == start.x() && end.y() < start.y()))
                std::swap(start, end);
            // Only the first and last rows are cut short; rows between are taken whole, and
            // covered halves with span 0 are left out.
            for (int row = start.x(); row <= end.x(); ++row) {
                const int first = row == start.x() ? start.y() : 0;
                const int last = row == end.x() ? end.y() : m_columns - 1;
                for (int column = first; column <= last; ++column)
                    if (source->spanForPageTableCell(column, row) > 0)
                        ASAlbumLibraryController::insertCellInSortedArray(QPoint(row, column), proposal);
            }
        }
    } else {
        proposal = {clicked};
        m_anchor = cell;
    }
    if (!source->shouldSelectCells(proposal))
        return;
    // Selecting can open another page and may destroy this grid, so the viewport is touched only
    // if the grid is still there.
    QPointer<ASPageGridView> self(this);
    source->setSelectedCells(proposal);
    if (self)
        viewport()->repaint();
}

void ASPageGridView::proposeMove(const QPoint &cell)
{
    ASPageTableViewDelegate *source = delegate();
    const QStringList proposal{cellString(cell)};
    // No redraw of its own: the delegate's reaction shows the selection.
    if (source && source->shouldSelectCells(proposal))
        source->setSelectedCells(proposal);
}

void ASPageGridView::moveUp()
{
    ASPageTableViewDelegate *source = delegate();
    if (!source || source->selectedCells().isEmpty())
        return;
    // Steps back one cell from the first selected one, wrapping to the end of the row above: (3,
    // 0) goes to (2, 1) in two columns. At (0, 0) nothing is proposed.
    const QPoint first = cellFromString(source->selectedCells().first());
    if (first.y() > 0)
        proposeMove(QPoint(first.x(), first.y() - 1));
    else if (first.x() > 0)
        proposeMove(QPoint(first.x() - 1, m_columns - 1));
}

void ASPageGridView::moveDown()
{
    ASPageTableViewDelegate *source = delegate();
    if (!source)
        return;
    const QStringList selected = source->selectedCells();
    // Steps forward from the last selected cell. With nothing selected it counts from (0, 0), so
    // two columns propose (0, 1) and one column proposes (1, 0).
    const QPoint last = selected.isEmpty() ? QPoint(0, 0) : cellFromString(selected.last());
    const int rows = source->numberOfRowsInPageTable();
    if (last.x() < rows - 1 || last.y() < m_columns - 1)
        proposeMove(last.y() < m_columns - 1 ? QPoint(last.x(), last.y() + 1) : QPoint(last.x() + 1, 0));
}

bool ASPageGridView::moveLeft()
{
    // Left and right are the same steps as up and down, because pages follow each other in reading
    // order.
    moveUp();
    return true;
}

bool ASPageGridView::moveRight()
{
    moveDown();
    return true;
}

void ASPageGridView::deleteForward()
{
    if (delegate())
        delegate()->deleteKeyPressedInPageTable();
}

void ASPageGridView::deleteBackward()
{
    deleteForward();
}

// ---- The mouse

void ASPageGridView::mousePressEvent(QMouseEvent *event)
{
    // The click is applied on release; the base's own selection tracking is not used.
    setFocus(Qt::MouseFocusReason);
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The position and modifiers of the press are kept because a drag begins only later, and must
    // pick up the cell that was pressed rather than the one under the moved pointer.
    m_dragHappened = false;
    m_hasDownEvent = true;
    m_downPosition = event->position();
    m_downModifiers = event->modifiers();
    m_clickCount = 1;
}

void ASPageGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends a double click in place of the second press, so the press is recorded here first;
    // the count is set afterwards because mousePressEvent resets it to 1.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_clickCount = 2;
}

void ASPageGridView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // One press starts at most one drag: m_dragHappened stays set until the next press or release.
    if (!m_hasDownEvent || m_dragHappened || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF moved = event->position() - m_downPosition;
    // Either axis alone must pass the threshold: a move of (5, 5) is still a click, (6, 0) is a
    // drag.
    if (std::abs(moved.x()) > kDragThreshold || std::abs(moved.y()) > kDragThreshold)
        startDrag();
}

void ASPageGridView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const bool shift = KeyBindings::shiftHeld(event->modifiers());
    // Shift wins when both keys are held, so a click never both toggles and extends.
    const bool command = !shift && KeyBindings::commandHeld(event->modifiers());
    const bool dragged = m_dragHappened;
    const int clicks = m_clickCount;
    // The state is copied and reset before processClick, since that calls the delegate and the
    // grid may be gone when it returns.
    m_dragHappened = false;
    m_dragging = false;
    m_hasDownEvent = false;
    m_clickCount = 1;
    if (!dragged)
        processClick(cellAt(event->position().toPoint()), command, shift, clicks);
}

void ASPageGridView::focusInEvent(QFocusEvent *event)
{
    // The cells draw differently with and without focus, as prepareCell passes it on, so the whole
    // viewport is repainted.
    viewport()->update();
    ASTableView::focusInEvent(event);
}

void ASPageGridView::focusOutEvent(QFocusEvent *event)
{
    viewport()->update();
    ASTableView::focusOutEvent(event);
}

// ---- Dragging out

QImage ASPageGridView::dragImage(QPoint *topLeft) const
{
    ASPageTableViewDelegate *source = delegate();
    if (!source)
        return {};
    // The first pass gathers the frames and the rectangle around them; the second draws each cell
    // shifted by that rectangle's corner. Gaps between selected cells stay transparent.
    QRect united;
    QList<QPair<QPoint, QRect>> cells;
    for (const QString &text : source->selectedCells()) {
        const QPoint cell = cellFromString(text);
        const QRect frame = frameOfCell(cell.y(), cell.x());
        if (frame.isEmpty())
            continue;
        cells.append({cell, frame});
        united = united.united(frame);
    }
    if (united.isEmpty())
        return {};
    QImage drawn(united.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        for (const auto &[cell, frame] : cells) {
            // Each picture uses a cell of its own, so preparing it does not disturb the cell the
            // table paints with.
            ASPageThumbnailCell prepared;
            prepared.setFont(font());
            prepareCell(prepared, cell.y(), cell.x());
            prepared.drawWithFrame(&painter, frame.translated(-united.topLeft()));
        }
    }
    // Dissolved to half opacity.
    QImage faded(united.size(), QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    {
        // The finished picture is faded in one go; drawing the parts at half opacity would let
        // overlapping ones show through each other.
        QPainter painter(&faded);
        painter.setOpacity(0.5);
        painter.drawImage(0, 0, drawn);
    }
    if (topLeft)
        *topLeft = united.topLeft();
    return faded;
}

void ASPageGridView::startDrag()
{
    // Set before any early return, so a drag that cannot start is not tried again on the next move
    // and its release does not count as a click.
    m_dragHappened = true;
    m_dragging = true;
    ASPageTableViewDelegate *source = delegate();
    const QPoint cell = cellAt(m_downPosition.toPoint());
    if (!source || cell.x() < 0 || cell.y() < 0)
        return;
    QPointer<ASPageGridView> self(this);
    // Dragging a cell outside the selection first clicks it with the modifiers held at the press;
    // a cell already selected takes the whole selection along.
    if (!source->selectedCells().contains(cellString(cell))) {
        const bool shift = KeyBindings::shiftHeld(m_downModifiers);
        processClick(cell, !shift && KeyBindings::commandHeld(m_downModifiers), shift);
        // The click ran the delegate's selection code, after which the grid or the delegate may no
        // longer exist.
        if (!self || !delegate())
            return;
    }
    QList<QPoint> cells;
    for (const QString &text : source->selectedCells())
        cells.append(cellFromString(text));
    auto *data = new QMimeData;
    // Until setMimeData hands it to the drag, the data belongs to this method and must be deleted
    // when the delegate writes nothing.
    if (cells.isEmpty() || !source->tableViewWriteCells(cells, data)) {
        delete data;
        return;
    }
    QPoint topLeft;
    const QImage image = dragImage(&topLeft);
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    if (!image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(image));
        // Keeps the picture where the cells were under the pointer: a press at (170, 90) with the
        // picture's corner at (150, 60) gives a hot spot of (20, 30).
        drag->setHotSpot(m_downPosition.toPoint() - topLeft);
    }
    if (dragStarter())
        dragStarter()(drag);
    else
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

// ---- Dropping in

QPoint ASPageGridView::dragTargetCellForPosition(const QPoint &position) const
{
    // Answers a cell to insert before, (-2, -2) for the end after the last page, or (-1, -1) for
    // no target. The other drop methods depend on these two markers.
    const QPoint cell = cellAt(position);
    const int rows = rowCount();
    if (rows == 0)
        return QPoint(-2, -2);
    if (cell.x() == -1) {
        // Off the cells, the position is compared with the last cell's frame. When that cell is
        // the covered half of a spread its frame is empty, so the spread's own cell to the left is
        // used.
        const QPoint last = lastCell();
        QRect frame = frameOfCell(last.y(), last.x());
        if (frame.isEmpty() && last.y() > 0)
            frame = frameOfCell(last.y() - 1, last.x());
        // Below the last cell, or beside it on the right within its row, means the end.
        if (position.y() > frame.bottom() || (position.y() > frame.top() && position.x() > frame.right()))
            return QPoint(-2, -2);
        return QPoint(-1, -1);
    }
    // In the last row the lower half means the end: with a top of 240 and a height of 120, y = 301
    // gives the end and y = 300 still the cell.
    if (cell.x() == rows - 1) {
        const QRect frame = frameOfCell(cell.y(), cell.x());
        if (position.y() > frame.top() + frame.height() / 2.0)
            return QPoint(-2, -2);
    }
    return cell;
}

void ASPageGridView::redrawTarget(const QPoint &target)
{
    if (target == QPoint(-2, -2)) {
        // The end line is drawn by the cell of the last page, wherever in the last row it stands.
        const QPoint last = lastCell();
        viewport()->update(QRect(0, rowViewportPosition(last.x()), viewport()->width(), rowHeight(last.x())));
    } else if (target.x() >= 0 && target.y() >= 0) {
        redrawCell(target.x(), target.y());
    }
}

// Limits a scroll proposal of more than one row to a small step; a nearer one passes unchanged.
// From 300 with rows of 120, a proposal of 60 lies below 180, so the answer is 290.
double ASPageGridView::adjustedScrollOrigin(double visibleOrigin, double rowHeight, double proposedOrigin)
{
    if (visibleOrigin - rowHeight > proposedOrigin)
        return visibleOrigin - kMaxAutoScrollStep;
    if (proposedOrigin > visibleOrigin + rowHeight)
        return visibleOrigin + kMaxAutoScrollStep;
    return proposedOrigin;
}

void ASPageGridView::dragEnterEvent(QDragEnterEvent *event)
{
    // Must be set before the move handler runs, which scrolls only while a drag is marked; that
    // handler also decides whether the drag is accepted on entry.
    m_dragging = true;
    dragMoveEvent(event);
}

void ASPageGridView::dragMoveEvent(QDragMoveEvent *event)
{
    ASPageTableViewDelegate *source = delegate();
    if (!source) {
        event->ignore();
        return;
    }
    const QPoint position = event->position().toPoint();
    // Near the top or bottom edge the grid scrolls toward it, by the platform's proposal of two rows,
    // limited as a drag's scrolling is.
    if (QScrollBar *bar = verticalScrollBar(); bar && bar->maximum() > 0) {
        // Scrolling comes before the target is worked out, so the target matches the rows as they
        // stand under the pointer afterwards.
        const double V = bar->value();
        const double H = RowHeight;
        double proposed = V;
        if (position.y() < AutoScrollMargin)
            proposed = V - 2 * H;
        else if (position.y() > viewport()->height() - AutoScrollMargin)
            proposed = V + 2 * H;
        // The scroll bar keeps the value in its range, so a proposal past either end does no harm.
        if (proposed != V && m_dragging)
            bar->setValue(int(std::lround(adjustedScrollOrigin(V, H, proposed))));
    }
    // The old target is read before the new one replaces it, so both places can be redrawn: one
    // loses its drop line, the other gains it.
    const QPoint old = source->dragTargetCell();
    const QPoint target = dragTargetCellForPosition(position);
    source->setDragTargetCell(target);
    if (old.x() != -1 && old.y() != -1 && old != target)
        redrawTarget(old);
    // Only the no-target marker stops here; the end marker (-2, -2) goes on to the delegate's
    // check.
    if (target.x() == -1 || target.y() == -1) {
        event->ignore();
        return;
    }
    // An answer of 0 refuses the drop, and the target is cleared so that no drop line stays and
    // dropEvent finds nothing to drop on.
    if (source->tableViewValidateDropProposedCell(event->mimeData(), target, kDropAbove) == 0) {
        source->setDragTargetCell(QPoint(-1, -1));
        event->ignore();
        return;
    }
    if (target != old)
        redrawTarget(target);
    event->acceptProposedAction();
}

void ASPageGridView::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (ASPageTableViewDelegate *source = delegate()) {
        // The redraw is only scheduled by update, so the painting happens after the target has
        // been cleared and shows no line.
        redrawTarget(source->dragTargetCell());
        source->setDragTargetCell(QPoint(-1, -1));
    }
    m_dragging = false;
    event->accept();
}

void ASPageGridView::dropEvent(QDropEvent *event)
{
    m_dragging = false;
    ASPageTableViewDelegate *source = delegate();
    // The drop goes to the target stored by the last move, not to one worked out anew, so pages
    // land where the line was shown; the delegate is asked once more before it is carried out.
    const QPoint target = source ? source->dragTargetCell() : QPoint(-1, -1);
    if (!source || target.x() == -1 || target.y() == -1
        || source->tableViewValidateDropProposedCell(event->mimeData(), target, kDropAbove) == 0) {
        if (source) {
            redrawTarget(target);
            source->setDragTargetCell(QPoint(-1, -1));
        }
        event->ignore();
        return;
    }
    // Not the base class's drop: the delegate moves the pages and reloads the grid.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Accepting the drop moves pages and may destroy the delegate, so its object is watched and
    // the target cleared only if it survived.
    QPointer<QObject> alive = m_delegateObject;
    const bool accepted = source->tableViewAcceptDropCell(event->mimeData(), target, kDropAbove);
    if (alive) {
        source->setDragTargetCell(QPoint(-1, -1));
        // After a refused drop the grid is rebuilt from the delegate, so it shows the pages as
        // they really stand.
        if (!accepted)
            reloadData();
    }
}

void ASPageGridView::nameEdited(QTableWidgetItem *edited)
{
    if (m_reloading || !delegate() || !edited)
        return;
    // The values are copied because the item may have been replaced by the time the queued call
    // runs.
    const QString name = edited->text();
    const int row = edited->row();
    const int column = edited->column();
    // Queued so that the editor can close first: reloadData returns at once while a name is being
    // edited. With the grid as context, the call is dropped if the grid is destroyed before it
    // runs.
    QMetaObject::invokeMethod(
        this,
        [this, name, row, column] {
            if (!delegate())
                return;
            delegate()->setObjectValueForPageTableCell(name, column, row);
            reloadData();
        },
        Qt::QueuedConnection);
}
