/*
 * Resamples an image through an affine matrix, with a separate exact path for shifts by whole
 * pixels. outputExtent carries the input rectangle forward through the matrix, while
 * regionOfInterest and the bilinear path of render go back through its inverse, which
 * checkParameters has to have accepted first. outputExtent and render both branch on
 * isWholeTranslation, so they must keep agreeing on what counts as a shift.
 */
#include "AffineTransformFilter.h"

#include "ImagingKernels.h"

#include <QRectF>
#include <QTransform>
#include <cmath>

namespace {

QTransform transformOf(const QVariantMap &params)
{
    return params.value(QStringLiteral("inputTransform")).value<QTransform>();
}

// Floor on the near sides and ceil on the far ones: 0.2 to 3.1 becomes x 0, width 4.
QRect outward(const QRectF &r)
{
    // Limits the values before the int conversions, which are undefined out of range; the widest
    // span, 2e9, still fits an int.
    const auto fit = [](double v) { return std::clamp(v, -1e9, 1e9); };
    const double x0 = fit(std::floor(r.left())), y0 = fit(std::floor(r.top()));
    const double x1 = fit(std::ceil(r.right())), y1 = fit(std::ceil(r.bottom()));
    return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

bool isWholeTranslation(const QTransform &t)
{
    // type() rules out scaling, rotation and shear; a dx of 2.0 then passes, while 2.5 goes to the
    // bilinear path.
    return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
}

}  // namespace

QVariantMap AffineTransformFilter::defaults() const
{
    return {{QStringLiteral("inputTransform"), QTransform()}};
}

QString AffineTransformFilter::checkParameters(const QVariantMap &params) const
{
    const QTransform t = transformOf(params);
    if (!t.isAffine())
        return QStringLiteral("inputTransform is not affine");
    if (!t.isInvertible() || std::abs(t.determinant()) < 1e-12)
        return QStringLiteral("inputTransform cannot be inverted");
    return {};
}

std::optional<QRect> AffineTransformFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &params) const
{
    const QRect src = image(inputs, inputImageKey).extent();
    const QTransform t = transformOf(params);
    if (isWholeTranslation(t))
        return QRect(src.x() + int(t.dx()), src.y() + int(t.dy()), src.width(), src.height());
    return outward(t.mapRect(QRectF(src.x(), src.y(), src.width(), src.height())));
}

QRect AffineTransformFilter::regionOfInterest(const QString &, const QRect &outputRect, const QVariantMap &params) const
{
    const QTransform inverse = transformOf(params).inverted();
    // The extra pixel on each side covers the neighbours a bilinear sample reads around the mapped
    // point.
    return outward(inverse.mapRect(QRectF(outputRect.x(), outputRect.y(), outputRect.width(), outputRect.height())))
        .adjusted(-1, -1, 1, 1);
}

ImageBuffer AffineTransformFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                          QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    const QTransform t = transformOf(params);
    if (isWholeTranslation(t)) {
        // Reads the area shifted back into input coordinates with an operation that changes
        // nothing, then relabels the origin: with dx 3, an area starting at 10 reads from 7 and is
        // set back to 10.
        ImageBuffer moved = mapPixels(source, area.translated(-int(t.dx()), -int(t.dy())), error, [](float *) {});
        if (!moved.isNull())
            moved.setOrigin(area.x(), area.y());
        return moved;
    }
    ImageBuffer output = ImageBuffer::create(area, error);
    if (output.isNull())
        return output;
    const QTransform inverse = t.inverted();
    const QRect src = source.extent();
    parallelRows(area.height(), area.width(), [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            float *out = output.row(r);
            for (int x = 0; x < area.width(); ++x) {
                const QPointF p = inverse.map(QPointF(area.x() + x + 0.5, area.y() + r + 0.5));
                // Bilinear between the four pixel centres around p.
                const double fx = p.x() - 0.5 - src.x(), fy = p.y() - 0.5 - src.y();
                // Past these limits all four neighbours lie outside the source, so the pixel keeps
                // what create gave it. An fx of −0.5 still passes and takes column 0 at half
                // weight.
                if (fx <= -1 || fy <= -1 || fx >= src.width() || fy >= src.height())
                    continue;
                // floor, since a cast alone truncates towards zero: fx = −0.25 must give ix −1 and
                // ax 0.75, not ix 0 with a negative weight.
                const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
                const float ax = float(fx - ix), ay = float(fy - iy);
                const RgbaPixel p00 = source.pixel(src.x() + ix, src.y() + iy);
                const RgbaPixel p10 = source.pixel(src.x() + ix + 1, src.y() + iy);
                const RgbaPixel p01 = source.pixel(src.x() + ix, src.y() + iy + 1);
                const RgbaPixel p11 = source.pixel(src.x() + ix + 1, src.y() + iy + 1);
                const auto mix = [&](float a, float b, float c, float d) {
                    return (a * (1 - ax) + b * ax) * (1 - ay) + (c * (1 - ax) + d * ax) * ay;
                };
                out[4 * x] = mix(p00.r, p10.r, p01.r, p11.r);
                out[4 * x + 1] = mix(p00.g, p10.g, p01.g, p11.g);
                out[4 * x + 2] = mix(p00.b, p10.b, p01.b, p11.b);
                out[4 * x + 3] = mix(p00.a, p10.a, p01.a, p11.a);
            }
        }
    });
    return output;
}
