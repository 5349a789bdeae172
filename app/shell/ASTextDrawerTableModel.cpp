// The text drawer's table model: a thin adapter from Qt's item views to ASTextDrawerController.
#include "ASTextDrawerTableModel.h"

#include "ASDocument.h"
#include "ASTextDrawerController.h"
#include "Pasteboard.h"

#include <QMimeData>

#include <algorithm>

ASTextDrawerTableModel::ASTextDrawerTableModel(ASTextDrawerController *controller, QObject *parent)
    : QAbstractTableModel(parent), m_controller(controller)
{
}

// The model caches nothing, so the empty reset is enough: the views drop their indexes and
// selection and ask for every row again.
void ASTextDrawerTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

int ASTextDrawerTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children. Answering 0 there keeps the table flat.
    return parent.isValid() ? 0 : m_controller->numberOfRows();
}

int ASTextDrawerTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ASTextDrawerTableModel::data(const QModelIndex &index, int role) const
{
    // An index can outlive its row when the list shrinks before reload(), so the row is checked
    // against the controller's present count.
    if (!index.isValid() || index.row() >= m_controller->numberOfRows())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        // The delegate passes the column's width here; a million points leaves the text and
        // tooltip practically unlimited.
        return m_controller->objectValueForRow(index.row(), 1e6).string();
    }
    return QVariant();
}

Qt::ItemFlags ASTextDrawerTableModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the empty area around the rows; without this flag a drop below
    // the last row would be refused.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList ASTextDrawerTableModel::mimeTypes() const
{
    return {Pasteboard::mimeTypeForType(Pasteboard::GraphicsType), ASTextDrawerController::TextTablePboardType};
}

QMimeData *ASTextDrawerTableModel::mimeData(const QModelIndexList &indexes) const
{
    // Indexes may come in any order and repeat a row. Each row is kept once, in ascending order:
    // 4, 1, 4 becomes 1, 4.
    QList<int> rows;
    for (const QModelIndex &index : indexes)
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return m_controller->writeRowsWithIndexes(rows);
}

Qt::DropActions ASTextDrawerTableModel::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions ASTextDrawerTableModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

bool ASTextDrawerTableModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                             const QModelIndex &parent) const
{
    if (parent.isValid())
        return m_controller->validateDrop(data, parent.row(), true) != Qt::IgnoreAction;
    // With five rows, a drop below the last one arrives as row -1 and is judged as row 5, the
    // position after the end.
    return m_controller->validateDrop(data, row < 0 ? rowCount() : row, false) != Qt::IgnoreAction;
}

bool ASTextDrawerTableModel::dropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                          const QModelIndex &parent)
{
    // Only drops between rows or below the last one reach acceptDrop().
    if (parent.isValid())
        return false;
    const bool fromThisList = data && data->hasFormat(ASTextDrawerController::TextTablePboardType);
    m_controller->acceptDrop(data, row < 0 ? rowCount() : row, false);
    // The controller changed the store itself: a row moved within the list must not be removed again
    // by the view, so that drop answers no; a box from the page was taken, and its source is told so.
    return !fromThisList;
}
