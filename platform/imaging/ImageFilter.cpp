#include "ImageFilter.h"

#include "AffineTransformFilter.h"
#include "BlendWithMaskFilter.h"
#include "ColorControlsFilter.h"
#include "ColorInvertFilter.h"
#include "CompositingFilter.h"
#include "ConstantColorGenerator.h"
#include "CropFilter.h"
#include "ExposureAdjustFilter.h"
#include "GaussianBlurFilter.h"
#include "HueAdjustFilter.h"
#include "LanczosScaleFilter.h"
#include "UnsharpMaskFilter.h"

#include <QColor>
#include <QRectF>
#include <QTransform>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using Maker = std::function<std::unique_ptr<ImageFilter>()>;

const std::vector<std::pair<QString, Maker>> &makers()
{
    static const std::vector<std::pair<QString, Maker>> all = {
        {QStringLiteral("ColorControls"), [] { return std::make_unique<ColorControlsFilter>(); }},
        {QStringLiteral("HueAdjust"), [] { return std::make_unique<HueAdjustFilter>(); }},
        {QStringLiteral("ExposureAdjust"), [] { return std::make_unique<ExposureAdjustFilter>(); }},
        {QStringLiteral("ColorInvert"), [] { return std::make_unique<ColorInvertFilter>(); }},
        {QStringLiteral("GaussianBlur"), [] { return std::make_unique<GaussianBlurFilter>(); }},
        {QStringLiteral("UnsharpMask"), [] { return std::make_unique<UnsharpMaskFilter>(); }},
        {QStringLiteral("ConstantColorGenerator"), [] { return std::make_unique<ConstantColorGenerator>(); }},
        {QStringLiteral("Crop"), [] { return std::make_unique<CropFilter>(); }},
        {QStringLiteral("SourceOverCompositing"),
         [] { return std::make_unique<CompositingFilter>(CompositingFilter::Mode::SourceOver); }},
        {QStringLiteral("SourceAtopCompositing"),
         [] { return std::make_unique<CompositingFilter>(CompositingFilter::Mode::SourceAtop); }},
        {QStringLiteral("LanczosScaleTransform"), [] { return std::make_unique<LanczosScaleFilter>(); }},
        {QStringLiteral("AffineTransform"), [] { return std::make_unique<AffineTransformFilter>(); }},
        {QStringLiteral("BlendWithMask"), [] { return std::make_unique<BlendWithMaskFilter>(); }},
    };
    return all;
}

// Whether `given` can stand for a parameter whose default is `model`.
QString checkType(const QString &key, const QVariant &model, const QVariant &given)
{
    const int type = model.metaType().id();
    if (type == QMetaType::Double) {
        bool ok = false;
        const double v = given.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return QStringLiteral("%1 is not a finite number").arg(key);
        return {};
    }
    if (type == QMetaType::QColor) {
        if (given.metaType().id() != QMetaType::QColor || !given.value<QColor>().isValid())
            return QStringLiteral("%1 is not a colour").arg(key);
        return {};
    }
    if (type == QMetaType::QRectF) {
        if (given.metaType().id() != QMetaType::QRectF && given.metaType().id() != QMetaType::QRect)
            return QStringLiteral("%1 is not a rectangle").arg(key);
        const QRectF r = given.toRectF();
        if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width()) || !std::isfinite(r.height()))
            return QStringLiteral("%1 is not a finite rectangle").arg(key);
        return {};
    }
    if (type == QMetaType::QTransform) {
        if (given.metaType().id() != QMetaType::QTransform)
            return QStringLiteral("%1 is not a transform").arg(key);
        const QTransform t = given.value<QTransform>();
        for (double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
            if (!std::isfinite(v))
                return QStringLiteral("%1 is not a finite transform").arg(key);
        return {};
    }
    return {};
}

}  // namespace

std::unique_ptr<ImageFilter> ImageFilter::create(const QString &name)
{
    for (const auto &[known, make] : makers())
        if (known == name)
            return make();
    return nullptr;
}

QStringList ImageFilter::names()
{
    QStringList result;
    for (const auto &entry : makers())
        result << entry.first;
    return result;
}

QRect ImageFilter::regionOfInterest(const QString &, const QRect &outputRect, const QVariantMap &) const
{
    return outputRect;
}

QString ImageFilter::checkParameters(const QVariantMap &) const
{
    return {};
}

FilterResult ImageFilter::apply(const ImageInputs &inputs, const QVariantMap &params, std::optional<QRect> area) const
{
    FilterResult result;
    for (const QString &key : imageKeys()) {
        const ImageBuffer *input = inputs.value(key);
        if (!input || input->isNull()) {
            result.error = QStringLiteral("%1: %2 is missing").arg(name(), key);
            return result;
        }
    }
    QVariantMap complete = defaults();
    for (auto it = complete.begin(); it != complete.end(); ++it) {
        if (!params.contains(it.key()))
            continue;
        const QVariant given = params.value(it.key());
        const QString problem = checkType(it.key(), it.value(), given);
        if (!problem.isEmpty()) {
            result.error = QStringLiteral("%1: %2").arg(name(), problem);
            return result;
        }
        // Numbers are stored as doubles so render() can read every form the same way.
        it.value() = it.value().metaType().id() == QMetaType::Double ? QVariant(given.toDouble()) : given;
    }
    if (const QString problem = checkParameters(complete); !problem.isEmpty()) {
        result.error = QStringLiteral("%1: %2").arg(name(), problem);
        return result;
    }
    if (!area) {
        area = outputExtent(inputs, complete);
        if (!area) {
            result.error = QStringLiteral("%1: an output without bounds needs a rectangle").arg(name());
            return result;
        }
    }
    if (const QString problem = ImageBuffer::sizeProblem(area->width(), area->height()); !problem.isEmpty()) {
        result.error = QStringLiteral("%1: %2").arg(name(), problem);
        return result;
    }
    QString error;
    result.image = render(inputs, complete, *area, &error);
    if (result.image.isNull())
        result.error = QStringLiteral("%1: %2").arg(name(), error.isEmpty() ? QStringLiteral("failed") : error);
    return result;
}

QRect unitedExtent(const QRect &a, const QRect &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    const int x0 = std::min(a.x(), b.x()), y0 = std::min(a.y(), b.y());
    const int x1 = std::max(a.x() + a.width(), b.x() + b.width());
    const int y1 = std::max(a.y() + a.height(), b.y() + b.height());
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

QRect intersectedExtent(const QRect &a, const QRect &b)
{
    const int x0 = std::max(a.x(), b.x()), y0 = std::max(a.y(), b.y());
    const int x1 = std::min(a.x() + a.width(), b.x() + b.width());
    const int y1 = std::min(a.y() + a.height(), b.y() + b.height());
    if (x1 <= x0 || y1 <= y0)
        return QRect(a.x(), a.y(), 0, 0);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}
