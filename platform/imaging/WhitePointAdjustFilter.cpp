/*
 * Tints the image by scaling red, green and blue with three factors fixed before the pixels are
 * visited.
 */
#include "WhitePointAdjustFilter.h"

#include "ImagingKernels.h"

#include <QColor>
#include <algorithm>
#include <cmath>

QVariantMap WhitePointAdjustFilter::defaults() const
{
    return {{QStringLiteral("inputColor"), QColor(Qt::white)}};
}

std::optional<QRect> WhitePointAdjustFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

ImageBuffer WhitePointAdjustFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                          QString *error) const
{
    // Converting first gives usable components for a colour stored as HSV or CMYK too.
    const QColor white = params.value(QStringLiteral("inputColor")).value<QColor>().toRgb();
    const float m[3] = {float(white.redF()), float(white.greenF()), float(white.blueF())};
    return mapPixels(image(inputs, inputImageKey), area, error, [=](float *p) {
        // Alpha is left out; scaling premultiplied values equals scaling the straight colour, so
        // no unpremultiplying is needed.
        for (int i = 0; i < 3; ++i)
            p[i] *= m[i];
    });
}
