#pragma once
// The Favorites grid's cell: the plain picture cell, and around a highlighted cell a rounded focus
// frame, 2.5 points wide in the focus colour, along the frame inset by 3 points, corners of radius 7.
#include "ASLibraryImageCell.h"

#include <QColor>

class ASLibraryCell : public ASLibraryImageCell
{
public:
    static constexpr double FocusInset = 3.0;
    static constexpr double FocusLineWidth = 2.5;
    static constexpr double FocusCornerRadius = 7.0;

    void drawInteriorWithFrame(QPainter &painter, const QRectF &frame, const State &state) const override;
    // The keyboard-focus colour of the desktop's palette.
    static QColor focusRingColor();
};
