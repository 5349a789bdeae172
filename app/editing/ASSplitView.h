#pragma once
// A split view of the main window's frame: panes side by side (vertical: the dividers stand upright)
// or one above the other, with a settable divider thickness (1 point by default, drawn as a thin grey
// line), an optional background colour and an optional artificial divider: a thin divider with an
// 8-point invisible grab area at the start of the trailing pane and a dimple picture in its middle,
// dragged by the view's own tracking, which keeps every pane at least 100 points. With an enabled-
// divider list only the listed dividers can be grabbed.
//
// Every resize step of a drag is announced with "NSSplitViewWillResizeSubviewsNotification" and
// "NSSplitViewDidResizeSubviewsNotification" (object: the split view), so that the owner reacts as
// for any divider drag; a drag that does not move announces nothing.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

class ASSplitView : public QWidget
{
    Q_OBJECT
public:
    static const QString WillResizeSubviewsNotification;  // "NSSplitViewWillResizeSubviewsNotification"
    static const QString DidResizeSubviewsNotification;   // "NSSplitViewDidResizeSubviewsNotification"
    // The smallest a pane becomes by dragging an artificial divider.
    static constexpr double MinimumPaneExtent = 100.0;
    static constexpr double GrabExtent = 8.0;
    // The thin divider's grey (calibrated white).
    static constexpr double DividerWhite = 0.60784313725;

    explicit ASSplitView(Qt::Orientation panesSideBy = Qt::Horizontal, QWidget *parent = nullptr);
    ~ASSplitView() override;

    // Vertical: the panes stand side by side and a divider's position is an x.
    bool isVertical() const { return m_vertical; }

    void addWidget(QWidget *pane);
    int count() const { return int(m_panes.size()); }
    QWidget *widget(int index) const { return m_panes.value(index); }
    // The panes' extents along the split (widths of a vertical view, heights of a horizontal one).
    QList<int> sizes() const;
    // Lays the panes out with these extents, the dividers between them.
    void setSizes(const QList<int> &sizes);

    void setDividerThickness(double thickness);
    double dividerThickness() const { return m_dividerThickness; }
    void setBackgroundColor(const std::optional<QColor> &color);
    void setUseArtificialDivider(bool on);
    bool usesArtificialDivider() const { return m_useArtificialDivider; }
    // Only the listed dividers can be dragged; none: every divider.
    void setDividerEnabledArray(const std::optional<QList<int>> &dividers);
    bool dividerIsEnabled(int index) const;

    // The grab rectangle of divider index: at the origin of pane index + 1, GrabExtent across and as
    // long as that pane; the zero rectangle for a divider that is not enabled or not there.
    QRectF dividerRectAtIndex(int index) const;
    // The thin line drawn between pane index and pane index + 1.
    QRectF dividerLineAtIndex(int index) const;

    // The drag itself, in the view's coordinates, as the mouse events hand it on (tests call these).
    void dividerMouseDown(const QPointF &location);
    void dividerMouseDragged(const QPointF &location);
    void dividerMouseUp();
    int draggingDividerIndex() const { return m_draggingDividerIndex; }

    // Moves the boundary after pane `leading` by step (leading grows, trailing moves and shrinks),
    // between the two notifications. The size button does the same.
    void resizePanes(int leading, double step);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutPanes(const QList<int> &sizes);
    void updateGrabAreas();
    double position(const QPointF &p) const { return m_vertical ? p.x() : p.y(); }

    bool m_vertical = true;
    QList<QWidget *> m_panes;
    QList<QWidget *> m_grabAreas;  // one per divider, above the panes
    double m_dividerThickness = 1.0;
    std::optional<QColor> m_backgroundColor;
    QImage m_dimpleImage;
    bool m_useArtificialDivider = false;
    bool m_initializeMinMax = true;
    double m_minLoc = 0.0;
    double m_maxLoc = 0.0;
    double m_prevLoc = 0.0;
    int m_draggingDividerIndex = -1;
    std::optional<QList<int>> m_dividerEnabledArray;
    std::optional<QPointF> m_initialMouseDownLocation;
};
