#pragma once
// The album list of the main window: one row per album, its picture beside its name. Selection
// changes the user makes are proposed to the window controller, which may refuse them; reloading
// from the controller's lists never counts as a user change.
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <utility>

class ASAlbumLibraryController;

class ASAlbumTableView : public QListWidget
{
    Q_OBJECT
public:
    explicit ASAlbumTableView(ASAlbumLibraryController *controller, QWidget *parent = nullptr);
    void setAlbumImage(const QImage &image) { m_albumImage = image; }
    // The controller's album names and selected rows.
    void reloadData();

protected:
    // Albums are dragged to reorder them; pages from the grid are dropped on an album to copy them.
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The delete keys ask to delete the selection.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The row and position (on a row, or above it) a drop at the point lands on.
    std::pair<int, int> dropTarget(const QPoint &position) const;
    void selectionProposed();
    QPointer<ASAlbumLibraryController> m_controller;
    QImage m_albumImage;
    bool m_reloading = false;
};
