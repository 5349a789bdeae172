#pragma once
// A chain of filters, each taking the one before's output as its input image (the first takes an 8-bit
// picture), run from the picture's bytes to an 8-bit bitmap in bands of output rows, so that no float
// buffer of the whole picture exists.
//
//     FilterChain chain(picture.size());
//     chain.append(ImageFilter::create(QStringLiteral("SepiaTone")), {});
//     chain.append(ImageFilter::create(QStringLiteral("GaussianBlur")), {{"inputRadius", 16.0}});
//     QImage out = chain.applyToBitmap(picture, QRect(QPoint(0, 0), picture.size()));
//
// For each band the rows it needs are walked back through the chain (each step's regionOfInterest,
// clipped to the extent of the image that step reads), and each step is made over just the rectangle
// the next one reads. The result is the one of applying the steps one after the other to whole
// buffers: every step is made only within its output extent, as apply() makes it, and pixels outside
// an extent are transparent. A pixel-by-pixel step runs in place on the band it is given.
//
// Steps take the image before them and, at most, images a generator makes over a given area (a
// colour to lay the picture over); a filter that needs other images is refused by append().
// Bands are tall enough that no step is made more than twice over for the rows around them that the
// steps after it read; a chain with a step that reads its whole input (a distortion) is made in one
// band, the work and memory of whole buffers.
#include "ImageFilter.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class FilterChain
{
public:
    // A chain over a picture of that size, at the origin as ImageBuffer::fromQImage places it.
    explicit FilterChain(const QSize &picture) : m_input(QPoint(0, 0), picture) {}

    // Adds a step after the last. `areaWithoutBounds` is where a step whose output has no bounds is
    // made (as apply() needs an area for it); *withoutBounds tells whether it had none. Answers why
    // the step is refused, as apply() would refuse it on an input of the chain's extent (unknown
    // parameters' values, a size too large, images other than the one input), and then leaves the
    // chain as it was.
    QString append(std::unique_ptr<ImageFilter> filter, const QVariantMap &params,
                   std::optional<QRect> areaWithoutBounds = std::nullopt, bool *withoutBounds = nullptr);

    // A step's other image: what `generator` (a filter of no images, such as a constant colour) makes
    // over `area`, made for each band over just the part the step reads.
    struct Generated
    {
        QString key;
        std::unique_ptr<ImageFilter> generator;
        QVariantMap params;
        QRect area;
    };
    // As above, for a step that takes the chain so far as its image `chainedKey` and generated images
    // as its others (a picture composited over or under a colour).
    QString append(std::unique_ptr<ImageFilter> filter, const QVariantMap &params, const QString &chainedKey,
                   std::vector<Generated> others, std::optional<QRect> areaWithoutBounds = std::nullopt,
                   bool *withoutBounds = nullptr);

    bool isEmpty() const { return m_steps.empty(); }
    // The extent of the last step's output (the input's with no steps).
    QRect extent() const { return m_steps.empty() ? m_input : m_steps.back().output; }

    // The chain's output over `target` (y up) as a Format_RGBA8888_Premultiplied bitmap of the
    // target's size, its top-left pixel the top-left of the target; pixels outside the chain's extent
    // are transparent. `picture` must have the chain's picture size. Null, with *error set, when a step fails.
    // A band holds about bandPixels output pixels.
    QImage applyToBitmap(const QImage &picture, const QRect &target, QString *error = nullptr,
                         int bandPixels = defaultBandPixels) const;

    static constexpr int defaultBandPixels = 1 << 20;

private:
    struct Step
    {
        std::unique_ptr<ImageFilter> filter;
        QVariantMap params;  // complete and checked
        QString chained;  // the key of the image made by the steps before
        std::vector<Generated> others;  // their parameters complete and checked
        QRect output;  // extent of what it makes
        ImageFilter::PixelRowFunction rows;  // for a pixel-by-pixel step of one image
    };

    // The rectangle each step makes for `rows` of the last step's output, first step first, each cut
    // to the step's extent; the rectangle read from the picture comes last.
    std::vector<QRect> needs(const QRect &rows) const;
    int bandHeight(const QRect &target, int bandPixels) const;
    // One band: the picture's part read, the steps made in turn.
    ImageBuffer renderBand(const QImage &picture, const QRect &rows, QString *error) const;

    QRect m_input;
    std::vector<Step> m_steps;
};
