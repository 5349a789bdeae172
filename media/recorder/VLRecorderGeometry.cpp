/*
 * Plain rectangle arithmetic: three functions place the recorder's floating parts in y-up view
 * units, and toWidgetRect rounds such a frame to whole y-down units, so each frame needs that
 * conversion exactly once.
 */
#include "VLRecorderGeometry.h"

#include "VLRecorderView.h"

#include <cmath>

namespace VLRecorderGeometry {

QRectF bigPreviewFrame(const QRectF &view, double bottomMargin)
{
    // The height stops at zero, so a view shorter than the margin gives no negative height.
    return QRectF(view.x(), view.y() + bottomMargin, view.width(), qMax(0.0, view.height() - bottomMargin));
}

QRectF smallPreviewFrame(const QRectF &view)
{
    return QRectF(view.x() + SmallPreviewInset, view.y() + view.height() - SmallPreviewHeight - SmallPreviewInset,
                  SmallPreviewWidth, SmallPreviewHeight);
}

QRectF audioMeterFrame(const QRectF &view, double bottomMargin)
{
    return QRectF(view.x() + (view.width() - kAudioMeterWindowWidth) * 0.5, view.y() + bottomMargin + AudioMeterGap,
                  kAudioMeterWindowWidth, kAudioMeterWindowHeight);
}

QRect toWidgetRect(const QRectF &yUp, double viewHeight)
{
    // A frame 100 high at y 290 in a view 400 high gets top 400 − 290 − 100 = 10.
    const double top = viewHeight - yUp.y() - yUp.height();
    // Whole points: a half-point centre rounds towards the left, the way the meter's strip is drawn.
    return QRect(int(std::floor(yUp.x())), int(std::lround(top)), int(std::lround(yUp.width())),
                 int(std::lround(yUp.height())));
}

}  // namespace VLRecorderGeometry
