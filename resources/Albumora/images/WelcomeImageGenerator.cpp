// Draws the pictures the program gives its welcome window: the large welcome picture "AOWelcome"
// (864 × 540, where the welcome movie would play) and the sidebar pictures "AOWelcome1" (the videos
// section) and "AOWelcome2" (the free artwork section), 96 × 72. Not part of the build: the PNGs it
// writes are committed beside it. To draw them again:
//   c++ -std=c++20 -fPIC WelcomeImageGenerator.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/welcome-images
//   QT_QPA_PLATFORM=offscreen /tmp/welcome-images resources/Albumora/images
#include "GeneratorSupport.h"

#include <QFont>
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

// A photo print lying on the page: a white border, a soft shadow below it, a little turned.
void photo(QPainter &p, const QPointF &centre, const QSizeF &size, double angle, const QColor &sky, const QColor &ground)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF print(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    for (int i = 6; i > 0; --i)
        p.fillRect(print.translated(i * 0.8, i * 1.2), QColor(0, 0, 0, 10));
    p.fillRect(print, QColor(252, 250, 245));
    const QRectF picture = print.adjusted(10, 10, -10, -28);
    QLinearGradient light(picture.topLeft(), picture.bottomLeft());
    light.setColorAt(0, sky.lighter(130));
    light.setColorAt(0.6, sky);
    light.setColorAt(0.61, ground);
    light.setColorAt(1, ground.darker(120));
    p.fillRect(picture, light);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 180, 220));
    p.drawEllipse(QPointF(picture.right() - picture.width() * 0.25, picture.top() + picture.height() * 0.22),
                  picture.width() * 0.07, picture.width() * 0.07);
    p.restore();
}

void welcome()
{
    save(QStringLiteral("AOWelcome"), 864, 540, [](QPainter &p) {
        QLinearGradient paper(0, 0, 0, 540);
        paper.setColorAt(0, QColor(246, 236, 220));
        paper.setColorAt(1, QColor(226, 208, 186));
        p.fillRect(QRect(0, 0, 864, 540), paper);
        // A strip of patterned paper across the page, as a kit's paper would lie.
        p.fillRect(QRectF(0, 360, 864, 90), QColor(196, 112, 104));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 160, 150));
        for (int x = 12; x < 864; x += 36)
            for (int y = 372; y < 450; y += 30)
                p.drawEllipse(QPointF(x + (y / 30 % 2) * 18, y), 5, 5);
        photo(p, {220, 250}, {260, 200}, -6, QColor(120, 170, 220), QColor(110, 150, 90));
        photo(p, {470, 230}, {240, 190}, 4, QColor(240, 170, 120), QColor(70, 90, 130));
        photo(p, {690, 270}, {220, 230}, -3, QColor(150, 200, 210), QColor(210, 190, 140));
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(44);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(90, 50, 40));
        p.drawText(QRectF(0, 40, 864, 70), Qt::AlignCenter, QStringLiteral("Welcome to Albumora"));
        font.setPixelSize(20);
        font.setBold(false);
        p.setFont(font);
        p.setPen(QColor(255, 248, 240));
        p.drawText(QRectF(0, 460, 864, 60), Qt::AlignCenter, QStringLiteral("Your photos, your pages, your albums"));
    });
}

// A film frame with a play mark: the videos section.
void videos()
{
    save(QStringLiteral("AOWelcome1"), 96, 72, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 44, 52));
        p.drawRoundedRect(QRectF(4, 6, 88, 60), 6, 6);
        p.setBrush(QColor(230, 230, 230));
        for (int x = 10; x < 90; x += 12) {
            p.drawRect(QRectF(x, 10, 6, 5));
            p.drawRect(QRectF(x, 57, 6, 5));
        }
        QPainterPath play;
        play.moveTo(40, 24);
        play.lineTo(62, 36);
        play.lineTo(40, 48);
        play.closeSubpath();
        p.setBrush(QColor(250, 200, 90));
        p.drawPath(play);
    });
}

// A stack of papers with a ribbon: the free artwork section.
void artwork()
{
    save(QStringLiteral("AOWelcome2"), 96, 72, [](QPainter &p) {
        const QColor papers[] = {QColor(120, 170, 210), QColor(210, 140, 130), QColor(240, 220, 160)};
        for (int i = 0; i < 3; ++i) {
            p.save();
            p.translate(48, 38);
            p.rotate(-10 + i * 9);
            p.fillRect(QRectF(-30, -24, 60, 48), papers[i]);
            p.restore();
        }
        p.setPen(QPen(QColor(170, 60, 80), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 60), QPointF(76, 16));
    });
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 1;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    welcome();
    videos();
    artwork();
    return 0;
}
