#include "ASPageGridView.h"

#include "ASAlbumLibraryController.h"
#include "PainterStateGuard.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
const int kSelectedRole = Qt::UserRole + 1;
const int kBackgroundRole = Qt::UserRole + 2;
const int kDropLineRole = Qt::UserRole + 3;
enum DropLine { LeftLine = 1, RightLine = 2, TopLine = 4, BottomLine = 8 };

// A page cell: nothing at all without a thumbnail; else the selection gradient, the drop line, the
// thumbnail on a white backing with a soft shadow (none for a spacer) and the name below it.
class PageCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QImage image = index.data(Qt::DecorationRole).value<QImage>();
        if (image.isNull())
            return;
        const QRectF frame = option.rect;
        const double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
        const PainterStateGuard saved(painter);
        QColor title(Qt::black);
        if (index.data(kSelectedRole).toBool()) {
            QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
            const bool focused = option.state & QStyle::State_HasFocus || (option.widget && option.widget->hasFocus());
            if (focused) {
                const QColor top = QColor::fromRgbF(0.31f, 0.66f, 0.96f);
                const QColor bottom = QColor::fromRgbF(0.1f, 0.45f, 0.85f);
                gradient.setColorAt(0.0, top);
                gradient.setColorAt(1.0, bottom);
                painter->fillRect(frame, gradient);
                painter->fillRect(QRectF(x, y, w, 1.0), QColor::fromRgbF((top.redF() + bottom.redF()) / 2,
                                                                         (top.greenF() + bottom.greenF()) / 2,
                                                                         (top.blueF() + bottom.blueF()) / 2));
                title = Qt::white;
            } else {
                gradient.setColorAt(0.0, QColor::fromRgbF(0.66f, 0.73f, 0.83f));
                gradient.setColorAt(1.0, QColor::fromRgbF(0.53f, 0.62f, 0.72f));
                painter->fillRect(frame, gradient);
            }
        }
        const int lines = index.data(kDropLineRole).toInt();
        const QColor blue(30, 90, 220);
        if (lines & LeftLine) {
            painter->fillRect(QRectF(x, y, 4, h), Qt::white);
            painter->fillRect(QRectF(x + 1, y, 2, h), blue);
        } else if (lines & RightLine) {
            painter->fillRect(QRectF(x + w - 4, y, 4, h), Qt::white);
            painter->fillRect(QRectF(x + w - 3, y, 2, h), blue);
        } else if (lines & TopLine) {
            painter->fillRect(QRectF(x, y, w, 4), Qt::white);
            painter->fillRect(QRectF(x, y + 1, w, 2), blue);
        } else if (lines & BottomLine) {
            painter->fillRect(QRectF(x, y + h - 4, w, 4), Qt::white);
            painter->fillRect(QRectF(x, y + h - 3, w, 2), blue);
        }
        const QSizeF size = image.size();
        const QRectF imageRect(x + (w - size.width()) / 2.0, y + (h - size.height()) / 2.0 - 9.0, size.width(), size.height());
        if (index.data(kBackgroundRole).toBool()) {
            painter->fillRect(imageRect.translated(0, 1).adjusted(-1, -1, 1, 1), QColor(0, 0, 0, 60));
            painter->fillRect(imageRect, Qt::white);
        }
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(imageRect, image);
        const QRectF titleRect(x, y + h - 19.0, w, 14.0);
        painter->setPen(title);
        painter->setFont(option.font);
        painter->drawText(titleRect, Qt::AlignCenter,
                          option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, int(w) - 4));
    }
    // Names are edited in the title band.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        const QRect frame = option.rect;
        editor->setGeometry(frame.x(), frame.y() + frame.height() - 19, frame.width(), 16);
    }
};
}  // namespace

ASPageGridView::ASPageGridView(ASAlbumLibraryController *controller, QWidget *parent)
    : QTableWidget(parent), m_controller(controller)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    // The selection is the controller's; the table's own is never used.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new PageCellDelegate(this));
    QFont small = font();
    small.setPointSizeF(11.0);
    setFont(small);
    setColumnCount(m_columns);
    connect(this, &QTableWidget::itemChanged, this, &ASPageGridView::nameEdited);
    // Drags start from mouseMoveEvent; the base only receives them.
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

