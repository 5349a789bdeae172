#include "FilterChain.h"

#include "ImagingKernels.h"

#include <algorithm>

QString FilterChain::append(std::unique_ptr<ImageFilter> filter, const QVariantMap &params,
                            std::optional<QRect> areaWithoutBounds, bool *withoutBounds)
{
    return append(std::move(filter), params, ImageFilter::inputImageKey, {}, areaWithoutBounds, withoutBounds);
}

QString FilterChain::append(std::unique_ptr<ImageFilter> filter, const QVariantMap &params, const QString &chainedKey,
                            std::vector<Generated> others, std::optional<QRect> areaWithoutBounds, bool *withoutBounds)
{
    if (!filter)
        return QStringLiteral("no filter");
    const auto refuse = [&](const QString &why) { return QStringLiteral("%1: %2").arg(filter->name(), why); };
    QStringList keys{chainedKey};
    for (const Generated &other : others) {
        if (!other.generator || !other.generator->imageKeys().isEmpty())
            return refuse(QStringLiteral("%1 is not made by a generator").arg(other.key));
        keys << other.key;
    }
    QStringList wanted = filter->imageKeys();
    keys.sort();
    wanted.sort();
    if (keys != wanted)
        return refuse(QStringLiteral("needs other images than the one before it and those generated"));
    Step step;
    step.chained = chainedKey;
    if (const QString problem = filter->completeParameters(params, &step.params); !problem.isEmpty())
        return problem;
    for (Generated &other : others) {
        QVariantMap complete;
        if (const QString problem = other.generator->completeParameters(other.params, &complete); !problem.isEmpty())
            return problem;
        other.params = complete;
    }
    // Asking for the extent needs inputs of their extents; their memory is never touched.
    std::optional<QRect> output;
    {
        std::vector<ImageBuffer> shapes;
        shapes.reserve(others.size() + 1);
        ImageInputs inputs;
        QString problem;
        shapes.push_back(ImageBuffer::createUninitialized(extent(), &problem));
        inputs.insert(chainedKey, &shapes.back());
        for (const Generated &other : others) {
            shapes.push_back(ImageBuffer::createUninitialized(other.area, &problem));
            inputs.insert(other.key, &shapes.back());
        }
        for (const ImageBuffer &shape : shapes)
            if (shape.isNull())
                return refuse(problem);
        output = filter->outputExtent(inputs, step.params);
    }
    if (withoutBounds)
        *withoutBounds = !output;
    if (!output) {
        if (!areaWithoutBounds)
            return refuse(QStringLiteral("an output without bounds needs a rectangle"));
        output = areaWithoutBounds;
    }
    if (const QString problem = ImageBuffer::sizeProblem(output->width(), output->height()); !problem.isEmpty())
        return refuse(problem);
    step.output = *output;
    if (others.empty())
        step.rows = filter->pixelRowFunction(step.params);
    step.filter = std::move(filter);
    step.others = std::move(others);
    m_steps.push_back(std::move(step));
    return {};
}

std::vector<QRect> FilterChain::needs(const QRect &rows) const
{
    std::vector<QRect> made(m_steps.size() + 1);
    QRect wanted = rows;
    for (std::size_t k = m_steps.size(); k-- > 0;) {
        const Step &step = m_steps[k];
        made[k] = intersectedExtent(wanted, step.output);
        wanted = step.filter->regionOfInterest(step.chained, made[k], step.params);
    }
    made.back() = intersectedExtent(wanted, m_input);
    return made;
}

