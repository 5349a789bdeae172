// Draws TessakitGUI's named pictures (the home list's icons, the colour swatches, the add, delete and
// info segments, the preview buttons, the breadcrumb's pieces, the drag badges and the All Kits
// picture) as PNG files, and the badges as TIFF files as the grid asks for them by name. Not part of
// the build: the files it writes are committed beside it. To draw them again:
//   c++ -std=c++20 -fPIC TessakitGUIImageGenerator.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/tessakit-images
//   QT_QPA_PLATFORM=offscreen /tmp/tessakit-images resources/TessakitGUI/images
//
// Sizes fit the places the browser gives them: breadcrumb pieces 21 high (the bar is 22), caps 6 and
// arrows 8 wide, the home icon 14 × 13; home icons 20 × 20; swatches 16 × 16; segments 13 × 13;
// badges 20 high, wider for more digits.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {

// Renders interface pictures in memory and writes them to one folder, which main stores in
// g_folder and creates before anything is drawn. Most pictures go through png, which has draw run
// a painting callback on a transparent image and gives the result to save; badges calls draw and
// save itself because it needs another format. The picture functions share no other changing
// state, so their order in main is free. A file that cannot be written is reported by save, and
// the run goes on with the next.
QString g_folder;

// Each callback gets a new painter with Qt's defaults, a thin black pen and no brush, so nothing
// carries over from one picture to the next.
QImage draw(int width, int height, const std::function<void(QPainter &)> &paint)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so whatever the callback leaves unpainted would
    // otherwise be noise instead of transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter);
    // Painting is closed here so that the painter has let go of the image before it is returned.
    painter.end();
    return image;
}

