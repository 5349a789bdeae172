/*
 * Converts between doubles and thumb steps, with m_settingValue raised around both setters'
 * QSlider calls so that the valueChanged handler neither overwrites the exact value with a rounded
 * one nor emits activated.
 */
#include "ASDoubleSlider.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

ASDoubleSlider::ASDoubleSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    connect(this, &QSlider::valueChanged, this, [this](int position) {
        if (m_settingValue)
            return;
        // The division is in double: position 9787 gives 9.787.
        m_value = position / StepsPerUnit;
        Q_EMIT activated();
    });
}

void ASDoubleSlider::setDoubleRange(double minimum, double maximum)
{
    m_settingValue = true;
    setRange(static_cast<int>(std::lround(minimum * StepsPerUnit)),
             static_cast<int>(std::lround(maximum * StepsPerUnit)));
    m_settingValue = false;
    m_value = std::clamp(m_value, minimum, maximum);
}

void ASDoubleSlider::setDoubleValue(double value)
{
    m_value = std::clamp(value, minimum() / StepsPerUnit, maximum() / StepsPerUnit);
    m_settingValue = true;
    setValue(static_cast<int>(std::lround(m_value * StepsPerUnit)));
    m_settingValue = false;
}
