/*
 * Fills whatever rectangle is asked for with a single premultiplied colour, reading no input
 * image.
 */
#include "ConstantColorGenerator.h"

#include <QColor>

QVariantMap ConstantColorGenerator::defaults() const
{
    return {{QStringLiteral("inputColor"), QColor(Qt::black)}};
}

std::optional<QRect> ConstantColorGenerator::outputExtent(const ImageInputs &, const QVariantMap &) const
{
    return std::nullopt;
}

ImageBuffer ConstantColorGenerator::render(const ImageInputs &, const QVariantMap &params, const QRect &area,
                                           QString *error) const
{
    ImageBuffer output = ImageBuffer::create(area, error);
    if (output.isNull())
        return output;
    // Converted to RGB first, since a QColor may hold another model such as HSV.
    const QColor color = params.value(QStringLiteral("inputColor")).value<QColor>().toRgb();
    const float a = float(color.alphaF());
    // Pure red at alpha 0.5 is stored as (0.5, 0, 0, 0.5).
    output.fill({float(color.redF()) * a, float(color.greenF()) * a, float(color.blueF()) * a, a});
    return output;
}