// file must already carry its suffix, since none is added here. The format is given explicitly
// instead of being worked out from the name. Writing TIFF depends on Qt's image format plugin for
// it; without that the write fails and the message gives the reason.
void save(const QString &file, const QImage &image, const char *format = "png")
{
    const QString path = g_folder + QLatin1Char('/') + file;
    QImageWriter writer(path, format);
    if (!writer.write(image))
        std::fprintf(stderr, "could not write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
}

void png(const QString &name, int width, int height, const std::function<void(QPainter &)> &paint)
{
    save(name + QStringLiteral(".png"), draw(width, height, paint));
}

// ---- the breadcrumb ----

const int PieceHeight = 21;

// The gradient runs over the fixed heights 0 to 21, not over the shape being filled, so pieces of
// different outline have the same shade in the same row and join without a visible step.
QLinearGradient pieceGradient(bool highlighted)
{
    QLinearGradient g(0, 0, 0, PieceHeight);
    if (highlighted) {
        g.setColorAt(0, QColor(122, 156, 214));
        g.setColorAt(1, QColor(70, 106, 170));
    } else {
        g.setColorAt(0, QColor(250, 250, 250));
        g.setColorAt(1, QColor(208, 210, 214));
    }
    return g;
}

// Used for the plain and the highlighted pieces alike; just the fill differs between them.
const QColor Edge(128, 132, 140);

// Writes one complete set of five pieces per call. The highlighted set has the same names with a 1
// at the end, as in PathMiddle1, so both calls are needed for a full breadcrumb.
void pathPieces(bool highlighted)
{
    const QString suffix = highlighted ? QStringLiteral("1") : QString();
    // The middle: one column of the gradient with its top and bottom edge lines.
    png(QStringLiteral("PathMiddle") + suffix, 1, PieceHeight, [&](QPainter &p) {
        // Whole-number rectangles keep the column sharp under antialiasing: the edge lines fill
        // exactly rows 0 and 20. The half-point offsets in the other pieces bring their 1 wide
        // strokes onto the same two rows.
        p.fillRect(QRect(0, 0, 1, PieceHeight), pieceGradient(highlighted));
        p.fillRect(QRect(0, 0, 1, 1), Edge);
        p.fillRect(QRect(0, PieceHeight - 1, 1, 1), Edge);
    });
    // The caps: rounded ends.
    png(QStringLiteral("PathCapLeft") + suffix, 6, PieceHeight, [&](QPainter &p) {
        QPainterPath path;
        // The shape is 12 wide in a picture of 6, so its right half, with the rounded corners and
        // the edge line there, falls outside and the cap ends flat against its neighbour.
        path.addRoundedRect(QRectF(0.5, 0.5, 12, PieceHeight - 1), 4, 4);
        p.setPen(QPen(Edge, 1));
        p.setBrush(pieceGradient(highlighted));
        p.drawPath(path);
    });
    png(QStringLiteral("PathCapRight") + suffix, 6, PieceHeight, [&](QPainter &p) {
        QPainterPath path;
        // The mirror case: the shape runs from -6.5 to 5.5, so its left end is cut off and the
        // right end shows.
        path.addRoundedRect(QRectF(-6.5, 0.5, 12, PieceHeight - 1), 4, 4);
        p.setPen(QPen(Edge, 1));
        p.setBrush(pieceGradient(highlighted));
        p.drawPath(path);
    });
    // The right arrow: the segment's tip, reaching into the next segment's notch.
    png(QStringLiteral("PathArrowRight") + suffix, 8, PieceHeight, [&](QPainter &p) {
        QPainterPath tip;
        tip.moveTo(0, 0.5);
        tip.lineTo(7.5, PieceHeight / 2.0);
        tip.lineTo(0, PieceHeight - 0.5);
        tip.closeSubpath();
        // The tip is filled without a pen and then gets lines along its two slopes alone; an
        // outline of the whole path would also draw a line down the left side, where it joins its
        // own segment.
        p.setPen(Qt::NoPen);
        p.setBrush(pieceGradient(highlighted));
        p.drawPath(tip);
        p.setPen(QPen(Edge, 1));
        p.drawLine(QPointF(0, 0.5), QPointF(7.5, PieceHeight / 2.0));
        p.drawLine(QPointF(7.5, PieceHeight / 2.0), QPointF(0, PieceHeight - 0.5));
    });
    // The left arrow: the fill with the notch the previous tip sits in.
    png(QStringLiteral("PathArrowLeft") + suffix, 8, PieceHeight, [&](QPainter &p) {
        QPainterPath fill;
        fill.moveTo(0, 0.5);
        fill.lineTo(8, 0.5);
        fill.lineTo(8, PieceHeight - 0.5);
        fill.lineTo(0, PieceHeight - 0.5);
        // Coming back in to 7.5 at half height cuts the notch out of the left side. Its corners
        // are those of PathArrowRight's tip, so a change to one shape has to be made in the other
        // too.
        fill.lineTo(7.5, PieceHeight / 2.0);
        fill.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(pieceGradient(highlighted));
        p.drawPath(fill);
        p.setPen(QPen(Edge, 1));
        // Top and bottom get an edge line but the slopes of the notch do not, since the tip's
        // picture already draws a line along them.
        p.drawLine(QPointF(0, 0.5), QPointF(8, 0.5));
        p.drawLine(QPointF(0, PieceHeight - 0.5), QPointF(8, PieceHeight - 0.5));
    });
}

// One closed outline, clockwise from the roof's peak and mirrored about x 7. The door is not
// painted: the path steps in between 5.5 and 8.5, which leaves a transparent gap from y 8.5 to the
// bottom.
void homeIcon()
{
    png(QStringLiteral("PathHome"), 14, 13, [](QPainter &p) {
        QPainterPath house;
        house.moveTo(7, 0.5);
        house.lineTo(13.5, 6.5);
        house.lineTo(11.5, 6.5);
        house.lineTo(11.5, 12.5);
        house.lineTo(8.5, 12.5);
        house.lineTo(8.5, 8.5);
        house.lineTo(5.5, 8.5);
        house.lineTo(5.5, 12.5);
        house.lineTo(2.5, 12.5);
        house.lineTo(2.5, 6.5);
        house.lineTo(0.5, 6.5);
        house.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 78, 92));
        p.drawPath(house);
    });
}

// ---- the home list ----

