#pragma once
// The inspector's horizontal slider: a QSlider (same signals, keys and ranges) whose value is a
// double, drawn from named pictures: a bar of a left cap, a stretched middle and a right cap, and the
// round knob ("HUDSliderKnobRound", "…H" while dragged).
//
// Drawing, y down, in the slider's rectangle (x, y, w): bar width = w − left cap width − right cap
// width; the left cap at (x, y + 8), the middle stretched into (x + left width, y + 3, bar width,
// middle height), the right cap at (x + w − right width, y + 8); the knob at (knob x, 11), knob x =
// x + (value − minimum) ÷ (maximum − minimum) × bar width, or x when the maximum equals the minimum.
// The mouse moves the knob along the same line, so what is drawn is what is dragged.
//
// A value or range that is not a finite number is refused and the old one kept; values outside the
// range are brought into it. A press on the slider never moves the window.
#include <QImage>
#include <QSlider>

#include <optional>

class HUDSlider : public QSlider
{
    Q_OBJECT
public:
    explicit HUDSlider(QWidget *parent = nullptr);
    ~HUDSlider() override;

    // The integer positions of the QSlider beneath: the range is cut into this many steps.
    static constexpr int Positions = 10000;

    bool setDoubleValue(double value);
    double doubleValue() const { return m_value; }
    // Refused when either end is not finite or the minimum is above the maximum.
    bool setDoubleRange(double minimum, double maximum);
    double doubleMinimum() const { return m_minimum; }
    double doubleMaximum() const { return m_maximum; }

    struct BarImages {
        QImage left, middle, right;
    };
    static BarImages barImages();
    static QImage knobImage(bool highlighted);

    // The width of the stretched middle of the bar at the slider's width.
    double barWidth() const { return barWidthFor(width()); }
    static double barWidthFor(double width);
    // Where the knob is drawn.
    static double knobX(double drawX, double value, double minimum, double maximum, double barWidth);
    double knobX() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The value changed, by the user or the program.
    void doubleValueChanged(double value);
    // The user changed the value (dragging, clicking the bar or the keyboard).
    void activated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int positionFor(double value) const;
    double valueFor(int position) const;
    void setValueFromKnobX(double knobX);
    void syncPosition();

    double m_value = 0.0;
    double m_minimum = 0.0;
    double m_maximum = 1.0;
    bool m_settingPosition = false;
    std::optional<double> m_dragValue;  // the exact value of the drag step under way
    bool m_dragging = false;
    double m_grabOffset = 0.0;  // from the knob's left edge to the press
};
