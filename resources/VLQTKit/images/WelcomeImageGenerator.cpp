// Draws the welcome window's own picture "WelcomeUserGuide" (the user-guide section's button, 88 ×
// 64: an open book with a question mark) as a PNG file. Not part of the build: the PNG it writes is
// committed beside it. To draw it again:
//   c++ -std=c++20 -fPIC WelcomeImageGenerator.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/welcome-guide
//   QT_QPA_PLATFORM=offscreen /tmp/welcome-guide resources/VLQTKit/images
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 1;
    }
    QImage image(88, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Two pages bowed from the spine, on a blue cover.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 90, 150));
    p.drawRoundedRect(QRectF(4, 10, 80, 50), 5, 5);
    for (int side = 0; side < 2; ++side) {
        QPainterPath page;
        const double edge = side == 0 ? 8 : 80;
        page.moveTo(44, 14);
        page.cubicTo(44 + (edge - 44) * 0.4, 6, edge, 10, edge, 10);
        page.lineTo(edge, 54);
        page.cubicTo(edge, 54, 44 + (edge - 44) * 0.4, 50, 44, 58);
        page.closeSubpath();
        p.setBrush(QColor(252, 250, 244));
        p.drawPath(page);
    }
    p.setPen(QPen(QColor(180, 180, 175), 1));
    p.drawLine(QPointF(44, 14), QPointF(44, 58));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(200, 80, 60));
    p.drawText(QRectF(46, 14, 34, 40), Qt::AlignCenter, QStringLiteral("?"));
    p.end();
    const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/WelcomeUserGuide.png");
    if (!image.save(path, "PNG", 9)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
