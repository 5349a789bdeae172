#pragma once
// The one reducer of pictures to the resolution they are prepared at: a photo's fill image, the
// picture of an opened page and the page background all go through it, so that a picture reduced
// on opening and one reduced after a resize come out alike. The rule itself (a change only when the
// picture holds more than 1.1 times the detail needed) is the platform's ImageDownsampling.
#include <QImage>
#include <QSizeF>

class ASImageDownsampler
{
public:
    // The picture itself, or a copy reduced to `dpi` at `drawingSize` (points). Vector pictures are
    // passed with `isVector` and never change: they are drawn at whatever resolution is asked of them.
    static QImage downsampleImage(const QImage &image, const QSizeF &drawingSize, double dpi, bool isVector = false);
    // The same at the display resolution in force (ASImageDisplayDPI).
    static QImage downsampleImage(const QImage &image, const QSizeF &drawingSize, bool isVector = false);
};
