/*
 * Shows library items as an icon grid and turns mouse input into signals that carry row numbers.
 * The delegate holds the cell size and title settings, and a change to either goes through
 * updateGrid so that the grid spacing and scroll step follow. An ordinary press goes to QListView
 * for selection, while a control-click selects one row and reports it, with m_controlClick set
 * during the selection. Painting first has the model prepare the pictures around the visible area,
 * then lets the list draw.
 */
#include "KVImageBrowser.h"

#include "KVBrowserItemDelegate.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

KVImageBrowser::KVImageBrowser(int maxPictureSide, QWidget *parent)
    : QListView(parent), m_model(new KVBrowserItemModel(maxPictureSide, this)), m_delegate(new KVBrowserItemDelegate(this))
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionRectVisible(true);
    // KVImageBrowserView starts its own drags, so the list's item dragging stays off.
    setDragEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // paintEvent divides the scroll offset by the cell height, so the offset has to be in pixels.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setModel(m_model);
    setItemDelegate(m_delegate);
    updateGrid();
}

void KVImageBrowser::updateGrid()
{
    setGridSize(m_delegate->gridSize(fontMetrics()));
    // A quarter of a cell per step, but at least 8 pixels: a height of 120 gives 30, a height of
    // 20 gives 8 rather than 5.
    verticalScrollBar()->setSingleStep(qMax(8, gridSize().height() / 4));
}

void KVImageBrowser::setCellSize(const QSizeF &size)
{
    // Setting the same size again skips a new layout; QSizeF compares with a small tolerance.
    if (size == m_delegate->cellSize())
        return;
    m_delegate->setCellSize(size);
    updateGrid();
}

QSizeF KVImageBrowser::cellSize() const
{
    return m_delegate->cellSize();
}

void KVImageBrowser::setShowsTitles(bool titles, bool subtitles)
{
    m_delegate->setShowsTitles(titles, subtitles);
    updateGrid();
    viewport()->update();
}

void KVImageBrowser::setBackgroundColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

QList<int> KVImageBrowser::selectionIndexes() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    // std::unique drops only equal neighbours, so the sort has to come first.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void KVImageBrowser::setSelectionIndexes(const QList<int> &rows)
{
    // Gathered into one selection, the rows are applied in a single step instead of one change per
    // row. An empty list clears the selection.
    QItemSelection selection;
    for (int row : rows)
        if (row >= 0 && row < m_model->rowCount())
            selection.select(m_model->index(row), m_model->index(row));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current item without touching the selection just made.
    if (!rows.isEmpty() && rows.first() >= 0 && rows.first() < m_model->rowCount())
        selectionModel()->setCurrentIndex(m_model->index(rows.first()), QItemSelectionModel::NoUpdate);
}

int KVImageBrowser::indexAtLocation(const QPoint &viewportPoint) const
{
    const QModelIndex index = indexAt(viewportPoint);
    return index.isValid() ? index.row() : -1;
}

QRect KVImageBrowser::itemFrameAtIndex(int row) const
{
    const QRect rect = visualRect(m_model->index(row));
    return rect.translated(viewport()->pos());
}

int KVImageBrowser::contentWidth() const
{
    // A grid that is not on screen has not laid out its viewport (it keeps its first, default size
    // until shown): its frame's inside is the width it will have, less a scroll bar it may get.
    return isVisible() ? viewport()->width() : contentsRect().width();
}

bool KVImageBrowser::isControlClick(const QMouseEvent *event)
{
    return event->button() == Qt::RightButton || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::MetaModifier));
}

void KVImageBrowser::mousePressEvent(QMouseEvent *event)
{
    if (!isControlClick(event)) {
        QListView::mousePressEvent(event);
        return;
    }
    // A control-click selects the item under the mouse, then reports it (a preview opens); the
    // selection it makes is not a choice.
    const int row = indexAtLocation(event->position().toPoint());
    if (row >= 0) {
        // The flag spans just the selection, whose change is signalled inside this call; it is
        // down again before cellWasRightClicked goes out.
        m_controlClick = true;
        setSelectionIndexes({row});
        m_controlClick = false;
        emit cellWasRightClicked(row, event->globalPosition().toPoint());
    }
    event->accept();
}

void KVImageBrowser::paintEvent(QPaintEvent *event)
{
    // The rows in view, from the uniform grid: their pictures are decoded together before they are
    // drawn. A row more on either side is harmless; one missed is decoded as it is drawn.
    const QSize cell = gridSize();
    if (cell.width() > 0 && cell.height() > 0 && m_model->rowCount() > 0) {
        const int columns = qMax(1, viewport()->width() / cell.width());
        const int top = verticalOffset() / cell.height();
        const int bottom = (verticalOffset() + viewport()->height()) / cell.height();
        m_model->preparePictures(top * columns, (bottom + 1) * columns - 1);
    }
    QListView::paintEvent(event);
}

void KVImageBrowser::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();  // the press handled it
}

void KVImageBrowser::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a quick pair arrives as a double click; accepted here, it does not
    // report the item again.
    if (isControlClick(event)) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
    const int row = indexAtLocation(event->position().toPoint());
    if (row >= 0 && event->button() == Qt::LeftButton)
        emit cellWasDoubleClicked(row);
}

void KVImageBrowser::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QListView::selectionChanged(selected, deselected);
    emit selectionDidChange();
}

void KVImageBrowser::reloadData()
{
    m_model->reloadItems();
    viewport()->update();
}
