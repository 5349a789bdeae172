// The text drawer's table view: row heights and drawing, keys, double-clicks and the drag picture.
#include "ASTextDrawerTableView.h"

#include "ASTextArea.h"
#include "ASTextDrawerController.h"
#include "KeyBindings.h"
#include "TextAttributes.h"

#include <QDrag>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace {
// Draws a row's text run by run in its own fonts and colours, on one line, at the row's top.
class TextRowDelegate : public QStyledItemDelegate
{
public:
    // Keeps the address of the table's own QPointer, not the controller. A later setController()
    // therefore reaches the delegate, and a deleted controller reads as null.
    TextRowDelegate(ASTextDrawerTableView *table, QPointer<ASTextDrawerController> *controller)
        : QStyledItemDelegate(table), m_controller(controller)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        QStyledItemDelegate::paint(painter, background, index);
        ASTextDrawerController *controller = *m_controller;
        if (!controller)
            return;
        const QPaintDevice *device = painter->device();
        // The column's width in points of the device the row is drawn on.
        const double pointsPerPixel = device && device->logicalDpiX() > 0 ? 72.0 / device->logicalDpiX() : 1.0;
        // At 96 dpi a pixel is 72 / 96 = 0.75 point, so a column 200 pixels wide is asked for as
        // 150 points. Without a usable dpi, one pixel counts as one point.
        const AttributedString text = controller->objectValueForRow(index.row(), option.rect.width() * pointsPerPixel);
        if (text.isEmpty())
            return;
        // All runs share one baseline taken from the row's font, so runs of different sizes line
        // up. With the row's top at 40 and an ascent of 11, the baseline is 40 + 3 + 11 = 54.
        const QFontMetricsF lineMetrics(ASTextDrawerController::rowFont(text), device);
        const double baseline = option.rect.top() + 3.0 + lineMetrics.ascent();
        double x = option.rect.left();
        painter->save();
        // The runs are neither wrapped nor elided here; the clip keeps a long line out of the
        // neighbouring cells.
        painter->setClipRect(option.rect);
        for (const AttributedString::Run &run : text.runs()) {
            const QVariant fontValue = run.attributes.value(TextAttributes::Font);
            const QFont font = fontValue.canConvert<QFont>() ? fontValue.value<QFont>() : QFont();
            const QVariant colorValue = run.attributes.value(TextAttributes::Color);
            const QColor color = colorValue.canConvert<QColor>() ? colorValue.value<QColor>() : QColor(Qt::black);
            const QString part = text.string().mid(run.location, run.length);
            painter->setFont(font);
            // A selected row gives up its own colours, which might not be readable on the
            // highlight.
            painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color() : color);
            painter->drawText(QPointF(x, baseline), part);
            // Measured with the same font and device as the drawing, so the next run starts where
            // this one ends.
            x += QFontMetricsF(font, device).horizontalAdvance(part);
        }
        painter->restore();
    }

private:
    QPointer<ASTextDrawerController> *m_controller;
};
} // namespace

