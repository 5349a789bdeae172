// Draws the program's named images (knobs, badges, placeholder artwork, placeholder patterns) as PNG files.
// Not part of the build: the PNGs it writes are committed beside it. To draw them again:
//   c++ -std=c++20 -fPIC ImageGenerator.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/image-generator
//   QT_QPA_PLATFORM=offscreen /tmp/image-generator resources/Albumora/images
#include "GeneratorSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {

QString g_folder;

void save(const QString &name, int width, int height, const std::function<void(QPainter &)> &draw)
{
    generator::savePng(g_folder, name, width, height, draw);
}

// A resize knob: a filled square with a dark rim, crisp at 1:1.
void squareKnob(const QString &name, const QColor &fill, const QColor &rim)
{
    save(name, 8, 8, [&](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRect(0, 0, 8, 8), rim);
        p.fillRect(QRect(1, 1, 6, 6), fill);
    });
}

// One corner of the perspective quadrilateral: an L whose corner lies where the knob's point falls
// (the image is centred a few points inside the corner), arms pointing into the quadrilateral.
void perspectiveKnob(const QString &name, double cornerX, double cornerY, int armX, int armY)
{
    save(name, 22, 22, [&](QPainter &p) {
        QPainterPath arms;
        arms.moveTo(cornerX + armX * 11.0, cornerY);
        arms.lineTo(cornerX, cornerY);
        arms.lineTo(cornerX, cornerY + armY * 11.0);
        p.setPen(QPen(QColor(20, 20, 20, 220), 4.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPath(arms);
        p.setPen(QPen(QColor(255, 255, 255), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPath(arms);
        p.setPen(QPen(QColor(20, 20, 20), 1.0));
        p.setBrush(QColor(255, 210, 0));
        p.drawEllipse(QPointF(cornerX, cornerY), 3.0, 3.0);
    });
}

void pattern(int index, const std::function<void(QPainter &)> &draw)
{
    save(QStringLiteral("PlaceholderPattern%1").arg(index), 16, 16, [&](QPainter &p) {
        p.setPen(QPen(QColor(0, 0, 0, 40), 1.0));
        p.setBrush(QColor(0, 0, 0, 40));
        draw(p);
    });
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    squareKnob(QStringLiteral("Knob"), QColor(255, 255, 255), QColor(40, 40, 40));
    // The mark beside a menu item that is switched on (the crop panel's orientation item).
    save(QStringLiteral("MenuBullet"), 12, 12, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 20, 20));
        p.drawEllipse(QRectF(3, 3, 6, 6));
    });
    squareKnob(QStringLiteral("KnobGroup"), QColor(150, 180, 220), QColor(30, 50, 90));
    squareKnob(QStringLiteral("KnobLocked"), QColor(150, 150, 150), QColor(150, 20, 20));
    save(QStringLiteral("Knob1"), 8, 8, [](QPainter &p) {
        const QPolygonF diamond({QPointF(4, 0.5), QPointF(7.5, 4), QPointF(4, 7.5), QPointF(0.5, 4)});
        p.setPen(QPen(QColor(60, 40, 0), 1.0));
        p.setBrush(QColor(255, 200, 0));
        p.drawPolygon(diamond);
    });
    // A curve's selected control point: a blue square, so it stands out from the resize knobs.
    squareKnob(QStringLiteral("Knob2"), QColor(70, 140, 255), QColor(20, 40, 120));
    // A handle of a selected control point: a small red disc, the colour of the line joining it.
    save(QStringLiteral("Knob3"), 8, 8, [](QPainter &p) {
        p.setPen(QPen(QColor(120, 0, 0), 1.0));
        p.setBrush(QColor(255, 70, 70));
        p.drawEllipse(QPointF(4, 4), 3.0, 3.0);
    });
    save(QStringLiteral("EffectLocationKnob"), 29, 29, [](QPainter &p) {
        const QPointF centre(14.5, 14.5);
        p.setPen(QPen(QColor(20, 20, 20, 200), 4.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 11.0, 11.0);
        p.setPen(QPen(QColor(255, 255, 255), 2.0));
        p.drawEllipse(centre, 11.0, 11.0);
        p.setPen(QPen(QColor(20, 20, 20), 1.0));
        p.drawLine(QPointF(14.5, 6), QPointF(14.5, 23));
        p.drawLine(QPointF(6, 14.5), QPointF(23, 14.5));
        p.setBrush(QColor(255, 210, 0));
        p.drawEllipse(centre, 2.5, 2.5);
    });
    // The badge in a linked text box's lower right corner: two chain links on a light disc, in the
    // colour the linked boxes' frames are drawn in. The box composites it centred on its corner point.
    save(QStringLiteral("Multitext"), 14, 14, [](QPainter &p) {
        p.setPen(QPen(QColor(150, 60, 60), 1.0));
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawEllipse(QPointF(7, 7), 6.5, 6.5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(204, 102, 102), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.save();
        p.translate(7, 7);
        p.rotate(-45);
        p.drawRoundedRect(QRectF(-5.5, -2, 6.5, 4), 2, 2);
        p.drawRoundedRect(QRectF(-1, -2, 6.5, 4), 2, 2);
        p.restore();
    });
    // The images centre 4 or 5 points inside their corner: corner at (11 − dx, 11 − dy) with y down.
    perspectiveKnob(QStringLiteral("PerspectiveKnobUpperLeft"), 7, 6, 1, 1);
    perspectiveKnob(QStringLiteral("PerspectiveKnobUpperRight"), 15, 6, -1, 1);
    perspectiveKnob(QStringLiteral("PerspectiveKnobLowerLeft"), 7, 15, 1, -1);
    perspectiveKnob(QStringLiteral("PerspectiveKnobLowerRight"), 15, 15, -1, -1);

    save(QStringLiteral("PlaceholderSilhouette"), 128, 128, [](QPainter &p) {
        const QColor shade(0, 0, 0, 46);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawEllipse(QPointF(64, 46), 22, 25);
        QPainterPath shoulders;
        shoulders.moveTo(14, 128);
        shoulders.cubicTo(14, 92, 36, 78, 64, 78);
        shoulders.cubicTo(92, 78, 114, 92, 114, 128);
        shoulders.closeSubpath();
        p.drawPath(shoulders);
    });
    save(QStringLiteral("PlaceholderHilite"), 64, 64, [](QPainter &p) {
        QLinearGradient gloss(QPointF(0, 0), QPointF(40, 64));
        gloss.setColorAt(0.0, QColor(255, 255, 255, 120));
        gloss.setColorAt(0.45, QColor(255, 255, 255, 30));
        gloss.setColorAt(0.46, QColor(255, 255, 255, 0));
        gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.fillRect(QRect(0, 0, 64, 64), gloss);
    });

    pattern(1, [](QPainter &p) {  // diagonal lines
        p.drawLine(QPointF(-1, 17), QPointF(17, -1));
        p.drawLine(QPointF(-1, 1), QPointF(1, -1));
        p.drawLine(QPointF(15, 17), QPointF(17, 15));
    });
    pattern(2, [](QPainter &p) {  // dots
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(4, 4), 1.5, 1.5);
        p.drawEllipse(QPointF(12, 12), 1.5, 1.5);
    });
    pattern(3, [](QPainter &p) {  // grid
        p.drawLine(QPointF(0.5, 0), QPointF(0.5, 16));
        p.drawLine(QPointF(0, 0.5), QPointF(16, 0.5));
    });
    pattern(4, [](QPainter &p) {  // checks
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(0, 0, 8, 8));
        p.drawRect(QRectF(8, 8, 8, 8));
    });
    pattern(5, [](QPainter &p) {  // horizontal stripes
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(0, 0, 16, 4));
        p.drawRect(QRectF(0, 8, 16, 4));
    });
    pattern(6, [](QPainter &p) {  // vertical stripes
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(0, 0, 4, 16));
        p.drawRect(QRectF(8, 0, 4, 16));
    });
    pattern(7, [](QPainter &p) {  // cross-hatch
        p.drawLine(QPointF(-1, 17), QPointF(17, -1));
        p.drawLine(QPointF(-1, -1), QPointF(17, 17));
    });
    pattern(8, [](QPainter &p) {  // diamonds
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15, 8), QPointF(8, 15), QPointF(1, 8)}));
    });
    return 0;
}
