// Draws the canvas's named images (the cursors, the edit area's pop-up backgrounds and the picture
// shown while a large page loads) as PNG files. Not part of the build: the PNGs it writes are committed
// beside it. To draw them again:
//   c++ -std=c++20 -fPIC CanvasImageGenerator.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/canvas-images
//   QT_QPA_PLATFORM=offscreen /tmp/canvas-images resources/Albumora/images
#include "GeneratorSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

QString g_folder;

void save(const QString &name, int width, int height, const std::function<void(QPainter &)> &draw)
{
    generator::savePng(g_folder, name, width, height, draw);
}

// Every cursor is a black figure with a white rim, so it shows on any page.
void outlined(QPainter &p, const QPainterPath &path, double width = 1.6)
{
    p.setPen(QPen(Qt::white, width + 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::black);
    p.drawPath(path);
}

// A double-headed arrow through the centre (8, 8) of a 16-point cursor, at an angle in degrees.
void resizeCursor(const QString &name, double angle)
{
    save(name, 16, 16, [&](QPainter &p) {
        QPainterPath path;
        path.moveTo(2, 8);
        path.lineTo(14, 8);
        path.moveTo(2, 8);
        path.lineTo(5, 5);
        path.lineTo(5, 11);
        path.closeSubpath();
        path.moveTo(14, 8);
        path.lineTo(11, 5);
        path.lineTo(11, 11);
        path.closeSubpath();
        const QTransform turn = QTransform().translate(8, 8).rotate(angle).translate(-8, -8);
        outlined(p, turn.map(path), 1.2);
    });
}

// A quarter-circle arrow around the knob it rotates, turned to face the knob's side: angle 0 is the
// upper-middle knob, then clockwise in 45-degree steps.
void rotateCursor(const QString &name, double angle)
{
    save(name, 16, 16, [&](QPainter &p) {
        QPainterPath arc;
        arc.arcMoveTo(QRectF(3, 5, 10, 10), 150);
        arc.arcTo(QRectF(3, 5, 10, 10), 150, -120);
        const QPointF end = arc.currentPosition();
        QPainterPath head;
        head.moveTo(end + QPointF(2.5, -2.0));
        head.lineTo(end + QPointF(-1.0, -3.0));
        head.lineTo(end + QPointF(0.5, 1.5));
        head.closeSubpath();
        const QTransform turn = QTransform().translate(8, 8).rotate(angle).translate(-8, -8);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 3.4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(turn.map(arc));
        p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(turn.map(arc));
        outlined(p, turn.map(head), 0.8);
    });
}

// A pop-up button's background: a rounded light bar with a small down-pointing triangle at the right.
void popupBackground(const QString &name, int width, int height, bool withIcon)
{
    save(name, width, height, [&](QPainter &p) {
        QLinearGradient fill(0, 0, 0, height);
        fill.setColorAt(0.0, QColor(250, 250, 250));
        fill.setColorAt(1.0, QColor(214, 216, 220));
        p.setPen(QPen(QColor(120, 124, 130), 1.0));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0.5, 0.5, width - 1.0, height - 1.0), 3.0, 3.0);
        QPainterPath triangle;
        triangle.moveTo(width - 9.0, height / 2.0 - 1.5);
        triangle.lineTo(width - 3.0, height / 2.0 - 1.5);
        triangle.lineTo(width - 6.0, height / 2.0 + 2.0);
        triangle.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 50, 50));
        p.drawPath(triangle);
        if (withIcon) {
            // A small picture frame: the pop-up sets the resolution pictures are shown at.
            p.setPen(QPen(QColor(60, 60, 60), 1.0));
            p.setBrush(QColor(160, 196, 230));
            p.drawRect(QRectF(4.5, 3.5, 10.0, 8.0));
            p.setBrush(QColor(90, 150, 80));
            QPainterPath hill;
            hill.moveTo(5, 11.5);
            hill.lineTo(9, 7);
            hill.lineTo(14.5, 11.5);
            hill.closeSubpath();
            p.drawPath(hill);
        }
    });
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    // Bezier tool: a pen nib whose tip is the hot spot (8, 1).
    save(QStringLiteral("BezierToolCursor"), 16, 16, [](QPainter &p) {
        QPainterPath nib;
        nib.moveTo(8, 1);
        nib.lineTo(12, 9);
        nib.lineTo(10, 14);
        nib.lineTo(6, 14);
        nib.lineTo(4, 9);
        nib.closeSubpath();
        outlined(p, nib, 1.0);
        p.setPen(QPen(Qt::white, 1.0));
        p.drawLine(QPointF(8, 3), QPointF(8, 9));
    });
    // Bezier control and modifier: an arrow whose tip is the hot spot (2, 4), with a square (a point)
    // or a hollow circle (a handle).
    for (const bool modifier : {false, true}) {
        save(modifier ? QStringLiteral("BezierModifierCursor") : QStringLiteral("BezierControlCursor"), 16, 16, [&](QPainter &p) {
            QPainterPath arrow;
            arrow.moveTo(2, 4);
            arrow.lineTo(2, 14);
            arrow.lineTo(5, 11);
            arrow.lineTo(8, 13);
            arrow.lineTo(9, 12);
            arrow.lineTo(6.5, 9.5);
            arrow.lineTo(10, 9);
            arrow.closeSubpath();
            outlined(p, arrow, 1.0);
            p.setPen(QPen(Qt::black, 1.0));
            if (modifier) {
                p.setBrush(Qt::white);
                p.drawEllipse(QPointF(12, 4), 2.5, 2.5);
            } else {
                p.setBrush(Qt::black);
                p.drawRect(QRectF(10, 2, 4, 4));
            }
        });
    }
    // The I-beam over a text placeholder: dotted, hot spot (2, 1) at its top.
    save(QStringLiteral("DottedIBeamCursor"), 16, 16, [](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int y = 1; y < 15; y += 2)
            p.fillRect(QRect(2, y, 1, 1), Qt::black);
        p.fillRect(QRect(0, 0, 2, 1), Qt::black);
        p.fillRect(QRect(3, 0, 2, 1), Qt::black);
        p.fillRect(QRect(0, 15, 2, 1), Qt::black);
        p.fillRect(QRect(3, 15, 2, 1), Qt::black);
    });
    resizeCursor(QStringLiteral("HResizeCursor"), 0);
    resizeCursor(QStringLiteral("VResizeCursor"), 90);
    resizeCursor(QStringLiteral("UpperRightResizeCursor"), -45);
    resizeCursor(QStringLiteral("UpperLeftResizeCursor"), 45);
    // The merge-field pop-up: a small menu under the hot spot (8, 5).
    save(QStringLiteral("FieldPopupCursor"), 16, 16, [](QPainter &p) {
        QPainterPath menu;
        menu.addRoundedRect(QRectF(2, 5, 12, 8), 2, 2);
        outlined(p, menu, 1.0);
        QPainterPath triangle;
        triangle.moveTo(5, 8);
        triangle.lineTo(11, 8);
        triangle.lineTo(8, 11);
        triangle.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(triangle);
    });
    // The shape-modifier knob: a diamond around the hot spot.
    save(QStringLiteral("ModifierKnobCursor"), 16, 16, [](QPainter &p) {
        QPainterPath diamond;
        diamond.moveTo(8, 2);
        diamond.lineTo(14, 8);
        diamond.lineTo(8, 14);
        diamond.lineTo(2, 8);
        diamond.closeSubpath();
        diamond.addEllipse(QPointF(8, 8), 1.5, 1.5);
        outlined(p, diamond, 1.0);
    });
    const char *const rotations[] = {"UpperMiddleRotateCursor", "UpperRightRotateCursor", "MiddleRightRotateCursor",
                                     "LowerRightRotateCursor",  "LowerMiddleRotateCursor", "LowerLeftRotateCursor",
                                     "MiddleLeftRotateCursor",  "UpperLeftRotateCursor"};
    for (int i = 0; i < 8; ++i)
        rotateCursor(QString::fromLatin1(rotations[i]), 45.0 * i);

    popupBackground(QStringLiteral("ZoomPopup"), 62, 16, false);
    popupBackground(QStringLiteral("LayerPopup"), 81, 16, false);
    popupBackground(QStringLiteral("DpiPopup"), 58, 16, true);

    // Shown centred over a page while it loads: a rounded dark plate with three dots.
    save(QStringLiteral("LoadingPage"), 120, 40, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30, 200));
        p.drawRoundedRect(QRectF(0, 0, 120, 40), 10, 10);
        p.setBrush(QColor(240, 240, 240));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(40 + 20 * i, 20), 5, 5);
    });
    return 0;
}
