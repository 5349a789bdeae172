/*
 * Works out sizes and positions from its arguments alone and keeps no state. A negative zoom
 * selects a mode instead of a scale, so both sizing functions test for zoom >= 0 first. The movie
 * side ends in whole numbers, while the picture side keeps fractional sizes.
 */
#include "VLPageGeometry.h"

#include <QPointF>

#include <algorithm>
#include <cmath>

namespace VLPageGeometry {

QSize movieViewSize(double zoom, QSize natural, int controllerHeight, QSize visible, QSize current)
{
    // With a natural size of 320 × 240, zoom 1.5 and a controller 16 high, this gives 480 × 376:
    // the bar is added after scaling and does not grow with it.
    if (zoom >= 0) {
        if (natural.width() <= 0 || natural.height() <= 0)
            return QSize(SoundWidth, controllerHeight);
        // Whole device pixels, as the view is placed on them.
        return QSize(int(std::lround(natural.width() * zoom)),
                     int(std::lround(natural.height() * zoom)) + controllerHeight);
    }
    if (zoom == FitZoom)
        return QSize(std::max(0, visible.width() - Inset), std::max(0, visible.height() - Inset));
    return current;
}

QSize pageSize(QSize visible, QSize medium)
{
    return QSize(std::max(visible.width(), medium.width() + Inset),
                 std::max(visible.height(), medium.height() + Inset));
}

QPoint centredOrigin(QSize page, QSize medium)
{
    // floor() rounds down below zero too: a medium 5 wider than the page starts at -3, where
    // integer division would give -2.
    return QPoint(int(std::floor((page.width() - medium.width()) * 0.5)),
                  int(std::floor((page.height() - medium.height()) * 0.5)));
}

QSizeF pictureSize(double zoom, QSizeF natural, QSize visible)
{
    if (natural.width() <= 0 || natural.height() <= 0)
        return {};
    if (zoom >= 0)
        return natural * zoom;
    const double width = visible.width() - Inset;
    if (zoom == FitZoom) {
        const double height = visible.height() - Inset;
        // The tighter direction decides: an 800 × 300 picture in a 410 × 310 area has ratios 0.5
        // and 1, so it is drawn 400 × 150. A visible area smaller than Inset gives scale 0, not a
        // mirrored size.
        const double scale = std::max(0.0, std::min(width / natural.width(), height / natural.height()));
        return natural * scale;
    }
    // Any negative zoom other than FitZoom ends here, not just FitWidthZoom.
    const double w = std::max(0.0, width);
    return QSizeF(w, natural.height() * w / natural.width());
}

QPointF pictureOrigin(QSize visible, QSizeF picture, int pageHeight)
{
    const double x = std::max<double>(PictureMargin, std::ceil((visible.width() - picture.width()) * 0.5));
    // Measured from the bottom edge, as the margin is; turned into the page's top-down coordinates.
    const double fromBottom = std::max<double>(PictureMargin, std::ceil((visible.height() - picture.height()) * 0.5));
    // On a page 400 high with 300 visible, a picture 100 high lies 100 above the bottom, so its
    // top is at 200.
    return QPointF(x, pageHeight - fromBottom - picture.height());
}

}  // namespace VLPageGeometry
