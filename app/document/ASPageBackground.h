#pragma once
// The page background as the page's drawers need it: the colour over a rectangle and the background
// image (with a placeholder's label) into the page rectangle viewBounds, clipped to rect, both in the
// drawer's units. The main window draws it, because it alone knows which page is drawn (the one being
// printed while a print runs, else the open page) and whether the drawing goes to the screen; the
// canvas and the page renderer only say where.
class QPainter;
class QRectF;

class ASPageBackground
{
public:
    virtual ~ASPageBackground() = default;
    virtual void drawBackgroundColor(QPainter *painter, const QRectF &rect) = 0;
    virtual void drawBackgroundImage(QPainter *painter, const QRectF &rect, const QRectF &viewBounds) = 0;
};
