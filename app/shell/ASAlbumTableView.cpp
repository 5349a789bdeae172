#include "ASAlbumTableView.h"

#include "ASWindowController.h"

#include <QPixmap>

ASAlbumTableView::ASAlbumTableView(ASWindowController *controller, QWidget *parent)
    : QListWidget(parent), m_controller(controller)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setFrameShape(QFrame::NoFrame);
    setIconSize(QSize(16, 16));
    QFont small = font();
    small.setPointSizeF(11.0);
    setFont(small);
    connect(this, &QListWidget::itemSelectionChanged, this, &ASAlbumTableView::selectionProposed);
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