void homeIcons()
{
    const QColor ink(74, 96, 140);
    png(QStringLiteral("HomeKits"), 20, 20, [&](QPainter &p) {
        p.setPen(QPen(ink.darker(130), 1));
        // Counts down so that the rearmost sheet is painted first. Sheet 2 lies at (7, 3) in the
        // darkest blue, (140, 170, 235); sheet 0 ends up on top at (3, 5) in the lightest, (200,
        // 210, 235).
        for (int i = 2; i >= 0; --i) {
            p.setBrush(QColor(200 - 30 * i, 210 - 20 * i, 235));
            p.drawRoundedRect(QRectF(3 + 2 * i, 5 - i, 12, 12), 2, 2);
        }
    });
    png(QStringLiteral("HomeArtists"), 20, 20, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(10, 6.5), 3.8, 3.8);
        QPainterPath body;
        body.addRoundedRect(QRectF(3.5, 11.5, 13, 7), 3.5, 3.5);
        p.drawPath(body);
    });
    png(QStringLiteral("HomeKitTypes"), 20, 20, [&](QPainter &p) {
        p.setPen(QPen(ink, 1.4));
        p.setBrush(QColor(225, 232, 245));
        QPainterPath tag;
        tag.moveTo(3, 5);
        tag.lineTo(11, 5);
        tag.lineTo(17, 10);
        tag.lineTo(11, 15);
        tag.lineTo(3, 15);
        tag.closeSubpath();
        p.drawPath(tag);
        // The hole is a ring filled with the tag's own colour, not a transparent opening, because
        // the brush is still the one set for the tag.
        p.drawEllipse(QPointF(6.5, 10), 1.3, 1.3);
    });
    png(QStringLiteral("HomeImageTypes"), 20, 20, [&](QPainter &p) {
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(232, 238, 248));
        p.drawRect(QRectF(2.5, 4.5, 15, 11));
        QPainterPath hills;
        hills.moveTo(3, 15);
        hills.lineTo(8, 9);
        hills.lineTo(11, 12);
        hills.lineTo(13.5, 10);
        hills.lineTo(17, 15);
        hills.closeSubpath();
        p.setBrush(QColor(110, 160, 110));
        // Hills and sun are plain areas; the frame's pen would outline them as well.
        p.setPen(Qt::NoPen);
        p.drawPath(hills);
        p.setBrush(QColor(240, 200, 80));
        p.drawEllipse(QPointF(13.5, 7.5), 1.5, 1.5);
    });
    png(QStringLiteral("HomeColors"), 20, 20, [&](QPainter &p) {
        const QColor colours[] = {QColor(220, 70, 70), QColor(240, 200, 70), QColor(90, 170, 90), QColor(80, 120, 210)};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            // i % 2 chooses the column and i / 2 the row, so the third colour, with i at 2, goes
            // to (7, 13). Centres are 6 apart and the radius is 4.2, so neighbours overlap and the
            // later one lies on top.
            p.drawEllipse(QPointF(i % 2 ? 13 : 7, i / 2 ? 13 : 7), 4.2, 4.2);
        }
    });
    png(QStringLiteral("HomeImport"), 20, 20, [&](QPainter &p) {
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(225, 232, 245));
        p.drawRoundedRect(QRectF(3.5, 9.5, 13, 8), 1.5, 1.5);
        p.setPen(QPen(ink, 2));
        // Painted after the tray and with a thicker pen, so the arrow shows in front of it; its
        // point at 11.5 is 2 below the tray's top edge.
        p.drawLine(QPointF(10, 2), QPointF(10, 11));
        p.drawLine(QPointF(6.5, 8), QPointF(10, 11.5));
        p.drawLine(QPointF(13.5, 8), QPointF(10, 11.5));
    });
    png(QStringLiteral("HomeDivider"), 160, 6, [](QPainter &p) {
        QLinearGradient line(0, 0, 160, 0);
        // The grey is the same at each stop and just the opacity changes, from 0 to 200 and back,
        // so the line fades out at both ends without shifting in tone.
        line.setColorAt(0, QColor(150, 150, 150, 0));
        line.setColorAt(0.5, QColor(150, 150, 150, 200));
        line.setColorAt(1, QColor(150, 150, 150, 0));
        p.fillRect(QRectF(0, 2.5, 160, 1), line);
    });
}

