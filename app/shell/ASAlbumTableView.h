#pragma once
// The album list of the main window: one row per album, its picture beside its name, on ASTableView.
// The window controller's library is the list's delegate: every selection change, a click's or the
// controller's own, is put to it first (and may wait for the page save prompt); an approved change is
// handed to it, and reloading from its lists never counts as a change.
#include "ASTableView.h"

#include <QImage>
#include <QPointer>
#include <utility>

class ASAlbumLibraryController;

class ASAlbumTableView : public ASTableView
{
    Q_OBJECT
public:
    explicit ASAlbumTableView(ASAlbumLibraryController *controller, QWidget *parent = nullptr);
    ~ASAlbumTableView() override;
    void setAlbumImage(const QImage &image) { m_albumImage = image; }
    // The controller's album names and selected rows.
    void reloadData();

    // The rows as a list's items.
    int count() const { return rowCount(); }
    using QTableWidget::item;
    QTableWidgetItem *item(int row) const { return QTableWidget::item(row, 0); }

protected:
    // Albums are dragged to reorder them; pages from the grid are dropped on an album to copy them.
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTableWidgetItem *> &items) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Delegate;
    // The row and position (on a row, or above it) a drop at the point lands on.
    std::pair<int, int> dropTarget(const QPoint &position) const;
    QPointer<ASAlbumLibraryController> m_controller;
    std::unique_ptr<Delegate> m_delegate;
    QImage m_albumImage;
};
