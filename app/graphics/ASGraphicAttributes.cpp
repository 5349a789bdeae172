// The look of a graphic: fill, stroke, dash, overall opacity, shadow, gradient parameters and the
// placeholder settings of smart templates. Each setter takes exactly the steps of the undoable-setter
// pattern that its setting needs; some settings change nothing on screen and so never call didChange.
#include "ASGraphic.h"

#include "ASDocumentHost.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QColor withAlphaScaled(const QColor &color, double factor)
{
    if (!color.isValid())
        return QColor();
    QColor scaled = color;
    scaled.setAlphaF(float(std::clamp(color.alphaF() * factor, 0.0, 1.0)));
    return scaled;
}

// Strings compare as the platform's string equality does: a null string equals nothing.
bool sameString(const QString &a, const QString &b)
{
    return !a.isNull() && !b.isNull() && a == b;
}

}  // namespace

// ---- Fill ----

void ASGraphic::setFillType(qint64 fillType)
{
    if (fillType == this->fillType())
        return;
    const qint64 old = this->fillType();
    registerUndo([old](ASGraphic &g) { g.setFillType(old); });
    m_gFlags.fillType = unsigned(fillType) & 0x7u;
    updateGradientFillType();
    didChange();
}

void ASGraphic::setFillColor(const QColor &color)
{
    if (color == m_fillColor)
        return;
    const QColor old = m_fillColor;
    registerUndo([old](ASGraphic &g) { g.setFillColor(old); });
    m_fillColor = color;
    if (m_gradientFill)
        updateGradientFillColors(m_fillColor, fillColor1());
    if (m_colorMaskType != 0)
        updateColorMask();
    didChange();
}

void ASGraphic::setFillColor1(const QColor &color)
{
    if (color == m_fillColor1)
        return;
    const QColor old = m_fillColor1;
    registerUndo([old](ASGraphic &g) { g.setFillColor1(old); });
    m_fillColor1 = color;
    if (m_gradientFill)
        updateGradientFillColors(fillColor(), m_fillColor1);
    didChange();
}

QColor ASGraphic::fillColor() const
{
    return withAlphaScaled(m_fillColor, m_graphicAlpha);
}

QColor ASGraphic::fillColor1() const
{
    return withAlphaScaled(m_fillColor1, m_graphicAlpha);
}

// ---- Stroke ----

void ASGraphic::setDrawsStroke(bool flag)
{
    if (flag == drawsStroke())
        return;
    const bool old = drawsStroke();
    registerUndo([old](ASGraphic &g) { g.setDrawsStroke(old); });
    m_gFlags.drawsStroke = flag ? 1 : 0;
    didChange();
}

void ASGraphic::setStrokeColor(const QColor &color)
{
    if (color != m_strokeColor) {
        const QColor old = m_strokeColor;
        registerUndo([old](ASGraphic &g) { g.setStrokeColor(old); });
        m_strokeColor = color;
        didChange();
    }
    // Choosing a colour always means "draw the stroke", even the colour already chosen; no colour means none.
    setDrawsStroke(color.isValid());
}

QColor ASGraphic::strokeColor() const
{
    return withAlphaScaled(m_strokeColor, m_graphicAlpha);
}

void ASGraphic::setStrokeLineWidth(double width)
{
    if (width == m_lineWidth)
        return;
    const double old = m_lineWidth;
    registerUndo([old](ASGraphic &g) { g.setStrokeLineWidth(old); });
    // The area to redraw shrinks with the stroke: erase the wider stroke while it is still the one stored.
    if (old > width && m_document)
        m_document->invalidateGraphic(this, ASGraphicChange::Look);
    if (width < 0.0) {
        setDrawsStroke(false);
        width = 0.0;
    }
    m_lineWidth = width;
    didChange();
}

void ASGraphic::setLineDash(const std::array<double, 4> &pattern, qint64 count)
{
    // Drawing reads `count` entries of the four; more than four would read past the pattern.
    count = std::clamp<qint64>(count, 0, 4);
    if (count == m_lineDashCount && pattern == m_lineDashPattern)
        return;
    const std::array<double, 4> oldPattern = m_lineDashPattern;
    const qint64 oldCount = m_lineDashCount;
    registerUndo([oldPattern, oldCount](ASGraphic &g) { g.setLineDash(oldPattern, oldCount); });
    m_lineDashPattern = pattern;
    m_lineDashCount = count;
    didChange();
}