// The name in the table becomes the file name, so Black gives BlackSwatch.png; renaming an entry
// renames its picture.
void swatches()
{
    const std::pair<const char *, QColor> colours[] = {
        {"Black", QColor(34, 34, 38)},    {"Blue", QColor(74, 128, 201)},   {"Bronze", QColor(176, 124, 70)},
        {"Brown", QColor(133, 94, 66)},   {"Clear", QColor(240, 244, 248)}, {"Copper", QColor(196, 112, 74)},
        {"Gold", QColor(222, 178, 64)},   {"Gray", QColor(150, 150, 156)},  {"Green", QColor(96, 160, 92)},
        {"Orange", QColor(236, 140, 60)}, {"Pink", QColor(232, 150, 180)},  {"Purple", QColor(150, 110, 190)},
        {"Red", QColor(204, 64, 64)},     {"Silver", QColor(192, 196, 204)}, {"White", QColor(248, 246, 240)},
        {"Yellow", QColor(244, 214, 92)},
    };
    // The callback below captures name and colour, which are structured bindings; the language
    // permits that from C++20 on, the standard named in the build command.
    for (const auto &[name, colour] : colours) {
        png(QString::fromLatin1(name) + QStringLiteral("Swatch"), 16, 16, [&](QPainter &p) {
            // The highlight sits up and to the left of the middle at (6, 5). The colour is a
            // quarter brighter there, returns to its plain value 10 away, and keeps that value
            // beyond.
            QRadialGradient shine(QPointF(6, 5), 10);
            shine.setColorAt(0, colour.lighter(125));
            shine.setColorAt(1, colour);
            p.setPen(QPen(colour.darker(160), 1));
            p.setBrush(shine);
            p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
            // Wrapped in QLatin1String so that the characters are compared; == between two char
            // pointers would compare addresses.
            if (QLatin1String(name) == QLatin1String("Clear")) {  // clear shows as a pane with a diagonal
                p.setPen(QPen(QColor(170, 180, 190), 1));
                p.drawLine(QPointF(3, 13), QPointF(13, 3));
            }
        });
    }
}

// ---- controls ----

void segments()
{
    const QColor ink(60, 64, 72);
    png(QStringLiteral("KitPlus"), 13, 13, [&](QPainter &p) {
        // Both bars are centred on 6.5, the middle of the 13 wide picture. KitMinus repeats the
        // horizontal bar with the same numbers, so the two signs line up side by side.
        p.fillRect(QRectF(5.5, 2, 2, 9), ink);
        p.fillRect(QRectF(2, 5.5, 9, 2), ink);
    });
    png(QStringLiteral("KitMinus"), 13, 13, [&](QPainter &p) { p.fillRect(QRectF(2, 5.5, 9, 2), ink); });
    png(QStringLiteral("KitInfo"), 13, 13, [&](QPainter &p) {
        p.setPen(QPen(ink, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(6.5, 6.5), 5.5, 5.5);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(6.5, 3.8), 1, 1);
        p.fillRect(QRectF(5.8, 5.6, 1.4, 4.6), ink);
    });
    png(QStringLiteral("KitCoverFlow"), 18, 14, [&](QPainter &p) {
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(200, 205, 215));
        p.drawRect(QRectF(0.5, 3.5, 4, 7));
        p.drawRect(QRectF(13.5, 3.5, 4, 7));
        // The middle cover comes last and shares the edges at 4.5 and 13.5 with the side ones, so
        // its outline is the one seen there.
        p.setBrush(QColor(235, 238, 245));
        p.drawRect(QRectF(4.5, 1.5, 9, 11));
    });
    // Both looks of the button share one drawing and differ in fill alone; the one ending in 1 is
    // darker and less transparent, with an alpha of 240 against 220.
    auto closeButton = [](const QString &name, const QColor &fill) {
        png(name, 18, 18, [&](QPainter &p) {
            p.setPen(QPen(QColor(255, 255, 255, 230), 1.5));
            p.setBrush(fill);
            p.drawEllipse(QPointF(9, 9), 7.5, 7.5);
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(QPointF(6, 6), QPointF(12, 12));
            p.drawLine(QPointF(12, 6), QPointF(6, 12));
        });
    };
    closeButton(QStringLiteral("PreviewCloseButton"), QColor(60, 60, 60, 220));
    closeButton(QStringLiteral("PreviewCloseButton1"), QColor(20, 20, 20, 240));
    // Works like closeButton: the shape is fixed and the fill tells the two looks apart. The
    // exclamation mark in the second name is part of the file name that gets written.
    auto linkButton = [](const QString &name, const QColor &fill) {
        png(name, 22, 18, [&](QPainter &p) {
            p.setPen(QPen(QColor(90, 100, 120), 1));
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(0.5, 0.5, 21, 17), 4, 4);
            p.setPen(QPen(QColor(50, 60, 80), 1.6));
            p.drawLine(QPointF(8, 5), QPointF(13, 9));
            p.drawLine(QPointF(13, 9), QPointF(8, 13));
        });
    };
    linkButton(QStringLiteral("KitLinkButton"), QColor(235, 238, 245));
    linkButton(QStringLiteral("KitLinkButton!"), QColor(190, 198, 215));
}

