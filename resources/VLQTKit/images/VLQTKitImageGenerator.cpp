// Draws VLQTKit's named pictures (the recorder's time bar, its digits, status icons, countdown
// lights and record buttons, the recorder window's mode segments and toolbar items) as PNG files.
// Not part of the build: the PNGs it writes are committed beside it. To draw them again:
//   c++ -std=c++20 -fPIC VLQTKitImageGenerator.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/vlqtkit-images
//   QT_QPA_PLATFORM=offscreen /tmp/vlqtkit-images resources/VLQTKit/images
//
// The sizes fit the time bar's fixed places: digit cells 13 × 17 (lit digits 11 × 17, drawn one point
// in), 14 points apart within a pair; separators 2 wide; the group titles 55 and 32 wide; the status
// icons 29 × 31; the countdown strip 31 high with lights 38 wide and mode icons 32 wide.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cstdio>
#include <functional>

namespace {

// Set once by main from its first argument, before the first picture is drawn, and read by save to
// build the path. save puts the slash in itself, so the folder needs none at its end.
QString g_folder;

// Runs draw on a fresh transparent image and writes the result as name.png. draw is called and
// finished before save returns, which is why the callers can hand in lambdas that capture their
// locals by reference. A failed write is reported on stderr and the run goes on with the next
// picture.
void save(const QString &name, int width, int height, const std::function<void(QPainter &)> &draw)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the places that draw leaves
    // alone would show garbage instead of transparency.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter);
    // Painting has to be finished before the image is read for saving.
    painter.end();
    const QString path = g_folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // For PNG the quality value changes the compression and not the pixels: a low value such as 9
    // means a smaller file that takes longer to write.
    if (!image.save(path, "PNG", 9))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

// The lit colour is shared by the digits, the separator and the play and pause icons, so a change
// here keeps them alike. The unlit one is used for the empty digit cell.
const QColor Lit(120, 235, 140);
const QColor Unlit(40, 62, 46);

// The display's ground: a dark glass strip with a faint highlight along its top.
void timeBar()
{
    save(QStringLiteral("TimeBar"), 8, 31, [](QPainter &p) {
        // The gradient runs straight down, so all eight columns are the same. The stop at 0.08
        // lies about 2.5 points below the top (0.08 × 31), which keeps the lighter part to a thin
        // edge.
        QLinearGradient glass(0, 0, 0, 31);
        glass.setColorAt(0, QColor(58, 62, 66));
        glass.setColorAt(0.08, QColor(34, 36, 38));
        glass.setColorAt(1, QColor(14, 15, 16));
        p.fillRect(QRect(0, 0, 8, 31), glass);
        p.fillRect(QRect(0, 0, 8, 1), QColor(90, 94, 98));
    });
}

void title(const QString &name, const QString &label, int width)
{
    save(name, width, 11, [&](QPainter &p) {
        QFont font(QStringLiteral("DejaVu Sans"));
        // A size in pixels does not depend on the screen resolution Qt reports, so the label keeps
        // its fit in the fixed 11 point height. The text is not wrapped: a label wider than the
        // picture would be cut off.
        font.setPixelSize(8);
        font.setBold(true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        p.setFont(font);
        p.setPen(QColor(150, 200, 160));
        p.drawText(QRect(0, 0, width, 11), Qt::AlignLeft | Qt::AlignVCenter, label);
    });
}

// Seven segments on an 11 × 17 face: a top, b upper right, c lower right, d bottom, e lower left,
// f upper left, g middle.
void segments(QPainter &p, int bits, const QColor &on, const QColor &off, int x0)
{
    // The order is the contract with the bit masks in digits: entry i is drawn for bit i, from a
    // at bit 0 to g at bit 6. x0 moves the whole face sideways, and the face covers x0 to x0 + 11.
    const std::array<QRectF, 7> parts = {QRectF(x0 + 2, 0.5, 7, 2), QRectF(x0 + 9, 2, 2, 6), QRectF(x0 + 9, 9, 2, 6),
                                         QRectF(x0 + 2, 14.5, 7, 2), QRectF(x0, 9, 2, 6), QRectF(x0, 2, 2, 6),
                                         QRectF(x0 + 2, 7.5, 7, 2)};
    for (int i = 0; i < 7; ++i) {
        const QColor colour = (bits & (1 << i)) ? on : off;
        // A transparent off colour leaves the segment out altogether, so the lit digits contain
        // nothing but their lit segments and whatever lies beneath shows through the rest.
        if (!colour.isValid() || colour.alpha() == 0)
            continue;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(parts[size_t(i)], 0.8, 0.8);
    }
}

void digits()
{
    // The unlit cell shows every segment faintly, as a display does.
    save(QStringLiteral("DigitOff"), 13, 17, [](QPainter &p) { segments(p, 0x7f, Unlit, Unlit, 1); });
    // Indexed by the digit itself. For 2 the mask 0x5b has bits 0, 1, 3, 4 and 6 set, which lights
    // a, b, d, e and g and leaves c and f out.
    const std::array<int, 10> bits = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    for (int n = 0; n < 10; ++n)
        save(QStringLiteral("Digit%1").arg(n), 11, 17,
             [&](QPainter &p) { segments(p, bits[size_t(n)], Lit, Qt::transparent, 0); });
}

void separator()
{
    save(QStringLiteral("TimeSeparator"), 2, 13, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Lit);
        // Whole coordinates and no pen make the squares cover full pixels, so antialiasing does
        // not blur their edges.
        p.drawRect(QRectF(0, 3, 2, 2));
        p.drawRect(QRectF(0, 9, 2, 2));
    });
}