std::array<double, 4> ASGraphic::getLineDashPatternForDrawing() const
{
    std::array<double, 4> pattern = m_lineDashPattern;
    for (double &entry : pattern)
        entry *= strokeLineWidth();
    return pattern;
}

// ---- Opacity ----

void ASGraphic::setGraphicAlpha(double alpha)
{
    const double old = m_graphicAlpha;
    registerUndo([old](ASGraphic &g) { g.setGraphicAlpha(old); });
    m_graphicAlpha = alpha;
    didChange();
}

// ---- Shadow ----

void ASGraphic::setShadowInfo(qint64 type, qint64 height, qint64 radius, qint64 azimuth, double alpha,
                              const QColor &color)
{
    clearCachedImage();
    const qint64 oldType = m_shadowType, oldHeight = m_shadowHeight, oldRadius = m_shadowRadius,
                 oldAzimuth = m_shadowAzimuth;
    const double oldAlpha = m_shadowAlpha;
    const QColor oldColor = m_shadowColor;
    registerUndo([=](ASGraphic &g) { g.setShadowInfo(oldType, oldHeight, oldRadius, oldAzimuth, oldAlpha, oldColor); });

    // −1 and no colour leave a setting alone, so the inspector can change one at a time.
    if (type != -1)
        m_shadowType = type;
    if (height != -1)
        m_shadowHeight = height;
    if (radius != -1)
        m_shadowRadius = radius;
    if (azimuth != -1) {
        if (azimuth >= 360)
            azimuth -= 360;
        m_shadowAzimuth = azimuth;
    }
    if (alpha != -1.0)
        m_shadowAlpha = alpha;
    if (color.isValid())
        m_shadowColor = color;

    if (m_shadowType > 0)
        rebuildShadow();
    didChange();
}

void ASGraphic::rebuildShadow()
{
    if (!m_shadow)
        m_shadow.emplace();
    // The angle uses the five-decimal constant the stored pages were made with.
    const double theta = (double(m_shadowAzimuth) / 360.0) * 3.14159 * 2.0;
    const double distance = double(m_shadowHeight);
    m_shadow->setShadowOffset(QPointF(-std::cos(theta) * distance, -std::sin(theta) * distance));
    m_shadow->setShadowBlurRadius(double(m_shadowRadius));
    QColor shadowColor = m_shadowColor.isValid() ? m_shadowColor : QColor(Qt::black);
    // The stored alpha is a transparency: 0.25 draws the shadow at 75 % opacity.
    shadowColor.setAlphaF(float(std::clamp(1.0 - m_shadowAlpha, 0.0, 1.0)));
    m_shadow->setShadowColor(shadowColor);
}

qint64 ASGraphic::shadowInfo(qint64 *height, qint64 *radius, qint64 *azimuth, double *alpha, QColor *color) const
{
    if (height)
        *height = m_shadowHeight;
    if (radius)
        *radius = m_shadowRadius;
    if (azimuth)
        *azimuth = m_shadowAzimuth;
    if (alpha)
        *alpha = m_shadowAlpha;
    if (color)
        *color = m_shadowColor;
    return m_shadowType;
}

Shadow ASGraphic::shadowAtZoom(double zoom) const
{
    Shadow cast = m_shadow ? *m_shadow : Shadow();
    const double z = usableZoom(zoom);
    cast.setShadowOffset(cast.shadowOffset() * z);
    cast.setShadowBlurRadius(cast.shadowBlurRadius() * z);
    return cast;
}

QPainter *ASGraphic::startShadow(QPainter *painter, const QRectF &drawingBounds, double zoom)
{
    if (m_shadowType < 1 || !m_shadow)
        return painter;
    // The kept shadow holds the settings at zoom 1 and the pictures it blurred; it is cast at the
    // drawing's zoom and put back at zoom 1 when the bracket ends.
    const Shadow atZoom = shadowAtZoom(zoom);
    m_shadow->setShadowOffset(atZoom.shadowOffset());
    m_shadow->setShadowBlurRadius(atZoom.shadowBlurRadius());
    return m_shadow->startShadow(painter, drawingBounds);
}

void ASGraphic::stopShadow()
{
    if (m_shadowType >= 1 && m_shadow) {
        m_shadow->stopShadow();
        rebuildShadow();
    }
}

