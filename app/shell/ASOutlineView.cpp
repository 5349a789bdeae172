/*
 * Turns key presses in a tree view into selection moves and delete requests. keyPressEvent looks
 * up an action name, performKeyAction carries it out, and an unknown action goes on to QTreeView.
 * Moves start from selectedRow and end in selectAlone, which sets the current index and the
 * selection together, so the next move starts from the row just reached.
 */
#include "ASOutlineView.h"

#include "KeyBindings.h"

#include <QItemSelectionModel>
#include <QKeyEvent>

ASOutlineView::ASOutlineView(QWidget *parent) : QTreeView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

QModelIndex ASOutlineView::selectedRow() const
{
    const QItemSelectionModel *selection = selectionModel();
    if (!selection)
        return {};
    // The current index can stand on a row that was toggled off, so it counts only while its row
    // is selected.
    const QModelIndex current = currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), current.parent()))
        return current.siblingAtColumn(0);
    const QModelIndexList rows = selection->selectedRows();
    QModelIndex last;
    // Selected rows come in no visual order, so the lowest on screen is sought: tops of 40, 100
    // and 60 give the row at 100.
    for (const QModelIndex &row : rows)
        if (!last.isValid() || visualRect(row).top() > visualRect(last).top())
            last = row;
    return last;
}

void ASOutlineView::selectAlone(const QModelIndex &index)
{
    // Past the first or last row the neighbour is invalid; returning here keeps the selection
    // instead of clearing it.
    if (!index.isValid() || !selectionModel())
        return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void ASOutlineView::moveUp()
{
    const QModelIndex row = selectedRow();
    if (row.isValid())
        selectAlone(indexAbove(row));
}

void ASOutlineView::moveDown()
{
    const QModelIndex row = selectedRow();
    if (row.isValid())
        selectAlone(indexBelow(row));
    else if (model() && model()->rowCount(rootIndex()) > 0)
        selectAlone(model()->index(0, 0, rootIndex()));
}

void ASOutlineView::deleteForward()
{
    if (m_delegate)
        m_delegate->deleteKeyPressedInOutlineView(this);
}

void ASOutlineView::deleteBackward()
{
    if (m_delegate)
        m_delegate->deleteKeyPressedInOutlineView(this);
}

bool ASOutlineView::performKeyAction(const QString &action)
{
    if (action == QLatin1String("moveUp:"))
        moveUp();
    else if (action == QLatin1String("moveDown:"))
        moveDown();
    else if (action == QLatin1String("deleteForward:"))
        deleteForward();
    else if (action == QLatin1String("deleteBackward:"))
        deleteBackward();
    else
        return false;
    return true;
}

void ASOutlineView::keyPressEvent(QKeyEvent *event)
{
    if (state() != QAbstractItemView::EditingState && performKeyAction(KeyBindings::actionForEvent(*event))) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}
