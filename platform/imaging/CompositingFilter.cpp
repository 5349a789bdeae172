/*
 * Lays one premultiplied image over another, with the mode chosen at construction deciding both
 * the output's extent and how the source is weighted. Both modes share one loop in render().
 */
#include "CompositingFilter.h"

#include "ImagingKernels.h"

QString CompositingFilter::name() const
{
    return m_mode == Mode::SourceOver ? QStringLiteral("SourceOverCompositing") : QStringLiteral("SourceAtopCompositing");
}

std::optional<QRect> CompositingFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    const QRect background = image(inputs, backgroundImageKey).extent();
    // Source-atop ends with exactly the background's alpha, since Sa × Da + Da × (1 − Sa) = Da, so
    // nothing can appear beyond the background.
    if (m_mode == Mode::SourceAtop)
        return background;
    return unitedExtent(image(inputs, inputImageKey).extent(), background);
}

ImageBuffer CompositingFilter::render(const ImageInputs &inputs, const QVariantMap &, const QRect &area,
                                      QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    const ImageBuffer &background = image(inputs, backgroundImageKey);
    ImageBuffer output = ImageBuffer::create(area, error);
    if (output.isNull())
        return output;
    const bool atop = m_mode == Mode::SourceAtop;
    parallelRows(area.height(), area.width(), [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            // Output rows count from 0 while the images are read at plane coordinates, hence the
            // offset. Each pass writes only its own row, so ranges can run in parallel without a
            // lock.
            const int y = area.y() + r;
            float *out = output.row(r);
            for (int x = 0; x < area.width(); ++x) {
                const RgbaPixel s = source.pixel(area.x() + x, y);
                const RgbaPixel d = background.pixel(area.x() + x, y);
                // With Sa = 0.4 and Da = 0.5, source-over gives alpha 0.4 + 0.5 × 0.6 = 0.7, and
                // source-atop gives 0.2 + 0.3 = 0.5.
                const float sourceWeight = atop ? d.a : 1.0f;
                const float keep = 1.0f - s.a;
                out[4 * x] = s.r * sourceWeight + d.r * keep;
                out[4 * x + 1] = s.g * sourceWeight + d.g * keep;
                out[4 * x + 2] = s.b * sourceWeight + d.b * keep;
                out[4 * x + 3] = s.a * sourceWeight + d.a * keep;
            }
        }
    });
    return output;
}
