/*
 * Routes selection changes through a selection model that works out which rows a change would
 * leave and lets the table refuse them. A click, a drag or a key move ends in that model's
 * select(), which asks approveSelection() and then hands the change to Qt, whose selectionChanged
 * signal comes back as selectionDidChange(). A mirroring flag in the model turns off both the
 * question and the notice while the delegate's own selection is shown or the rows are reset. The
 * key handlers turn bound actions into one-row moves or delegate calls.
 */
#include "ASTableView.h"

#include "KeyBindings.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// The selection model of an ASTableView: every change is the table's to approve before it happens.
class ApprovingSelectionModel : public QItemSelectionModel
{
public:
    ApprovingSelectionModel(QAbstractItemModel *model, ASTableView *table) : QItemSelectionModel(model, table), m_table(table)
    {
        connect(this, &QItemSelectionModel::selectionChanged, this, [this] {
            if (!m_mirroring)
                m_table->selectionDidChange();
        });
    }
    using QItemSelectionModel::select;
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override
    {
        // Commands that alter no row, such as NoUpdate, go straight to Qt, as does everything done
        // while mirroring.
        if (m_mirroring || !(command & (Clear | Select | Deselect | Toggle))) {
            QItemSelectionModel::select(selection, command);
            return;
        }
        const QList<int> before = selectedRowsNow();
        const QList<int> after = rowsAfter(before, selection, command);
        // Selecting the one row that is already selected ends here, so the delegate is neither
        // asked nor told.
        if (after == before)
            return;
        // A command without Clear is put to the delegate as extending, Toggle and Deselect
        // included.
        if (!m_table->approveSelection(after, !(command & Clear)))
            return;
        QItemSelectionModel::select(selection, command);
    }
    void reset() override
    {
        // A model reset (rows rebuilt) never counts as the user's change.
        const QScopedValueRollback mirroring(m_mirroring, true);
        // Qt's reset() clears through the virtual select(), so without the flag the delegate could
        // refuse the clearing.
        QItemSelectionModel::reset();
    }
    void mirror(const QItemSelection &selection)
    {
        const QScopedValueRollback mirroring(m_mirroring, true);
        QItemSelectionModel::select(selection, ClearAndSelect | Rows);
    }

private:
    // The model lists one index per selected cell, so a row of three columns turns up three times
    // and is kept once. The sorting lets select() compare the lists directly.
    QList<int> selectedRowsNow() const
    {
        QList<int> rows;
        for (const QModelIndex &index : selectedIndexes())
            if (!rows.contains(index.row()))
                rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Predicts the result without touching the model. With rows {1, 3} and a range covering 3 to
    // 4, ClearAndSelect gives {3, 4}, Select gives {1, 3, 4}, Deselect gives {1} and Toggle gives
    // {1, 4}.
    static QList<int> rowsAfter(QList<int> rows, const QItemSelection &selection, SelectionFlags command)
    {
        if (command & Clear)
            rows.clear();
        QList<int> touched;
        for (const QItemSelectionRange &range : selection)
            for (int row = range.top(); row <= range.bottom(); ++row)
                if (!touched.contains(row))
                    touched.append(row);
        for (int row : touched) {
            const bool present = rows.contains(row);
            if ((command & Select) && !present)
                rows.append(row);
            else if ((command & Deselect) && present)
                rows.removeAll(row);
            else if (command & Toggle) {
                if (present)
                    rows.removeAll(row);
                else
                    rows.append(row);
            }
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    ASTableView *m_table;
    bool m_mirroring = false;
};

}  // namespace

ASTableView::ASTableView(QWidget *parent) : GradientTableView(parent)
{
    QItemSelectionModel *old = selectionModel();
    // The selection model is tied to the model the base has at this moment. Qt's own setModel()
    // installs a plain selection model, so a later call to it would lose the approval.
    setSelectionModel(new ApprovingSelectionModel(model(), this));
    // setSelectionModel() does not delete the model it replaces.
    delete old;
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

ASTableView::~ASTableView() = default;

QList<int> ASTableView::selectedRowIndexes() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int ASTableView::selectedRow() const
{
    const QList<int> rows = selectedRowIndexes();
    if (rows.isEmpty())
        return -1;
    // The current cell can lie outside the selection: with rows {2, 5} selected and row 7 current,
    // the answer is 5.
    const QModelIndex current = selectionModel()->currentIndex();
    if (current.isValid() && rows.contains(current.row()))
        return current.row();
    return rows.last();
}

static QItemSelection rowsSelection(const QAbstractItemModel *model, const QList<int> &rows)
{
    QItemSelection selection;
    const int last = std::max(0, model->columnCount() - 1);
    // Rows outside the table are dropped; the others span from the first column to the last.
    for (int row : rows)
        if (row >= 0 && row < model->rowCount())
            selection.select(model->index(row, 0), model->index(row, last));
    return selection;
}

bool ASTableView::selectRowIndexes(const QList<int> &rows, bool extending)
{
    const QList<int> before = selectedRowIndexes();
    const QItemSelection selection = rowsSelection(model(), rows);
    // With no valid row left, a plain call clears the selection. clearSelection() also passes
    // through the approving select(), so the delegate can refuse this too.
    if (selection.isEmpty() && !extending) {
        selectionModel()->clearSelection();
    } else {
        selectionModel()->select(selection, (extending ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect)
                                                | QItemSelectionModel::Rows);
    }
    // A refusal gives no other sign, so the rows are compared with those from before.
    const bool changed = selectedRowIndexes() != before;
    // NoUpdate moves the current cell without another question to the delegate, which has already
    // heard of the change by now. Later key moves start from the last row in the caller's order.
    if (changed && !rows.isEmpty())
        selectionModel()->setCurrentIndex(model()->index(rows.last(), 0), QItemSelectionModel::NoUpdate);
    return changed;
}

void ASTableView::showSelectedRows(const QList<int> &rows)
{
    // The cast holds only while the selection model installed by the constructor is in place.
    static_cast<ApprovingSelectionModel *>(selectionModel())->mirror(rowsSelection(model(), rows));
    if (!rows.isEmpty() && rows.last() < rowCount())
        selectionModel()->setCurrentIndex(model()->index(rows.last(), 0), QItemSelectionModel::NoUpdate);
    viewport()->update();
}

bool ASTableView::approveSelection(const QList<int> &rows, bool extending)
{
    return !m_delegate || m_delegate->tableViewShouldSelectRowIndexes(this, rows, extending);
}

void ASTableView::selectionDidChange()
{
    if (m_delegate)
        m_delegate->tableViewSelectionDidChange(this);
}

void ASTableView::setDrawHighlighting(bool on)
{
    m_disableHighlighting = !on;
    viewport()->update();
}

void ASTableView::moveUp()
{
    const int row = selectedRow();
    if (row > 0)
        selectRowIndexes({row - 1}, false);
}

void ASTableView::moveDown()
{
    const int row = selectedRow();
    // With nothing selected the row is -1, so the first row gets selected; in an empty table -1 <
    // -1 fails and nothing happens.
    if (row < rowCount() - 1)
        selectRowIndexes({row + 1}, false);
}

void ASTableView::deleteForward()
{
    if (m_delegate)
        m_delegate->deleteKeyPressedInTableView(this);
}

void ASTableView::deleteBackward()
{
    if (m_delegate)
        m_delegate->deleteKeyPressedInTableView(this);
}

bool ASTableView::performKeyAction(const QString &action)
{
    if (action == QLatin1String("moveUp:"))
        moveUp();
    else if (action == QLatin1String("moveDown:"))
        moveDown();
    else if (action == QLatin1String("moveLeft:"))
        return moveLeft();
    else if (action == QLatin1String("moveRight:"))
        return moveRight();
    else if (action == QLatin1String("deleteForward:"))
        deleteForward();
    else if (action == QLatin1String("deleteBackward:"))
        deleteBackward();
    else
        return false;
    // Up and down count as handled even at the first or last row, so the base table does not act
    // on the key as well.
    return true;
}

void ASTableView::keyPressEvent(QKeyEvent *event)
{
    // During cell editing no action is looked up and the key goes to the base table.
    if (state() != QAbstractItemView::EditingState && performKeyAction(KeyBindings::actionForEvent(*event))) {
        event->accept();
        return;
    }
    GradientTableView::keyPressEvent(event);
}

void ASTableView::highlightSelectionInClipRect(QPainter *painter, const QRect &clip)
{
    if (m_disableHighlighting)
        return;
    GradientTableView::highlightSelectionInClipRect(painter, clip);
}
