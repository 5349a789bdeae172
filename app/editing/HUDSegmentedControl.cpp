/*
 * Draws a tab bar as a row of equal segments, leaving selection to QTabBar. One integer division
 * gives the segment width both to the tab size hints, which lay out the clickable tabs, and to the
 * painting, so the two use the same figure. The press flag belongs to the whole control, not to a
 * segment; the mouse handlers set it and ask for a repaint before QTabBar handles the event.
 */
#include "HUDSegmentedControl.h"

#include "HUDDrawing.h"
#include "ImageDrawing.h"
#include "NamedImage.h"

#include <QMouseEvent>
#include <QPainter>

HUDSegmentedControl::HUDSegmentedControl(QWidget *parent) : QTabBar(parent)
{
    // These switch off what QTabBar would add or alter by itself: the base line, stretched tabs,
    // scroll buttons and elided labels. Stretched tabs would no longer match the widths paintEvent
    // draws.
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setFocusPolicy(Qt::TabFocus);
}

HUDSegmentedControl::~HUDSegmentedControl() = default;

int HUDSegmentedControl::segmentWidth(int frameWidth, int segmentCount)
{
    // Three segments in 100 points are 33 wide each, with one point left over at the right. The
    // test avoids a division by zero when there are no segments.
    return segmentCount > 0 ? frameWidth / segmentCount : 0;
}

HUDSegmentedControl::SegmentImages HUDSegmentedControl::segmentImages(int index, int count, bool pressed)
{
    const QString state = pressed ? QStringLiteral("1") : QStringLiteral("0");
    SegmentImages images;
    if (index == 0)
        images.left = NamedImage::controlImage(QStringLiteral("HUDPopUpButtonLeft") + state);
    images.center = NamedImage::controlImage(QStringLiteral("HUDPopUpButtonCenter") + state);
    // A single segment is both first and last, so it gets the left cap and the right cap.
    images.end = index == count - 1 ? NamedImage::controlImage(QStringLiteral("HUDSegmentedControlRight") + state)
                                    : NamedImage::controlImage(QStringLiteral("HUDSegmentedControlDivider"));
    return images;
}

QSize HUDSegmentedControl::tabSizeHint(int) const
{
    // A width or height of zero falls back to 40 by 21, the room sizeHint asks for per segment.
    const int w = width() > 0 ? segmentWidth(width(), count()) : 40;
    return QSize(w, height() > 0 ? height() : 21);
}

QSize HUDSegmentedControl::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

QSize HUDSegmentedControl::sizeHint() const
{
    // An empty control still asks for the room of one segment.
    return {std::max(1, count()) * 40, 21};
}

QSize HUDSegmentedControl::minimumSizeHint() const
{
    return {std::max(1, count()) * 12, 21};
}

void HUDSegmentedControl::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    update();
    QTabBar::mousePressEvent(event);
}

void HUDSegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    update();
    QTabBar::mouseReleaseEvent(event);
}

void HUDSegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int n = count();
    const int sw = segmentWidth(width(), n);
    const double h = height();
    for (int i = 0; i < n; ++i) {
        const double sx = double(i) * sw;
        const SegmentImages images = segmentImages(i, n, m_pressed || i == currentIndex());
        // The left cap is required only of segment 0; for the others a null one is normal and must
        // not lead to the plain frame.
        if (!HUDDrawing::allPresent({images.center, images.end}) || (i == 0 && images.left.isNull())) {
            HUDDrawing::plainFrame(&painter, QRectF(sx, 0, sw, h), m_pressed || i == currentIndex());
        } else {
            const double lw = ImageDrawing::naturalSize(images.left).width();
            const double rw = ImageDrawing::naturalSize(images.end).width();
            if (!images.left.isNull())
                ImageDrawing::drawAtPoint(&painter, images.left, QPointF(sx, h - 4));
            ImageDrawing::drawInRect(&painter, images.center,
                                     QRectF(sx + lw, 0, sw - lw - rw, ImageDrawing::naturalSize(images.center).height()));
            ImageDrawing::drawAtPoint(&painter, images.end, QPointF(sx + sw - rw, h - 4));
        }
        const QString label = tabText(i);
        // The order decides what wins: a label of two characters or more goes before an icon, and
        // an icon before a one-character label.
        if (label.size() >= 2) {
            const QString shown = HUDDrawing::elided(label, font(), sw - 26);
            HUDDrawing::drawWhiteText(&painter, QRectF(sx + 11, 3, sw - 11, h - 3), int(Qt::AlignLeft | Qt::AlignTop), shown, font());
        } else if (!tabIcon(i).isNull()) {
            const QSize icon = iconSize();
            // In a segment at 40 that is 40 wide and 21 high, a 16-point icon lands at x = 52 and
            // y = 0, the 0.5 being cut off. The height is taken less 4, as for a short label.
            const QRect place(int(sx + (sw - icon.width()) / 2), int((h - 4 - icon.height()) / 2), icon.width(), icon.height());
            tabIcon(i).paint(&painter, place);
        } else if (!label.isEmpty()) {
            HUDDrawing::drawWhiteText(&painter, QRectF(sx, 0, sw, h - 4), int(Qt::AlignCenter), label, font());
        }
    }
}
