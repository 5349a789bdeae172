#pragma once
// The floating inspector's content view: draws the window's dark frame from nine pictures, or the
// single pill picture while collapsed, and turns a double click on its background into a collapse
// request ("ASCollapseInspectorNotification", object: this view; every press of a click count of 2
// or more posts it, so a triple click posts twice). A single press is left to the window, which moves.
//
// The frame, in the view's own y-up units (W by H): the title row (top-left, top edge, top-right) is
// drawn opaque from the key pictures while the window is key and from the "2" pictures otherwise;
// everything below it at opacity 0.953, so the page shows faintly through the panel. Corners keep
// their size; edges and the body are stretched. Pieces that miss the dirty rectangle are not drawn.
// A missing picture draws as a plain dark panel (and is logged once).
#include "ClickCounter.h"
#include "View.h"

#include <QImage>

#include <array>

class HUDContentView : public View
{
    Q_OBJECT
public:
    static const QString CollapseInspectorNotification;  // "ASCollapseInspectorNotification"
    static constexpr double BodyOpacity = 0.953;

    explicit HUDContentView(QWidget *parent = nullptr);
    ~HUDContentView() override;

    bool isFlipped() const override { return false; }

    // Starts collapsed.
    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return m_collapsed; }

    // Draws the key title row: while its window is the key window.
    bool drawsKeyLook() const;

    // ---- The nine pieces, in drawing order.
    enum Piece { TopLeft, TopRight, BottomLeft, BottomRight, TopEdge, BottomEdge, LeftEdge, RightEdge, Body };
    static constexpr int PieceCount = 9;
    // The pictures' sizes the layout reads (points).
    struct PieceSizes {
        QSizeF topLeft, topCenter, topRight, middleLeft, middleRight, bottomLeft, bottomCenter, bottomRight;
    };
    struct PieceLayout {
        QRectF rect;    // in the view, y up
        QRectF source;  // part of the picture, y up from its bottom edge
        double opacity;
    };
    static std::array<PieceLayout, PieceCount> pieceLayout(const QSizeF &bounds, const PieceSizes &sizes);
    // The pieces a dirty rectangle (y up) needs, in drawing order.
    static QList<Piece> piecesToDraw(const QSizeF &bounds, const PieceSizes &sizes, const QRectF &dirty);
    PieceSizes pieceSizes() const;
    // A picture with every sample multiplied by `opacity`, rounded: the painter keeps opacity in
    // 1/256 steps, which cannot tell 0.953 from 0.95, so the pieces below the title row are faded
    // once, exactly, and drawn opaque.
    static QImage fadedCopy(const QImage &image, double opacity);

Q_SIGNALS:
    // The outline changed: collapsed or expanded.
    void outlineChanged();

protected:
    void drawRect(QPainter *painter, const QRectF &dirty) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage image(Piece piece, bool key) const;
    // The picture a piece is drawn from: faded for the pieces below the title row.
    QImage pictureFor(Piece piece, bool key) const;

    QImage m_collapsedImage;
    QImage m_topLeftImage;
    QImage m_topLeftImage2;
    QImage m_topCenterImage;
    QImage m_topCenterImage2;
    QImage m_topRightImage;
    QImage m_topRightImage2;
    QImage m_middleLeftImage;
    QImage m_middleCenterImage;
    QImage m_middleRightImage;
    QImage m_bottomLeftImage;
    QImage m_bottomCenterImage;
    QImage m_bottomRightImage;
    std::array<QImage, PieceCount> m_faded;  // the pieces below the title row, at BodyOpacity
    bool m_collapsed = true;
    ClickCounter m_clicks;
};
