// The library grid: its cells and their frames, the selection by click, drags out of it and drops
// into it.
#include "ASLibraryMatrix.h"

#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASLibraryController.h"
#include "ASLibraryImageCell.h"
#include "ASTextArea.h"
#include "Alert.h"
#include "DraggedTypes.h"
#include "LocalizedString.h"
#include "Pasteboard.h"

#include <QBuffer>
#include <QDrag>
#include <QDragEnterEvent>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

QString graphicsMime()
{
    return Pasteboard::mimeTypeForType(Pasteboard::GraphicsType);
}

QString libraryGraphicsMime()
{
    return Pasteboard::mimeTypeForType(Pasteboard::LibraryGraphicsType);
}

QStringList imageMimeTypes()
{
    QStringList types;
    for (const QByteArray &type : QImageReader::supportedMimeTypes())
        types.append(QString::fromLatin1(type));
    return types;
}

// URLs that are not local files are left out, so a dragged web link alone gives an empty list and
// is judged by its other formats.
QStringList localFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

bool carriesGraphics(const QMimeData *data)
{
    return data && (data->hasFormat(graphicsMime()) || data->hasFormat(libraryGraphicsMime()));
}

// The buffer writes straight into the returned bytes. If the picture is null or Qt has no TIFF
// writer, the save fails and the bytes stay empty.
QByteArray tiffData(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "TIFF");
    return bytes;
}

// A text box draws its outline while its drag picture is made, so an empty box still shows.
class TextOutlineForced
{
public:
    // Any graphic that is not a text box, null included, leaves m_text null and the guard without
    // effect. The graphic must outlive the guard, which calls it again on destruction.
    explicit TextOutlineForced(ASGraphic *graphic)
        : m_text(graphic && graphic->isTextBox() ? static_cast<ASTextArea *>(graphic) : nullptr)
    {
        if (m_text)
            m_text->forceDrawTextOutline(true);
    }
    ~TextOutlineForced()
    {
        if (m_text)
            m_text->forceDrawTextOutline(false);
    }
    // A copy's destructor would turn the outline off while the first guard is still in use.
    TextOutlineForced(const TextOutlineForced &) = delete;
    TextOutlineForced &operator=(const TextOutlineForced &) = delete;

private:
    ASTextArea *m_text;
};

}  // namespace

ASLibraryMatrix::ASLibraryMatrix(QWidget *parent) : QWidget(parent), m_prototype(std::make_unique<ASLibraryImageCell>())
{
    DraggedTypes::registerForDraggedTypes(this, draggedTypes());
    setAcceptDrops(true);
}

// Defined here, where ASLibraryImageCell is a complete type, as deleting the prototype requires.
ASLibraryMatrix::~ASLibraryMatrix() = default;

QStringList ASLibraryMatrix::draggedTypes()
{
    QStringList types{Pasteboard::FilenamesType, graphicsMime(), libraryGraphicsMime(), QStringLiteral("application/x-qt-image")};
    types += imageMimeTypes();
    return types;
}

// ---- Cells

void ASLibraryMatrix::setCellPrototype(std::unique_ptr<ASLibraryImageCell> prototype)
{
    // A null prototype leaves the present one in place, since paintEvent draws through m_prototype
    // without a check.
    if (prototype)
        m_prototype = std::move(prototype);
    update();
}

// Every cell starts blank, so titles, picture marks and selection are lost and have to be set
// again. Negative counts become 0.
void ASLibraryMatrix::renewRows(int rows, int columns)
{
    m_rows = std::max(rows, 0);
    m_columns = std::max(columns, 0);
    m_cells = QList<Cell>(qsizetype(m_rows) * m_columns);
    resizeToContent();
}

