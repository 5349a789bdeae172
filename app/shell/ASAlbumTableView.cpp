/*
 * Shows the controller's albums as rows of one column and turns clicks, the Delete key and drags
 * into calls on that controller. The rows are only a copy: names and selected rows are read back
 * from the controller after a selection change or a drop, so the list follows what the controller
 * accepted. A drag is packed by the controller, checked at each move and again at the release,
 * then carried out by the controller. The controller is held by a guarded pointer and tested
 * before use, since it may be destroyed before the table.
 */
#include "ASAlbumTableView.h"

#include "ASAlbumLibraryController.h"
#include "ASImageTextCell.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPainter>
#include <QStyle>
#include <QHeaderView>
#include <QMimeData>
#include <QPixmap>

#include <algorithm>

// The library answering for the list.
class ASAlbumTableView::Delegate : public ASTableView::Delegate
{
public:
    explicit Delegate(ASAlbumTableView &table) : m_table(table) {}
    bool tableViewShouldSelectRowIndexes(ASTableView *, const QList<int> &rows, bool) override
    {
        // Without a controller the answer is no, whatever rows are proposed.
        return m_table.m_controller && m_table.m_controller->shouldSelectAlbumRows(rows);
    }
    void tableViewSelectionDidChange(ASTableView *) override
    {
        // The guarded copy turns null if the controller is destroyed during the call below, and
        // the reload is then skipped.
        if (QPointer<ASAlbumLibraryController> controller = m_table.m_controller) {
            controller->albumTableRowsDidChange(m_table.selectedRowIndexes());
            // The controller may have changed its lists meanwhile: show what it holds.
            if (controller)
                m_table.reloadData();
        }
    }
    void deleteKeyPressedInTableView(ASTableView *) override
    {
        if (m_table.m_controller)
            m_table.m_controller->deleteKeyPressedInTableView(ASAlbumLibraryController::AlbumTable);
    }

private:
    ASAlbumTableView &m_table;
};

namespace {

// The album's picture left of its name, as the shared image-and-text cell draws them; the table
// paints the selection, so the cell draws none of its own (and its text turns white on the focused
// gradient).
class AlbumCell : public ASImageTextCell
{
public:
    explicit AlbumCell(GradientTableView *table) : ASImageTextCell(table), m_table(table) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        // When the table does not paint the selection itself, the option passes through unchanged.
        // Otherwise the selected state is cleared in a copy, because the option is const, and the
        // white goes to the Text role, which is the one for unselected text.
        if (m_table->drawsOwnSelection() && (cell.state & QStyle::State_Selected)) {
            cell.state &= ~QStyle::State_Selected;
            if (m_table->drawsGradients() && m_table->isFirstResponderInKeyWindow())
                cell.palette.setColor(QPalette::Text, Qt::white);
        }
        ASImageTextCell::paint(painter, cell, index);
    }

private:
    GradientTableView *m_table;
};

} // namespace

// The delegate is made while the table is still under construction, so its constructor only stores
// the reference.
ASAlbumTableView::ASAlbumTableView(ASAlbumLibraryController *controller, QWidget *parent)
    : ASTableView(parent), m_controller(controller), m_delegate(std::make_unique<Delegate>(*this))
{
    setDelegate(m_delegate.get());
    setItemDelegate(new AlbumCell(this));
    setColumnCount(1);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setIconSize(QSize(16, 16));
    QFont small = font();
    small.setPointSizeF(11.0);
    setFont(small);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
}

ASAlbumTableView::~ASAlbumTableView()
{
    // Members are destroyed before the base class, so the base must let go of the delegate here or
    // it would be left with a dangling pointer.
    setDelegate(nullptr);
}

void ASAlbumTableView::resizeEvent(QResizeEvent *event)
{
    ASTableView::resizeEvent(event);
    // Runs after the base has handled the resize, so that the single column takes the full new
    // viewport width.
    setColumnWidth(0, viewport()->width());
}

QStringList ASAlbumTableView::mimeTypes() const
{
    return {ASAlbumLibraryController::AlbumPboardType, ASAlbumLibraryController::PagePboardType};
}

