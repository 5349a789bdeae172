// Draws the pictures of the preferences window's pane buttons (General, Appearance, Printing,
// Designer) as 32 by 32 PNG files. Not part of the build: the PNGs it writes are committed beside it.
// To draw them again:
//   c++ -std=c++20 -fPIC PrefsIconGenerator.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/prefs-icons
//   QT_QPA_PLATFORM=offscreen /tmp/prefs-icons resources/Albumora/images
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

constexpr int Size = 32;
const QColor Ink(70, 78, 92);
const QColor Accent(64, 120, 200);

bool write(const QString &folder, const char *name, const std::function<void(QPainter &)> &draw)
{
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    const QString path = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// A gear: eight teeth round a ring.
void general(QPainter &p)
{
    QPainterPath gear;
    const QPointF centre(16, 16);
    for (int i = 0; i < 16; ++i) {
        const double a0 = (i - 0.5) * M_PI / 8, a1 = (i + 0.5) * M_PI / 8;
        const double r = i % 2 ? 11.0 : 14.0;
        const QPointF from = centre + QPointF(std::cos(a0), std::sin(a0)) * r;
        const QPointF to = centre + QPointF(std::cos(a1), std::sin(a1)) * r;
        i == 0 ? gear.moveTo(from) : gear.lineTo(from);
        gear.lineTo(to);
    }
    gear.closeSubpath();
    gear.addEllipse(centre, 4.5, 4.5);
    gear.setFillRule(Qt::OddEvenFill);
    p.fillPath(gear, Ink);
}

// A page with a grid on it.
void appearance(QPainter &p)
{
    const QRectF page(4, 4, 24, 24);
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(page, 2, 2);
    p.setPen(QPen(Accent, 1.0));
    for (int i = 1; i < 4; ++i) {
        p.drawLine(QPointF(page.left() + i * 6, page.top() + 2), QPointF(page.left() + i * 6, page.bottom() - 2));
        p.drawLine(QPointF(page.left() + 2, page.top() + i * 6), QPointF(page.right() - 2, page.top() + i * 6));
    }
}

// A printer with a sheet coming out.
void printing(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setPen(QPen(Ink, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(Accent);
    p.drawEllipse(QPointF(25, 15), 1.5, 1.5);
}

// A person: head and shoulders.
void designer(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(16, 11), 6, 6);
    QPainterPath shoulders;
    shoulders.moveTo(5, 29);
    shoulders.cubicTo(5, 19, 27, 19, 27, 29);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <images folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool ok = write(folder, "GeneralPrefsIcon", general) && write(folder, "DisplayPrefsIcon", appearance)
                    && write(folder, "PrintingPrefsIcon", printing) && write(folder, "AuthorPrefsIcon", designer);
    return ok ? 0 : 1;
}
