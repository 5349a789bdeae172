// The six image adjustments. Each is a plain number, 0 neutral, stored unclamped; a change drops the
// rendered picture so the next drawing renders it again with the new value. The filters that render
// them belong to the effects pipeline.
#include "ASGraphic.h"

void ASGraphic::setAdjustment(double &field, void (ASGraphic::*setter)(double), double value)
{
    if (value == field)
        return;
    const double old = field;
    registerUndo([old, setter](ASGraphic &g) { (g.*setter)(old); });
    field = value;
    clearCachedImage();
    didChange();
}

void ASGraphic::setBrightness(double value)
{
    setAdjustment(m_brightness, &ASGraphic::setBrightness, value);
}

void ASGraphic::setContrast(double value)
{
    setAdjustment(m_contrast, &ASGraphic::setContrast, value);
}

void ASGraphic::setHue(double value)
{
    setAdjustment(m_hue, &ASGraphic::setHue, value);
}

void ASGraphic::setSaturation(double value)
{
    setAdjustment(m_saturation, &ASGraphic::setSaturation, value);
}

void ASGraphic::setSharpness(double value)
{
    setAdjustment(m_sharpness, &ASGraphic::setSharpness, value);
}

void ASGraphic::setExposure(double value)
{
    setAdjustment(m_exposure, &ASGraphic::setExposure, value);
}