// Cells are stored row after row, so a new last column shifts the index of every later row. In a
// grid of 2 rows by 3 columns the blank cells land at 3 and 7, and the old cell 3 becomes 4.
void ASLibraryMatrix::addColumn()
{
    QList<Cell> cells;
    cells.reserve(qsizetype(m_rows) * (m_columns + 1));
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c)
            cells.append(m_cells.at(qsizetype(r) * m_columns + c));
        cells.append(Cell());
    }
    ++m_columns;
    // Without rows there is nothing to widen, so the grid gets a first row of blank cells;
    // otherwise the new column would have no cell at all.
    if (m_rows == 0) {
        m_rows = 1;
        cells = QList<Cell>(m_columns);
    }
    m_cells = std::move(cells);
    resizeToContent();
}

// The remaining cells close up and are renumbered: taking column 1 out of 2 rows by 3 columns
// keeps the old cells 0, 2, 3 and 5 as 0 to 3.
void ASLibraryMatrix::removeColumn(int column)
{
    if (column < 0 || column >= m_columns)
        return;
    QList<Cell> cells;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c)
            if (c != column)
                cells.append(m_cells.at(qsizetype(r) * m_columns + c));
    --m_columns;
    m_cells = std::move(cells);
    resizeToContent();
}

void ASLibraryMatrix::removeRow(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    // A row is one unbroken run in the list: with 3 columns, row 1 is cells 3 to 5.
    m_cells.remove(qsizetype(row) * m_columns, m_columns);
    --m_rows;
    resizeToContent();
}

void ASLibraryMatrix::setCellSize(const QSizeF &size)
{
    m_cellSize = size;
    resizeToContent();
    update();
}

void ASLibraryMatrix::setIntercellSpacing(const QSizeF &spacing)
{
    m_spacing = spacing;
    update();
}

QSizeF ASLibraryMatrix::contentSize() const
{
    // Gaps count only between cells: three cells of 50 with a spacing of 10 take 170, not 180. No
    // cells take 0.
    const auto extent = [](int n, double cell, double gap) { return n > 0 ? n * cell + (n - 1) * gap : 0.0; };
    return QSizeF(extent(m_columns, m_cellSize.width(), m_spacing.width()), extent(m_rows, m_cellSize.height(), m_spacing.height()));
}

void ASLibraryMatrix::resizeToContent()
{
    // The controller sizes the grid to its scroll view; the grid only makes sure its cells fit.
    const QSizeF content = contentSize();
    // The height only grows here and the width is left alone. It is rounded up because widget
    // sizes are whole numbers, and rounding down would cut off the last row.
    if (content.height() > height())
        resize(width(), int(std::ceil(content.height())));
}

QRectF ASLibraryMatrix::cellFrameAtRowColumn(int row, int column) const
{
    return QRectF(column * (m_cellSize.width() + m_spacing.width()), row * (m_cellSize.height() + m_spacing.height()),
                  m_cellSize.width(), m_cellSize.height());
}

bool ASLibraryMatrix::getRowColumnForPoint(const QPointF &point, int *row, int *column) const
{
    *row = -1;
    *column = -1;
    const double pitchX = m_cellSize.width() + m_spacing.width();
    const double pitchY = m_cellSize.height() + m_spacing.height();
    // The test is written as not greater than zero so that a NaN pitch is turned away along with
    // zero and negative ones, before the division.
    if (point.x() < 0 || point.y() < 0 || !(pitchX > 0) || !(pitchY > 0))
        return false;
    // Dividing by the pitch gives the only cell that could hold the point, and its frame then
    // decides. With cells 50 wide and a spacing of 10, x = 65 falls in column 1, while x = 55
    // gives column 0 but lies in the gap after it.
    const int c = int(point.x() / pitchX);
    const int r = int(point.y() / pitchY);
    if (c >= m_columns || r >= m_rows || !cellFrameAtRowColumn(r, c).contains(point))
        return false;  // past the grid, or in the spacing between cells
    *row = r;
    *column = c;
    return true;
}

// Neither this nor setCellTitle repaints, so whoever fills the cells calls update() afterwards, as
// the controller does when the selection in its list changes.
void ASLibraryMatrix::setCellHasImage(int cell, bool hasImage)
{
    if (validCell(cell))
        m_cells[cell].hasImage = hasImage;
}

