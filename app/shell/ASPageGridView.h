#pragma once
// The page grid of the main window: the pages of the selected album as thumbnails with their names,
// in one or two columns in reading order; in two columns a two-page spread takes a whole row.
//
// The grid selects cells, not rows, and replaces the base table's mouse tracking altogether. What a
// cell shows, the selection and the drop target live with its delegate (ASPageTableViewDelegate);
// the grid turns the mouse and the keys into proposals the delegate approves, drags the selected
// cells out and takes drops.
//
// - A click applies on release: alone it selects the cell, with Ctrl it adds or removes the cell, with
//   Shift it selects the cells in reading order from the anchor (the last plain or Ctrl click; the
//   first selected cell when there is none), skipping covered halves of spreads. A double-click on a
//   cell whose name may be edited edits it in the title band instead.
// - A press that moves strictly more than 5 points along x or y drags the selection (the pressed cell
//   selected first when it is not); its release applies no click.
// - A drop lands before the cell under it, or after the last page (the end target (-2, -2)) in the
//   lower half of the last row, below it, or right of its last cell. While a drag is over the grid it
//   scrolls, at most 10 points a step.
// - Up and Left propose the cell before the first selected one, Down and Right the cell after the
//   last (the first cells with nothing selected); the delegate's answer decides, covered cells
//   included.
#include "ASPageTableViewDelegate.h"
#include "ASTableView.h"

#include <QPointer>

#include <functional>

class ASAlbumLibraryController;
class ASPageThumbnailCell;
class QDrag;

class ASPageGridView : public ASTableView
{
    Q_OBJECT
public:
    // delegateObject: the QObject the delegate is, so the grid notices when it goes.
    ASPageGridView(ASPageTableViewDelegate *delegate, QObject *delegateObject, QWidget *parent = nullptr);
    explicit ASPageGridView(ASAlbumLibraryController *controller, QWidget *parent = nullptr);
    ~ASPageGridView() override;

    void setNumberOfColumns(int columns);
    int numberOfColumns() const { return m_columns; }
    void reloadData();
    // The cell (row, column) that shows the page list's entry.
    QPoint cellForPageIndex(int index) const;
    // The entry in the cell; -1 for the right half of a spread.
    int pageIndexForCell(int row, int column) const;
    void scrollToCell(const QPoint &cell);
    static constexpr int RowHeight = 112;

    // The rectangle of a cell in viewport coordinates with spans applied: empty for a covered half, two
    // columns wide for a spread.
    QRect frameOfCell(int column, int row) const;
    // The cell under a point of the viewport, the covered half of a spread giving the spread's cell;
    // (-1, -1) outside every cell.
    QPoint cellAt(const QPoint &position) const;
    void redrawCell(int row, int column);

    // Applies a click on the cell to the selection, as the modifiers make it; clickCount 2 or more may
    // edit the cell's name instead.
    void processClick(const QPoint &cell, bool command, bool shift, int clickCount = 1);
    void moveUp() override;
    void moveDown() override;
    bool moveLeft() override;
    bool moveRight() override;
    void deleteForward() override;
    void deleteBackward() override;

    // The drop target for a drag at the viewport point.
    QPoint dragTargetCellForPosition(const QPoint &position) const;
    QPoint lastCell() const;
    // The anchor of Shift-clicks, (-1, -1) for none.
    QPoint anchor() const { return m_anchor; }
    // The image a drag of the selected cells shows: the union of their frames, each cell drawn as the
    // delegate prepares it, at half opacity. Its top-left corner is the union's, in viewport
    // coordinates (topLeft).
    QImage dragImage(QPoint *topLeft = nullptr) const;
    bool isDragging() const { return m_dragging; }
    // A page's name is being edited in its title band.
    bool isEditingName() const { return state() == QAbstractItemView::EditingState; }
    // The scroll origin a drag may move to from V, with rows of height H, when P is proposed: one row
    // away or less as proposed, farther only 10 points.
    static double adjustedScrollOrigin(double visibleOrigin, double rowHeight, double proposedOrigin);
    // How far from the top or bottom edge a drag scrolls the grid.
    static constexpr int AutoScrollMargin = 16;
    // Drags are started through this, so tests see the drag without the platform's loop.
    using DragStarter = std::function<void(QDrag *drag)>;
    static void setDragStarterForTesting(DragStarter starter);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    ASPageTableViewDelegate *delegate() const { return m_delegateObject ? m_delegate : nullptr; }
    void prepareCell(ASPageThumbnailCell &cell, int column, int row) const;
    void proposeMove(const QPoint &cell);
    void nameEdited(QTableWidgetItem *item);
    // Drags the selection (the pressed cell selected first when it is not).
    void startDrag();
    void redrawTarget(const QPoint &target);
    ASPageTableViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    ASPageThumbnailCell *m_cell = nullptr;
    int m_columns = 2;
    QPoint m_anchor{-1, -1};
    // The gesture: the press's position and modifiers, whether a drag started since, the click count.
    bool m_hasDownEvent = false;
    QPointF m_downPosition;
    Qt::KeyboardModifiers m_downModifiers;
    int m_clickCount = 1;
    bool m_dragHappened = false;
    bool m_dragging = false;
    bool m_reloading = false;
};
