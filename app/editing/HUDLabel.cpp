/*
 * Paints a label's text itself instead of leaving it to QLabel, as plain text that follows the
 * label's font, alignment, word wrap and contents margins.
 */
#include "HUDLabel.h"

#include <QPainter>

HUDLabel::HUDLabel(QWidget *parent) : QLabel(parent) {}

HUDLabel::HUDLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void HUDLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    // drawText takes alignment and wrapping in one int, so both are merged here.
    const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRectF frame = contentsRect();
    painter.setPen(Qt::black);
    painter.drawText(frame.translated(0, 1), flags, text());
    painter.setPen(Qt::white);
    painter.drawText(frame, flags, text());
}
