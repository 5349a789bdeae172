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

    // A picture file as downsampleImage would leave it once read whole: the picture itself when the
    // rule keeps it, else its reduction (*reduced says which). A JPEG that is to be reduced is decoded
    // at the decoder's largest reduction that keeps at least the reduced size and then brought to it
    // exactly, which spares most of the decoding and all of the full-size picture. Only plain JPEG and
    // PNG files are read here (safe to read on any thread, so a page's photos can be read together);
    // for anything else, or a file that cannot be read, a null picture: the caller reads it its own way.
    static QImage readPlainPictureFile(const QString &path, const QSizeF &drawingSize, double dpi, bool *reduced);
    // A plain JPEG or PNG file read whole, as ASGraphic::readImageFile reads it; null for anything else.
    static QImage readPlainPictureFile(const QString &path);
    // Whether the file begins as a JPEG or PNG picture does: such a file is read the same on any thread.
    static bool isPlainPictureFile(const QString &path);
};
