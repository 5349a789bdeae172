/*
 * Stateless helpers that paint and measure the inspector's controls. drawTitledButton and
 * titledButtonSize use the same offsets and must be changed together, or titles are cut off or
 * spaced wrongly. The helpers that set a pen, brush or font do so under a PainterStateGuard, so
 * the caller's painter settings survive.
 */
#include "HUDDrawing.h"

#include "ImageDrawing.h"
#include "PainterStateGuard.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

bool HUDDrawing::allPresent(std::initializer_list<QImage> images)
{
    // An empty list counts as present.
    for (const QImage &image : images)
        if (image.isNull())
            return false;
    return true;
}

void HUDDrawing::plainFrame(QPainter *painter, const QRectF &rect, bool pressed)
{
    PainterStateGuard saved(painter);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(200, 200, 204), 1.0));
    painter->setBrush(pressed ? QColor(96, 96, 100) : QColor(44, 44, 48));
    // The inset of half the pen's width keeps the whole outline inside the rectangle; without it
    // half the line would fall outside and be clipped at the widget's edge.
    painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

QString HUDDrawing::elided(const QString &text, const QFont &font, double width)
{
    // A control narrower than its margins can ask for a negative width, which is treated as 0.
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(0.0, width));
}

void HUDDrawing::drawWhiteText(QPainter *painter, const QRectF &rect, int flags, const QString &text, const QFont &font)
{
    PainterStateGuard saved(painter);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(rect, flags, text);
}

void HUDDrawing::drawThreePiece(QPainter *painter, const QImage &left, const QImage &middle, const QImage &right, double x,
                                double width, double leftBottom, double middleTop, double rightBottom, qreal opacity)
{
    // With x = 0, a width of 100 and caps 6 and 20 wide, the middle starts at 6 and is 74 wide,
    // and the right cap starts at 80. The middle keeps its own height, so it is stretched across
    // only.
    const double lw = ImageDrawing::naturalSize(left).width(), rw = ImageDrawing::naturalSize(right).width();
    ImageDrawing::drawAtPoint(painter, left, QPointF(x, leftBottom), opacity);
    ImageDrawing::drawInRect(painter, middle, QRectF(x + lw, middleTop, width - lw - rw, ImageDrawing::naturalSize(middle).height()),
                             QRectF(), opacity);
    ImageDrawing::drawAtPoint(painter, right, QPointF(x + width - rw, rightBottom), opacity);
}

QPalette HUDDrawing::fieldPalette(const QPalette &base)
{
    QPalette palette = base;
    // Each colour is set in all three groups; a group left out would show the base palette's
    // colours when the window is inactive or the field disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
        palette.setColor(group, QPalette::Text, group == QPalette::Disabled ? QColor(150, 150, 150) : QColor(Qt::white));
        palette.setColor(group, QPalette::Highlight, Qt::black);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return palette;
}

void HUDDrawing::drawTitledButton(QPainter *painter, const QImage &image, const QSizeF &size, const QString &title, const QFont &font)
{
    const QSizeF picture = image.isNull() ? QSizeF(12, 12) : ImageDrawing::naturalSize(image);
    if (image.isNull())
        plainFrame(painter, QRectF(2, size.height() - 2 - picture.height(), picture.width(), picture.height()), false);
    else
        ImageDrawing::drawAtPoint(painter, image, QPointF(2, size.height() - 2));
    if (title.isEmpty())
        return;
    // After a picture 12 wide the title starts at 2 + 12 + 4 = 18.
    const double x = 2 + picture.width() + 4;
    drawWhiteText(painter, QRectF(x, 0, size.width() - x, size.height()), int(Qt::AlignLeft | Qt::AlignVCenter), title, font);
}

QSize HUDDrawing::titledButtonSize(const QImage &image, const QString &title, const QFont &font)
{
    const QSizeF picture = image.isNull() ? QSizeF(12, 12) : ImageDrawing::naturalSize(image);
    const QFontMetricsF metrics(font);
    // A picture 12 wide with a title 40 wide needs 2 + 12 + 4 + 40 + 2 = 60; without a title it
    // needs 16.
    const double width = 2 + picture.width() + (title.isEmpty() ? 2 : 4 + metrics.horizontalAdvance(title) + 2);
    // The picture gets 2 points above and below, unless the font's line is taller.
    const double height = std::max(picture.height() + 4, metrics.height());
    // Rounded up, since text widths are fractional and rounding down could cut the last letter.
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}