QMimeData *ASAlbumTableView::mimeData(const QList<QTableWidgetItem *> &items) const
{
    // A null result makes Qt start no drag.
    if (!m_controller || items.isEmpty())
        return nullptr;
    QList<int> rows;
    for (QTableWidgetItem *album : items)
        if (!rows.contains(album->row()))
            rows.append(album->row());
    // Items can arrive in any order, for instance rows 4, 1, 2; the controller gets 1, 2, 4, each
    // row once.
    std::sort(rows.begin(), rows.end());
    auto *data = new QMimeData;
    m_controller->tableViewWriteRowsWithIndexes(rows, data);
    return data;
}

// For a row rectangle 20 high the margin is 5: offsets 0 to 4 give "above this row", 5 to 13 "on
// this row", and 14 to 19 "above the next row". Below the last of 3 rows the answer is "above row
// 3", the end of the list.
std::pair<int, int> ASAlbumTableView::dropTarget(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return {rowCount(), ASAlbumLibraryController::DropAbove};
    const QRect rect = visualRect(index);
    // The middle half of a row is on it; its edges are between rows.
    const int margin = rect.height() / 4;
    if (position.y() < rect.top() + margin)
        return {index.row(), ASAlbumLibraryController::DropAbove};
    if (position.y() >= rect.bottom() - margin)
        return {index.row() + 1, ASAlbumLibraryController::DropAbove};
    return {index.row(), ASAlbumLibraryController::DropOn};
}

void ASAlbumTableView::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the format is checked here; whether a particular row can take the drop is asked at each
    // move.
    const QMimeData *data = event->mimeData();
    if (data->hasFormat(ASAlbumLibraryController::AlbumPboardType) || data->hasFormat(ASAlbumLibraryController::PagePboardType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ASAlbumTableView::dragMoveEvent(QDragMoveEvent *event)
{
    const auto [row, position] = dropTarget(event->position().toPoint());
    const int operation = m_controller ? m_controller->tableViewValidateDropProposedRow(event->mimeData(), row, position)
                                       : ASAlbumLibraryController::DragOperationNone;
    if (operation == ASAlbumLibraryController::DragOperationNone)
        event->ignore();
    else
        event->acceptProposedAction();
}

void ASAlbumTableView::dropEvent(QDropEvent *event)
{
    const auto [row, position] = dropTarget(event->position().toPoint());
    // The target is worked out and validated afresh from the release position, not remembered from
    // the last move.
    if (!m_controller
        || m_controller->tableViewValidateDropProposedRow(event->mimeData(), row, position) == ASAlbumLibraryController::DragOperationNone) {
        event->ignore();
        return;
    }
    // The controller moves albums or copies pages; the list then shows its lists.
    event->setDropAction(Qt::CopyAction);
    // Reporting a copy matters when the drag began in this list: after a move Qt's view would
    // remove or clear the dragged items itself, although the controller has already rearranged the
    // albums.
    event->accept();
    m_controller->tableViewAcceptDropRow(event->mimeData(), row, position);
    reloadData();
}

void ASAlbumTableView::reloadData()
{
    if (!m_controller)
        return;
    const QStringList names = m_controller->albumNamesArray();
    // The comparison is by count and by name in order, so a rename or a swap of two albums forces
    // a rebuild. A missing item also counts as a difference.
    bool same = rowCount() == names.size();
    for (int row = 0; same && row < rowCount(); ++row)
        same = item(row) && item(row)->text() == names.at(row);
    // Rows are rebuilt only when the albums changed, never under a click that is still being handled.
    if (!same) {
        // The selection is emptied before the rows change, so old row numbers are not carried over
        // to different albums.
        const QList<int> none;
        showSelectedRows(none);
        setRowCount(int(names.size()));
        const QIcon icon(QPixmap::fromImage(m_albumImage));
        for (int row = 0; row < names.size(); ++row) {
            auto *album = new QTableWidgetItem(names.at(row));
            album->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
            if (!m_albumImage.isNull())
                album->setIcon(icon);
            setItem(row, 0, album);
        }
    }
    // Applied even when the rows were kept, which brings the list back to the controller's
    // selection if the two differ.
    showSelectedRows(m_controller->selectedAlbumRows());
}