QStringList ASPageGridView::mimeTypes() const
{
    return {ASAlbumLibraryController::PagePboardType};
}

QMimeData *ASPageGridView::mimeData(const QList<QTableWidgetItem *> &items) const
{
    if (!m_controller || items.isEmpty())
        return nullptr;
    QList<QPoint> cells;
    for (const QTableWidgetItem *cell : items)
        cells.append(QPoint(cell->row(), cell->column()));
    auto *data = new QMimeData;
    m_controller->tableViewWriteCells(cells, data);
    return data;
}

QPoint ASPageGridView::dropCell(const QPoint &position) const
{
    // A drop lands before the cell under it; past the last entry it goes after the last page.
    const QPoint cell = cellAt(position);
    if (!m_controller || cell.x() < 0 || pageIndexForCell(cell.x(), cell.y()) < 0
        || pageIndexForCell(cell.x(), cell.y()) >= m_controller->pagePathsArray().size())
        return QPoint(-2, 0);
    return cell;
}

void ASPageGridView::clearDragTarget()
{
    if (!m_controller || m_controller->dragTargetCell() == QPoint(-1, -1))
        return;
    m_controller->setDragTargetCell(QPoint(-1, -1));
    reloadData();
}

void ASPageGridView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(ASAlbumLibraryController::PagePboardType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ASPageGridView::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint cell = dropCell(event->position().toPoint());
    const int operation = m_controller ? m_controller->tableViewValidateDropProposedCell(event->mimeData(), cell,
                                                                                          ASAlbumLibraryController::DropAbove)
                                       : ASAlbumLibraryController::DragOperationNone;
    if (operation == ASAlbumLibraryController::DragOperationNone) {
        clearDragTarget();
        event->ignore();
        return;
    }
    if (m_controller->dragTargetCell() != cell) {
        m_controller->setDragTargetCell(cell);
        reloadData();
    }
    event->acceptProposedAction();
}

void ASPageGridView::dragLeaveEvent(QDragLeaveEvent *event)
{
    clearDragTarget();
    QTableWidget::dragLeaveEvent(event);
}

void ASPageGridView::dropEvent(QDropEvent *event)
{
    const QPoint cell = dropCell(event->position().toPoint());
    clearDragTarget();
    if (!m_controller
        || m_controller->tableViewValidateDropProposedCell(event->mimeData(), cell, ASAlbumLibraryController::DropAbove)
               == ASAlbumLibraryController::DragOperationNone) {
        event->ignore();
        return;
    }
    // Not the base class's drop: the controller moves the pages, the grid then shows its lists.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QPointer<ASAlbumLibraryController> controller = m_controller;
    m_controller->tableViewAcceptDropCell(event->mimeData(), cell, ASAlbumLibraryController::DropAbove);
    if (controller)
        reloadData();
}

