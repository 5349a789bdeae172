#pragma once
// A library cell with a title under its picture, for grids whose items are better known by name.
//
// In a frame of height h the picture box is the square of side s = h − 24 whose top is 3 points below
// the frame's top: a picture smaller than s both ways is drawn at its own size, any other is scaled to
// fit s (a taller one to height s, any other to width s); it is centred across the frame and in the
// box. The title is drawn centred in the 10-point system font, in the band 14 points high whose top
// is 17 points above the frame's bottom, 3 points in from either side. Without a picture nothing is
// drawn.
#include "ASLibraryImageCell.h"

class ASLibraryTextCell : public ASLibraryImageCell
{
public:
    static constexpr double TitleBand = 18.0;
    static constexpr double Margin = 3.0;
    static constexpr double TitleHeight = 14.0;
    static constexpr double TitleFontSize = 10.0;

    bool acceptsTitle() const override { return true; }
    void drawInteriorWithFrame(QPainter &painter, const QRectF &frame, const State &state) const override;

    // The picture's rectangle in a frame, and the title's.
    static QRectF imageRectInFrame(const QSizeF &image, const QRectF &frame);
    static QRectF titleRectInFrame(const QRectF &frame);
};
