#pragma once
// The breadcrumb bar of each of the browser's views: a row of segments, the home segment first,
// drawn by KVPathCell. Pressing a segment highlights it; releasing the mouse over it reports
// segmentClicked. The controller gives it its labels and widths (KVPathLayout) for each mode; the
// bar keeps its origin and height and takes the widths' sum as its width.
#include <QList>
#include <QStringList>
#include <QWidget>

class KVPathControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int BarHeight = 22;

    explicit KVPathControl(QWidget *parent = nullptr);

    void setSegments(const QStringList &labels, const QList<int> &widths);
    int segmentCount() const { return int(m_labels.size()); }
    QString labelForSegment(int segment) const { return m_labels.value(segment); }
    int widthForSegment(int segment) const { return m_widths.value(segment); }
    const QList<int> &segmentWidths() const { return m_widths; }
    const QStringList &labels() const { return m_labels; }
    int selectedSegment() const { return m_pressed; }
    // The segment under a point of the bar (each segment's own width, from the left), or -1.
    int segmentAt(const QPoint &point) const;
    // The middle of a segment, for clicks.
    QPoint segmentCenter(int segment) const;

    QSize sizeHint() const override;

signals:
    void segmentClicked(int segment);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QStringList m_labels;
    QList<int> m_widths;
    int m_pressed = -1;
    int m_tracking = -1;
};
