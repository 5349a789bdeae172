#pragma once
// The page grid of the main window: the pages of the selected album as thumbnails with their names,
// in one or two columns; in two columns a two-page spread takes a whole row.
//
// The grid selects cells, not rows. It keeps nothing of its own: the window controller holds the
// page list with its dummy entries, answers what each cell shows (span, title, thumbnail, selection,
// drop line) and keeps the selection. A click or an arrow key proposes a new selection, which the
// controller may refuse (it may first ask about the open page); what it accepts is shown on reload.
// A press that moves past the drag distance drags the selected cells instead; drops go to the
// controller, which keeps the cell under the drag for the drop line.
#include <QPointer>
#include <QTableWidget>

class ASAlbumLibraryController;

class ASPageGridView : public QTableWidget
{
    Q_OBJECT
public:
    explicit ASPageGridView(ASAlbumLibraryController *controller, QWidget *parent = nullptr);

    void setNumberOfColumns(int columns);
    int numberOfColumns() const { return m_columns; }
    void reloadData();
    // The cell (row, column) that shows the page list's entry.
    QPoint cellForPageIndex(int index) const;
    // The entry in the cell; -1 for the right half of a spread.
    int pageIndexForCell(int row, int column) const;
    void scrollToCell(const QPoint &cell);
    // The cell under a point of the viewport, the covered half of a spread giving the spread's cell;
    // (-1, -1) outside every cell.
    QPoint cellAt(const QPoint &position) const;
    static constexpr int RowHeight = 112;

    // Applies a click on the cell to the selection, as the modifiers make it.
    void processClick(const QPoint &cell, bool command, bool shift);
    void moveUp();
    void moveDown();

protected:
    // Pages are dragged to reorder them and onto albums to copy them; the window controller writes and
    // judges the payload.
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTableWidgetItem *> &items) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // Arrow keys move the selection; the delete keys ask to delete it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void propose(const QStringList &cells);
    void nameEdited(QTableWidgetItem *item);
    QPoint dropCell(const QPoint &position) const;
    // Ends a drag over the grid: no drop line any more.
    void clearDragTarget();
    // Drags the selection (the pressed cell selected first when it is not).
    void startCellDrag();
    QPointer<ASAlbumLibraryController> m_controller;
    int m_columns = 2;
    QPoint m_anchor{-1, -1};
    // A left press that may become a drag: its position and cell, (-1, -1) for none.
    QPoint m_pressPosition{-1, -1};
    QPoint m_pressCell{-1, -1};
    bool m_reloading = false;
};