bool ASLibraryMatrix::cellHasImage(int cell) const
{
    return validCell(cell) && m_cells.at(cell).hasImage;
}

void ASLibraryMatrix::setCellTitle(int cell, const QString &title)
{
    if (validCell(cell))
        m_cells[cell].title = title;
}

QString ASLibraryMatrix::cellTitle(int cell) const
{
    return validCell(cell) ? m_cells.at(cell).title : QString();
}

// The controller is asked only for cells marked as having a picture; the others give a null image,
// which the cell draws as nothing.
QImage ASLibraryMatrix::cellImage(int cell) const
{
    return cellHasImage(cell) && m_controller ? m_controller->thumbnailForCell(cell) : QImage();
}

// ---- Selection

QList<int> ASLibraryMatrix::selectedCells() const
{
    QList<int> cells;
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        if (m_cells.at(i).selected)
            cells.append(int(i));
    return cells;
}

bool ASLibraryMatrix::isCellSelected(int cell) const
{
    return validCell(cell) && m_cells.at(cell).selected;
}

void ASLibraryMatrix::selectCell(int cell)
{
    if (validCell(cell) && !m_cells.at(cell).selected) {
        m_cells[cell].selected = true;
        update();
    }
}

void ASLibraryMatrix::deselectCell(int cell)
{
    if (validCell(cell) && m_cells.at(cell).selected) {
        m_cells[cell].selected = false;
        update();
    }
}

// The anchor m_origHitCellIndex is left as it is, because a Shift click clears the selection
// through here and then still measures its range from that anchor.
void ASLibraryMatrix::deselectAllCells()
{
    for (Cell &cell : m_cells)
        cell.selected = false;
    update();
}

void ASLibraryMatrix::enableMinusButton(bool enable)
{
    if (m_controller)
        m_controller->enableMinusButton(enable);
}

// ---- Drawing

void ASLibraryMatrix::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRectF exposed = event->rect();
    // Only the rows that show are visited: their pictures are the only ones decoded.
    const double pitchY = m_cellSize.height() + m_spacing.height();
    if (!(pitchY > 0))
        return;
    // With a pitch of 60, an exposed strip from 130 to 200 covers rows 2 and 3. A grid without
    // rows gets a last row of -1, so the loop does not run.
    const int firstRow = std::max(0, int(exposed.top() / pitchY));
    const int lastRow = std::min(m_rows - 1, int(exposed.bottom() / pitchY));
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 0; c < m_columns; ++c) {
            const QRectF frame = cellFrameAtRowColumn(r, c);
            if (!frame.intersects(exposed))
                continue;
            const int i = r * m_columns + c;
            ASLibraryImageCell::State state;
            state.image = cellImage(i);
            state.title = m_cells.at(i).title;
            state.highlighted = m_cells.at(i).selected;
            m_prototype->drawInteriorWithFrame(painter, frame, state);
        }
}

// ---- Clicks

