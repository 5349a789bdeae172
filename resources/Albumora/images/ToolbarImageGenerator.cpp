// Draws the toolbar's named images (32 by 32 points) as PNG files. Not part of the build: the PNGs
// it writes are committed beside it. To draw them again:
//   c++ -std=c++20 -fPIC ToolbarImageGenerator.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/toolbar-images
//   QT_QPA_PLATFORM=offscreen /tmp/toolbar-images resources/Albumora/images
#include "GeneratorSupport.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// Paints a set of small toolbar pictures and passes them one at a time to generator::savePng. main
// fills g_folder first, because save reads it on each call. save wraps a drawing callback so that
// it starts from a common ink pen; shapes that come in variants are built by helpers such as stack
// and padlock, the others directly in main's callbacks. Within a picture a pen or brush stays in
// force until it is replaced, so the order of the calls matters.
QString g_folder;
const QColor kInk(60, 70, 85);
const QColor kBlue(70, 130, 200);
const QColor kPaper(250, 250, 250);
const QColor kRed(200, 60, 50);

void save(const QString &name, const std::function<void(QPainter &)> &draw)
{
    generator::savePng(g_folder, name, 32, 32, [&](QPainter &painter) {
        painter.setPen(QPen(kInk, 1.5));
        draw(painter);
    });
}

// The text takes the colour of the current pen, so the caller sets that first. The size is in
// pixels, not points, which keeps it independent of the screen's resolution. Qt substitutes
// another font when this one is not installed, and the letter shapes then differ.
void letter(QPainter &p, const QRectF &box, const QString &text, int pixels)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(pixels);
    font.setBold(true);
    p.setFont(font);
    p.drawText(box, Qt::AlignCenter, text);
}

// Two overlapping sheets; front says which one is drawn on top, filled says which one is blue.
void stack(QPainter &p, bool blueOnTop, bool arrowUp, bool toEnd)
{
    // The blue sheet lies at the lower right in both cases and the paper one at the upper left;
    // blueOnTop changes just the painting order, so the sheet painted last covers the shared area
    // from 11 to 21.
    const QRectF back(5, 5, 16, 16), front(11, 11, 16, 16);
    p.setBrush(blueOnTop ? kPaper : kBlue);
    p.drawRect(blueOnTop ? back : front);
    p.setBrush(blueOnTop ? kBlue : kPaper);
    p.drawRect(blueOnTop ? front : back);
    if (blueOnTop) {  // the blue sheet came to the front: redraw it over
        p.setBrush(kBlue);
        p.drawRect(front);
    }
    QPainterPath arrow;
    // d mirrors the arrow: pointing up, the tip is at y 4 and the base at 9; pointing down, the
    // tip is at 28 and the base at 23. With toEnd a bar is added 1.5 beyond the tip, at 2.5 or
    // 29.5.
    const double x = 27, y = arrowUp ? 4 : 28, d = arrowUp ? 1 : -1;
    arrow.moveTo(x, y);
    arrow.lineTo(x - 4, y + 5 * d);
    arrow.lineTo(x + 4, y + 5 * d);
    arrow.closeSubpath();
    p.setBrush(kInk);
    p.drawPath(arrow);
    if (toEnd)
        p.drawLine(QPointF(x - 4, y - 1.5 * d), QPointF(x + 4, y - 1.5 * d));
}

void padlock(QPainter &p, bool open)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 2.5));
    QPainterPath shackle;
    // An open shackle is shifted 4 to the right, so its legs stand at 14 and 26 instead of 10 and
    // 22.
    const double left = open ? 14 : 10;
    shackle.moveTo(left, 15);
    shackle.lineTo(left, 10);
    // arcTo counts in whole degrees, counterclockwise when positive: from 180, the left end at y
    // 10, a sweep of -180 goes over the top to the right end.
    shackle.arcTo(QRectF(left, 3, 12, 14), 180, -180);
    shackle.lineTo(left + 12, open ? 8 : 15);
    p.drawPath(shackle);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(215, 170, 60));
    // Painted after the shackle so that the body, whose top is at 15, covers the ends of the legs.
    p.drawRoundedRect(QRectF(6, 15, 20, 14), 2, 2);
}

