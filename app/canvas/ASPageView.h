#pragma once
// The page backdrop: the zoom scroll view's document view, behind the page canvases. It paints the
// canvas colour and a paper-coloured page with a drop shadow for each page, and answers where page n
// lies, which the edit area uses to place and size the canvases.
//
// Unflipped: its y axis runs upward from the bottom edge, so page 0's row is at the top with the
// largest y. Rectangles are turned into the painter's y-down units only when they are drawn.
#include "View.h"

#include <QColor>
#include <QSizeF>

#include <memory>

class ASPageShadowPicture;

class ASPageView : public View
{
    Q_OBJECT
public:
    static const QString ToggleLiveResizeNotification;  // "ASPageViewToggleLiveResize"
    static constexpr double PageGap = 7.0;
    static constexpr double MinimumMargin = 7.0;

    explicit ASPageView(QWidget *parent = nullptr);
    ~ASPageView() override;

    bool isFlipped() const override { return false; }
    bool isOpaque() const override { return true; }

    // The size is stored with each side truncated toward zero; the whole view is redrawn.
    void setPageSize(const QSizeF &size, qint64 numPages, qint64 numColumns);
    QSizeF pageSize() const { return m_pageSize; }
    qint64 numPages() const { return m_numPages; }
    qint64 numColumns() const { return m_numColumns; }
    QColor pageColor() const { return m_pageColor; }
    void setPageColor(const QColor &color) { m_pageColor = color; }
    const ASPageShadowPicture *pageShadow() const { return m_shadow.get(); }

    // Page n's rectangle (y up): centred, never closer than 7 to the left and top edges, filled left to
    // right and top to bottom with gap between neighbours.
    QRectF pageRectForPageNum(qint64 n, double gap) const;
    void drawPageAtPoint(QPainter *painter, const QPointF &origin, const QRectF &dirty, qint64 pageNum);

    // Posts ToggleLiveResizeNotification with a boolean as object (true at the start, false at the
    // end); the end also redraws the whole view.
    void viewWillStartLiveResize() override;
    void viewDidEndLiveResize() override;

protected:
    void drawRect(QPainter *painter, const QRectF &dirty) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QSizeF m_pageSize;
    qint64 m_numPages = 0;
    qint64 m_numColumns = 0;
    QColor m_pageColor = Qt::white;
    std::unique_ptr<ASPageShadowPicture> m_shadow;
};
