// The graphic's side of the effects renderer (ASEffectsRenderer.h): the picture a graphic shows is
// rendered from its settings and kept in its caches. On screen the result is drawn directly
// (cachedCIImage); for print it is a bitmap at the source's full resolution (cachedImage). The
// graphic's filters keep the size-dependent inputs of the last run, so that each reads what it last
// rendered with.
#include "ASGraphic.h"

#include "ASEffectsRenderer.h"
#include "ASImageFilter.h"

#include <cmath>

namespace {

bool sameImage(const QImage &a, const QImage &b)
{
    return a.cacheKey() == b.cacheKey();
}

void keepInputs(ASImageFilter *filter, const QVariantMap &inputs)
{
    if (!filter)
        return;
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
        filter->setValue(it.key(), it.value());
}

}  // namespace

QImage ASGraphic::bitmapImageRepFromCIImage(const ImageBuffer &image, const QPointF &offset)
{
    // The platform draws filter results directly, so the bitmap is the image itself; the offset only
    // mattered where a result had to be drawn into a bitmap by hand.
    (void)offset;
    if (image.isNull())
        return QImage();
    return image.toQImage(image.extent());
}

void ASGraphic::applyEffectsToImage(const QImage &source, bool isCroppedImage, const QSizeF &finalImageSize,
                                    bool aboutToPrint, double drawingZoom)
{
    EffectsRenderer::Target target;
    target.finalSize = finalImageSize;
    target.drawnSize = m_bounds.size() * usableZoom(drawingZoom);
    target.cropped = isCroppedImage;
    target.forPrint = aboutToPrint;
    if (sameImage(source, m_image))
        target.vectorSource = fillImageSourceData();
    const EffectsRenderer::Result result = EffectsRenderer::render(*this, source, target);

    m_cachedImage = result.image;
    m_cachedCIImage = result.screenImage;
    if (result.perspectiveOffset)
        m_perspectiveDrawingOffset = *result.perspectiveOffset;
    if (result.sharpnessRadius)
        keepInputs(m_sharpnessFilter.get(), {{QStringLiteral("inputRadius"), *result.sharpnessRadius}});
    if (result.blurRadius)
        keepInputs(m_blurFilter.get(), {{QStringLiteral("inputRadius"), *result.blurRadius}});
    for (qsizetype index = 0; index < result.effectInputs.size() && index < m_effectFilters.size(); ++index)
        if (!m_effectFilters.at(index).isEmpty())
            keepInputs(m_effectFilters.at(index).first().get(), result.effectInputs.at(index));
}
