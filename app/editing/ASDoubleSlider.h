#pragma once
// A horizontal slider whose value is a double. The zoom slider's stops (9.7865, 9.538, …) and the
// positions the fit search lands on are not whole steps of any integer slider, so the exact value is
// kept beside the thumb's integer position, and only a move by the user replaces it.
#include <QSlider>

class ASDoubleSlider : public QSlider
{
    Q_OBJECT
public:
    explicit ASDoubleSlider(QWidget *parent = nullptr);

    // The thumb's integer positions are thousandths of the value.
    static constexpr double StepsPerUnit = 1000.0;

    void setDoubleRange(double minimum, double maximum);
    double doubleValue() const { return m_value; }
    // Sets the value without sending `activated`, as a program setting it is no user action.
    void setDoubleValue(double value);

Q_SIGNALS:
    // The user moved the thumb (dragging, clicking the track or the keyboard).
    void activated();

private:
    double m_value = 0.0;
    bool m_settingValue = false;
};