// ---- drag badges and the All Kits picture ----

void badges()
{
    const struct {
        const char *file;
        int width;
    } badges[] = {{"DragBadge1-2.tiff", 26}, {"DragBadge3.tiff", 32}, {"DragBadge4.tiff", 38}, {"DragBadge5.tiff", 44}};
    for (const auto &badge : badges) {
        save(QString::fromLatin1(badge.file), draw(badge.width, 20, [&](QPainter &p) {
                 QLinearGradient red(0, 0, 0, 20);
                 red.setColorAt(0, QColor(240, 90, 80));
                 red.setColorAt(1, QColor(190, 30, 30));
                 p.setPen(QPen(Qt::white, 2));
                 p.setBrush(red);
                 // The pen is 2 wide and lies half outside the shape, so an inset of 1 brings the
                 // outline exactly to the picture's border: at width 26 the shape runs from 1 to
                 // 25. A radius of 9, half the height of 18, makes the ends half circles.
                 p.drawRoundedRect(QRectF(1, 1, badge.width - 2, 18), 9, 9);
             }),
             "tiff");
    }
}

void allKits()
{
    png(QStringLiteral("AllKits"), 256, 256, [](QPainter &p) {
        const QColor colours[] = {QColor(232, 150, 180), QColor(74, 128, 201), QColor(96, 160, 92), QColor(244, 214, 92)};
        // The cards are turned by -18, -6, 6 and 18 degrees about (128, 136), the last one on top.
        // save and restore enclose each turn, as the next would otherwise add to it. At 18 degrees
        // the corners reach about 103 above and below the centre, so the fan stays inside the 256
        // high picture.
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(128, 136);
            p.rotate(-18 + 12 * i);
            // Given in the card's own coordinates, so the shading turns with the card.
            QLinearGradient card(0, -80, 0, 80);
            card.setColorAt(0, colours[i].lighter(125));
            card.setColorAt(1, colours[i]);
            p.setPen(QPen(QColor(255, 255, 255), 4));
            p.setBrush(card);
            p.drawRoundedRect(QRectF(-70, -86, 140, 172), 8, 8);
            p.restore();
        }
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(30);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        // Drawn once the turns have been undone, so the word stands upright over the fan, centred
        // at y 135.
        p.drawText(QRectF(0, 110, 256, 50), Qt::AlignCenter, QStringLiteral("ALL"));
    });
}

}  // namespace

// Needs exactly one argument, the target folder; otherwise it prints the usage and returns 2
// without writing anything. The application object comes first because Qt needs it for fonts, and
// AllKits contains text.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders too and does nothing if the folder exists. It has to precede
    // the drawing, as QImageWriter does not create folders.
    QDir().mkpath(g_folder);
    pathPieces(false);
    pathPieces(true);
    homeIcon();
    homeIcons();
    swatches();
    segments();
    badges();
    allKits();
    return 0;
}
