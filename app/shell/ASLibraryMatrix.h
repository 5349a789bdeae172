#pragma once
// The grid of a library: one cell per stored item, in rows of equal cells; cell number = row × columns
// + column, which is also the item's position in the controller's objects. The grid turns clicks into
// a selection of items, a double-click into an insertion on the page, a drag into graphics the page
// takes, and drops into new items or a new order. It never changes the store itself: it calls its
// controller (ASLibraryController), which also sets its rows, columns and cell contents.
//
// Clicks (mouseDown): Shift counts as Shift whether or not Ctrl is held.
//   - a plain click (neither) clears the selection and the anchor first;
//   - a plain or Ctrl click at or past the last item ends there; a Shift click past it counts as one
//     on the last item;
//   - Shift with an anchor selects the cells from the anchor to the click; Ctrl with an anchor toggles
//     the cell; the anchor stays. Otherwise the cell is selected and becomes the anchor;
//   - a double-click on an item asks the controller to insert it.
// Drags start only from a plain click on an item, once the pointer is more than 4 points from the
// press in x or in y. Dragging out: one image item as "ZEMRA Print Line 1", anything else as "ZEMRA
// Print Line", each with a TIFF picture of the graphics at the page's zoom. An item whose linked file
// is gone shows "Missing File" and drags nothing.
//
// Drops (when the grid accepts them): file names are always copied into the library; graphics from
// elsewhere become a new item at the drop position; an item of this grid moves there (nothing
// happens on its own cell); image data without a file is refused with a beep. The drop position is
// the cell under the pointer when that is at most the item count, else the cell after the last item.
//
// Cell pictures come from the controller only for the cells drawn, so a large library decodes only
// what is on screen. Everything the mouse and Qt's drag events do runs through the public handlers
// below, which tests call directly; a drag runner stands in for the system's drag in tests.
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <limits>
#include <memory>

class ASLibraryController;
class ASLibraryImageCell;
class QMimeData;

class ASLibraryMatrix : public QWidget
{
    Q_OBJECT
public:
    static constexpr int NoCell = -1;
    // The anchor's "none".
    static constexpr int NotFound = std::numeric_limits<int>::max();
    // How far the pointer goes from the press, in x or in y, before a drag starts.
    static constexpr double DragThreshold = 4.0;

    explicit ASLibraryMatrix(QWidget *parent = nullptr);
    ~ASLibraryMatrix() override;

    void setController(ASLibraryController *controller) { m_controller = controller; }
    ASLibraryController *controller() const { return m_controller; }

    // ---- Cells ----
    // The prototype every cell is drawn with (a plain picture cell until one is set).
    void setCellPrototype(std::unique_ptr<ASLibraryImageCell> prototype);
    const ASLibraryImageCell &cellPrototype() const { return *m_prototype; }
    int numberOfRows() const { return m_rows; }
    int numberOfColumns() const { return m_columns; }
    int numberOfCells() const { return m_rows * m_columns; }
    // A new grid of rows × columns empty, unselected cells.
    void renewRows(int rows, int columns);
    void addColumn();
    void removeColumn(int column);
    void removeRow(int row);
    QSizeF cellSize() const { return m_cellSize; }
    void setCellSize(const QSizeF &size);
    QSizeF intercellSpacing() const { return m_spacing; }
    void setIntercellSpacing(const QSizeF &spacing);
    // The size the rows and columns take.
    QSizeF contentSize() const;
    QRectF cellFrameAtRowColumn(int row, int column) const;
    // The cell under a point of the grid; false (and -1, -1) when the point is on no cell.
    bool getRowColumnForPoint(const QPointF &point, int *row, int *column) const;
    // What the cell shows: whether it has its item's picture, and its title.
    void setCellHasImage(int cell, bool hasImage);
    bool cellHasImage(int cell) const;
    void setCellTitle(int cell, const QString &title);
    QString cellTitle(int cell) const;
    // The picture of a cell with an image, from the controller.
    QImage cellImage(int cell) const;

    // ---- Selection (a selected cell is also highlighted) ----
    QList<int> selectedCells() const;
    bool isCellSelected(int cell) const;
    void selectCell(int cell);
    void deselectCell(int cell);
    void deselectAllCells();
    int anchor() const { return m_origHitCellIndex; }

    // ---- Mouse (grid coordinates, points) ----
    void mouseDown(const QPointF &point, Qt::KeyboardModifiers modifiers, int clickCount);
    void mouseDragged(const QPointF &point, Qt::KeyboardModifiers modifiers);
    bool hasDownEvent() const { return m_hasDownEvent; }
    QPointF downPoint() const { return m_downPoint; }

    // ---- Dragging out ----
    // What a drag of the cell carries: the graphics type and "TIFF", in this order, with the picture
    // and where its top-left corner starts in the grid. Null when the cell gives no graphics.
    struct DragPayload {
        std::unique_ptr<QMimeData> data;
        QImage picture;
        QPointF pictureOrigin;
    };
    DragPayload dragPayloadForCell(int cell, const QPointF &downPoint);
    // Starts the drag of the cell under the down point; shows "Missing File" for an item without
    // graphics.
    void startDrag(const QPointF &downPoint);
    int dragCellIndex() const { return m_dragCellIndex; }
    bool dragOriginatedInThisView() const { return m_dragOriginatedInThisView; }
    // Runs a drag to its end; by default QDrag::exec. Tests hand in one that plays the drag.
    using DragRunner = std::function<Qt::DropAction(std::unique_ptr<QMimeData> data, const QImage &picture,
                                                    const QPoint &hotSpot)>;
    void setDragRunner(DragRunner runner) { m_dragRunner = std::move(runner); }

    // ---- Drops ----
    void setAcceptsDrags(bool accepts) { m_acceptsDrags = accepts; }
    bool acceptsDrags() const { return m_acceptsDrags; }
    // The types registered for drops: file names, both graphics types and the picture types.
    static QStringList draggedTypes();
    // Move for a drag of this grid, copy from elsewhere, or none.
    Qt::DropAction dragOperationForDraggingInfo(const QMimeData *data) const;
    int dropPosition(const QPointF &point) const;
    Qt::DropAction draggingUpdated(const QMimeData *data, const QPointF &point);
    void draggingExited();
    void concludeDragOperation(const QMimeData *data, const QPointF &point);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Cell {
        bool hasImage = false;
        bool selected = false;
        QString title;
    };
    bool validCell(int cell) const { return cell >= 0 && cell < int(m_cells.size()); }
    void resizeToContent();
    void enableMinusButton(bool enable);

    ASLibraryController *m_controller = nullptr;
    bool m_hasDownEvent = false;
    QPointF m_downPoint;
    int m_dragCellIndex = NoCell;
    bool m_dragOriginatedInThisView = false;
    bool m_acceptsDrags = true;
    int m_origHitCellIndex = NotFound;

    std::unique_ptr<ASLibraryImageCell> m_prototype;
    int m_rows = 0;
    int m_columns = 0;
    QSizeF m_cellSize{82, 82};
    QSizeF m_spacing{0, 0};
    QList<Cell> m_cells;
    DragRunner m_dragRunner;
};
