#pragma once
// What the build-time picture generators share: each draws its pictures with QPainter into PNG files
// of one folder, given on its command line.
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <functional>

namespace generator {

// Draws `draw` on a transparent, antialiased width × height picture and writes it as folder/name.png,
// saying so on the error output when it cannot.
inline void savePng(const QString &folder, const QString &name, int width, int height,
                    const std::function<void(QPainter &)> &draw)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter);
    painter.end();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!image.save(path, "PNG", 9))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

} // namespace generator
