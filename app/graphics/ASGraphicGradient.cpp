// Keeping a graphic's gradient fill object in step with its settings. The object is made by the first
// gradient drawing; until then there is nothing to update.
#include "ASGraphic.h"

#if __has_include("ASGradientFill.h")
#include "ASGradientFill.h"
#define AS_HAVE_GRADIENT_FILL 1
#endif

void ASGraphic::updateGradientFillType()
{
#ifdef AS_HAVE_GRADIENT_FILL
    if (m_gradientFill)
        m_gradientFill->setGradientType(fillType(), gradientCenter(), gradientCenterSize(), gradientAngle());
#endif
}

void ASGraphic::updateGradientFillCenter()
{
#ifdef AS_HAVE_GRADIENT_FILL
    if (m_gradientFill)
        m_gradientFill->setGradientType(fillType(), gradientCenter(), m_gradientCenterSize, gradientAngle());
#endif
}

void ASGraphic::updateGradientFillColors([[maybe_unused]] const QColor &start, [[maybe_unused]] const QColor &end)
{
#ifdef AS_HAVE_GRADIENT_FILL
    if (m_gradientFill)
        m_gradientFill->setStartColor(start, end);
#endif
}
