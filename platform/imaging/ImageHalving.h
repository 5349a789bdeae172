#pragma once
// Halving a picture both ways by averaging each 2 × 2 block of pixels: the reduction Qt's smooth
// scaling makes of a picture to exactly half its size, in one pass that reads each pixel once and
// needs no conversion of the whole picture first.
//
//     QImage half = halvedImage(photo);   // null when the picture cannot be halved this way
//     QImage less = halvedWhileAtLeast(photo, thumbnail, 2, &halvings);
//
// Only a picture whose sides are both even (and at least 2) is halved, and only in the 32-bit forms:
// RGB32, ARGB32 and ARGB32_Premultiplied, RGBX8888, RGBA8888 and RGBA8888_Premultiplied. The channels
// are averaged premultiplied (a picture with alpha is premultiplied on the way) and rounded to the
// nearest; the result is Format_RGB32 for a picture without an alpha channel, else
// Format_ARGB32_Premultiplied — the forms Qt's drawing and scaling take without a copy. Anything else
// (odd sides, other formats, no memory) answers a null image, and the caller scales some other way.
#include <QImage>

QImage halvedImage(const QImage &image);

// The picture halved as often as each result stays at least `times` × `target` on both sides and can
// be halved exactly; *factor is multiplied by 2 for each halving. A scaling filter that reads every
// pixel under its kernel then reads from far fewer pixels for nearly the same result: the halvings
// average away only detail finer than the filter's own reduction keeps. The picture itself when no
// halving is made.
QImage halvedWhileAtLeast(const QImage &image, const QSize &target, int times, int *factor);
