#pragma once
// The flattened picture of a layered image file in the PSD format: the composite the file stores after
// its layers, which is all a page needs to show the picture. The layers themselves are skipped.
//
//     QString error;
//     const QImage picture = PsdReader::read(bytes, &error);
//     if (picture.isNull()) qWarning() << error;
//
// What it reads: 8 and 16 bits per channel; greyscale, RGB and CMYK; the composite stored raw or
// PackBits-compressed. The first extra channel becomes the picture's alpha only when the file says the
// composite has transparency (a negative layer count); other extra channels (spot colours, saved
// selections) are ignored. CMYK is turned into RGB without a colour profile: ink values multiply.
// The file's resolution, when it states one, becomes the image's dots per metre.
//
// Formats of the result: 8 bits → Format_Grayscale8, Format_RGB32, or Format_ARGB32 with alpha;
// 16 bits → Format_Grayscale16, Format_RGBX64, or Format_RGBA64 with alpha. Alpha is not premultiplied.
//
// The data is untrusted. Every length and count is checked against the bytes there are before anything
// is allocated, a side may not exceed maxSide and the result may not exceed maxImageBytes. A file that
// is damaged, truncated or of a kind not read here gives a null image and a reason — never part of a
// picture.
#include <QByteArray>
#include <QImage>
#include <QString>

class PsdReader
{
public:
    static constexpr int maxSide = 30000;
    static constexpr qint64 maxImageBytes = qint64(1) << 30;

    // True when the bytes begin like a PSD file; says nothing about whether the rest reads.
    static bool canRead(const QByteArray &head);
    // The composite picture, or a null image with *error (when given) saying why.
    static QImage read(const QByteArray &data, QString *error = nullptr);
};