// The status icons, on a transparent 29 × 31 ground.
void statusIcons()
{
    save(QStringLiteral("RecordIcon"), 29, 31, [](QPainter &p) {
        // The gradient's centre lies up and to the left of the circle's centre at (14.5, 15.5),
        // which puts the highlight off centre. Past the radius of 7 the last colour simply
        // continues, so the lower right rim is plain dark red.
        QRadialGradient dot(QPointF(13, 14), 7);
        dot.setColorAt(0, QColor(255, 110, 100));
        dot.setColorAt(1, QColor(200, 20, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(QPointF(14.5, 15.5), 6.5, 6.5);
    });
    save(QStringLiteral("MicrophoneIcon"), 29, 31, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 70, 60));
        p.drawRoundedRect(QRectF(11, 6, 7, 13), 3.5, 3.5);
        p.setPen(QPen(QColor(255, 70, 60), 1.6));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. 200°
        // plus a sweep of 140° ends at 340°, the lower part of the circle, whose lowest point at y
        // 22 meets the stem.
        p.drawArc(QRectF(8.5, 9, 12, 13), 200 * 16, 140 * 16);
        p.drawLine(QPointF(14.5, 22), QPointF(14.5, 25));
        p.drawLine(QPointF(11, 25.5), QPointF(18, 25.5));
    });
    save(QStringLiteral("PlayIcon"), 29, 31, [](QPainter &p) {
        QPainterPath triangle;
        triangle.moveTo(10, 8);
        triangle.lineTo(21, 15.5);
        triangle.lineTo(10, 23);
        triangle.closeSubpath();
        p.fillPath(triangle, Lit);
    });
    save(QStringLiteral("PauseIcon"), 29, 31, [](QPainter &p) {
        // The bars cover 9.5 to 13 and 16 to 19.5, so they lie evenly about 14.5, the middle of
        // the 29 point width.
        p.fillRect(QRectF(9.5, 8, 3.5, 15), Lit);
        p.fillRect(QRectF(16, 8, 3.5, 15), Lit);
    });
}