void ASPageGridView::startCellDrag()
{
    if (!m_controller)
        return;
    const QString pressed = ASAlbumLibraryController::cellPointString(m_pressCell);
    if (!m_controller->selectedCells().contains(pressed))
        processClick(m_pressCell, false, false);
    if (!m_controller)
        return;
    const QStringList selected = m_controller->selectedCells();
    // A refused selection drags nothing.
    if (!selected.contains(pressed))
        return;
    QList<QPoint> cells;
    for (const QString &cell : selected)
        cells.append(ASAlbumLibraryController::cellPointFromString(cell));
    auto *data = new QMimeData;
    if (!m_controller->tableViewWriteCells(cells, data)) {
        delete data;
        return;
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    if (const QTableWidgetItem *source = item(m_pressCell.x(), m_pressCell.y())) {
        const QImage image = source->data(Qt::DecorationRole).value<QImage>();
        if (!image.isNull())
            drag->setPixmap(QPixmap::fromImage(image));
    }
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void ASPageGridView::setNumberOfColumns(int columns)
{
    m_columns = columns == 1 ? 1 : 2;
    setColumnCount(m_columns);
    reloadData();
}

void ASPageGridView::reloadData()
{
    // A name being edited is not torn down under its editor.
    if (state() == QAbstractItemView::EditingState)
        return;
    const QSignalBlocker blocker(this);
    m_reloading = true;
    clearSpans();
    clearContents();
    if (!m_controller) {
        setRowCount(0);
        m_reloading = false;
        return;
    }
    const int rows = m_controller->numberOfRowsInPageTable();
    setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < m_columns; ++column) {
            const int span = m_controller->spanForPageTableCell(column, row);
            if (span == 0)
                continue;
            const ASAlbumLibraryController::PageCellDisplay display = m_controller->displayForPageTableCell(column, row);
            auto *item = new QTableWidgetItem(m_controller->objectValueForPageTableCell(column, row));
            item->setData(Qt::DecorationRole, display.image);
            item->setData(kSelectedRole, display.selected);
            item->setData(kBackgroundRole, display.drawsBackground);
            item->setData(kDropLineRole, (display.leftLine ? LeftLine : 0) | (display.rightLine ? RightLine : 0)
                                             | (display.topLine ? TopLine : 0) | (display.bottomLine ? BottomLine : 0));
            Qt::ItemFlags flags = Qt::ItemIsEnabled;
            if (m_controller->shouldEditPageTableCell(column, row))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            setItem(row, column, item);
            if (span > 1 && column + span <= m_columns)
                setSpan(row, column, 1, span);
        }
    }
    // The current cell follows the first selected cell, for the keyboard focus frame.
    const QStringList selected = m_controller->selectedCells();
    const QPoint current = selected.isEmpty() ? QPoint(-1, -1) : ASAlbumLibraryController::cellPointFromString(selected.first());
    if (current.x() >= 0 && current.x() < rows && current.y() >= 0 && current.y() < m_columns)
        setCurrentCell(current.x(), current.y(), QItemSelectionModel::NoUpdate);
    m_reloading = false;
    viewport()->update();
}

QPoint ASPageGridView::cellForPageIndex(int index) const
{
    return m_controller ? m_controller->cellPointForPageIndex(index) : QPoint(-1, -1);
}

int ASPageGridView::pageIndexForCell(int row, int column) const
{
    return m_controller ? m_controller->pageIndexForCellPoint(QPoint(row, column)) : -1;
}

void ASPageGridView::scrollToCell(const QPoint &cell)
{
    if (cell.x() >= 0 && cell.x() < rowCount())
        scrollTo(model()->index(cell.x(), 0));
}

QPoint ASPageGridView::cellAt(const QPoint &position) const
{
    const int row = rowAt(position.y());
    int column = columnAt(position.x());
    if (row < 0 || column < 0)
        return {-1, -1};
    // The covered half of a spread addresses the spread's cell.
    if (m_controller && column > 0 && m_controller->spanForPageTableCell(column, row) == 0)
        --column;
    return {row, column};
}

void ASPageGridView::propose(const QStringList &cells)
{
    if (!m_controller)
        return;
    if (m_controller->shouldSelectCells(cells))
        m_controller->setSelectedCells(cells);
    if (m_controller)
        reloadData();
}

void ASPageGridView::processClick(const QPoint &cell, bool command, bool shift)
{
    if (!m_controller || cell.x() < 0 || cell.y() < 0)
        return;
    const QStringList selected = m_controller->selectedCells();
    const QString clicked = ASAlbumLibraryController::cellPointString(cell);
    QStringList proposal;
    if (selected.isEmpty()) {
        proposal = {clicked};
        if (!command && !shift)
            m_anchor = cell;
    } else if (command) {
        proposal = selected;
        if (proposal.contains(clicked)) {
            proposal.removeAll(clicked);
        } else {
            m_anchor = cell;
            ASAlbumLibraryController::insertCellInSortedArray(cell, proposal);
        }
    } else if (shift) {
        if (m_anchor.x() < 0 || m_anchor.y() < 0)
            m_anchor = ASAlbumLibraryController::cellPointFromString(selected.first());
        QPoint start = m_anchor;
        QPoint end = cell;
        if (end.x() < start.x() || (end.x() == start.x() && end.y() < start.y()))
            std::swap(start, end);
        for (int row = start.x(); row <= end.x(); ++row) {
            const int first = row == start.x() ? start.y() : 0;
            const int last = row == end.x() ? end.y() : m_columns - 1;
            for (int column = first; column <= last; ++column)
                if (m_controller->spanForPageTableCell(column, row) > 0)
                    ASAlbumLibraryController::insertCellInSortedArray(QPoint(row, column), proposal);
        }
    } else {
        proposal = {clicked};
        m_anchor = cell;
    }
    propose(proposal);
}

