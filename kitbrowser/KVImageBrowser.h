#pragma once
// A grid of library items (kits, authors or graphics): a list view in icon mode over a
// KVBrowserItemModel, with square cells of a settable size (the zoom), uniform item sizes so that a
// list of 50,000 graphics lays out without asking for any of them, and the item questions answered
// lazily by the model.
//
// Clicks: a plain or Ctrl (the command key) click selects as list views do; a double click on an item
// reports cellWasDoubleClicked; a right click, or a Meta click (the control key of the design, which
// Qt reports as Meta), selects the item under the mouse and reports cellWasRightClicked — during that
// selection isHandlingControlClick() is true, so the owner can tell a preview's selection from a
// choice. Every change of the selection reports selectionDidChange.
#include "KVBrowserItemModel.h"

#include <QListView>

class KVBrowserItemDelegate;

class KVImageBrowser : public QListView
{
    Q_OBJECT
public:
    explicit KVImageBrowser(int maxPictureSide, QWidget *parent = nullptr);

    KVBrowserItemModel *itemModel() const { return m_model; }
    KVBrowserItemDelegate *itemDelegate() const { return m_delegate; }

    void setCellSize(const QSizeF &size);
    QSizeF cellSize() const;
    void setShowsTitles(bool titles, bool subtitles);
    void setBackgroundColor(const QColor &color);

    // The selected rows, ascending.
    QList<int> selectionIndexes() const;
    // Replaces the selection (rows out of range are left out).
    void setSelectionIndexes(const QList<int> &rows);
    void clearSelectionIndexes() { setSelectionIndexes({}); }
    int indexAtLocation(const QPoint &viewportPoint) const;
    // The frame of the item's grid cell, in this widget's coordinates.
    QRect itemFrameAtIndex(int row) const;
    // The width the grid's cells lay out in (the viewport's width).
    int contentWidth() const;

    bool isHandlingControlClick() const { return m_controlClick; }
    // Whether the event is a control-click of the design (right button, or Meta held).
    static bool isControlClick(const QMouseEvent *event);

    // Reloads the items from the model (after the version changed).
    void reloadData();

signals:
    void cellWasDoubleClicked(int row);
    void cellWasRightClicked(int row, const QPoint &globalPosition);
    void selectionDidChange();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void updateGrid();

    KVBrowserItemModel *m_model;
    KVBrowserItemDelegate *m_delegate;
    bool m_controlClick = false;
};
