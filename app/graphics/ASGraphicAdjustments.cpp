// The six image adjustments. Each is a plain number, 0 neutral, stored unclamped, and drives a filter
// that exists only while the adjustment is not neutral; brightness, contrast and saturation share one
// colour-controls filter. The setter gives the filter every input that depends on the value alone;
// the sharpness radius depends on the rendered size and is set by the renderer.
#include "ASGraphic.h"

#include "ASImageFilter.h"

#include <numbers>

namespace {

// −100 … 100 onto the filters' ranges.
double brightnessInput(double value)
{
    return value / 100.0;
}

double contrastInput(double value)
{
    if (value == 0.0)
        return 1.0;
    return value < 0.0 ? (value + 100.0) / 100.0 * 0.75 + 0.25 : value / 100.0 * 3.0 + 1.0;
}

double saturationInput(double value)
{
    // Below 0 there is no 0.25 floor: −100 is grey and values just below 0 are near 0.75.
    if (value == 0.0)
        return 1.0;
    return value < 0.0 ? (value + 100.0) / 100.0 * 0.75 : value / 100.0 * 2.0 + 1.0;
}

double hueInput(double value)
{
    return value / 100.0 * std::numbers::pi;
}

double exposureInput(double value)
{
    return value / 100.0 * 5.0;
}

// Makes the filter when it is wanted and missing, drops it when it is not wanted.
void keepFilter(std::shared_ptr<ASImageFilter> &filter, bool wanted, const char *name)
{
    if (wanted && !filter)
        filter = ASImageFilter::withName(QString::fromLatin1(name));
    else if (!wanted)
        filter.reset();
}

}  // namespace

void ASGraphic::setAdjustment(double &field, void (ASGraphic::*setter)(double), double value)
{
    if (value == field)
        return;
    const double old = field;
    registerUndo([old, setter](ASGraphic &g) { (g.*setter)(old); });
    field = value;
    updateAdjustmentFilters();
    clearCachedImage();
    didChange(ASGraphicChange::Content);
}

void ASGraphic::updateAdjustmentFilters()
{
    const bool colorControls = m_brightness != 0.0 || m_contrast != 0.0 || m_saturation != 0.0;
    const bool hadColorControls = bool(m_colorControlsFilter);
    keepFilter(m_colorControlsFilter, colorControls, "ColorControls");
    if (m_colorControlsFilter) {
        // A new filter keeps its defaults for the two neutral values, which match them.
        if (!hadColorControls) {
            if (m_brightness != 0.0)
                m_colorControlsFilter->setValue(QStringLiteral("inputBrightness"), brightnessInput(m_brightness));
            if (m_contrast != 0.0)
                m_colorControlsFilter->setValue(QStringLiteral("inputContrast"), contrastInput(m_contrast));
            if (m_saturation != 0.0)
                m_colorControlsFilter->setValue(QStringLiteral("inputSaturation"), saturationInput(m_saturation));
        } else {
            m_colorControlsFilter->setValue(QStringLiteral("inputBrightness"), brightnessInput(m_brightness));
            m_colorControlsFilter->setValue(QStringLiteral("inputContrast"), contrastInput(m_contrast));
            m_colorControlsFilter->setValue(QStringLiteral("inputSaturation"), saturationInput(m_saturation));
        }
    }

    keepFilter(m_hueFilter, m_hue != 0.0, "HueAdjust");
    if (m_hueFilter)
        m_hueFilter->setValue(QStringLiteral("inputAngle"), hueInput(m_hue));

    keepFilter(m_exposureFilter, m_exposure != 0.0, "ExposureAdjust");
    if (m_exposureFilter)
        m_exposureFilter->setValue(QStringLiteral("inputEV"), exposureInput(m_exposure));

    // A change of sign that does not pass 0 keeps the other sign's filter; only the filter of the
    // current sign renders.
    if (m_sharpness == 0.0) {
        m_sharpnessFilter.reset();
        m_blurFilter.reset();
    } else if (m_sharpness > 0.0) {
        keepFilter(m_sharpnessFilter, true, "UnsharpMask");
    } else {
        keepFilter(m_blurFilter, true, "GaussianBlur");
    }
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
