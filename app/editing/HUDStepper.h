#pragma once
// The inspector's stepper: two small arrow halves that step a double value up or down by its
// increment within its range, repeating while held (a QAbstractButton with auto-repeat). Up and Down
// step it from the keyboard.
//
// Drawn from "HUDStepper0" (none pressed), "HUDStepperT" (top pressed) and "HUDStepperB" (bottom
// pressed), its lower-left corner at the cell's lower-left corner. The cell counts y upward, so the
// half is chosen there: while the button is held, the mouse (where it is now, read at drawing time)
// is in the bottom half when the cell's y + h × 0.5 is above the mouse's y. The press steps the half
// chosen the same way.
//
// A value, range or increment that is not a finite number is refused and the old one kept.
#include <QAbstractButton>
#include <QImage>

class HUDStepper : public QAbstractButton
{
    Q_OBJECT
public:
    explicit HUDStepper(QWidget *parent = nullptr);
    ~HUDStepper() override;

    enum Half { NoHalf, TopHalf, BottomHalf };

    double value() const { return m_value; }
    bool setValue(double value);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    bool setRange(double minimum, double maximum);
    double increment() const { return m_increment; }
    bool setIncrement(double increment);
    // Stepping past an end comes round to the other end instead of stopping.
    void setValueWraps(bool wraps) { m_wraps = wraps; }
    bool valueWraps() const { return m_wraps; }

    static QImage stepperImage(bool topHilite, bool bottomHilite);
    // The half of a cell (y-up: cellY its bottom, cellHeight high) a mouse at mouseY is in.
    static Half halfForPoint(double cellY, double cellHeight, double mouseY);
    // The half under the mouse now (NoHalf while not held down).
    Half pressedHalf() const;

    // Steps once, up (+1) or down (−1), as a press on that half does.
    void step(int direction);

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(double value);
    // The user stepped the value.
    void activated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Half halfUnderMouse() const;

    double m_value = 0.0;
    double m_minimum = 0.0;
    double m_maximum = 59.0;
    double m_increment = 1.0;
    bool m_wraps = false;
};