// ---- Gradient ----

void ASGraphic::setGradientAngle(double angle)
{
    if (angle == m_gradientAngle)
        return;
    const double old = m_gradientAngle;
    registerUndo([old](ASGraphic &g) { g.setGradientAngle(old); });
    m_gradientAngle = angle;
    updateGradientFillType();
    didChange();
}

void ASGraphic::setGradientCenter(double center)
{
    if (center == m_gradientCenter)
        return;
    const double old = m_gradientCenter;
    registerUndo([old](ASGraphic &g) { g.setGradientCenter(old); });
    m_gradientCenter = center;
    updateGradientFillCenter();
    didChange();
}

void ASGraphic::setGradientCenterSize(double size)
{
    const double raised = std::max(size, 0.01);
    if (raised == m_gradientCenterSize)
        return;
    const double old = m_gradientCenterSize;
    registerUndo([old](ASGraphic &g) { g.setGradientCenterSize(old); });
    m_gradientCenterSize = raised;
    updateGradientFillCenter();
    didChange();
}

double ASGraphic::gradientCenterSize() const
{
    return std::max(m_gradientCenterSize, 0.01);
}

// ---- Placeholder ----

void ASGraphic::setIsPlaceholder(bool flag)
{
    if (flag == m_isPlaceholder)
        return;
    const bool old = m_isPlaceholder;
    registerUndo([old](ASGraphic &g) { g.setIsPlaceholder(old); });
    m_isPlaceholder = flag;
    // A graphic with no height has no proportions to keep; 0 stands for "none" rather than an infinity.
    const QRectF rect = bounds();
    setPlaceholderSizeRatio(rect.height() != 0.0 ? rect.width() / rect.height() : 0.0);
    didChange();
}

void ASGraphic::setDrawPlaceholderText(bool flag)
{
    const bool old = m_drawPlaceholderText;
    registerUndo([old](ASGraphic &g) { g.setDrawPlaceholderText(old); });
    m_drawPlaceholderText = flag;
}

void ASGraphic::setPlaceholderLabel(const QString &label)
{
    if (sameString(label, m_placeholderLabel))
        return;
    const QString old = m_placeholderLabel;
    registerUndo([old](ASGraphic &g) { g.setPlaceholderLabel(old); });
    m_placeholderLabel = label;
    clearCachedImage();
    didChange();
}

// The remaining placeholder settings are set in one batch by the placeholder sheet, which redraws once.

void ASGraphic::setPlaceholderLabelPosition(qint64 position)
{
    const qint64 old = m_placeholderLabelPosition;
    registerUndo([old](ASGraphic &g) { g.setPlaceholderLabelPosition(old); });
    m_placeholderLabelPosition = position;
}

void ASGraphic::setPlaceholderLabelIsVertical(bool flag)
{
    const bool old = m_placeholderLabelIsVertical;
    registerUndo([old](ASGraphic &g) { g.setPlaceholderLabelIsVertical(old); });
    m_placeholderLabelIsVertical = flag;
}

void ASGraphic::setPlaceholderTypeString(const QString &type)
{
    const QString old = m_placeholderTypeString;
    registerUndo([old](ASGraphic &g) { g.setPlaceholderTypeString(old); });
    m_placeholderTypeString = type;
}

void ASGraphic::setHidePlaceholderOutline(bool flag)
{
    const bool old = m_hidePlaceholderOutline;
    registerUndo([old](ASGraphic &g) { g.setHidePlaceholderOutline(old); });
    m_hidePlaceholderOutline = flag;
}

void ASGraphic::setPlaceholderColor(const QColor &color)
{
    const QColor old = m_placeholderColor;
    registerUndo([old](ASGraphic &g) { g.setPlaceholderColor(old); });
    m_placeholderColor = color;
}

void ASGraphic::setPlaceholderPatternIndex(qint64 index)
{
    const qint64 old = m_placeholderPatternIndex;
    registerUndo([old](ASGraphic &g) { g.setPlaceholderPatternIndex(old); });
    m_placeholderPatternIndex = index;
}

void ASGraphic::setPlaceholderLabelColor(const QColor &color)
{
    const QColor old = m_placeholderLabelColor;
    registerUndo([old](ASGraphic &g) { g.setPlaceholderLabelColor(old); });
    m_placeholderLabelColor = color;
}
