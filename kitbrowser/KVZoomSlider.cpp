/*
 * Maps a zoom of 1 to 2 onto whole slider positions, with a flag that tells program changes from
 * the user's.
 */
#include "KVZoomSlider.h"

#include <cmath>

KVZoomSlider::KVZoomSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(0, Steps);
    setSingleStep(Steps / 20);
    setPageStep(Steps / 5);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!m_setting)
            emit zoomChanged();
    });
}

void KVZoomSlider::setDoubleValue(double value)
{
    // setValue emits valueChanged before it returns, so the flag must be up around it.
    m_setting = true;
    setValue(int(std::lround((qBound(1.0, value, 2.0) - 1.0) * Steps)));
    m_setting = false;
}