int FilterChain::bandHeight(const QRect &target, int bandPixels) const
{
    // What the band in the middle of the target makes at every step and reads: it reads its margins
    // whole, so it is the largest and decides the memory.
    const auto middle = [&](int rows) {
        const int y = target.y() + std::max(0, (target.height() - rows) / 2);
        return needs(QRect(target.x(), y, target.width(), rows));
    };
    // As for one filter: bands of about bandPixels output pixels, fewer rows where the chain reads
    // many rows around each band.
    int band = std::max(1, bandPixels / std::max(1, target.width()));
    const auto readPixels = [&](int rows) {
        const QRect read = middle(rows).back();
        return qint64(read.width()) * read.height();
    };
    while (band > 16 && readPixels(band) > 2 * qint64(bandPixels))
        band /= 2;
    // But tall enough that no step is made more than twice over: the rows a step makes for a band
    // against the rows the band adds to it (its margins are made again by the next band). Measured in
    // each step's own rows, so a step that scales counts right; a step that reads its whole input
    // grows the band to the whole target, made once.
    const auto madeTwiceOver = [&](int rows) {
        const std::vector<QRect> once = middle(rows), twice = middle(2 * rows);
        for (std::size_t k = 0; k < once.size(); ++k)
            if (once[k].height() > 2 * std::max(1, twice[k].height() - once[k].height()))
                return true;
        return false;
    };
    while (band < target.height() && madeTwiceOver(band))
        band *= 2;
    if (band >= target.height() || middle(band).back().height() >= m_input.height())
        return target.height();
    // Bands of one height, so that each band's buffers have the sizes of the one before's and are
    // taken again from the pool.
    const int bands = (target.height() + band - 1) / band;
    return (target.height() + bands - 1) / bands;
}

ImageBuffer FilterChain::renderBand(const QImage &picture, const QRect &rows, QString *error) const
{
    const std::vector<QRect> made = needs(rows);
    ImageBuffer current = made.back().isEmpty() ? ImageBuffer::create(made.back(), error)
                                                : ImageBuffer::fromQImage(picture, made.back(), error);
    for (std::size_t k = 0; k < m_steps.size() && !current.isNull(); ++k) {
        const Step &step = m_steps[k];
        if (made[k].isEmpty()) {
            // Nothing of this step is needed here: what the next one reads of it is transparent.
            current = ImageBuffer::create(made[k], error);
        } else if (step.rows && current.extent() == made[k]) {
            parallelRows(current.height(), current.width(), [&](int begin, int end) {
                for (int r = begin; r < end; ++r)
                    step.rows(current.row(r), current.width());
            });
        } else {
            // The other images over just what the step reads of them.
            std::vector<ImageBuffer> generated;
            generated.reserve(step.others.size());
            ImageInputs inputs{{step.chained, &current}};
            for (const Generated &other : step.others) {
                const QRect part = intersectedExtent(step.filter->regionOfInterest(other.key, made[k], step.params), other.area);
                if (part.isEmpty()) {
                    generated.push_back(ImageBuffer::create(part, error));
                } else {
                    FilterResult piece = other.generator->apply({}, other.params, part);
                    if (!piece.ok()) {
                        if (error)
                            *error = piece.error;
                        return {};
                    }
                    generated.push_back(std::move(piece.image));
                }
                if (generated.back().isNull())
                    return {};
                inputs.insert(other.key, &generated.back());
            }
            FilterResult result = step.filter->apply(inputs, step.params, made[k]);
            if (!result.ok()) {
                if (error)
                    *error = result.error;
                return {};
            }
            current = std::move(result.image);
        }
    }
    return current;
}

QImage FilterChain::applyToBitmap(const QImage &picture, const QRect &target, QString *error, int bandPixels) const
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    if (picture.isNull() || picture.size() != m_input.size())
        return fail(QStringLiteral("the picture is not the chain's input"));
    if (target.isEmpty())
        return fail(QStringLiteral("nothing to make"));
    QImage result(target.width(), target.height(), QImage::Format_RGBA8888_Premultiplied);
    if (result.isNull())
        return fail(QStringLiteral("not enough memory for a bitmap of %1 × %2").arg(target.width()).arg(target.height()));
    // Bands write only the chain's extent; the rest of the target stays transparent.
    const QRect inside = intersectedExtent(target, extent());
    if (inside != target)
        result.fill(Qt::transparent);
    if (inside.isEmpty())
        return result;
    const int band = bandHeight(inside, bandPixels);
    const int top = inside.y() + inside.height();
    for (int y0 = inside.y(); y0 < top; y0 += band) {
        const ImageBuffer made = renderBand(picture, QRect(inside.x(), y0, inside.width(), std::min(band, top - y0)), error);
        if (made.isNull())
            return {};
        made.drawInto(result, target.topLeft());
    }
    return result;
}
