/*
 * Draws a complete kit package in memory and writes it to a new folder: full-size pictures,
 * thumbnails, optional preview pictures and a manifest. sampleKit and manyGraphics only fill in an
 * Options value; generate does the work, taking the graphics in list order through naming,
 * drawing, saving and a TessakitObject record. The manifest is written last from those records, so
 * it appears only after the pictures it lists are stored. One Numbers stream runs through all the
 * drawing, so adding, removing or reordering graphics, or drawing one more number, can change the
 * random details of later pictures. Once the folders are being made, a failure removes the whole
 * package.
 */
#include "TessakitGenerator.h"

#include "ImageFilter.h"
#include "TessakitConstants.h"
#include "TessakitFile.h"
#include "TessakitObject.h"
#include "UniqueIdentifier.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QSet>
#include <QtMath>

#include <cmath>

namespace {

// The same numbers on every machine, from the options' seed.
class Numbers
{
public:
    // A seed of 0 is replaced by 1, so those two seeds give the same sequence.
    explicit Numbers(quint32 seed) : m_state(seed ? seed : 1u) {}
    quint32 next()
    {
        // Unsigned arithmetic wraps at 32 bits, which serves as the generator's modulus. The low
        // bits of such a generator repeat after short cycles, so the return drops the lowest eight
        // and leaves a 24-bit value.
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // Sixteen bits are kept, so there are 65536 possible values and both ends can occur: 0 gives
    // 0.0 and 65535 gives 1.0. Code that turns this into an index must allow for exactly 1.0.
    double unit() { return double(next() & 0xffff) / 65535.0; }  // 0 to 1
    // Takes exactly one number from the stream, and high itself can be returned.
    double between(double low, double high) { return low + (high - low) * unit(); }

private:
    quint32 m_state;
};

// Display colours for the kit's colour names. colorForValue searches from the top and compares
// whole names with their case, so a name missing here is drawn in its fallback grey.
const std::pair<const char *, QColor> kColors[] = {
    {"AOBlackColor", QColor(34, 34, 38)},      {"AOBlueColor", QColor(74, 128, 201)},
    {"AOBronzeColor", QColor(176, 124, 70)},   {"AOBrownColor", QColor(133, 94, 66)},
    {"AOClearColor", QColor(240, 244, 248)},   {"AOCopperColor", QColor(196, 112, 74)},
    {"AOGoldColor", QColor(222, 178, 64)},     {"AOGrayColor", QColor(150, 150, 156)},
    {"AOGreenColor", QColor(96, 160, 92)},     {"AOOrangeColor", QColor(236, 140, 60)},
    {"AOPinkColor", QColor(232, 150, 180)},    {"AOPurpleColor", QColor(150, 110, 190)},
    {"AORedColor", QColor(204, 64, 64)},       {"AOSilverColor", QColor(192, 196, 204)},
    {"AOWhiteColor", QColor(248, 246, 240)},   {"AOYellowColor", QColor(244, 214, 92)},
};

// Linear blend of each channel, alpha included: t = 0 gives a and t = 1 gives b. With t = 0.35, a
// red of 34 moves towards 255 by 0.35 * 221 and ends near 111.
QColor mixed(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// The colour is taken by value, so the caller's own colour keeps its alpha.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// The resolution is in dots per inch, while QImage stores dots per metre: 72 / 0.0254 rounds to
// 2835. It is metadata only and does not change the pixel size.
QImage newImage(int width, int height, double resolution)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels. Embellishments rely on this fill, because whatever
    // they leave unpainted must stay transparent.
    image.fill(Qt::transparent);
    const int dotsPerMeter = qRound(resolution / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// One of the project's generators over the whole of a picture of this size.
QImage generated(const QString &generator, const QVariantMap &parameters, const QSize &size)
{
    // An unknown generator name and a failed run both end in a null image, so callers either test
    // for that or pass it to drawImage, which paints nothing for a null image.
    const std::unique_ptr<ImageFilter> filter = ImageFilter::create(generator);
    if (!filter)
        return QImage();
    const FilterResult result = filter->apply({}, parameters, QRect(QPoint(0, 0), size));
    return result.ok() ? result.image.toQImage() : QImage();
}

// Renders the star in a square tile of its own and lays it over the painter's picture, so the
// generator works on a small area however large the page is.
void drawSparkle(QPainter &painter, const QPointF &centre, double radius, const QColor &color)
{
    // The tile is eight radii wide, which leaves room for the rays: a radius of 20 gives 160
    // pixels with the star's centre at (80, 80). Drawing the tile half a side up and left of
    // centre puts the star back on the requested point.
    const int side = qMax(4, int(std::ceil(radius * 8)));
    const QImage star = generated(QStringLiteral("StarShineGenerator"),
                                  {{QStringLiteral("inputCenter"), QPointF(side / 2.0, side / 2.0)},
                                   {QStringLiteral("inputColor"), color},
                                   {QStringLiteral("inputRadius"), radius},
                                   {QStringLiteral("inputCrossScale"), 3.0},
                                   {QStringLiteral("inputCrossOpacity"), -0.5},
                                   {QStringLiteral("inputCrossWidth"), qMax(0.6, radius / 6)}},
                                  QSize(side, side));
    if (!star.isNull())
        painter.drawImage(QPointF(centre.x() - side / 2.0, centre.y() - side / 2.0), star);
}

// Builds the flower as one outline by merging rotated copies of a single petal. Neighbouring
// petals overlap near the centre; merging them keeps the odd-even fill from leaving holes there
// and lets a translucent brush cover the overlap once.
QPainterPath flowerPath(const QPointF &centre, double radius, int petals)
{
    QPainterPath path;
    for (int i = 0; i < petals; ++i) {
        QPainterPath petal;
        // The petal points up from the origin and spans 0.05 to 1.05 radii, so a flower reaches
        // slightly past its nominal radius. A caller that must stay inside the picture has to
        // allow for that.
        petal.addEllipse(QPointF(0, -radius * 0.55), radius * 0.28, radius * 0.5);
        QTransform turn;
        // QTransform applies the latest call first, so the petal turns about the origin and is
        // then moved to the centre. Swapping the two calls would swing the centre itself around
        // the picture's corner.
        turn.translate(centre.x(), centre.y());
        turn.rotate(360.0 * i / petals);
        path = path.united(turn.map(petal));
    }
    return path;
}

// Fills the picture with a pale ground, lays the style's pattern over it and finishes with a
// sparkle. Styles take different amounts from numbers; stripes, dots, plaid and diagonals take
// none.
void drawPaper(QImage &image, const QString &style, const QColor &base, const QColor &accent, Numbers &numbers)
{
    const int side = qMin(image.width(), image.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QImage ground = generated(QStringLiteral("ConstantColorGenerator"),
                                    {{QStringLiteral("inputColor"), mixed(base, Qt::white, 0.35)}}, image.size());
    painter.drawImage(0, 0, ground);
    painter.setPen(Qt::NoPen);
    // Patterns are measured in sixteenths of the shorter side, so they look alike at any size: a
    // side of 512 gives a unit of 32. The floor of 1 also keeps the loops below advancing on tiny
    // pictures.
    const double unit = qMax(1.0, side / 16.0);
    if (style == QLatin1String("AOStripedPaper")) {
        painter.setBrush(withAlpha(accent, 0.55));
        for (double x = unit / 2; x < image.width(); x += unit * 2)
            painter.drawRect(QRectF(x, 0, unit * 0.8, image.height()));
    } else if (style == QLatin1String("AODottedPaper")) {
        painter.setBrush(withAlpha(accent, 0.8));
        // Odd rows start half a unit further right, which staggers the dots. With a unit of 32,
        // the row at y = 16 starts at x = 16, and the row at y = 48 has 48 / 32 = 1 and starts at
        // x = 32.
        for (double y = unit / 2; y < image.height(); y += unit)
            for (double x = (int(y / unit) % 2 ? unit : unit / 2); x < image.width(); x += unit)
                painter.drawEllipse(QPointF(x, y), unit * 0.18, unit * 0.18);
    } else if (style == QLatin1String("AOPlaidPaper")) {
        // Two sets of bands, each repeating every three units, with the second shifted by one
        // unit. With a unit of 32 they start at 0, 96, 192 and at 32, 128, 224, leaving a third of
        // the ground bare. The low alpha makes the crossings darker, as in woven cloth.
        for (int pass = 0; pass < 2; ++pass) {
            painter.setBrush(withAlpha(pass ? accent : base.darker(130), 0.35));
            for (double at = pass * unit; at < side; at += unit * 3) {
                painter.drawRect(QRectF(at, 0, unit, image.height()));
                painter.drawRect(QRectF(0, at, image.width(), unit));
            }
        }
    } else if (style == QLatin1String("AOFloralPaper")) {
        for (int i = 0; i < 24; ++i) {
            // Centres may fall anywhere up to the edges, so some flowers are cut off by the
            // border.
            const QPointF at(numbers.between(0, image.width()), numbers.between(0, image.height()));
            painter.setBrush(withAlpha(accent, 0.7));
            painter.drawPath(flowerPath(at, unit * numbers.between(1.5, 2.5), 5));
            painter.setBrush(withAlpha(Qt::white, 0.8));
            painter.drawEllipse(at, unit * 0.3, unit * 0.3);
        }
    } else if (style == QLatin1String("AOGrungePaper")) {
        for (int i = 0; i < 60; ++i) {
            painter.setBrush(withAlpha(base.darker(160), numbers.between(0.05, 0.2)));
            painter.drawEllipse(QPointF(numbers.between(0, image.width()), numbers.between(0, image.height())),
                                unit * numbers.between(0.3, 2.5), unit * numbers.between(0.3, 2.5));
        }
    } else if (style == QLatin1String("AOPatternedPaper")) {
        // This style draws lines instead of filled shapes, so it replaces the empty pen set above.
        // The width never goes below one pixel.
        painter.setPen(QPen(withAlpha(accent, 0.6), qMax(1.0, unit / 8)));
        painter.setBrush(Qt::NoBrush);
        // Starting a whole side to the left lets lines that begin outside the picture cross its
        // lower and upper left corners. Starting at 0 would leave those corners empty.
        for (double d = -side; d < 2 * side; d += unit * 1.5) {
            painter.drawLine(QPointF(d, 0), QPointF(d + side, side));
            painter.drawLine(QPointF(d, side), QPointF(d + side, 0));
        }
    } else {  // solid and textured: fine specks over the ground
        // Any style not named above lands here too and gets the sparse version. For a side of 512
        // that is 128 specks, against 1024 for the textured paper.
        const int specks = style == QLatin1String("AOTexturedPaper") ? side * 2 : side / 4;
        for (int i = 0; i < specks; ++i) {
            painter.setBrush(withAlpha(numbers.unit() < 0.5 ? base.darker(120) : Qt::white, numbers.between(0.08, 0.25)));
            const double r = qMax(0.5, unit * numbers.between(0.02, 0.08));
            painter.drawEllipse(QPointF(numbers.between(0, image.width()), numbers.between(0, image.height())), r, r);
        }
    }
    // Added to every style. On a quick page it is painted before the openings are cut, so an
    // opening that covers this spot clears it again.
    drawSparkle(painter, QPointF(image.width() * 0.8, image.height() * 0.2), qMax(1.0, unit * 0.6), mixed(accent, Qt::white, 0.6));
}

// Lays out one to four photo openings in a grid over textured paper, each with a mat around it.
void drawQuickPage(QImage &image, int pictures, const QColor &base, const QColor &accent, Numbers &numbers)
{
    // drawPaper's painter has ended by the time it returns, which matters because an image can
    // have only one active painter. Calling it after the next line would break that.
    drawPaper(image, QStringLiteral("AOTexturedPaper"), base, accent, numbers);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Counts outside 1 to 4 are clamped for the drawing, which also keeps the divisions below away
    // from zero.
    const int count = qBound(1, pictures, 4);
    const int columns = count == 1 ? 1 : 2;
    // Rounds up, so three pictures give (3 + 1) / 2 = 2 rows and the last cell stays plain paper.
    const int rows = (count + columns - 1) / columns;
    const double margin = image.width() * 0.1;
    // One margin goes before each column and one after the last. On a square page, two columns
    // leave (1 - 3 * 0.1) / 2 = 0.35 of the width for each opening; a single picture gets 0.8.
    const double cellWidth = (image.width() - margin * (columns + 1)) / columns;
    const double cellHeight = (image.height() - margin * (rows + 1)) / rows;
    for (int i = 0; i < count; ++i) {
        const QRectF cell(margin + (i % columns) * (cellWidth + margin), margin + (i / columns) * (cellHeight + margin),
                          cellWidth, cellHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(mixed(Qt::white, accent, 0.15));
        // The mat reaches a quarter margin beyond the opening. Neighbouring openings are a full
        // margin apart, so half a margin of paper still shows between their mats.
        painter.drawRect(cell.adjusted(-margin * 0.25, -margin * 0.25, margin * 0.25, margin * 0.25));
        // Clear sets the pixels to transparent instead of painting over them, so a photo placed
        // behind the page shows through. It has to follow the mat, which would otherwise fill the
        // hole.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);  // the photo's opening
        painter.drawRect(cell);
        // Without this reset, the next cell's mat would be erased instead of painted.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

// Draws one shape on a transparent picture, choosing it by subtype. Several shapes are placed from
// the top left corner in fractions of the shorter side, so they are centred only on a square
// picture, which is what generate passes.
void drawEmbellishment(QImage &image, const QString &subtype, const QColor &color, const QColor &accent, Numbers &numbers)
{
    const double side = qMin(image.width(), image.height());
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The gradient's centre sits up and left of the middle, so the shapes filled with it appear
    // lit from that side.
    QRadialGradient shade(centre - QPointF(side * 0.12, side * 0.12), side * 0.6);
    shade.setColorAt(0, mixed(color, Qt::white, 0.45));
    shade.setColorAt(1, color.darker(125));
    if (subtype == QLatin1String("AOFlowerSubtype")) {
        painter.setBrush(shade);
        // Petals reach 1.05 times the radius, so 0.46 becomes about 0.483 of the side and the
        // flower just fits within the half side available.
        painter.drawPath(flowerPath(centre, side * 0.46, 7));
        painter.setBrush(accent);
        painter.drawEllipse(centre, side * 0.1, side * 0.1);
        drawSparkle(painter, centre, qMax(1.0, side * 0.04), mixed(accent, Qt::white, 0.5));
    } else if (subtype == QLatin1String("AOButtonSubtype")) {
        painter.setBrush(shade);
        painter.drawEllipse(centre, side * 0.45, side * 0.45);
        painter.setPen(QPen(color.darker(140), qMax(1.0, side * 0.02)));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, side * 0.36, side * 0.36);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);  // any opaque brush: clearing takes its coverage only
        // The mode is not set back, so the holes must remain the last thing painted in this
        // branch.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        for (const QPointF &hole : {QPointF(-1, -1), QPointF(1, -1), QPointF(-1, 1), QPointF(1, 1)})
            painter.drawEllipse(centre + hole * side * 0.1, side * 0.05, side * 0.05);
    } else if (subtype == QLatin1String("AOTagSubtype")) {
        QPainterPath tag;
        tag.moveTo(side * 0.08, side * 0.5);
        tag.lineTo(side * 0.3, side * 0.25);
        tag.lineTo(side * 0.92, side * 0.25);
        tag.lineTo(side * 0.92, side * 0.75);
        tag.lineTo(side * 0.3, side * 0.75);
        tag.closeSubpath();
        painter.setBrush(shade);
        painter.drawPath(tag);
        painter.setBrush(Qt::black);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.drawEllipse(QPointF(side * 0.3, side * 0.5), side * 0.05, side * 0.05);
    } else if (subtype == QLatin1String("AORibbonSubtype")) {
        QPainterPath band;
        band.moveTo(0, side * 0.5);
        // Sixteen steps of a quarter pi make two full waves, with points eight to a wave and a
        // height of 0.08 of the side. The round joins chosen below soften the corners between the
        // straight pieces.
        for (int i = 1; i <= 16; ++i)
            band.lineTo(side * i / 16.0, side * (0.5 + 0.08 * std::sin(i * M_PI / 4)));
        // Flat caps end the band exactly at the picture's left and right edges.
        painter.setPen(QPen(QBrush(shade), side * 0.18, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.drawPath(band);
        painter.setPen(QPen(withAlpha(accent, 0.7), qMax(1.0, side * 0.015), Qt::DashLine));
        painter.drawPath(band);
    } else if (subtype == QLatin1String("AOFrameSubtype")) {
        painter.setBrush(shade);
        QPainterPath frame;
        frame.addRect(QRectF(side * 0.05, side * 0.05, side * 0.9, side * 0.9));
        frame.addRect(QRectF(side * 0.2, side * 0.2, side * 0.6, side * 0.6));  // odd-even: the middle stays open
        painter.drawPath(frame);
    } else if (subtype == QLatin1String("AOScatterSubtype")) {
        // Where sparkles overlap, the later one lies on top, since they are painted in turn.
        for (int i = 0; i < 7; ++i)
            drawSparkle(painter, QPointF(numbers.between(side * 0.15, side * 0.85), numbers.between(side * 0.15, side * 0.85)),
                        qMax(1.0, side * numbers.between(0.015, 0.04)), mixed(color, Qt::white, 0.3));
    } else if (subtype == QLatin1String("AOLeafSubtype")) {
        QPainterPath leaf;
        leaf.moveTo(side * 0.1, side * 0.9);
        leaf.cubicTo(side * 0.1, side * 0.3, side * 0.5, side * 0.1, side * 0.9, side * 0.1);
        leaf.cubicTo(side * 0.9, side * 0.5, side * 0.7, side * 0.9, side * 0.1, side * 0.9);
        painter.setBrush(shade);
        painter.drawPath(leaf);
        painter.setPen(QPen(color.darker(150), qMax(1.0, side * 0.015)));
        // The vein runs from the stem point along the diagonal and stops short of the tip at (0.9,
        // 0.1).
        painter.drawLine(QPointF(side * 0.1, side * 0.9), QPointF(side * 0.8, side * 0.2));
    } else {  // other subtypes: a halo from the lenticular generator
        // The random inputTime varies the halo from one graphic to the next. If the generator
        // yields no image, the picture stays fully transparent and is still saved.
        const QImage halo = generated(QStringLiteral("LenticularHaloGenerator"),
                                      {{QStringLiteral("inputCenter"), centre},
                                       {QStringLiteral("inputColor"), color},
                                       {QStringLiteral("inputHaloRadius"), side * 0.3},
                                       {QStringLiteral("inputHaloWidth"), side * 0.2},
                                       {QStringLiteral("inputTime"), numbers.unit()}},
                                      image.size());
        if (!halo.isNull())
            painter.drawImage(0, 0, halo);
    }
}

// Shrinks only: a picture that already fits is returned as it is. Otherwise the longer edge
// becomes side and the proportions are kept.
QImage fitted(const QImage &image, int side)
{
    if (image.width() <= side && image.height() <= side)
        return image;
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Writes through QSaveFile, so the target name appears only after a successful commit and a failed
// write leaves no partial file under it. error must not be null here; generate passes its own
// string.
bool save(const QImage &image, const QString &path, const char *format, QString *error)
{
    QSaveFile file(path);
    QImageWriter writer(&file, format);
    // The three steps run in order and stop at the first failure. A writer that still reports
    // UnknownError has no cause of its own to give, so the message then comes from the file.
    if (!file.open(QIODevice::WriteOnly) || !writer.write(image) || !file.commit()) {
        *error = QStringLiteral("%1 cannot be written: %2").arg(path, writer.error() != QImageWriter::UnknownError
                                                                          ? writer.errorString()
                                                                          : file.errorString());
        return false;
    }
    return true;
}

// Turns a graphic's name into a file name not yet in taken, and records it there. "Rose Stripes"
// becomes rose-stripes.png, and a second graphic of that name becomes rose-stripes-2.png.
QString fileNameFor(const QString &name, QSet<QString> &taken)
{
    QString stem;
    for (QChar c : name.toLower()) {
        // Only ASCII letters and digits are kept. A run of other characters becomes one hyphen,
        // and none is placed at the start, so "A & B" gives a-b.
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            stem.append(c);
        else if (!stem.isEmpty() && !stem.endsWith(QLatin1Char('-')))
            stem.append(QLatin1Char('-'));
    }
    while (stem.endsWith(QLatin1Char('-')))
        stem.chop(1);
    // A name without a single usable character, or an empty one, would otherwise produce just
    // ".png".
    if (stem.isEmpty())
        stem = QStringLiteral("graphic");
    QString file = stem + QStringLiteral(".png");
    // The stem cannot contain a percent sign, so the second arg call can only replace the number's
    // place.
    for (int n = 2; taken.contains(file); ++n)
        file = QStringLiteral("%1-%2.png").arg(stem).arg(n);
    taken.insert(file);
    return file;
}

// The switch covers each kind; the return after it serves only a value outside the enum.
QString typeValue(TessakitGenerator::Kind kind)
{
    switch (kind) {
    case TessakitGenerator::Kind::Paper: return QStringLiteral("AOPaperType");
    case TessakitGenerator::Kind::QuickPage: return QStringLiteral("AOQuickPageType");
    case TessakitGenerator::Kind::Embellishment: return QStringLiteral("AOEmbellishmentType");
    }
    return QStringLiteral("AOPaperType");
}

}  // namespace

// Unknown and empty names give a neutral grey instead of an invalid colour, so drawing can go on.
QColor TessakitGenerator::colorForValue(const QString &value)
{
    for (const auto &[name, color] : kColors)
        if (value == QLatin1String(name))
            return color;
    return QColor(150, 150, 150);
}

// Describes the built-in kit without drawing anything. The order of the graphics matters: the
// first four supply the kit's preview, and the random details depend on what was drawn before.
TessakitGenerator::Options TessakitGenerator::sampleKit()
{
    Options options;
    TessakitInfo &info = options.info;
    info.UUID = QStringLiteral("5A3D9E0C-4B7F-4C21-9E0A-7D2B6C1F8E43");  // fixed: importing it again replaces it
    info.name = QStringLiteral("Sample Kit");
    info.description = QStringLiteral("Papers, quick pages and embellishments to start an album with.");
    info.kitType = Tessakit::AOCompleteKitType;
    info.kitSize = Tessakit::AO12x12KitSize;
    info.tags = {QStringLiteral("sample"), QStringLiteral("garden"), QStringLiteral("spring")};
    info.designerName = QStringLiteral("Albumora");
    info.designerDescription = QStringLiteral("Drawn by the program itself.");
    info.ownerName = QStringLiteral("Albumora");
    info.licenseType = Tessakit::AOPublicDomainLicense;
    info.suggestedRetailPrice = 0.0;
    info.currency = QStringLiteral("USD");
    info.copyright = QStringLiteral("Albumora");
    info.licenseAgreement = QStringLiteral("These graphics may be used freely in any album.");
    info.releases = {QVariantMap{{Tessakit::AOReleaseDate, QStringLiteral("2024-05-01")},
                                 {Tessakit::AOReleaseVersion, QStringLiteral("1.0")},
                                 {Tessakit::AOReleaseSummary, QStringLiteral("The first sample kit.")}}};

    // This and the next two helpers set just the fields their kind uses; the rest keep Graphic's
    // defaults. An empty secondary list makes generate derive the accent from the main colour.
    auto paper = [](const char *name, const char *style, const char *color, QStringList secondary, QStringList tags) {
        Graphic g;
        g.kind = Kind::Paper;
        g.name = QString::fromLatin1(name);
        g.paperType = QString::fromLatin1(style);
        g.primaryColorName = QString::fromLatin1(color);
        g.secondaryColorNames = secondary;
        g.tags = tags;
        return g;
    };
    auto quickPage = [](const char *name, int pictures, const char *color, QStringList tags) {
        Graphic g;
        g.kind = Kind::QuickPage;
        g.name = QString::fromLatin1(name);
        g.numberOfPictures = pictures;
        g.paperType = QStringLiteral("AOTexturedPaper");
        g.primaryColorName = QString::fromLatin1(color);
        g.tags = tags;
        return g;
    };
    auto embellishment = [](const char *name, const char *subtype, const char *color, QStringList secondary, QStringList tags) {
        Graphic g;
        g.kind = Kind::Embellishment;
        g.name = QString::fromLatin1(name);
        g.subtype = QString::fromLatin1(subtype);
        g.primaryColorName = QString::fromLatin1(color);
        g.secondaryColorNames = secondary;
        g.tags = tags;
        return g;
    };
    const QString w = QStringLiteral("AOWhiteColor"), y = QStringLiteral("AOYellowColor");
    options.graphics = {
        paper("Rose Stripes", "AOStripedPaper", "AOPinkColor", {w}, {QStringLiteral("stripes"), QStringLiteral("rose")}),
        paper("Sky Dots", "AODottedPaper", "AOBlueColor", {w, y}, {QStringLiteral("dots"), QStringLiteral("sky")}),
        paper("Meadow Plaid", "AOPlaidPaper", "AOGreenColor", {y, QStringLiteral("AOBrownColor")}, {QStringLiteral("plaid")}),
        paper("Lavender Blossoms", "AOFloralPaper", "AOPurpleColor", {QStringLiteral("AOPinkColor"), w}, {QStringLiteral("flowers")}),
        paper("Sunset Grunge", "AOGrungePaper", "AOOrangeColor", {QStringLiteral("AORedColor")}, {QStringLiteral("grunge")}),
        paper("Linen", "AOTexturedPaper", "AOWhiteColor", {}, {QStringLiteral("texture"), QStringLiteral("neutral")}),
        quickPage("Garden Party", 1, "AOGreenColor", {QStringLiteral("garden")}),
        quickPage("Three Friends", 3, "AOBlueColor", {QStringLiteral("friends")}),
        embellishment("Pink Blossom", "AOFlowerSubtype", "AOPinkColor", {y}, {QStringLiteral("flower"), QStringLiteral("rose")}),
        embellishment("Gold Sparkles", "AOScatterSubtype", "AOGoldColor", {}, {QStringLiteral("sparkle")}),
        embellishment("Blue Button", "AOButtonSubtype", "AOBlueColor", {}, {QStringLiteral("button")}),
        embellishment("Kraft Tag", "AOTagSubtype", "AOBrownColor", {}, {QStringLiteral("tag"), QStringLiteral("journaling")}),
        embellishment("Red Ribbon", "AORibbonSubtype", "AORedColor", {QStringLiteral("AOGoldColor")}, {QStringLiteral("ribbon")}),
        embellishment("Silver Frame", "AOFrameSubtype", "AOSilverColor", {}, {QStringLiteral("frame")}),
        embellishment("Spring Leaf", "AOLeafSubtype", "AOGreenColor", {}, {QStringLiteral("leaf"), QStringLiteral("spring")}),
        embellishment("Sun Halo", "AOOtherSubtype", "AOYellowColor", {}, {QStringLiteral("sun")}),
    };
    // A fixed seed starts the random stream at the same point on every run.
    options.seed = 20240501u;
    return options;
}

// Describes a kit of any length by cycling through the known subtypes, styles and colours.
// Detailed thumbnails and preview pictures are turned off, which keeps the work per graphic small.
TessakitGenerator::Options TessakitGenerator::manyGraphics(int count, int side)
{
    Options options;
    options.info.name = QStringLiteral("Generated Kit");
    options.info.kitType = Tessakit::AOCompleteKitType;
    options.info.kitSize = Tessakit::AO12x12KitSize;
    options.info.designerName = QStringLiteral("Generator");
    // With the thumbnail side equal to the picture sides, fitted returns each picture unscaled.
    options.paperSide = options.embellishmentSide = options.thumbnailSide = side;
    options.detailedThumbnails = false;
    options.pictures = false;
    const QStringList subtypes = TessakitObject::valueStrings(TessakitObject::ValueGroup::Subtype);
    const QStringList styles = TessakitObject::valueStrings(TessakitObject::ValueGroup::PaperStyle);
    const QStringList colors = TessakitObject::valueStrings(TessakitObject::ValueGroup::Color);
    for (int i = 0; i < count; ++i) {
        Graphic g;
        // Every five graphics hold one paper, one quick page and three embellishments, so a count
        // of 10 gives 2, 2 and 6.
        g.kind = i % 5 == 0 ? Kind::Paper : i % 5 == 1 ? Kind::QuickPage : Kind::Embellishment;
        g.name = QStringLiteral("Graphic %1").arg(i + 1, 4, 10, QLatin1Char('0'));
        // The remainders here and below need valueStrings to return lists that are not empty.
        g.primaryColorName = colors[i % colors.size()];
        g.secondaryColorNames = {colors[(i + 5) % colors.size()]};
        g.tags = {QStringLiteral("set %1").arg(i % 7)};
        if (g.kind == Kind::Embellishment)
            g.subtype = subtypes[i % subtypes.size()];
        else
            g.paperType = styles[i % styles.size()];
        // Quick pages fall on i = 1, 6, 11, which gives 2, 1 and 3 pictures before the cycle
        // repeats.
        if (g.kind == Kind::QuickPage)
            g.numberOfPictures = 1 + i % 3;
        options.graphics.append(g);
    }
    return options;
}

// Writes the package at path, which must not exist yet, and returns false with a reason on
// failure. error may be null. With an empty list of graphics it still writes the folders and a
// manifest.
bool TessakitGenerator::generate(const QString &path, const Options &options, QString *error)
{
    // exists follows links and is false for one whose target is gone, so links are tested
    // separately. Refusing anything already present is also what lets the cleanup below delete the
    // whole folder.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        if (error)
            *error = QStringLiteral("%1 exists already").arg(path);
        return false;
    }
    // save needs somewhere to put its message even when the caller passed no error string.
    QString problem;
    // Always returns false, so a failing step can clean up, report and leave in one statement.
    // Parent folders that mkpath had to create are not removed.
    auto fail = [&](const QString &reason) {
        QDir(path).removeRecursively();  // only what this call made
        if (error)
            *error = reason;
        return false;
    };
    const QDir package(path);
    // All three folders are made, even when no detailed thumbnails will be written.
    for (const QString &folder : {TessakitFile::imagesFolderName(), TessakitFile::thumbnailsFolderName(),
                                  TessakitFile::detailedThumbnailsFolderName()})
        if (!package.mkpath(folder))
            return fail(QStringLiteral("%1 cannot be made").arg(package.filePath(folder)));

    Numbers numbers(options.seed);
    TessakitInfo info = options.info;
    if (info.UUID.isEmpty())
        info.UUID = UUIDString();
    QList<TessakitObject> objects;
    QList<QImage> previews;
    QSet<QString> taken;
    for (const Graphic &graphic : options.graphics) {
        TessakitObject object;
        // A given file name is used as it stands. Recording it in taken as well makes names
        // derived later avoid it.
        object.filename = graphic.filename.isEmpty() ? fileNameFor(graphic.name, taken) : graphic.filename;
        taken.insert(object.filename);
        object.name = graphic.name;
        object.type = typeValue(graphic.kind);
        object.subtype = graphic.kind == Kind::Embellishment ? graphic.subtype : QString();
        object.orientation = graphic.orientation;
        object.paperType = graphic.paperType;
        object.primaryColorName = graphic.primaryColorName;
        object.numberOfPictures = graphic.kind == Kind::QuickPage ? graphic.numberOfPictures : 0;
        object.tags = graphic.tags;
        object.primaryColor = colorForValue(graphic.primaryColorName);
        for (const QString &name : graphic.secondaryColorNames)
            object.secondaryColors.append(
                QVariantMap{{Tessakit::AOName, name}, {Tessakit::AOColorActual, colorForValue(name)}});

        const QColor color = object.primaryColor;
        // The first secondary colour serves as the accent; the others are recorded in the object
        // but not drawn. Without one, the accent is a darker shade of the main colour.
        const QColor accent = graphic.secondaryColorNames.isEmpty() ? color.darker(140)
                                                                    : colorForValue(graphic.secondaryColorNames.first());
        const int side = graphic.kind == Kind::Embellishment ? options.embellishmentSide : options.paperSide;
        QImage image = newImage(side, side, options.resolution);
        switch (graphic.kind) {
        case Kind::Paper: drawPaper(image, graphic.paperType, color, accent, numbers); break;
        case Kind::QuickPage: drawQuickPage(image, graphic.numberOfPictures, color, accent, numbers); break;
        case Kind::Embellishment: drawEmbellishment(image, graphic.subtype, color, accent, numbers); break;
        }
        // The full picture is stored first and the thumbnail is scaled from that same image, under
        // a name derived from the picture's file name.
        if (!save(image, package.filePath(TessakitFile::imagesFolderName() + QLatin1Char('/') + object.filename), "png", &problem)
            || !save(fitted(image, options.thumbnailSide),
                     package.filePath(TessakitFile::thumbnailsFolderName() + QLatin1Char('/')
                                      + TessakitFile::thumbnailFileName(object.filename)),
                     "png", &problem))
            return fail(problem);
        if (options.detailedThumbnails
            && !save(fitted(image, options.detailSide),
                     package.filePath(TessakitFile::detailedThumbnailsFolderName() + QLatin1Char('/')
                                      + TessakitFile::detailedThumbnailFileName(object.filename)),
                     "png", &problem))
            return fail(problem);
        // Only the first four graphics are kept, shrunk to at most 256 pixels, so memory does not
        // grow with the length of the kit.
        if (options.pictures && previews.size() < 4)
            previews.append(fitted(image, 256));
        objects.append(object);
    }

    if (options.pictures) {
        // The kit's picture: its first graphics laid over one another; the designer's: a sparkle.
        QImage preview = newImage(512, 512, 72);
        {
            // The block ends the painter before the image is saved; reading an image while it is
            // still being painted should be avoided. Each picture sits 70 pixels further right and
            // down than the last and covers part of it.
            QPainter painter(&preview);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            for (qsizetype i = 0; i < previews.size(); ++i)
                painter.drawImage(QRectF(40 + i * 70, 40 + i * 70, 300, 300), previews[i]);
        }
        QImage artist = newImage(256, 256, 72);
        // An opaque fill, since this picture goes out as JPEG, which has no transparency.
        artist.fill(QColor(70, 80, 110));
        {
            QPainter painter(&artist);
            painter.setRenderHint(QPainter::Antialiasing);
            drawSparkle(painter, QPointF(128, 128), 20, QColor(250, 220, 160));
        }
        // The conversion drops the alpha channel before the JPEG writer sees the image; the
        // preview keeps its transparency as PNG.
        if (!save(preview, package.filePath(QStringLiteral("Kit_Preview.png")), "png", &problem)
            || !save(artist.convertToFormat(QImage::Format_RGB32), package.filePath(QStringLiteral("Artist.jpg")), "jpg", &problem))
            return fail(problem);
    }

    // Kept as the last step, so an earlier failure never leaves a manifest that names absent
    // pictures. It uses info, the copy whose UUID was filled in above if it was empty, and not
    // options.info.
    QSaveFile manifest(package.filePath(TessakitFile::manifestFileName()));
    if (!manifest.open(QIODevice::WriteOnly) || manifest.write(TessakitFile::writeManifest(info, objects)) < 0 || !manifest.commit())
        return fail(QStringLiteral("%1 cannot be written: %2").arg(manifest.fileName(), manifest.errorString()));
    return true;
}