// step must be above zero, or the loops never end. The 0.01 keeps the closing line when repeated
// adding overshoots the edge slightly; a box from 4 to 28 with step 6 gets lines at 4, 10, 16, 22
// and 28.
void grid(QPainter &p, const QRectF &box, double step)
{
    p.setPen(QPen(kBlue, 1.0));
    for (double x = box.left(); x <= box.right() + 0.01; x += step)
        p.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    for (double y = box.top(); y <= box.bottom() + 0.01; y += step)
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Has to come before the first save; without an argument the pictures go to the current
    // folder.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    save(QStringLiteral("TBInsertText"), [](QPainter &p) {
        p.setBrush(kPaper);
        p.drawRect(QRectF(4, 6, 24, 20));
        letter(p, QRectF(4, 6, 24, 20), QStringLiteral("T"), 16);
    });
    save(QStringLiteral("TBInsertCurvedText"), [](QPainter &p) {
        QPainterPath arc;
        arc.moveTo(4, 24);
        // The curve does not reach its control point: it crests at y 14, halfway between the ends
        // at 24 and the control point at 4.
        arc.quadTo(16, 4, 28, 24);
        p.setPen(QPen(kBlue, 2.0));
        p.drawPath(arc);
        // Back to ink, or the letter would take the blue of the curve.
        p.setPen(kInk);
        letter(p, QRectF(8, 10, 16, 16), QStringLiteral("T"), 14);
    });
    save(QStringLiteral("TBCrop"), [](QPainter &p) {
        p.setPen(QPen(kInk, 3.0));
        p.drawLine(QPointF(9, 3), QPointF(9, 23));
        p.drawLine(QPointF(9, 23), QPointF(29, 23));
        p.drawLine(QPointF(3, 9), QPointF(23, 9));
        p.drawLine(QPointF(23, 9), QPointF(23, 29));
    });
    save(QStringLiteral("TBBringForward"), [](QPainter &p) { stack(p, true, true, false); });
    save(QStringLiteral("TBSendBackward"), [](QPainter &p) { stack(p, false, false, false); });
    save(QStringLiteral("TBBringToFront"), [](QPainter &p) { stack(p, true, true, true); });
    save(QStringLiteral("TBSendToBack"), [](QPainter &p) { stack(p, false, false, true); });
    save(QStringLiteral("TBGroup"), [](QPainter &p) {
        p.setPen(QPen(kInk, 1.0, Qt::DashLine));
        p.drawRect(QRectF(2.5, 2.5, 27, 27));
        // A solid pen again, so that the dashes stay on the surrounding frame.
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(6, 6, 11, 11));
        p.setBrush(kRed);
        p.drawRect(QRectF(15, 15, 11, 11));
    });
    save(QStringLiteral("TBUngroup"), [](QPainter &p) {
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(3, 3, 11, 11));
        p.setBrush(kRed);
        p.drawRect(QRectF(18, 18, 11, 11));
        p.setPen(QPen(kInk, 1.0, Qt::DashLine));
        // The frames are painted after the shapes, so a brush left at red would fill them and hide
        // what they enclose.
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 14, 14));
        p.drawRect(QRectF(16.5, 16.5, 14, 14));
    });
    save(QStringLiteral("TBLock"), [](QPainter &p) { padlock(p, false); });
    save(QStringLiteral("TBUnlock"), [](QPainter &p) { padlock(p, true); });
    save(QStringLiteral("TBRulers"), [](QPainter &p) {
        p.setBrush(QColor(240, 220, 150));
        p.drawRect(QRectF(3, 3, 26, 7));
        p.drawRect(QRectF(3, 3, 7, 26));
        for (int i = 0; i < 4; ++i) {
            // The marks stand at 13, 17, 21 and 25, clear of the corner up to 10 where the two
            // rulers overlap.
            p.drawLine(QPointF(13 + i * 4, 3), QPointF(13 + i * 4, 7));
            p.drawLine(QPointF(3, 13 + i * 4), QPointF(7, 13 + i * 4));
        }
    });
    save(QStringLiteral("TBGrid"), [](QPainter &p) {
        p.setBrush(kPaper);
        p.drawRect(QRectF(4, 4, 24, 24));
        grid(p, QRectF(4, 4, 24, 24), 6);
    });
    save(QStringLiteral("TBTrimOn"), [](QPainter &p) {
        p.setBrush(kPaper);
        p.drawRect(QRectF(7, 7, 18, 18));
        p.setBrush(kBlue);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(12, 12, 10, 10));
    });
    save(QStringLiteral("TBTrimOff"), [](QPainter &p) {
        p.setBrush(kPaper);
        p.drawRect(QRectF(7, 7, 18, 18));
        p.setBrush(kBlue);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(14, 14, 16, 16));  // runs over the page's edge
    });
    save(QStringLiteral("TBSlideshow"), [](QPainter &p) {
        p.setBrush(QColor(40, 40, 40));
        p.drawRoundedRect(QRectF(3, 6, 26, 18), 2, 2);
        QPainterPath play;
        play.moveTo(13, 10);
        play.lineTo(21, 15);
        play.lineTo(13, 20);
        play.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kPaper);
        p.drawPath(play);
        // The triangle was filled without a pen; the stand below consists of lines and would not
        // show without one.
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(16, 24), QPointF(16, 28));
        p.drawLine(QPointF(10, 28), QPointF(22, 28));
    });
    save(QStringLiteral("TBAlbumoraStore"), [](QPainter &p) {
        QPainterPath bag;
        bag.moveTo(6, 11);
        bag.lineTo(26, 11);
        bag.lineTo(28, 29);
        bag.lineTo(4, 29);
        bag.closeSubpath();
        p.setBrush(kRed);
        p.drawPath(bag);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kInk, 2.0));
        // drawArc counts in sixteenths of a degree, unlike arcTo, so 180 * 16 is a half turn. The
        // box is centred on y 11, which puts both ends of the handle on the bag's top edge.
        p.drawArc(QRectF(11, 4, 10, 14), 0, 180 * 16);
    });
    return 0;
}
