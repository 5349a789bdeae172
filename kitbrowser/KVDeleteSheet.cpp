/*
 * Shows a window-modal list of kit names with check boxes, and reports what the user clicks
 * without deleting anything itself. A click on a box travels from the table through setData to the
 * tickClicked signal; the box changes only when setTick is called, which stores the state and
 * tells the view. The two buttons are passed on as deleteClicked and cancelClicked.
 */
#include "KVDeleteSheet.h"

#include "KVTessakitStrings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The lists run in parallel, one entry a row, and names sets the row count. A row without a tick
// entry shows unticked, and setTick ignores it.
void KVDeleteTableModel::setRows(const QStringList &names, const QList<bool> &ticks)
{
    beginResetModel();
    m_names = names;
    m_ticks = ticks;
    endResetModel();
}

void KVDeleteTableModel::setTick(int row, bool on)
{
    // An unchanged tick sends no signal, so the view does not redraw for nothing.
    if (row < 0 || row >= m_ticks.size() || m_ticks[row] == on)
        return;
    m_ticks[row] = on;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

int KVDeleteTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

int KVDeleteTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant KVDeleteTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return QVariant();
    if (index.column() == 0 && role == Qt::CheckStateRole)
        return m_ticks.value(index.row()) ? Qt::Checked : Qt::Unchecked;
    if (index.column() == 1 && role == Qt::DisplayRole)
        return m_names[index.row()];
    return QVariant();
}

QVariant KVDeleteTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return section == 0 ? QString() : KVTessakitStrings::view(QStringLiteral("Kit"));
}

bool KVDeleteTableModel::setData(const QModelIndex &index, const QVariant &, int role)
{
    // A click inverts the tick whatever value the view passes: the controller decides.
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    // No tick is stored here; true only tells the view that the click was taken.
    emit tickClicked(index.row());
    return true;
}

Qt::ItemFlags KVDeleteTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without ItemIsUserCheckable the view's delegate would not turn a click on the box into a
    // setData call.
    return index.column() == 0 ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled;
}

KVDeleteSheet::KVDeleteSheet(QWidget *parent)
    : QDialog(parent), m_model(new KVDeleteTableModel(this)), m_table(new QTableView(this)),
      m_delete(new QPushButton(KVTessakitStrings::view(QStringLiteral("Delete")), this)),
      m_cancel(new QPushButton(KVTessakitStrings::view(QStringLiteral("Cancel")), this))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(KVTessakitStrings::view(QStringLiteral("Delete Kits")));
    auto *layout = new QVBoxLayout(this);
    auto *message = new QLabel(KVTessakitStrings::view(QStringLiteral("Tick the kits to delete. Their files are moved to the Trash.")), this);
    // Keeps any markup characters in the looked-up text from being read as rich text.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    layout->addWidget(message);
    // The model goes in before the header is set up: section 0 exists only once the table has
    // columns. columnCount answers 2 even with no rows, so an empty model is enough.
    m_table->setModel(m_model);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // Stops text editing only; clicks on the check boxes still reach the delegate.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_table, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_delete);
    layout->addLayout(buttons);
    // Return presses Delete unless another push button has the focus.
    m_delete->setDefault(true);
    connect(m_delete, &QPushButton::clicked, this, &KVDeleteSheet::deleteClicked);
    connect(m_cancel, &QPushButton::clicked, this, &KVDeleteSheet::cancelClicked);
    resize(420, 360);
}

// The point is in the coordinates of the table's viewport, as visualRect gives them, not in the
// sheet's.
QPoint KVDeleteSheet::tickCenter(int row) const
{
    const QRect cell = m_table->visualRect(m_model->index(row, 0));
    // The check box sits at the cell's left, inset by the style's margin; its middle is a few points in.
    return QPoint(cell.left() + qMin(cell.width() / 2, 12), cell.center().y());
}
