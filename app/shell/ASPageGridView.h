#pragma once
// The page grid of the main window: the pages of the selected album as thumbnails with their names,
// in one or two columns; in two columns a two-page spread takes a whole row.
//
// The grid selects cells, not rows. It keeps nothing of its own: the window controller holds the
// page list with its dummy entries, answers what each cell shows (span, title, thumbnail, selection,
// drop line) and keeps the selection. A click or an arrow key proposes a new selection, which the
// controller may refuse (it may first ask about the open page); what it accepts is shown on reload.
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
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void propose(const QStringList &cells);
    void nameEdited(QTableWidgetItem *item);
    QPointer<ASWindowController> m_controller;
    int m_columns = 2;
    QPoint m_anchor{-1, -1};
    bool m_reloading = false;
};
