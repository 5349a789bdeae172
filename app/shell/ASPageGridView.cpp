#include "ASPageGridView.h"

#include "ASWindowController.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
const int kPageIndexRole = Qt::UserRole + 1;

// A page cell: the thumbnail on a white backing with a soft shadow, the name below it, and the
// selection as a blue gradient behind both.
class PageCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QImage image = index.data(Qt::DecorationRole).value<QImage>();
        if (image.isNull())
            return;  // a cell without a page draws nothing at all
        const QRectF frame = option.rect;
        painter->save();
        QColor title(Qt::black);
        if (option.state & QStyle::State_Selected) {
            QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
            gradient.setColorAt(0.0, QColor::fromRgbF(0.31f, 0.66f, 0.96f));
            gradient.setColorAt(1.0, QColor::fromRgbF(0.1f, 0.45f, 0.85f));
            painter->fillRect(frame, gradient);
            title = Qt::white;
        }
        QSizeF size = image.size();
        const double longest = qMax(size.width(), size.height());
        const double limit = qMin(frame.width() - 12.0, frame.height() - 30.0);
        if (longest > limit && longest > 0)
            size *= limit / longest;
        const QRectF imageRect(frame.x() + (frame.width() - size.width()) / 2.0,
                               frame.y() + (frame.height() - size.height()) / 2.0 - 9.0, size.width(), size.height());
        painter->fillRect(imageRect.translated(0, 1).adjusted(-1, -1, 1, 1), QColor(0, 0, 0, 60));
        painter->fillRect(imageRect, Qt::white);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(imageRect, image);
        const QRectF titleRect(frame.x(), frame.y() + frame.height() - 19.0, frame.width(), 14.0);
        painter->setPen(title);
        painter->setFont(option.font);
        painter->drawText(titleRect, Qt::AlignCenter,
                          option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, int(frame.width()) - 4));
        painter->restore();
    }
};
}  // namespace

ASPageGridView::ASPageGridView(ASWindowController *controller, QWidget *parent)
    : QTableWidget(parent), m_controller(controller)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new PageCellDelegate(this));
    QFont small = font();
    small.setPointSizeF(11.0);
    setFont(small);
    setColumnCount(m_columns);
    connect(this, &QTableWidget::cellClicked, this, &ASPageGridView::cellClicked);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

QStringList ASPageGridView::mimeTypes() const
{
    return {ASWindowController::PagePboardType};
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
    // A drop lands before the cell under it; past the last cell it goes after the last page.
    const QModelIndex index = indexAt(position);
    if (!index.isValid() || pageIndexForCell(index.row(), index.column()) < 0)
        return QPoint(-2, 0);
    return QPoint(index.row(), index.column());
}

void ASPageGridView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(ASWindowController::PagePboardType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ASPageGridView::dragMoveEvent(QDragMoveEvent *event)
{
    const int operation = m_controller ? m_controller->tableViewValidateDropProposedCell(
                                             event->mimeData(), dropCell(event->position().toPoint()), ASWindowController::DropAbove)
                                       : ASWindowController::DragOperationNone;
    if (operation == ASWindowController::DragOperationNone)
        event->ignore();
    else
        event->acceptProposedAction();
}

void ASPageGridView::dropEvent(QDropEvent *event)
{
    const QPoint cell = dropCell(event->position().toPoint());
    if (!m_controller
        || m_controller->tableViewValidateDropProposedCell(event->mimeData(), cell, ASWindowController::DropAbove)
               == ASWindowController::DragOperationNone) {
        event->ignore();
        return;
    }
    // Not the base class's drop: the controller moves the pages, the grid then shows its lists.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QPointer<ASWindowController> controller = m_controller;
    m_controller->tableViewAcceptDropCell(event->mimeData(), cell, ASWindowController::DropAbove);
    if (controller)
        reloadData();
}

void ASPageGridView::setNumberOfColumns(int columns)
{
    m_columns = columns == 1 ? 1 : 2;
    setColumnCount(m_columns);
    reloadData();
}

void ASPageGridView::reloadData()
{
    clearSpans();
    clearContents();
    m_cells.clear();
    if (!m_controller) {
        setRowCount(0);
        return;
    }
    const QStringList paths = m_controller->pagePathsArray();
    const QStringList names = m_controller->pageNamesArray();
    const QList<bool> spreads = m_controller->pageSpreadsArray();
    QList<bool> entrySpreads = spreads.mid(0, paths.size());
    while (entrySpreads.size() < paths.size())
        entrySpreads.append(false);
    m_cells = cellsForPages(entrySpreads, m_columns);
    // The leading right-hand cell of two columns makes a row even without pages.
    setRowCount(m_cells.isEmpty() ? (m_columns == 2 ? 1 : 0) : m_cells.last().x() + 1);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QPoint cell = m_cells.at(i);
        auto *item = new QTableWidgetItem(names.value(i));
        item->setData(Qt::DecorationRole, m_controller->pageThumbnailAtIndex(int(i)));
        item->setData(kPageIndexRole, int(i));
        setItem(cell.x(), cell.y(), item);
        if (m_columns == 2 && i < spreads.size() && spreads.at(i))
            setSpan(cell.x(), 0, 1, 2);
    }
    const int selected = m_controller->selectedPageIndex();
    const QPoint cell = cellForPageIndex(selected);
    const QSignalBlocker blocker(this);
    clearSelection();
    if (cell.x() >= 0)
        setCurrentCell(cell.x(), cell.y());
}

QList<QPoint> ASPageGridView::cellsForPages(const QList<bool> &spreads, int columns)
{
    const int n = columns == 1 ? 1 : 2;
    QList<QPoint> cells;
    cells.reserve(spreads.size());
    int position = n == 2 ? 1 : 0;
    for (const bool isSpread : spreads) {
        const bool spread = n == 2 && isSpread;
        if (spread && position % 2 == 1)
            ++position;
        cells.append(QPoint(position / n, position % n));
        position += spread ? 2 : 1;
    }
    return cells;
}

QPoint ASPageGridView::cellForPageIndex(int index) const
{
    return (index >= 0 && index < m_cells.size()) ? m_cells.at(index) : QPoint(-1, -1);
}

int ASPageGridView::pageIndexForCell(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    if (!cell && column == 1)
        cell = item(row, 0);  // the covered half of a spread
    return cell ? cell->data(kPageIndexRole).toInt() : -1;
}

void ASPageGridView::cellClicked(int row, int column)
{
    const int index = pageIndexForCell(row, column);
    if (m_controller && index >= 0)
        m_controller->userSelectedPageIndex(index);
    // After the click has been handled: the cells it belongs to must not go under it.
    QMetaObject::invokeMethod(this, &ASPageGridView::reloadData, Qt::QueuedConnection);
}

void ASPageGridView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && m_controller) {
        m_controller->deleteKeyPressedInTableView(ASWindowController::PageGrid);
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}
