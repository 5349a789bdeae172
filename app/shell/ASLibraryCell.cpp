/*
 * Draws a library cell by stroking a focus ring when the state is highlighted, then handing over
 * to the base cell.
 */
#include "ASLibraryCell.h"

#include "PainterStateGuard.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

QColor ASLibraryCell::focusRingColor()
{
    // Naming the Active group keeps the colour the same while the window is inactive.
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

void ASLibraryCell::drawInteriorWithFrame(QPainter &painter, const QRectF &frame, const State &state) const
{
    if (state.highlighted) {
        PainterStateGuard saved(&painter);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(focusRingColor(), FocusLineWidth));
        painter.setBrush(Qt::NoBrush);
        // The pen straddles the path, so the stroke spans 1.75 to 4.25 units inside the frame.
        painter.drawRoundedRect(frame.adjusted(FocusInset, FocusInset, -FocusInset, -FocusInset), FocusCornerRadius,
                                FocusCornerRadius);
    }
    // Runs last, so the base cell's painting lands over the ring.
    ASLibraryImageCell::drawInteriorWithFrame(painter, frame, state);
}
