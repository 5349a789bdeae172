#pragma once
// The strip behind the main window's zoom slider: a small zoom-out picture ("ZoomLeft") at its left
// and a zoom-in picture ("ZoomRight") at its right; the slider lies on it between the two.
#include <QImage>
#include <QWidget>

class ASSliderView : public QWidget
{
    Q_OBJECT
public:
    explicit ASSliderView(QWidget *parent = nullptr);

    // Where the pictures go, their lower-left corners measured upward from the strip's bottom edge:
    // (0, 5) and (width - 14, 3); answered as widget rectangles.
    QRectF zoomLeftRect() const;
    QRectF zoomRightRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_zoomLeft;
    QImage m_zoomRight;
};
