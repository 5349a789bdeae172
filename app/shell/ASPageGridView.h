#pragma once
// The page grid of the main window: the pages of the selected album as thumbnails with their names,
// in one or two columns. In two columns the first page sits in the second column, as the right-hand
// page of an open album, and a two-page spread takes a whole row.
//
// A click on a cell proposes that page to the window controller, which opens it (or first asks about
// the open page). The grid keeps no pages of its own: it shows the controller's lists.
#include <QPointer>
#include <QTableWidget>

class ASWindowController;

class ASPageGridView : public QTableWidget
{
    Q_OBJECT
public:
    explicit ASPageGridView(ASWindowController *controller, QWidget *parent = nullptr);

    void setNumberOfColumns(int columns);
    int numberOfColumns() const { return m_columns; }
    void reloadData();
    // The cell (row, column) that shows the page list's entry, or (-1, -1).
    QPoint cellForPageIndex(int index) const;
    int pageIndexForCell(int row, int column) const;
    static constexpr int RowHeight = 112;
    // The cell (row, column) of every page-list entry, the layout reloadData shows: in two columns the
    // first page is a right-hand page, and a spread that would start in the right column starts a new
    // row and takes the whole row.
    static QList<QPoint> cellsForPages(const QList<bool> &spreads, int columns);

protected:
    // Pages are dragged to reorder them and onto albums to copy them; the window controller writes and
    // judges the payload.
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTableWidgetItem *> &items) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The delete keys ask to delete the selection.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPoint dropCell(const QPoint &position) const;
    void cellClicked(int row, int column);
    QPointer<ASWindowController> m_controller;
    int m_columns = 2;
    QList<QPoint> m_cells;  // per page-list entry
};
