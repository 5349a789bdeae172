#pragma once
// The background image settings sheet: how the image fills the page (the pop-up's item index is the
// page's scaling value) and how transparent it is, and a close button. The slider runs from opaque
// (0) to fully transparent (1); the page keeps the opposite, the opacity it draws the image with, so
// the slider stands at 1 - that value. Controls report themselves to the edit area as they change.
#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;
class QSlider;

class ASBackgroundImageSheet : public QDialog
{
    Q_OBJECT
public:
    static constexpr int SliderSteps = 1000;  // the slider's integer range for 0 … 1

    ASBackgroundImageSheet(QWidget *window, std::function<void(QObject *sender)> action);

    QComboBox *scalingPopup() const { return m_scalingPopup; }
    QSlider *transparencySlider() const { return m_transparencySlider; }
    QPushButton *closeButton() const { return m_closeButton; }
    // The slider's position as 0 … 1, and set from one (clamped).
    double sliderValue() const;
    void setSliderValue(double value);

private:
    QComboBox *m_scalingPopup = nullptr;
    QSlider *m_transparencySlider = nullptr;
    QPushButton *m_closeButton = nullptr;
};
