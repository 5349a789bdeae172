#pragma once
// The graphics grid: a KVImageBrowser that starts its own drag, with a composed drag image and a count
// badge, copies through its owner, and refuses cut and paste.
//
// Mouse: a press with Shift or Ctrl (the command key) is only the list's own handling (extending the
// selection). A plain press is remembered. A drag first closes the owner's preview; then, with Shift
// or Ctrl held or nothing remembered, nothing more happens; otherwise, once the mouse has moved more
// than DragThreshold (4 points) on either axis from the press, the drag starts when an item lies
// under the press, and the remembered press is forgotten either way (a drag that began between
// items never starts one later).
//
// The drag image: the item's thumbnail drawn at the item's cell width (height in proportion), with
// the badge for the selection count at its bottom-right corner when more than one graphic is
// selected, all at half opacity; the mouse holds its middle. The data comes from the owner
// (placeSelectedGraphicsOnPasteboard). Badges: "DragBadge1-2.tiff" for counts up to 99,
// "DragBadge3.tiff" up to 999, "DragBadge4.tiff" up to 9999, "DragBadge5.tiff" above, with the count
// in white bold 11-point type in the middle.
//
// The drag itself is run by a performer (QDrag::exec by default) that tests replace, since a real drag
// waits for the mouse in a loop of its own.
#include "KVImageBrowser.h"

#include <QImage>
#include <QKeySequence>
#include <QPointer>
#include <functional>

class QDrag;
class QMimeData;

// What the grid needs of its owner (the controller).
class KVImageBrowserViewOwner
{
public:
    virtual ~KVImageBrowserViewOwner() = default;
    virtual void closePreviewWindow() = 0;
    virtual QImage thumbnailAtIndex(int index) = 0;
    // Fills data with the selected graphics for a copy or a drag.
    virtual void placeSelectedGraphicsOnPasteboard(QMimeData *data) = 0;
};

class KVImageBrowserView : public KVImageBrowser
{
    Q_OBJECT
public:
    static constexpr int DragThreshold = 4;

    explicit KVImageBrowserView(int maxPictureSide, QWidget *parent = nullptr);
    ~KVImageBrowserView() override;

    void setController(KVImageBrowserViewOwner *owner) { m_owner = owner; }

    // Copy puts the selection on the clipboard through the owner; Cut and Paste are refused.
    void copy();
    static bool validateEditAction(QKeySequence::StandardKey action);

    static QString badgeImageName(int count);
    static QImage dragBadgeWithCount(int count);
    // The drag image for the item at row with count graphics selected.
    QImage dragImageForIndex(int row, int count) const;

    using DragPerformer = std::function<Qt::DropAction(QDrag *drag)>;
    static void setDragPerformer(DragPerformer performer);  // empty: QDrag::exec
    bool hasMouseDownEvent() const { return m_hasMouseDown; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void startDrag(const QPoint &pressPoint);

    KVImageBrowserViewOwner *m_owner = nullptr;
    bool m_hasMouseDown = false;
    QPoint m_mouseDown;
};