ASTextDrawerTableView::ASTextDrawerTableView(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // With overwriting off, a dropped box is inserted between rows instead of replacing the row
    // under it.
    setDragDropOverwriteMode(false);
    setDefaultDropAction(Qt::CopyAction);
    setShowGrid(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    // Heights come from updateRowHeights() alone: the user can't drag them, and the minimum of 1
    // stops the style's own minimum from enlarging low rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setItemDelegate(new TextRowDelegate(this, &m_controller));
}

ASTextDrawerTableView::~ASTextDrawerTableView() = default;

// Painting uses the new controller from the next repaint, but the row heights stay as they were
// until updateRowHeights() is called.
void ASTextDrawerTableView::setController(ASTextDrawerController *controller)
{
    m_controller = controller;
}

void ASTextDrawerTableView::updateRowHeights()
{
    if (!m_controller || !model())
        return;
    const int rows = model()->rowCount();
    // Rounded up so that a fraction of a pixel never cuts the text: a height of 14.2 plus the
    // spacing of 6 gives 21. The sections are fixed, so this must run again after the rows or
    // their texts change.
    for (int row = 0; row < rows; ++row)
        verticalHeader()->resizeSection(
            row, int(std::ceil(m_controller->heightOfRow(row, viewport()) + ASTextDrawerController::IntercellHeight)));
}

void ASTextDrawerTableView::deleteForward()
{
    // The row goes on unchecked, so deleteTextAtIndex() has to cope with whatever selectedRow()
    // answers when nothing is selected.
    if (m_controller)
        m_controller->deleteTextAtIndex(m_controller->selectedRow());
}

void ASTextDrawerTableView::deleteBackward()
{
    if (m_controller)
        m_controller->deleteTextAtIndex(m_controller->selectedRow());
}

void ASTextDrawerTableView::keyPressEvent(QKeyEvent *event)
{
    // The action's name is compared, not the key, so changed key bindings work here too. Other
    // keys, such as the arrows, go on to the table.
    const QString action = KeyBindings::actionForEvent(*event);
    if (action == QLatin1String("deleteBackward:")) {
        deleteBackward();
        return;
    }
    if (action == QLatin1String("deleteForward:")) {
        deleteForward();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ASTextDrawerTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // A double-click in the empty area below the rows has no valid index and does nothing.
    if (event->button() == Qt::LeftButton && m_controller && indexAt(event->position().toPoint()).isValid())
        m_controller->doubleClickAction();
}

void ASTextDrawerTableView::mousePressEvent(QMouseEvent *event)
{
    // Kept for startDrag(), which is given no position and runs only after the pointer has moved
    // away from the press.
    m_pressPoint = event->position();
    QTableView::mousePressEvent(event);
}

ASTextDrawerTableView::DragImage ASTextDrawerTableView::dragImageForRows(const QList<int> &rows,
                                                                         const QPointF &pointer) const
{
    DragImage made;
    // The box must have been handed over with setDraggedTextObject(). Without it the image stays
    // null and the drag goes on without a picture.
    if (rows.isEmpty() || !m_draggedTextObj)
        return made;
    // Drawn from a copy: drawing to an image changes the graphic it draws.
    const GraphicPtr copy = m_draggedTextObj->copy();
    if (!copy)
        return made;
    // Only text areas have an outline to force; another kind of graphic is drawn as it is.
    auto *area = dynamic_cast<ASTextArea *>(copy.get());
    if (area)
        area->forceDrawTextOutline(true);
    // Qt's pictures run y down already, so the box is drawn unflipped.
    made.image = copy->copyToImageWithScale(m_zoomFactor, 1.0, false, true);
    if (area)
        area->forceDrawTextOutline(false);
    const double w = made.image.width();
    const double h = made.image.height();
    const double z = m_zoomFactor;
    const double y0 = model() ? visualRect(model()->index(rows.first(), 0)).top() : 0.0;
    // Both the pointer and visualRect() are in viewport coordinates, so scrolling needs no
    // correction. For a 200 by 40 picture at zoom 1, pointer (30, 50) and row top 44, the offset
    // is (100 - 35, 6 - 20) = (65, -14), and hotSpot() turns it into (100 - 65, 20 - 14) = (35,
    // 6).
    made.offset = QPointF(0.5 * w - z * (pointer.x() + 5.0), z * (pointer.y() - y0) - 0.5 * h);
    return made;
}

QPoint ASTextDrawerTableView::DragImage::hotSpot() const
{
    // The offset moves the picture's centre away from the pointer, y up.
    return QPointF(0.5 * image.width() - offset.x(), 0.5 * image.height() + offset.y()).toPoint();
}

// Replaces Qt's own drag, which would remove the rows from the model after a move. Here the view
// removes nothing, since the store is changed through the controller.
void ASTextDrawerTableView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList indexes = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (indexes.isEmpty() || !model())
        return;
    QMimeData *data = model()->mimeData(indexes);
    if (!data)
        return;
    QList<int> rows;
    for (const QModelIndex &index : indexes)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    auto *drag = new QDrag(this);
    // The drag owns the data from here on.
    drag->setMimeData(data);
    const DragImage picture = dragImageForRows(rows, m_pressPoint);
    if (!picture.image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(picture.image));
        drag->setHotSpot(picture.hotSpot());
    }
    // Blocks until the drop or a cancel, so a drop on this same table runs dropMimeData() inside
    // this call. Copy is the action proposed by default.
    drag->exec(supportedActions, Qt::CopyAction);
    // Let go only after the drag has ended, so that a later drag can't show this box by mistake.
    m_draggedTextObj.reset();
}
