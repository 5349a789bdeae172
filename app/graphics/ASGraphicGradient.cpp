// A graphic's gradient fill object: made by the first gradient drawing, then kept in step with the
// settings by the setters. Until it exists there is nothing to update.
#include "ASGraphic.h"

#include "ASGradientFill.h"

void ASGraphic::updateGradientFillType()
{
    if (m_gradientFill)
        m_gradientFill->setGradientType(fillType(), gradientCenter(), gradientCenterSize(), gradientAngle());
}

void ASGraphic::updateGradientFillCenter()
{
    if (m_gradientFill)
        m_gradientFill->setGradientType(fillType(), gradientCenter(), m_gradientCenterSize, gradientAngle());
}

void ASGraphic::updateGradientFillColors(const QColor &start, const QColor &end)
{
    if (m_gradientFill)
        m_gradientFill->setStartColor(start, end);
}

ASGradientFill *ASGraphic::gradientFillForDrawing()
{
    if (!m_gradientFill) {
        m_gradientFill = std::make_shared<ASGradientFill>();
        m_gradientFill->setGradientType(fillType(), gradientCenter(), gradientCenterSize(), gradientAngle());
    }
    // The colour setters hand over one colour as stored and the other with the opacity applied, and an
    // opacity change hands over neither; taking both through the accessors at every drawing keeps the
    // two ends consistent with the opacity in force.
    m_gradientFill->setStartColor(fillColor(), fillColor1());
    return m_gradientFill.get();
}
