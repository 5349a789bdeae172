#pragma once
// What the tests of the inspector's controls share: the program's pictures loaded, a control drawn on
// its own over a backdrop, and where a colour shows in a drawing.
#include "AlbumoraResources.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <gtest/gtest.h>

namespace hudtest {

// The inspector's body colour, the backdrop its controls are seen on.
inline QColor panelColour()
{
    return QColor(26, 26, 28);
}

inline QImage drawn(QWidget &widget, const QColor &backdrop = Qt::transparent)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(backdrop);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The first and last rows and columns holding a pixel that passes the test; -1 when none does.
struct Extent {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool operator==(const Extent &) const = default;
};
inline Extent extentOf(const QImage &image, const std::function<bool(QRgb)> &passes)
{
    Extent e;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (passes(image.pixel(x, y))) {
                if (e.top < 0)
                    e.top = y;
                e.bottom = y;
                e.left = e.left < 0 ? x : std::min(e.left, x);
                e.right = std::max(e.right, x);
            }
    return e;
}
inline bool bright(QRgb p)
{
    return qAlpha(p) > 128 && qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}

// Side by side over the panel's colour, 4 points apart: one picture of several states of a control.
inline QImage sheet(const std::vector<std::function<QImage()>> &states)
{
    std::vector<QImage> parts;
    int width = 4, height = 0;
    for (const auto &state : states) {
        parts.push_back(state());
        width += parts.back().width() + 4;
        height = std::max(height, parts.back().height());
    }
    QImage all(width, height + 8, QImage::Format_ARGB32_Premultiplied);
    all.fill(panelColour());
    QPainter p(&all);
    int x = 4;
    for (const QImage &part : parts) {
        p.drawImage(x, 4, part);
        x += part.width() + 4;
    }
    return all;
}

class HUDControlTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { initAlbumoraResources(); }
};

}  // namespace hudtest
