#pragma once
// The page background as the main window draws it, for the canvas, the previews and the page
// renderer alike: of the printing document while one is set, else of the open page (its Source says
// which, and whether the drawing goes to the screen).
//
// The colour fills rect with the page's background colour when the page draws it on screen (and the
// drawing goes to the screen) or prints it, and with white otherwise. The background image goes inside
// viewBounds (the page) and rect, at the page's opacity, by its scaling: centred at its own size, tiled
// from the page's top-left corner, stretched, or fitted proportionally and centred; an unknown scaling
// tiles, as a new page does. Then a placeholder's label: position 0 centred, 1 top, 2 bottom, 3 left,
// 4 right (18 points in from the edge), turned a quarter to the left when vertical, in the label colour
// or grey.
#include "ASPageBackground.h"

class ASDocument;

class ASPageBackgroundPainter : public ASPageBackground
{
public:
    class Source
    {
    public:
        virtual ~Source() = default;
        // The page whose background is drawn: the printing document while one is set, else the open page.
        virtual ASDocument *backgroundDocument() const = 0;
        // The drawing goes to the screen (not to a printer or a file).
        virtual bool drawsToScreen() const = 0;
    };

    explicit ASPageBackgroundPainter(const Source &source);

    void drawBackgroundColor(QPainter *painter, const QRectF &rect) override;
    void drawBackgroundImage(QPainter *painter, const QRectF &rect, const QRectF &viewBounds) override;

private:
    const Source &m_source;
};
