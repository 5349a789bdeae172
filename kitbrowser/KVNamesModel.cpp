/*
 * Serves a flat list of rows to Qt views. Both setters replace the whole list inside a model
 * reset, so a view's selection does not survive a change.
 */
#include "KVNamesModel.h"

void KVNamesModel::setRows(const QList<Row> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void KVNamesModel::setTexts(const QStringList &texts)
{
    QList<Row> rows;
    for (const QString &text : texts)
        rows.append(Row{text, QImage(), true});
    setRows(rows);
}

int KVNamesModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant KVNamesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole: return row.text;
    case Qt::DecorationRole: return row.image.isNull() ? QVariant() : QVariant(row.image);
    default: return QVariant();
    }
}

Qt::ItemFlags KVNamesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return Qt::NoItemFlags;
    // A row that cannot be selected is also disabled.
    return m_rows[index.row()].selectable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
