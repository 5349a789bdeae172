// Draws the named images of the main window's frame (the split view's dimple, the zoom strip's two
// magnifiers) and of the search field as PNG files. Not part of the build: the PNGs it writes are
// committed beside it. To draw them again:
//   c++ -std=c++20 -fPIC FrameImageGenerator.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/frame-images
//   QT_QPA_PLATFORM=offscreen /tmp/frame-images resources/Albumora/images
#include "GeneratorSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

QString g_folder;

void save(const QString &name, int width, int height, const std::function<void(QPainter &)> &draw)
{
    generator::savePng(g_folder, name, width, height, draw);
}

void magnifier(QPainter &p, bool plus, double size)
{
    const double r = size * 0.32;
    p.setPen(QPen(QColor(90, 90, 90), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(r + 1, r + 1), r, r);
    p.drawLine(QPointF(2 * r, 2 * r), QPointF(size - 1, size - 1));
    p.drawLine(QPointF(r * 0.45 + 1, r + 1), QPointF(r * 1.55 + 1, r + 1));
    if (plus)
        p.drawLine(QPointF(r + 1, r * 0.45 + 1), QPointF(r + 1, r * 1.55 + 1));
}

// One piece of the rounded search field: the white field with a grey (or, focused, blue) rim.
void fieldPiece(QPainter &p, int w, int h, bool focused, int part)
{
    const QColor rim = focused ? QColor(90, 140, 220) : QColor(150, 150, 150);
    p.setPen(QPen(rim, focused ? 2.0 : 1.0));
    p.setBrush(Qt::white);
    switch (part) {
    case 0: // left end: half a rounded cap
        p.drawRoundedRect(QRectF(2, 5, w * 2, h - 10), (h - 10) / 2.0, (h - 10) / 2.0);
        break;
    case 1: // top edge
        p.fillRect(QRectF(0, 0, w, h), Qt::white);
        p.drawLine(QPointF(0, h - 3), QPointF(w, h - 3));
        break;
    case 2: // bottom edge
        p.fillRect(QRectF(0, 0, w, h), Qt::white);
        p.drawLine(QPointF(0, 3), QPointF(w, 3));
        break;
    default:
        break;
    }
}

// The right end, with or without the clear cross, normal or pressed.
void rightEnd(QPainter &p, int w, int h, bool focused, bool cross, bool pressed)
{
    const QColor rim = focused ? QColor(90, 140, 220) : QColor(150, 150, 150);
    p.setPen(QPen(rim, focused ? 2.0 : 1.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(-w, 5, w * 2 - 2, h - 10), (h - 10) / 2.0, (h - 10) / 2.0);
    if (cross) {
        p.setPen(Qt::NoPen);
        p.setBrush(pressed ? QColor(90, 90, 90) : QColor(160, 160, 160));
        const QPointF c(w / 2.0 - 1, h / 2.0);
        p.drawEllipse(c, 6, 6);
        p.setPen(QPen(Qt::white, 1.6));
        p.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
        p.drawLine(c + QPointF(-3, 3), c + QPointF(3, -3));
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    save(QStringLiteral("SplitViewDimple"), 6, 10, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            p.setBrush(QColor(120, 120, 120));
            p.drawEllipse(QPointF(3, 2 + 3 * i), 1.0, 1.0);
        }
    });
    save(QStringLiteral("ZoomLeft"), 10, 10, [](QPainter &p) { magnifier(p, false, 10); });
    save(QStringLiteral("ZoomRight"), 13, 13, [](QPainter &p) { magnifier(p, true, 13); });
    for (bool focused : {false, true}) {
        const QString s = focused ? QStringLiteral("H") : QStringLiteral("N");
        save(QStringLiteral("SearchFieldLeft") + s, 23, 32, [focused](QPainter &p) { fieldPiece(p, 23, 32, focused, 0); });
        save(QStringLiteral("SearchFieldTop") + s, 8, 8, [focused](QPainter &p) { fieldPiece(p, 8, 8, focused, 1); });
        save(QStringLiteral("SearchFieldBottom") + s, 8, 8, [focused](QPainter &p) { fieldPiece(p, 8, 8, focused, 2); });
        save(QStringLiteral("SearchFieldRight") + s, 26, 32, [focused](QPainter &p) { rightEnd(p, 26, 32, focused, false, false); });
        for (bool pressed : {false, true}) {
            // SearchFieldRightX<pressed><focus>: N/H for the press, then N/H for the focus.
            const QString name = QStringLiteral("SearchFieldRightX") + (pressed ? QStringLiteral("H") : QStringLiteral("N")) + s;
            save(name, 26, 32, [focused, pressed](QPainter &p) { rightEnd(p, 26, 32, focused, true, pressed); });
        }
    }
    return 0;
}
