/*
 * Paints a row of breadcrumb segments from ready-made pictures. drawWithFrame turns the segment
 * widths into overlapping frames and hands each one to drawSegment, which places the end pieces,
 * stretches the middle between them and puts the label or home icon on top. Painting runs left to
 * right, so each segment covers the edge of the one before.
 */
#include "KVPathCell.h"

#include "NamedImage.h"
#include "PainterStateGuard.h"
#include "TessakitGUI.h"

#include <QPainter>
#include <QStringList>

const KVPathCell::Images &KVPathCell::cellImages(bool highlighted)
{
    static const auto load = [](const QString &suffix) {
        TessakitGUI::initResources();
        Images images;
        images.capLeft = NamedImage::controlImage(QStringLiteral("PathCapLeft") + suffix);
        images.capRight = NamedImage::controlImage(QStringLiteral("PathCapRight") + suffix);
        images.arrowLeft = NamedImage::controlImage(QStringLiteral("PathArrowLeft") + suffix);
        images.arrowRight = NamedImage::controlImage(QStringLiteral("PathArrowRight") + suffix);
        images.middle = NamedImage::controlImage(QStringLiteral("PathMiddle") + suffix);
        return images;
    };
    // Both sets load on the first call, whichever is asked for, so the first press causes no
    // loading.
    static const Images normal = load(QString());
    static const Images pressed = load(QStringLiteral("1"));
    return highlighted ? pressed : normal;
}

const QImage &KVPathCell::homeIcon()
{
    static const QImage icon = [] {
        TessakitGUI::initResources();
        return NamedImage::controlImage(QStringLiteral("PathHome"));
    }();
    return icon;
}

QList<QRectF> KVPathCell::segmentFrames(const QList<int> &widths, double height)
{
    QList<QRectF> frames;
    if (widths.size() == 1) {
        frames.append(QRectF(0, 0, widths[0], height));
        return frames;
    }
    double sum = 0;
    // Widths 30, 50 and 40 give x 0 to 34, 26 to 84 and 76 to 120, so the row still ends at the
    // sum of the widths.
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const bool end = i == 0 || i + 1 == widths.size();
        frames.append(QRectF(i == 0 ? 0 : sum - 4, 0, widths[i] + (end ? 4 : 8), height));
        sum += widths[i];
    }
    return frames;
}

void KVPathCell::drawWithFrame(QPainter *painter, const QRectF &frame, const QStringList &labels, const QList<int> &widths,
                               int selectedSegment, const QFont &font)
{
    // A lone segment keeps the caller's frame and its origin; several take only the height from it
    // and start at 0.
    const QList<QRectF> frames = widths.size() == 1 ? QList<QRectF>{frame} : segmentFrames(widths, frame.height());
    for (qsizetype i = 0; i < frames.size(); ++i)
        drawSegment(painter, int(i), int(frames.size()), frames[i], labels.value(i), i == selectedSegment, font);
}

void KVPathCell::drawSegment(QPainter *painter, int segment, int count, const QRectF &F, const QString &label,
                             bool highlighted, const QFont &font)
{
    PainterStateGuard guard(painter);
    const Images &images = cellImages(highlighted);
    const QImage &left = segment == 0 ? images.capLeft : images.arrowLeft;
    const QImage &right = segment == count - 1 ? images.capRight : images.arrowRight;
    // A picture "composited at a point" stands with its bottom-left corner on that point.
    const double baseline = F.y() + F.height() - 1;
    painter->drawImage(QPointF(F.x(), baseline - left.height()), left);
    painter->drawImage(QRectF(F.x() + left.width(), F.y(), F.width() - left.width() - right.width(), images.middle.height()),
                       images.middle);
    painter->drawImage(QPointF(F.x() + F.width() - right.width(), baseline - right.height()), right);
    // The home segment is recognised by its text, not its position.
    if (label == QLatin1String("W")) {
        const QImage &home = homeIcon();
        painter->drawImage(QPointF(F.x() + 9, F.y() + 15 - home.height()), home);
        return;
    }
    painter->setFont(font);
    painter->setPen(highlighted ? Qt::white : QColor(40, 40, 40));
    const double x = F.x() + 10 + (segment > 0 ? 3 : 0);
    // A second segment framed from 26 to 84 starts its text at 39 and has 39 left for it. A frame
    // too narrow for any text gives width 0, not a negative one.
    const QRectF textRect(x, F.y() + 2, qMax(0.0, F.x() + F.width() - x - 6), F.height() - 2);
    painter->setClipRect(F);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(label, Qt::ElideRight, int(textRect.width())));
}
