#include "DotScreenFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

namespace {

// White where the pixel's straight luma exceeds the screen value, black elsewhere; the step's width
// is 1 − sharpness (at least a hundredth). The screen is squeezed into [step / 2, 1 − step / 2] so that
// white stays white and black black. Alpha is kept.
template <typename Screen>
ImageBuffer halftone(const ImageBuffer &source, const QRect &area, QString *error, double sharpness, Screen screen)
{
    const float softness = float(std::max(0.01, 1.0 - std::clamp(sharpness, 0.0, 1.0)));
    const QRect e = source.extent();
    return generatePixels(area, error, [&](int x, int y, float *out) {
        if (!e.contains(x, y)) {
            std::fill(out, out + 4, 0.0f);
            return;
        }
        const RgbaPixel p = source.pixel(x, y);
        const float luma = p.a > 0 ? (lumaRed * p.r + lumaGreen * p.g + lumaBlue * p.b) / p.a : 0.0f;
        const float s = softness / 2 + float(screen(x + 0.5, y + 0.5)) * (1 - softness);
        const float v = std::clamp((luma - s) / softness + 0.5f, 0.0f, 1.0f) * p.a;
        out[0] = out[1] = out[2] = v;
        out[3] = p.a;
    });
}

}  // namespace

QVariantMap DotScreenFilter::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputAngle"), 0.0}, {QStringLiteral("inputWidth"), 6.0}, {QStringLiteral("inputSharpness"), 0.7}};
}

std::optional<QRect> DotScreenFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

ImageBuffer DotScreenFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                   QString *error) const
{
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    const double angle = number(params, QStringLiteral("inputAngle"));
    const double width = std::max(1.0, number(params, QStringLiteral("inputWidth")));
    const double ca = std::cos(angle), sa = std::sin(angle), f = 2 * M_PI / width;
    return halftone(image(inputs, inputImageKey), area, error, number(params, QStringLiteral("inputSharpness")),
                    [=](double x, double y) {
                        const double dx = x - c.x(), dy = y - c.y();
                        const double u = ca * dx + sa * dy, v = -sa * dx + ca * dy;
                        return 0.5 + 0.25 * (std::cos(f * u) + std::cos(f * v));
                    });
}