// The countdown strip and its lights.
void glyph(QPainter &p, int kind, const QColor &colour, const QPointF &centre)
{
    // This overload draws at a fixed size around a centre and serves the countdown lights and the
    // record buttons; the one taking a rectangle scales instead. A kind other than 1 or 2 gives
    // the still camera. The painter's pen and brush are left changed.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double x = centre.x();
    const double y = centre.y();
    if (kind == 1) {  // camcorder: a body and a lens cone
        p.drawRoundedRect(QRectF(x - 10, y - 5, 13, 10), 2, 2);
        QPainterPath cone;
        cone.moveTo(x + 4, y - 1.5);
        cone.lineTo(x + 10, y - 5);
        cone.lineTo(x + 10, y + 5);
        cone.lineTo(x + 4, y + 1.5);
        cone.closeSubpath();
        p.drawPath(cone);
    } else if (kind == 2) {  // microphone
        p.drawRoundedRect(QRectF(x - 3, y - 9, 6, 11), 3, 3);
        p.setPen(QPen(colour, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(x - 5.5, y - 6, 11, 11), 200 * 16, 140 * 16);
        p.drawLine(QPointF(x, y + 5), QPointF(x, y + 8));
        p.drawLine(QPointF(x - 3.5, y + 8.5), QPointF(x + 3.5, y + 8.5));
    } else {  // still camera: a body with a lens
        p.drawRoundedRect(QRectF(x - 10, y - 6, 20, 13), 2.5, 2.5);
        p.drawRect(QRectF(x - 4, y - 8.5, 8, 3));
        // Translucent black darkens whatever colour the body has, so the lens shows on lit, unlit
        // and button glyphs without a colour of its own.
        p.setBrush(QColor(0, 0, 0, 110));
        p.drawEllipse(QPointF(x, y + 0.5), 4, 4);
    }
}

void countdown()
{
    save(QStringLiteral("RedBar"), 4, 31, [](QPainter &p) {
        QLinearGradient red(0, 0, 0, 31);
        red.setColorAt(0, QColor(150, 30, 28));
        red.setColorAt(0.1, QColor(110, 14, 12));
        red.setColorAt(1, QColor(52, 4, 4));
        p.fillRect(QRect(0, 0, 4, 31), red);
    });
    for (int n = 1; n <= 3; ++n) {
        for (bool on : {true, false}) {
            // The number and the state make the file name, from Red1On and Red1Off to Red3On and
            // Red3Off.
            save(QStringLiteral("Red%1%2").arg(n).arg(on ? QStringLiteral("On") : QStringLiteral("Off")), 38, 31,
                 [&](QPainter &p) {
                     QRadialGradient lamp(QPointF(19, 14), 12);
                     lamp.setColorAt(0, on ? QColor(255, 150, 130) : QColor(110, 30, 28));
                     lamp.setColorAt(1, on ? QColor(230, 30, 20) : QColor(70, 12, 10));
                     p.setPen(QPen(QColor(30, 0, 0, 160), 1));
                     p.setBrush(lamp);
                     p.drawEllipse(QPointF(19, 15.5), 11, 11);
                     QFont font(QStringLiteral("DejaVu Sans"));
                     font.setPixelSize(13);
                     font.setBold(true);
                     p.setFont(font);
                     p.setPen(on ? QColor(255, 255, 255) : QColor(150, 70, 66));
                     // The box is centred on (19, 15.5), the same point as the lamp, so the number
                     // stays in the middle whatever its width.
                     p.drawText(QRectF(8, 4.5, 22, 22), Qt::AlignCenter, QString::number(n));
                 });
        }
    }
    // Kept in the order of glyph's kinds, since kind - 1 is the index: kind 2 gives
    // RedMicrophoneOn and RedMicrophoneOff.
    const std::array<const char *, 3> names = {"Camcorder", "Microphone", "Camera"};
    for (int kind = 1; kind <= 3; ++kind)
        for (bool on : {true, false})
            save(QStringLiteral("Red%1%2").arg(QLatin1String(names[size_t(kind - 1)]), on ? QStringLiteral("On") : QStringLiteral("Off")),
                 32, 31, [&](QPainter &p) {
                     glyph(p, kind, on ? QColor(255, 235, 230) : QColor(140, 50, 46), QPointF(16, 15.5));
                 });
}

// The record button in its three looks: normal (the window active), inactive and pressed.
void button(const QString &name, int kind)
{
    // The suffix is added to the button's name, so the inactive CameraButton is CameraButton0 and
    // the pressed one CameraButton1. The pressed look has its darker colour at the top, the
    // reverse of the other two, which makes the face look pushed in.
    struct Look {
        const char *suffix;
        QColor top;
        QColor bottom;
        QColor glyph;
    };
    const std::array<Look, 3> looks = {Look{"", QColor(250, 250, 250), QColor(196, 198, 202), QColor(200, 30, 24)},
                                       Look{"0", QColor(236, 236, 236), QColor(214, 214, 214), QColor(150, 150, 150)},
                                       Look{"1", QColor(180, 182, 186), QColor(226, 228, 230), QColor(160, 20, 16)}};
    for (const Look &look : looks) {
        save(name + QLatin1String(look.suffix), 48, 48, [&](QPainter &p) {
            QLinearGradient face(0, 2, 0, 46);
            face.setColorAt(0, look.top);
            face.setColorAt(1, look.bottom);
            p.setPen(QPen(QColor(90, 92, 96), 1.2));
            p.setBrush(face);
            p.drawEllipse(QPointF(24, 24), 21.5, 21.5);
            // Pause has to be caught here, because glyph would draw kind 4 as a still camera.
            if (kind == 4) {  // pause
                p.setPen(Qt::NoPen);
                p.setBrush(look.glyph);
                p.drawRoundedRect(QRectF(16.5, 15, 5, 18), 1, 1);
                p.drawRoundedRect(QRectF(26.5, 15, 5, 18), 1, 1);
            } else {
                glyph(p, kind, look.glyph, QPointF(24, 24));
            }
        });
    }
}

// The recorder window's pictures: the mode selector's segments (movie, audio, camera glyphs) and the
// toolbar's output items (a document with the mode's glyph, a clipboard, a note, a letter, a card).
void glyph(QPainter &p, int kind, const QRectF &r, const QColor &colour)
{
    // Nearly all measures are fractions of r, so the same shapes fit the 18 × 14 box of the mode
    // segments and the 14 × 12 box on the file pages. QRectF's right and bottom are the true
    // edges, without the one-off of QRect.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    if (kind == 1) {  // camcorder: a body and a lens cone
        p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.25, r.width() * 0.62, r.height() * 0.5), 2, 2);
        QPolygonF cone;
        cone << QPointF(r.left() + r.width() * 0.66, r.center().y()) << QPointF(r.right(), r.top() + r.height() * 0.22)
             << QPointF(r.right(), r.bottom() - r.height() * 0.22);
        p.drawPolygon(cone);
    } else if (kind == 2) {  // microphone: a capsule on a stand
        p.drawRoundedRect(QRectF(r.center().x() - r.width() * 0.16, r.top(), r.width() * 0.32, r.height() * 0.6),
                          r.width() * 0.16, r.width() * 0.16);
        // The stand ends at 0.9 of the height and the foot starts 2 points above the bottom, so
        // they join as long as r is at most 20 high. At 14 high the stand reaches 12.6 and the
        // foot starts at 12.
        p.drawRect(QRectF(r.center().x() - 1, r.top() + r.height() * 0.6, 2, r.height() * 0.3));
        p.drawRect(QRectF(r.center().x() - r.width() * 0.2, r.bottom() - 2, r.width() * 0.4, 2));
    } else {  // camera: a body, a lens
        p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.25, r.width(), r.height() * 0.65), 2, 2);
        p.drawRect(QRectF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.12, r.width() * 0.3, r.height() * 0.15));
        p.setBrush(QColor(240, 240, 240));
        p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.57), r.height() * 0.2, r.height() * 0.2);
    }
}