void ASLibraryMatrix::mouseDown(const QPointF &point, Qt::KeyboardModifiers modifiers, int clickCount)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool command = !shift && (modifiers & Qt::ControlModifier);  // Shift wins when both are held
    int row = -1, column = -1;
    // A press in the spacing or beyond the grid skips this whole block and leaves the selection as
    // it was.
    if (getRowColumnForPoint(point, &row, &column)) {
        if (!selectedCells().isEmpty() && !shift && !command) {
            deselectAllCells();
            enableMinusButton(false);
            // Forgetting the anchor matters when the plain click lands on an empty cell: a later
            // Shift or Control click then starts afresh instead of building on a selection that is
            // gone.
            m_origHitCellIndex = NotFound;
        }
        int i = row * m_columns + column;
        const int n = m_controller ? m_controller->graphicCount() : 0;
        // A Shift click past the last item counts as one on the last item. With no items this
        // gives -1, which the range check below turns away.
        if (shift && i >= n)
            i = n - 1;
        if (i >= 0 && i < n) {
            // The range runs either way from the anchor, which stays put: with the anchor at 4, a
            // click on 1 selects 1 to 4, and a following click on 6 selects 4 to 6.
            if (shift && m_origHitCellIndex != NotFound) {
                deselectAllCells();
                for (int k = std::min(m_origHitCellIndex, i); k <= std::max(m_origHitCellIndex, i); ++k)
                    selectCell(k);
            } else if (command && m_origHitCellIndex != NotFound) {
                if (isCellSelected(i))
                    deselectCell(i);
                else
                    selectCell(i);
            } else {
                // A plain click, or the first click with a modifier while there is no anchor,
                // selects the cell and makes it the anchor.
                selectCell(i);
                m_origHitCellIndex = i;
            }
            if (!selectedCells().isEmpty())
                enableMinusButton(true);
            // The cell really clicked is used here, not the clamped index, so a double click with
            // Shift on an empty cell does not act on the last item.
            const int clicked = row * m_columns + column;
            if (clickCount > 1 && clicked < n && m_controller) {
                QPointer<ASLibraryMatrix> self(this);
                m_controller->processDoubleClickAtRow(row, column);
                // The double click can end with the grid destroyed; the guarded pointer then keeps
                // the code below from writing to its members.
                if (!self)
                    return;
            }
        }
    }
    // Only a press without modifiers can start a drag, so mouseDragged has no press point to go by
    // after a Shift or Control click.
    if (!shift && !command) {
        m_hasDownEvent = true;
        m_downPoint = point;
    }
}

void ASLibraryMatrix::mouseDragged(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) || !m_hasDownEvent)
        return;
    // A drag begins once the pointer has gone beyond the threshold on either axis; smaller
    // movement still counts as part of the click.
    if (std::abs(point.x() - m_downPoint.x()) <= DragThreshold && std::abs(point.y() - m_downPoint.y()) <= DragThreshold)
        return;
    // The item pressed is the one dragged: a quick move that lands past it still drags it.
    int row = -1, column = -1;
    if (getRowColumnForPoint(m_downPoint, &row, &column) && m_controller
        && row * m_columns + column < m_controller->graphicCount()) {
        QPointer<ASLibraryMatrix> self(this);
        // startDrag normally runs until the drop is over, so a drop on this same grid happens
        // inside that call. This flag and m_dragCellIndex must be set during it, and are reset
        // only afterwards.
        m_dragOriginatedInThisView = true;
        startDrag(m_downPoint);
        if (!self)
            return;
    }
    m_dragCellIndex = NoCell;
    // Uses up the press, so further movement with the button held starts no second drag.
    m_hasDownEvent = false;
    m_dragOriginatedInThisView = false;
    enableMinusButton(false);
}

void ASLibraryMatrix::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    mouseDown(event->position(), event->modifiers(), 1);
    event->accept();
}

void ASLibraryMatrix::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Qt sends this event in place of the second press, so the click count is supplied here. The
    // grid may be gone when mouseDown returns; only the event is touched after it.
    mouseDown(event->position(), event->modifiers(), 2);
    event->accept();
}

void ASLibraryMatrix::mouseMoveEvent(QMouseEvent *event)
{
    // A move event names no button of its own, so the set of buttons held down is what tells a
    // drag from mere hovering.
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(event->position(), event->modifiers());
    event->accept();
}

// ---- Dragging out

