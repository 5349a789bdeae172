#pragma once
// Makes kit files from nothing: papers, quick pages and embellishments drawn with the project's own
// image generators and painter, their thumbnails, the kit's pictures and its manifest, written through
// TessakitFile's manifest writer. The build makes "Sample Kit.tessakit" with it; tests and benchmarks
// make kits of any size and shape.
//
//     TessakitGenerator::Options kit = TessakitGenerator::sampleKit();
//     QString error;
//     if (!TessakitGenerator::generate(folder + "/Sample Kit.tessakit", kit, &error)) …
//
// Everything is drawn from the options and their seed, so the same options make the same pictures.
// Sizes are in pixels; each image carries the options' resolution, so a 1200-pixel paper at 100 dots
// per inch is a 12-inch paper.
#include "TessakitInfo.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class TessakitGenerator
{
public:
    enum class Kind { Paper, QuickPage, Embellishment };

    struct Graphic {
        Kind kind = Kind::Paper;
        QString name;
        QString filename;            // empty: made from the name ("Rose Stripes" → "rose-stripes.png")
        QString subtype;             // embellishments: a subtype value text ("AOFlowerSubtype")
        QString orientation = QStringLiteral("AOSquareOrientation");
        QString paperType;           // papers: a paper-style value text ("AOStripedPaper")
        QString primaryColorName = QStringLiteral("AORedColor");
        QStringList secondaryColorNames;
        QStringList tags;
        int numberOfPictures = 0;    // quick pages: photo openings, 1 to 4
    };

    struct Options {
        TessakitInfo info;           // an empty UUID gets a new one
        QList<Graphic> graphics;
        int paperSide = 1200;
        int embellishmentSide = 500;
        double resolution = 100;     // dots per inch written into every image
        int thumbnailSide = 256;
        bool detailedThumbnails = true;
        int detailSide = 512;
        bool pictures = true;        // Kit_Preview.png and Artist.jpg
        quint32 seed = 1;
    };

    // The kit the program ships: a dozen graphics of every kind, at full size.
    static Options sampleKit();
    // A kit of count graphics cycling through papers, quick pages and the embellishment subtypes, at
    // the given image side (embellishments and thumbnails no larger), without detailed thumbnails or
    // pictures: for tests and benchmarks that need many graphics quickly.
    static Options manyGraphics(int count, int side = 16);
    // The RGB colour a colour value text stands for ("AORedColor"); grey for an unknown text.
    static QColor colorForValue(const QString &value);

    // Writes the kit package at path, which must not exist yet. False with *error, after removing what
    // was written, when it cannot.
    static bool generate(const QString &path, const Options &options, QString *error = nullptr);
};
