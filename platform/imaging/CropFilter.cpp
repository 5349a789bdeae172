/*
 * Cuts the image down purely through outputExtent(); render() copies the area it is given and
 * never looks at the rectangle.
 */
#include "CropFilter.h"

#include "ImagingKernels.h"

#include <QRectF>
#include <cmath>

QVariantMap CropFilter::defaults() const
{
    return {{QStringLiteral("inputRectangle"), QRectF(-1e9, -1e9, 2e9, 2e9)}};
}

std::optional<QRect> CropFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &params) const
{
    const QRect src = image(inputs, inputImageKey).extent();
    // A rectangle with negative width or height is flipped to cover the same region with positive
    // sizes.
    const QRectF r = params.value(QStringLiteral("inputRectangle")).toRectF().normalized();
    // Clamp to the input first, so a huge rectangle cannot overflow an int.
    const double x0 = std::max(double(src.x()), std::floor(r.left()));
    const double y0 = std::max(double(src.y()), std::floor(r.top()));
    const double x1 = std::min(double(src.x()) + src.width(), std::ceil(r.right()));
    const double y1 = std::min(double(src.y()) + src.height(), std::ceil(r.bottom()));
    // The isEmpty() test matters for a rectangle of no width at a fractional position: left and
    // right both 10.5 round outward to 10 and 11, which would otherwise keep a column.
    if (x1 <= x0 || y1 <= y0 || r.isEmpty())
        return QRect(src.x(), src.y(), 0, 0);
    return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

ImageBuffer CropFilter::render(const ImageInputs &inputs, const QVariantMap &, const QRect &area,
                               QString *error) const
{
    return mapPixels(image(inputs, inputImageKey), area, error, [](float *) {});
}