ASLibraryMatrix::DragPayload ASLibraryMatrix::dragPayloadForCell(int cell, const QPointF &downPoint)
{
    // A payload whose data stays null means the cell cannot be dragged; startDrag tests for
    // exactly that. The picture serves twice, under the pointer and as the TIFF for receivers that
    // do not know the graphics format.
    DragPayload payload;
    if (!m_controller || cell < 0 || m_columns <= 0)
        return payload;
    const GraphicList graphics = m_controller->graphicsForCell(cell);
    if (graphics.isEmpty())
        return payload;
    const double z = m_controller->documentZoomFactor();
    const QByteArray data = ASDocument::dataForGraphics(graphics);
    QString mime = graphicsMime();
    bool singleLine = false;
    if (graphics.size() > 1) {
        payload.picture = m_controller->createImageFromGraphics(graphics, true);
    } else {
        const GraphicPtr &g = graphics.first();
        {
            const TextOutlineForced outline(g.get());
            // Only a text box draws into a y-down picture; everything else is turned over for it.
            payload.picture = g->copy()->copyToImageWithScale(z, 1.0, !g->isTextBox(), g->isTextBox());
        }
        // The two types share the same serialized data and differ in name only: a single ASImage
        // travels under the library type, everything else under the general graphics type.
        if (g->className() == QLatin1String("ASImage"))
            mime = libraryGraphicsMime();
        singleLine = g->className() == QLatin1String("ASCurvedLine") && static_cast<const ASCurvedLine *>(g.get())->numControlPoints() == 1;
    }
    payload.data = std::make_unique<QMimeData>();
    payload.data->setData(mime, data);
    payload.data->setData(Pasteboard::TIFFType, tiffData(payload.picture));
    const QSizeF picture = payload.picture.size();
    if (singleLine) {
        // A line's picture starts at the pointer, its lower-left corner just below and left of it.
        payload.pictureOrigin = QPointF(downPoint.x() - 4.0, downPoint.y() - 2.0 - picture.height());
    } else {
        const QRectF frame = cellFrameAtRowColumn(cell / m_columns, cell % m_columns);
        // The picture is centred on its cell even if it is larger: in a cell at x = 100 and 60
        // wide, a picture 40 wide starts at 110 and one 80 wide at 90.
        payload.pictureOrigin = QPointF(frame.x() + (frame.width() - picture.width()) / 2.0,
                                        frame.y() + (frame.height() - picture.height()) / 2.0);
    }
    return payload;
}

