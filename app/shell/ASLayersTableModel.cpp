// The Layers window's table model: a thin adapter from Qt's item views to ASLayersController.
#include "ASLayersTableModel.h"

#include "ASLayersController.h"

#include <QApplication>
#include <QFont>
#include <QMimeData>
#include <QSet>

#include <algorithm>

// Qt's views get their answers from the controller afresh on each call, and reload() makes them
// ask again once layers have changed. A drag leaves through mimeData(), where the controller
// writes the data; the drop returns through canDropMimeData() and dropMimeData(), which turn Qt's
// row and parent into the controller's terms.
const QString ASLayersTableModel::VisibilityCheckboxIdentifier = QStringLiteral("VisibilityCheckbox");

ASLayersTableModel::ASLayersTableModel(ASLayersController *controller, QObject *parent)
    : QAbstractTableModel(parent), m_controller(controller)
{
}

void ASLayersTableModel::reload()
{
    // Nothing needs refilling between the two calls: the reset alone makes views query again. It
    // also clears their selection, so the selected row has to be set anew afterwards.
    beginResetModel();
    endResetModel();
}

int ASLayersTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_controller->numberOfRows();
}

int ASLayersTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ASLayersTableModel::data(const QModelIndex &index, int role) const
{
    // The row count is read live, so an index can outlast its row until the next reset; it then
    // gets an empty answer.
    if (!index.isValid() || index.row() >= m_controller->numberOfRows())
        return QVariant();
    if (index.column() == VisibilityCheckboxColumn) {
        if (role == Qt::CheckStateRole)
            return m_controller->isRowVisible(index.row()) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::UserRole)
            return VisibilityCheckboxIdentifier;
        // No display text here, so the cell shows the box alone.
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        return m_controller->layerNameForRow(index.row());
    case Qt::FontRole: {
        QFont font = QApplication::font();
        font.setPointSizeF(11.0);
        return font;
    }
    default:
        return QVariant();
    }
}

QVariant ASLayersTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return section == NameColumn ? QStringLiteral("Layer") : QString();
}

bool ASLayersTableModel::setData(const QModelIndex &index, const QVariant &, int role)
{
    // Names are not edited in place; only the check box answers.
    if (!index.isValid() || index.column() != VisibilityCheckboxColumn || role != Qt::CheckStateRole)
        return false;
    // The offered value is ignored; the controller is told only the row.
    m_controller->visibilityCheckboxAction(index.row());
    return true;
}

Qt::ItemFlags ASLayersTableModel::flags(const QModelIndex &index) const
{
    // Qt asks the invalid root index about drops between rows; without this flag they would be
    // refused.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    if (index.column() == VisibilityCheckboxColumn)
        flags |= Qt::ItemIsUserCheckable;
    // With 4 rows, rows 0 to 2 can be dragged and row 3, which shows layer 0, cannot.
    if (index.row() < m_controller->numberOfRows() - 1)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList ASLayersTableModel::mimeTypes() const
{
    return {ASLayersController::LayerPboardType};
}

QMimeData *ASLayersTableModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    // A selected row arrives as one index per column, so row 2 comes twice and is kept once.
    for (const QModelIndex &index : indexes)
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return m_controller->writeRows(rows);
}

Qt::DropActions ASLayersTableModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions ASLayersTableModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

bool ASLayersTableModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                         const QModelIndex &parent) const
{
    if (parent.isValid())
        return m_controller->validateDrop(data, parent.row(), true);
    // With 4 rows, a drop at -1 is checked as row 4.
    return m_controller->validateDrop(data, row < 0 ? rowCount() : row, false);
}

bool ASLayersTableModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                      const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // For a drop between rows, this mapping must match canDropMimeData(), so that the row acted on
    // is the row checked.
    m_controller->acceptDrop(data, row < 0 ? rowCount() : row);
    // The controller moved the layer itself; the view must not remove the dragged rows.
    return false;
}
