#pragma once
// The effects renderer: the picture a graphic shows, made from a source image through the graphic's six
// adjustments, its effect list in order, the backdrop and the tint, and cut or scaled back to the
// working size. It is a function of the graphic's settings, which it reads and never changes, and of
// the target it renders for; the graphic keeps the result (ASGraphic::applyEffectsToImage).
//
// - Nothing to do (no adjustment, no effect, or effects skipped): the result is the source itself, or
//   a copy of it at the final size when the size differs or the graphic draws a shadow or turns.
// - On screen the effects see the picture scaled to the integer parts of the final size and the result
//   is drawn directly (screenImage); for print they see the source's full resolution and the result
//   is a bitmap (image). A vector source, or one without pixels, is first drawn at the drawn size.
//   A bitmap reduced for the screen is reduced once: the last few reductions are kept, by the
//   picture's cache key and the size, for the runs that follow (every step of a slider drag).
// - The size-dependent inputs of the graphic's filters (the sharpening and blur radii, each effect's
//   inputs from its table row, the perspective's corners) are worked out for every run over copies of
//   those filters, and handed back with the result.
// - A step whose filter refuses its values is left out; a failure past the decision leaves the source
//   to be drawn as it is.
// - Where every step allows it the work runs in bands of about bandPixels pixels, from the picture's
//   bytes to the result's, so that a full-resolution photo never exists as whole float buffers
//   (sixteen bytes a pixel for each step's input and output); the other chains run over whole
//   buffers, with the same result.
#include "FilterChain.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QVariantMap>

#include <optional>

class ASGraphic;

namespace EffectsRenderer {

// Bands twice the chain's usual size: the steps before a blur are made again over the blur's margins
// for every band, and taller bands make that a smaller share (a seventh less time for a 4000 × 3000
// photo, for some 30 MB more).
constexpr int DefaultBandPixels = 2 * FilterChain::defaultBandPixels;

struct Target {
    // The size the picture is drawn at, in pixels.
    QSizeF finalSize;
    // The graphic's bounds at the zoom it is drawn at: the size a vector source, or one without
    // pixels, is drawn at before the effects.
    QSizeF drawnSize;
    // The source is the fill image of a shape that shows part of it (its crop rectangles apply).
    bool cropped = false;
    bool forPrint = false;
    // The PDF or EPS bytes the source was made from; empty for a bitmap source.
    QByteArray vectorSource;
    int bandPixels = DefaultBandPixels;
};

struct Result {
    // What the graphic keeps as its cached image: the source itself, its own copy, or, for print, the
    // rendered bitmap; null when there is nothing to draw.
    QImage image;
    // The rendered result drawn directly on screen; null for print and when nothing was rendered.
    QImage screenImage;
    // Where the perspective's result started before it was moved to the origin; unset when the run
    // decided there was nothing to render.
    std::optional<QPointF> perspectiveOffset;
    // The inputs this run worked out for the graphic's filters: the radius of the sharpening or the
    // blur that rendered, and each effect's by its index (empty where it got none).
    std::optional<double> sharpnessRadius;
    std::optional<double> blurRadius;
    QList<QVariantMap> effectInputs;
};

Result render(const ASGraphic &graphic, const QImage &source, const Target &target);

}  // namespace EffectsRenderer
