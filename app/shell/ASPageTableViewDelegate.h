#pragma once
// What the page grid asks of the object behind it, its delegate and data source in one: the window's
// library controller, or a test's own. The grid keeps no page data: what each cell shows, whether a
// selection or a drop may happen and what a drop does are answered here; the selection (cell-address
// strings "{row, column}", sorted by row then column) and the drop target are kept here too, so the
// library works the same without a window.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QMimeData;

class ASPageTableViewDelegate
{
public:
    virtual ~ASPageTableViewDelegate() = default;

    // The selection, and replacing it without asking; a replacement is always followed by the
    // delegate's own reaction to the change (it does not redraw the grid first).
    virtual QStringList selectedCells() const = 0;
    virtual void setSelectedCells(const QStringList &cells) = 0;
    // Asked before every change the user makes (click, modified click, keyboard move); false changes
    // nothing. The list may be empty.
    virtual bool shouldSelectCells(const QStringList &cells) = 0;

    // The drop target: (-1, -1) none, (-2, -2) after the last page, else the cell under the drag.
    virtual QPoint dragTargetCell() const = 0;
    virtual void setDragTargetCell(const QPoint &cell) = 0;

    virtual int numberOfRowsInPageTable() const = 0;
    // 0 the covered half of a spread, 1 an ordinary cell, 2 the first cell of a spread.
    virtual int spanForPageTableCell(int column, int row) const = 0;
    virtual QString objectValueForPageTableCell(int column, int row) const = 0;
    struct PageCellDisplay {
        QImage image;  // null: the cell draws nothing
        bool drawsBackground = true;
        bool selected = false;
        bool leftLine = false, topLine = false, rightLine = false, bottomLine = false;
    };
    // What the cell shows when it is drawn (on screen and in the drag image).
    virtual PageCellDisplay displayForPageTableCell(int column, int row) const = 0;
    virtual bool shouldEditPageTableCell(int column, int row) const = 0;
    virtual void setObjectValueForPageTableCell(const QString &name, int column, int row) = 0;

    // Writes the dragged cells to the drag's data; false cancels the drag.
    virtual bool tableViewWriteCells(const QList<QPoint> &cells, QMimeData *pasteboard) = 0;
    // The operation a drop at the cell would do (0 refuses it), and the drop itself.
    virtual int tableViewValidateDropProposedCell(const QMimeData *drag, const QPoint &cell, int position) const = 0;
    virtual bool tableViewAcceptDropCell(const QMimeData *drag, const QPoint &cell, int position) = 0;
    // Delete or Backspace in the grid.
    virtual void deleteKeyPressedInPageTable() {}

    // The page list's entry in a cell and back, for callers that think in pages.
    virtual QPoint cellPointForPageIndex(int index) const = 0;
    virtual int pageIndexForCellPoint(const QPoint &cell) const = 0;
};
