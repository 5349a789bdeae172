#pragma once
// A carousel of pictures: the selected item faces the viewer in the middle, its neighbours turn away
// on either side, smaller, the nearer ones in front. Choosing another item (a click on it, the arrow
// keys, the wheel) glides the row to it with an animation of the position property; a double click or
// Return activates the selected item.
//
// Items come from the data source (VLCoverFlowViewDataSource.h), asked for only while drawn; at most
// VisibleSide items are drawn on each side. Pictures are decoded with a size limit (MaxDecodedSide on
// the longer side, read scaled down) and kept in a cache by uid and version. reloadData reads the
// count again, clamps the selection and forgets nothing of the cache (a changed picture comes with a
// new version).
//
// Geometry, in the view's own y-down pixels (W by H): the cover side S = min(0.6 H, 0.32 W); the
// selected cover is centred at (W / 2, 0.45 H); a cover at distance d from the position sits at
// x = W / 2 + d S 0.6 for |d| ≤ 1, and a further 0.3 S for every step beyond, turned by −55° d
// (clamped to ±55°) about its vertical axis and scaled by 1 − 0.15 min(|d|, 1).
#include "VLCoverFlowViewDataSource.h"

#include <QCache>
#include <QImage>
#include <QTransform>
#include <QWidget>

class QPropertyAnimation;

class VLCoverFlowView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double position READ position WRITE setPosition)
public:
    static constexpr int VisibleSide = 4;
    static constexpr int MaxDecodedSide = 1024;
    static constexpr int AnimationMs = 250;

    explicit VLCoverFlowView(QWidget *parent = nullptr);
    ~VLCoverFlowView() override;

    void setDataSource(VLCoverFlowViewDataSource *dataSource);  // not owned
    VLCoverFlowViewDataSource *dataSource() const { return m_dataSource; }

    void reloadData();
    int numberOfItems() const { return m_count; }
    // The selected item, -1 while there is none.
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index, bool animated = true);

    // Where the row stands: the index that faces the viewer, fractional while gliding.
    double position() const { return m_position; }
    void setPosition(double position);
    // Ends a glide at once.
    void finishAnimation();

    // The cover of index as the view draws it now (a quadrilateral), empty when not drawn.
    QPolygonF coverPolygon(int index) const;
    // The frontmost drawn cover under the point, or -1.
    int indexAt(const QPointF &point) const;
    // The decoded picture of an item (null when it has none or cannot be decoded); cached.
    QImage pictureForItem(const VLCoverFlowItem &item);
    int decodedPictureCount() const { return m_decodeCount; }

    QSize sizeHint() const override { return QSize(600, 300); }

signals:
    void selectionDidChange(int index);
    void itemActivated(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    double coverSide() const;
    // The transform that maps a cover's square (−S/2 … S/2 on both axes) to the view for offset d.
    QTransform coverTransform(double d) const;
    QList<int> drawnIndexes() const;  // back to front

    VLCoverFlowViewDataSource *m_dataSource = nullptr;
    int m_count = 0;
    int m_selected = -1;
    double m_position = 0;
    QPropertyAnimation *m_animation = nullptr;
    QCache<QString, QImage> m_pictures;
    int m_decodeCount = 0;
    int m_wheelRemainder = 0;
};
