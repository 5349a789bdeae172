#pragma once
// Holding a picture at the resolution it is shown at. A photo placed on a page is kept in memory, and
// stored as its reduced copy, with only as many pixels as the display (or print) resolution needs at the
// size it is drawn; a picture already close to that resolution is left alone, since reducing it would
// lose detail and gain little.
//
// The rule, for a picture of pw × ph pixels drawn at w × h points and a resolution of dpi:
//   r = min(pw / w, ph / h)                 pixels per point on the limiting side
//   effective = integer part of r × 72      the picture's resolution at that size
//   q = effective / dpi
// When q is at most 1.1 the picture is answered unchanged (the very same image). Otherwise it is
// scaled with the Lanczos-3 filter to round(w × dpi / 72) × round(h × dpi / 72) pixels (at least one
// a side): the whole picture fills the drawing size, as it will be drawn.
//
// The result is Format_RGB32 for a picture without alpha and Format_ARGB32_Premultiplied otherwise.
// A null picture, a drawing size that is not positive and finite, or a dpi of 0 or less change
// nothing. When the reduction cannot be made (the picture is too large for the filter's buffers, or
// memory runs out) the picture is answered unchanged and *error says why.
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

// The pixel size the picture would be reduced to, or an empty size when the rule leaves it unchanged.
QSize downsampledImageSize(const QSize &pixels, const QSizeF &drawingSize, int dpi);

// The picture itself, or a copy reduced to `dpi` at `drawingSize` (points) as described above.
QImage downsampleImage(const QImage &image, const QSizeF &drawingSize, int dpi, QString *error = nullptr);

// The picture scaled with the same filter to exactly `target` pixels (a decoder's reduced picture
// brought to the size the rule asks of the whole one), in the result's form described above. An empty
// target or a picture already that size change nothing; on a fault the picture is answered unchanged
// and *error says why.
QImage scaleImageToSize(const QImage &image, const QSize &target, QString *error = nullptr);
