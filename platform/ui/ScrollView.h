#pragma once
// A scroll view: a document view seen through the viewport of a QAbstractScrollArea, with rulers.
//
// The document view is a child of the viewport, as large as its own frame, moved by the scroll bars;
// every scroll posts View::BoundsDidChangeNotification with the scroll view as object (the design's
// clip view has no widget of its own here), which is what views that follow scrolling observe.
//
// Rulers are made on first use by the class-wide ruler maker (setRulerViewMaker), so a program can
// have every scroll view use its own ruler class; they sit in the viewport margins, the horizontal one
// over the viewport and the vertical one to its left, and persist while hidden.
//
// documentVisibleRect is the part of the document view the viewport shows, in the document view's
// units (y-up for an unflipped document view).
#include <QAbstractScrollArea>
#include <QPointer>
#include <QRectF>

#include <functional>

#include "View.h"

class RulerView;

class ScrollView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    using RulerViewMaker = std::function<RulerView *(ScrollView *, Qt::Orientation)>;

    explicit ScrollView(QWidget *parent = nullptr);
    ~ScrollView() override;

    View *documentView() const { return m_documentView; }
    // Takes the view into the viewport (the scroll view owns it from then on).
    void setDocumentView(View *view);
    QRectF documentVisibleRect() const;
    // Scrolls so the document point (in the document view's units) is at the viewport's top left.
    void scrollToPoint(const QPointF &point);

    // The maker every scroll view uses for its rulers; null restores the plain ruler.
    static void setRulerViewMaker(RulerViewMaker maker);

    bool hasHorizontalRuler() const { return m_hasHorizontalRuler; }
    bool hasVerticalRuler() const { return m_hasVerticalRuler; }
    void setHasHorizontalRuler(bool on);
    void setHasVerticalRuler(bool on);
    bool rulersVisible() const { return m_rulersVisible; }
    void setRulersVisible(bool visible);
    // Made on first use, even while hidden.
    RulerView *horizontalRulerView();
    RulerView *verticalRulerView();

    // Lays out the viewport margins, the rulers and the document view's scroll ranges.
    virtual void tile();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<View> m_documentView;
    RulerView *m_horizontalRuler = nullptr;
    RulerView *m_verticalRuler = nullptr;
    bool m_hasHorizontalRuler = false;
    bool m_hasVerticalRuler = false;
    bool m_rulersVisible = false;
    bool m_tiling = false;
    RulerView *makeRuler(Qt::Orientation orientation);
    void placeDocumentView();
};