void ASLibraryMatrix::startDrag(const QPointF &downPoint)
{
    int row = -1, column = -1;
    if (!getRowColumnForPoint(downPoint, &row, &column))
        return;
    // Set before the drag runs, so that concludeDragOperation can tell a move within this grid
    // from an addition.
    m_dragCellIndex = row * m_columns + column;
    DragPayload payload = dragPayloadForCell(m_dragCellIndex, downPoint);
    if (!payload.data) {
        Alert alert;
        const QString table = QStringLiteral("DialogStrings");
        alert.messageText = LocalizedString(QStringLiteral("Missing File"), table);
        alert.informativeText = LocalizedString(
            QStringLiteral("This image was created by linking to a file which has since been moved or deleted. You must "
                           "restore the original file in order to use this image."),
            table);
        alert.buttons = {LocalizedString(QStringLiteral("OK"), table)};
        alert.runModal(window());
        return;
    }
    // The pointer's place within the picture: pressed at x = 115 with the picture starting at 110,
    // the hot spot is 5, so the picture does not jump when the drag begins.
    const QPoint hotSpot = (downPoint - payload.pictureOrigin).toPoint();
    // A drag runner, when set, takes over the finished payload and no QDrag is made.
    if (m_dragRunner) {
        m_dragRunner(std::move(payload.data), payload.picture, hotSpot);
        return;
    }
    auto *drag = new QDrag(this);
    // QDrag takes ownership of the data, hence the release.
    drag->setMimeData(payload.data.release());
    if (!payload.picture.isNull())
        drag->setPixmap(QPixmap::fromImage(payload.picture));
    drag->setHotSpot(hotSpot);
    // Both actions are offered because a drop back on this grid is answered with a move; copying
    // is the default.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

// ---- Drops

Qt::DropAction ASLibraryMatrix::dragOperationForDraggingInfo(const QMimeData *data) const
{
    if (!m_acceptsDrags || !data)
        return Qt::IgnoreAction;
    // Graphics and files are tested before plain images, since only they can count as a move.
    // Image data alone is always a copy.
    if (carriesGraphics(data) || !localFiles(data).isEmpty())
        return m_dragOriginatedInThisView ? Qt::MoveAction : Qt::CopyAction;
    if (data->hasImage())
        return Qt::CopyAction;
    for (const QString &type : imageMimeTypes())
        if (data->hasFormat(type))
            return Qt::CopyAction;
    return Qt::IgnoreAction;
}

int ASLibraryMatrix::dropPosition(const QPointF &point) const
{
    const int n = m_controller ? m_controller->graphicCount() : 0;
    int row = -1, column = -1;
    // The cell just after the last item counts as a target too. With five items in three columns,
    // row 1 column 2 gives 5, and a point further on, in a gap or off the grid also gives 5.
    if (getRowColumnForPoint(point, &row, &column) && row * m_columns + column <= n)
        return row * m_columns + column;
    return n;  // the cell right after the last item
}

Qt::DropAction ASLibraryMatrix::draggingUpdated(const QMimeData *data, const QPointF &point)
{
    const Qt::DropAction operation = dragOperationForDraggingInfo(data);
    if (operation != Qt::IgnoreAction) {
        // The selection doubles as the drop marker, so whatever was selected before is given up as
        // soon as an acceptable drag moves over the grid.
        deselectAllCells();
        selectCell(dropPosition(point));
    }
    return operation;
}

void ASLibraryMatrix::draggingExited()
{
    deselectAllCells();
}

void ASLibraryMatrix::concludeDragOperation(const QMimeData *data, const QPointF &point)
{
    if (!m_controller || !data)
        return;
    const int t = dropPosition(point);
    // The additions land at the selected cell: the drop's, as the drag left it.
    deselectAllCells();
    selectCell(t);
    // Adding or moving items calls into the controller, which may do away with this grid; the
    // selection is tidied up only if it is still there.
    QPointer<ASLibraryMatrix> self(this);
    const QStringList files = localFiles(data);
    if (carriesGraphics(data)) {
        if (m_dragCellIndex == t) {
            // dropped on its own cell: it stays
        } else if (m_dragCellIndex < 0) {
            // No cell index means the drag began elsewhere, so its graphics are new here;
            // otherwise the item is moved from its old cell.
            m_controller->makeNewGraphicsFromPasteboard(data, t);
        } else {
            m_controller->moveGraphicAtIndex(m_dragCellIndex, t);
        }
    } else if (!files.isEmpty()) {
        m_controller->addImageFilesToLibrary(files, true);  // dropped files are always copied
    } else {
        m_controller->makeNewImageFromPasteboard(data, t);
    }
    if (!self)
        return;
    deselectAllCells();
    enableMinusButton(false);
}

// Entering only settles the action; the target cell is first marked by the move events that
// follow.
void ASLibraryMatrix::dragEnterEvent(QDragEnterEvent *event)
{
    const Qt::DropAction operation = dragOperationForDraggingInfo(event->mimeData());
    if (operation == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(operation);
    event->accept();
}

void ASLibraryMatrix::dragMoveEvent(QDragMoveEvent *event)
{
    const Qt::DropAction operation = draggingUpdated(event->mimeData(), event->position());
    if (operation == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(operation);
    event->accept();
}

void ASLibraryMatrix::dragLeaveEvent(QDragLeaveEvent *event)
{
    draggingExited();
    event->accept();
}

void ASLibraryMatrix::dropEvent(QDropEvent *event)
{
    // The action is worked out before the drop is carried out, so that only the event is needed
    // afterwards, even if the grid did not survive.
    const Qt::DropAction operation = dragOperationForDraggingInfo(event->mimeData());
    if (operation == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    concludeDragOperation(event->mimeData(), event->position());
    event->setDropAction(operation);
    event->accept();
}
