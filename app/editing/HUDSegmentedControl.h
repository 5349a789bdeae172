#pragma once
// The inspector's segmented control: a QTabBar (segments are tabs: currentIndex, currentChanged,
// tabBarClicked) of equal segments, each the frame's width divided by the number of segments,
// truncated to a whole number, drawn from named pictures.
//
// Drawing, y down, segment i at sx = i × segment width: only segment 0 has a left cap
// ("HUDPopUpButtonLeft"), at (sx, h − 4); the middle ("HUDPopUpButtonCenter") is stretched into
// (sx + left width, 0, segment width − left width − right width, middle height); the last segment ends
// with the right cap "HUDSegmentedControlRight", every other with "HUDSegmentedControlDivider", at
// (sx + segment width − right width, h − 4). Pictures end in 1 for the selected segment and for every
// segment while the control is held down, else in 0 (the divider has one look). A label of two
// characters or more is drawn in white 11 points into its segment and 3 below the top, shortened
// with an ellipsis to the segment width less 26; shorter labels and pictures are drawn centred.
#include <QImage>
#include <QTabBar>

class HUDSegmentedControl : public QTabBar
{
    Q_OBJECT
public:
    explicit HUDSegmentedControl(QWidget *parent = nullptr);
    ~HUDSegmentedControl() override;

    static int segmentWidth(int frameWidth, int segmentCount);
    struct SegmentImages {
        QImage left, center, end;  // left is null but for segment 0; end is the right cap or the divider
    };
    static SegmentImages segmentImages(int index, int count, bool pressed);
    bool isHighlighted() const { return m_pressed; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