void recorderWindowPictures()
{
    const QColor ink(60, 64, 70);
    const std::array<const char *, 3> segments = {"RecordingMovie", "RecordingAudio", "RecordingCamera"};
    for (int kind = 1; kind <= 3; ++kind)
        save(QString::fromLatin1(segments[size_t(kind - 1)]), 24, 18,
             [&](QPainter &p) { glyph(p, kind, QRectF(3, 2, 18, 14), ink); });
    // Shared by the three file pictures. It has to be drawn before the glyph, since its opaque
    // fill would cover it; glyph then sets its own pen and brush.
    const auto page = [&](QPainter &p) {
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(252, 252, 252));
        p.drawRoundedRect(QRectF(6.5, 2.5, 19, 27), 2, 2);
    };
    const std::array<const char *, 3> files = {"TBRecorderMovieFile", "TBRecorderAudioFile", "TBRecorderPictureFile"};
    for (int kind = 1; kind <= 3; ++kind)
        save(QString::fromLatin1(files[size_t(kind - 1)]), 32, 32, [&](QPainter &p) {
            page(p);
            glyph(p, kind, QRectF(9, 10, 14, 12), ink);
        });
    save(QStringLiteral("TBRecorderClipboard"), 32, 32, [&](QPainter &p) {
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(214, 180, 130));
        p.drawRoundedRect(QRectF(5.5, 4.5, 21, 25), 2, 2);
        p.setBrush(QColor(252, 252, 252));
        p.drawRect(QRectF(8.5, 8.5, 15, 18));
        // The clip comes last so that it lies over the board's top edge: it covers y 2 to 7, and
        // the board starts at 4.5.
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(11, 2, 10, 5), 1.5, 1.5);
    });
    save(QStringLiteral("TBRecorderNote"), 32, 32, [&](QPainter &p) {
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(255, 236, 140));
        p.drawRect(QRectF(4.5, 4.5, 23, 23));
        for (int line = 0; line < 4; ++line)
            p.drawLine(QPointF(8, 10 + line * 4.5), QPointF(24, 10 + line * 4.5));
    });
    save(QStringLiteral("TBRecorderEmail"), 32, 32, [&](QPainter &p) {
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(252, 252, 252));
        p.drawRect(QRectF(3.5, 8.5, 25, 16));
        // Both flap lines end at (16, 18), halfway between the envelope's sides at 3.5 and 28.5.
        p.drawLine(QPointF(3.5, 8.5), QPointF(16, 18));
        p.drawLine(QPointF(28.5, 8.5), QPointF(16, 18));
    });
    save(QStringLiteral("TBRecorderContact"), 32, 32, [&](QPainter &p) {
        p.setPen(QPen(ink, 1.2));
        p.setBrush(QColor(252, 252, 252));
        p.drawRoundedRect(QRectF(3.5, 6.5, 25, 19), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(11, 13), 3, 3);
        p.drawRoundedRect(QRectF(6, 17, 10, 6), 3, 3);
        p.drawRect(QRectF(19, 12, 7, 1.5));
        p.drawRect(QRectF(19, 16, 7, 1.5));
    });
}

}  // namespace

int main(int argc, char **argv)
{
    // Drawing text needs the application object, so it comes before any picture. It also takes
    // Qt's own options out of argc and argv, so the check below counts what is left.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders too, and does no harm when the folder is already there.
    QDir().mkpath(g_folder);
    // From here on g_folder must be set. The calls can run in any order, as each writes files of
    // its own and shares no painter with the others.
    timeBar();
    title(QStringLiteral("TimeSegment"), QStringLiteral("SEGMENT"), 55);
    title(QStringLiteral("TimeCurrent"), QStringLiteral("CURRENT"), 55);
    title(QStringLiteral("TimeTotal"), QStringLiteral("TOTAL"), 32);
    digits();
    separator();
    statusIcons();
    countdown();
    button(QStringLiteral("CamcorderButton"), 1);
    button(QStringLiteral("MicrophoneButton"), 2);
    button(QStringLiteral("CameraButton"), 3);
    button(QStringLiteral("PauseButton"), 4);
    recorderWindowPictures();
    return 0;
}