void ASPageGridView::moveUp()
{
    if (!m_controller || m_controller->selectedCells().isEmpty())
        return;
    const QPoint first = ASAlbumLibraryController::cellPointFromString(m_controller->selectedCells().first());
    QPoint next;
    if (first.y() > 0)
        next = QPoint(first.x(), first.y() - 1);
    else if (first.x() > 0)
        next = QPoint(first.x() - 1, m_columns - 1);
    else
        return;
    propose({ASAlbumLibraryController::cellPointString(next)});
}

void ASPageGridView::moveDown()
{
    if (!m_controller)
        return;
    const QStringList selected = m_controller->selectedCells();
    const QPoint last = selected.isEmpty() ? QPoint(0, 0) : ASAlbumLibraryController::cellPointFromString(selected.last());
    const int rows = m_controller->numberOfRowsInPageTable();
    if (last.x() >= rows - 1 && last.y() >= m_columns - 1)
        return;
    const QPoint next = last.y() < m_columns - 1 ? QPoint(last.x(), last.y() + 1) : QPoint(last.x() + 1, 0);
    propose({ASAlbumLibraryController::cellPointString(next)});
}

void ASPageGridView::mousePressEvent(QMouseEvent *event)
{
    // The click is applied on release; the base's own selection tracking is not used.
    setFocus(Qt::MouseFocusReason);
    m_pressCell = QPoint(-1, -1);
    if (event->button() == Qt::LeftButton) {
        m_pressPosition = event->position().toPoint();
        const QPoint cell = cellAt(m_pressPosition);
        const int index = cell.x() >= 0 ? pageIndexForCell(cell.x(), cell.y()) : -1;
        if (m_controller && index >= 0 && index < m_controller->pagePathsArray().size()
            && !ASAlbumLibraryController::isDummyPageEntry(m_controller->pagePathsArray().at(index)))
            m_pressCell = cell;
    }
    event->accept();
}

void ASPageGridView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_pressCell.x() < 0 || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    startCellDrag();
    // The drag took the press: its release selects nothing.
    m_pressCell = QPoint(-2, -2);
}

void ASPageGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool dragged = m_pressCell == QPoint(-2, -2);
    m_pressCell = QPoint(-1, -1);
    if (dragged) {
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool command = !shift && (modifiers & Qt::ControlModifier);
    processClick(cellAt(event->position().toPoint()), command, shift);
    event->accept();
}

void ASPageGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint cell = cellAt(event->position().toPoint());
    if (m_controller && cell.x() >= 0 && m_controller->shouldEditPageTableCell(cell.y(), cell.x())) {
        if (QTableWidgetItem *target = item(cell.x(), cell.y())) {
            editItem(target);
            return;
        }
    }
    mouseReleaseEvent(event);
}

void ASPageGridView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        moveUp();
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        moveDown();
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (m_controller)
            m_controller->deleteKeyPressedInTableView(ASAlbumLibraryController::PageGrid);
        break;
    default:
        QTableWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ASPageGridView::nameEdited(QTableWidgetItem *edited)
{
    if (m_reloading || !m_controller || !edited)
        return;
    const QString name = edited->text();
    const int row = edited->row();
    const int column = edited->column();
    QMetaObject::invokeMethod(
        this,
        [this, name, row, column] {
            if (!m_controller)
                return;
            m_controller->setObjectValueForPageTableCell(name, column, row);
            reloadData();
        },
        Qt::QueuedConnection);
}
