#include "ASAlbumTableView.h"

#include "ASAlbumLibraryController.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>

#include <algorithm>

ASAlbumTableView::ASAlbumTableView(ASAlbumLibraryController *controller, QWidget *parent)
    : QListWidget(parent), m_controller(controller)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFrameShape(QFrame::NoFrame);
    setIconSize(QSize(16, 16));
    QFont small = font();
    small.setPointSizeF(11.0);
    setFont(small);
    connect(this, &QListWidget::itemSelectionChanged, this, &ASAlbumTableView::selectionProposed);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
}

QStringList ASAlbumTableView::mimeTypes() const
{
    return {ASAlbumLibraryController::AlbumPboardType, ASAlbumLibraryController::PagePboardType};
}

QMimeData *ASAlbumTableView::mimeData(const QList<QListWidgetItem *> &items) const
{
    if (!m_controller || items.isEmpty())
        return nullptr;
    QList<int> rows;
    for (QListWidgetItem *album : items)
        rows.append(row(album));
    std::sort(rows.begin(), rows.end());
    auto *data = new QMimeData;
    m_controller->tableViewWriteRowsWithIndexes(rows, data);
    return data;
}

std::pair<int, int> ASAlbumTableView::dropTarget(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return {count(), ASAlbumLibraryController::DropAbove};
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
    if (!m_controller
        || m_controller->tableViewValidateDropProposedRow(event->mimeData(), row, position) == ASAlbumLibraryController::DragOperationNone) {
        event->ignore();
        return;
    }
    // The controller moves albums or copies pages; the list then shows its lists.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_controller->tableViewAcceptDropRow(event->mimeData(), row, position);
    reloadData();
}

void ASAlbumTableView::reloadData()
{
    if (!m_controller)
        return;
    m_reloading = true;
    const QStringList names = m_controller->albumNamesArray();
    bool same = count() == names.size();
    for (int row = 0; same && row < count(); ++row)
        same = item(row)->text() == names.at(row);
    // Rows are rebuilt only when the albums changed, never under a click that is still being handled.
    if (!same) {
        clear();
        const QPixmap icon = QPixmap::fromImage(m_albumImage);
        for (const QString &name : names) {
            auto *item = new QListWidgetItem(name, this);
            if (!icon.isNull())
                item->setIcon(icon);
        }
    }
    const QList<int> selected = m_controller->selectedAlbumRows();
    for (int row = 0; row < count(); ++row)
        item(row)->setSelected(selected.contains(row));
    if (!m_controller->selectedAlbumRows().isEmpty())
        setCurrentRow(m_controller->selectedAlbumRows().last(), QItemSelectionModel::NoUpdate);
    m_reloading = false;
}

void ASAlbumTableView::selectionProposed()
{
    if (m_reloading || !m_controller)
        return;
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    m_controller->userSelectedAlbumRows(rows);
    // The controller may have refused the change or be asking about the open page: show what it holds.
    reloadData();
}

void ASAlbumTableView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && m_controller) {
        m_controller->deleteKeyPressedInTableView(ASAlbumLibraryController::AlbumTable);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}
