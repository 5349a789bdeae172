#pragma once
// A grid's zoom slider: a horizontal slider over the range 1 to 2 in steps of a thousandth, read and
// set as a double. zoomChanged is emitted when the user moves it (not when the program sets it).
#include <QSlider>

class KVZoomSlider : public QSlider
{
    Q_OBJECT
public:
    static constexpr int Steps = 1000;

    explicit KVZoomSlider(QWidget *parent = nullptr);

    double doubleValue() const { return 1.0 + double(value()) / Steps; }
    void setDoubleValue(double value);

signals:
    void zoomChanged();

private:
    bool m_setting = false;
};
