#pragma once
// The hand-off from the print, export and slideshow actions to the page and album exports: where the
// output goes, its format, resolution, TIFF compression, JPEG quality, the progress message and whether
// the export prepares a print. Stored and passed as a dictionary with the keys below; this struct is
// its typed form, converted both ways exactly.
#include <QString>
#include <QVariantMap>

struct ExportFormatDictionary {
    enum FormatType : int { Native = 1, Pdf = 2, Tiff = 3, Jpeg = 4, Png = 5 };
    enum TiffCompression : int { TiffNone = 1, TiffLzw = 5, TiffPackBits = 32773 };

    QString filePath;
    int formatType = Png;
    int resolution = 72;
    int tiffCompression = 0;
    double jpegQuality = 1.0;
    QString progressString;         // empty: no progress sheet
    bool hasPrinting = false;       // "printing" is present (page exports only)
    bool printing = false;

    QVariantMap toDictionary() const;
    static ExportFormatDictionary fromDictionary(const QVariantMap &dictionary);
    bool operator==(const ExportFormatDictionary &) const = default;

    // The extension of the page files of an album folder: "tif", "jpg", else "png".
    static QString pageFileExtension(int formatType);
};
