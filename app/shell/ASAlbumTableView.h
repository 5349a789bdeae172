#pragma once
// The album list of the main window: one row per album, its picture beside its name. Selection
// changes the user makes are proposed to the window controller, which may refuse them; reloading
// from the controller's lists never counts as a user change.
#include <QImage>
#include <QListWidget>
#include <QPointer>

class ASWindowController;

class ASAlbumTableView : public QListWidget
{
    Q_OBJECT
public:
    explicit ASAlbumTableView(ASWindowController *controller, QWidget *parent = nullptr);
    void setAlbumImage(const QImage &image) { m_albumImage = image; }
    // The controller's album names and selected rows.
    void reloadData();

private:
    void selectionProposed();
    QPointer<ASWindowController> m_controller;
    QImage m_albumImage;
    bool m_reloading = false;
};
