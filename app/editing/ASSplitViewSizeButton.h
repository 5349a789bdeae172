#pragma once
// A small button outside a split view that drags one of its dividers: the one between pane tag and
// pane tag + 1. It never acts as a push button; dragging it moves the divider with the mouse, every
// pane kept at least 15 points, each step announced as the split view's own drags are.
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <optional>

class ASSplitView;

class ASSplitViewSizeButton : public QWidget
{
    Q_OBJECT
public:
    static constexpr double MinimumPaneExtent = 15.0;

    explicit ASSplitViewSizeButton(QWidget *parent = nullptr);

    void setSplitView(ASSplitView *splitter);
    ASSplitView *splitView() const { return m_splitter; }
    // The divider it drags.
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

    // A drag to a point in window coordinates with y growing upward (tests call this).
    void dragToWindowPoint(const QPointF &windowPoint);
    // A new drag, from the point the mouse went down (window coordinates, y up), or from the first
    // point dragged to without one.
    void beginPass(const std::optional<QPointF> &from = std::nullopt)
    {
        m_initializeMinMax = true;
        m_pressLocation = from;
    }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateCursor();
    QPointF windowPoint(const QPointF &local) const;

    QPointer<ASSplitView> m_splitter;
    int m_tag = 0;
    bool m_initializeMinMax = true;
    double m_minLoc = 0.0;
    double m_maxLoc = 0.0;
    double m_prevLoc = 0.0;
    std::optional<QPointF> m_pressLocation;
};
