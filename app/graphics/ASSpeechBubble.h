#pragma once
// The speech bubble: a body a little wider than the inset bounds whose left and right sides stand out
// as strips 9 points wide, the full height of the bounds grown by 3 points above and below, joined to
// the body by quarter circles; a small hooked tail stands out at the lower right.
#include "ASShape.h"

class ASSpeechBubble : public ASShape
{
public:
    QString className() const override { return QStringLiteral("ASSpeechBubble"); }
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

    // The bubble outline around a rectangle, usable without a shape. The outline reaches beyond the
    // rectangle: 10 points to the left, 10 points plus the tail to the right, 3 points above and below.
    // With `flipped` the tail edge is the top edge instead of the bottom one. The path carries the
    // default stroke attributes.
    static BezierPath leftSpeechBubbleAroundRect(const QRectF &rect, bool flipped);

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
