// Draws the main window's named images (drawer tabs, the button bar, the album picture, the page
// column buttons and the program's icon) as PNG files. Not part of the build: the PNGs it writes are
// committed beside it. To draw them again:
//   c++ -std=c++20 -fPIC WindowImageGenerator.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/window-images
//   QT_QPA_PLATFORM=offscreen /tmp/window-images resources/Albumora/images
#include "GeneratorSupport.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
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

// A drawer tab: a strip rounded on its right side, its title running bottom to top. Open tabs take
// the drawer column's colour, closed ones a grey gradient; pressed looks darker.
void tab(const QString &name, const QString &title, int height, bool open, bool pressed)
{
    save(name, 21, height, [&](QPainter &p) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(-6, 0.5, 26.5, height - 1.0), 6, 6);
        QLinearGradient fill(0, 0, 21, 0);
        QColor left = open ? QColor(242, 242, 242) : QColor(214, 214, 214);
        QColor right = open ? QColor(236, 236, 236) : QColor(188, 188, 188);
        if (pressed) {
            left = left.darker(115);
            right = right.darker(115);
        }
        fill.setColorAt(0, left);
        fill.setColorAt(1, right);
        p.setClipRect(QRectF(0, 0, 21, height));
        p.fillPath(shape, fill);
        p.setPen(QPen(QColor(140, 140, 140), 1.0));
        p.drawPath(shape);
        p.translate(14.5, height / 2.0);
        p.rotate(-90);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(10);
        font.setBold(open);
        p.setFont(font);
        p.setPen(open ? QColor(30, 30, 30) : QColor(70, 70, 70));
        p.drawText(QRectF(-height / 2.0, -10, height, 14), Qt::AlignCenter, title);
    });
}

void tabSet(const QString &base, const QString &title, int closed, int open, int shortened)
{
    tab(base + QStringLiteral("0"), title, closed, false, false);
    tab(base + QStringLiteral("0H"), title, closed, false, true);
    tab(base + QStringLiteral("1"), title, open, true, false);
    tab(base + QStringLiteral("1H"), title, open, true, true);
    if (shortened > 0) {
        tab(base + QStringLiteral("0S"), title, shortened, false, false);
        tab(base + QStringLiteral("0SH"), title, shortened, false, true);
    }
}

// One or two page outlines on a 16-point button; the selected look ("S") is filled blue.
void pageButton(const QString &name, int pages, bool selected, bool pressed)
{
    save(name, 16, 16, [&](QPainter &p) {
        QColor face = selected ? QColor(80, 140, 220) : QColor(250, 250, 250);
        if (pressed)
            face = face.darker(120);
        p.setPen(QPen(selected ? QColor(30, 70, 140) : QColor(120, 120, 120), 1.0));
        p.setBrush(face);
        if (pages == 1) {
            p.drawRect(QRectF(4.5, 2.5, 7, 11));
        } else {
            p.drawRect(QRectF(1.5, 3.5, 6.5, 9));
            p.drawRect(QRectF(8.0, 3.5, 6.5, 9));
        }
    });
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    tabSet(QStringLiteral("FavoritesTab"), QStringLiteral("Favorites"), 79, 87, 0);
    tabSet(QStringLiteral("TextTab"), QStringLiteral("Text"), 64, 72, 56);
    tabSet(QStringLiteral("GraphicsTab"), QStringLiteral("Graphics"), 85, 85, 77);

    save(QStringLiteral("ControlBar"), 8, 30, [](QPainter &p) {
        QLinearGradient fill(0, 0, 0, 30);
        fill.setColorAt(0, QColor(238, 238, 238));
        fill.setColorAt(1, QColor(204, 204, 204));
        p.fillRect(QRect(0, 0, 8, 30), fill);
        p.fillRect(QRect(0, 0, 8, 1), QColor(160, 160, 160));
    });

    // A closed album: a blue cover with a spine and a photo corner.
    save(QStringLiteral("ScrapbookAlbum"), 16, 16, [](QPainter &p) {
        p.setPen(QPen(QColor(40, 60, 110), 1.0));
        p.setBrush(QColor(80, 120, 200));
        p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
        p.fillRect(QRectF(3, 2, 2, 12), QColor(50, 80, 150));
        p.fillRect(QRectF(7, 5, 5, 4), QColor(250, 240, 200));
    });

    pageButton(QStringLiteral("SinglePage"), 1, false, false);
    pageButton(QStringLiteral("SinglePage1"), 1, false, true);
    pageButton(QStringLiteral("SinglePageS"), 1, true, false);
    pageButton(QStringLiteral("DoublePage"), 2, false, false);
    pageButton(QStringLiteral("DoublePage1"), 2, false, true);
    pageButton(QStringLiteral("DoublePageS"), 2, true, false);

    // The program's icon: an open album with a photo on each page.
    save(QStringLiteral("Albumora"), 256, 256, [](QPainter &p) {
        QLinearGradient cover(0, 40, 0, 220);
        cover.setColorAt(0, QColor(90, 130, 210));
        cover.setColorAt(1, QColor(40, 70, 150));
        p.setPen(Qt::NoPen);
        p.setBrush(cover);
        p.drawRoundedRect(QRectF(12, 44, 232, 176), 18, 18);
        p.setBrush(QColor(252, 248, 238));
        p.drawRoundedRect(QRectF(26, 56, 100, 150), 6, 6);
        p.drawRoundedRect(QRectF(130, 56, 100, 150), 6, 6);
        p.setBrush(QColor(250, 200, 60));
        p.drawRect(QRectF(40, 76, 72, 56));
        p.setBrush(QColor(110, 180, 240));
        p.drawRect(QRectF(144, 96, 72, 56));
        p.setBrush(QColor(220, 60, 60));
        p.drawEllipse(QPointF(76, 166), 18, 18);
        p.setPen(QPen(QColor(30, 50, 110), 6));
        p.drawLine(QPointF(128, 50), QPointF(128, 214));
    });
    return 0;
}
