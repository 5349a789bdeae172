#pragma once
// The page background as the main window draws it, for the canvas, the previews and the page
// renderer alike: of the printing document while one is set, else of the open page (its Source says
// which, and whether the drawing goes to the screen).
//
// Colour: the page's background colour when the page draws it and the drawing goes to the screen or
// the page also prints it; white otherwise (so the print flag alone never colours the screen).
//
// Image, inside the page (viewBounds) and clipped to rect, at the page's opacity, by its scaling:
// 0 centred at its own size; 1 tiled from the page's top-left corner with neighbouring tiles
// overlapping by one point (an image 1 point wide or high tiles nothing); 2 stretched over the page;
// 3 scaled in proportion to cover the page, centred, its overflow cut off. Any other scaling draws no
// image.
//
// Then a placeholder's label: bold Courier New (its metric twin where it is missing) at the largest of
// 16, 14, 12, 10 and 8 points whose one-line width fits the page less a margin each side (6 points, 3
// at 8 points; at 8 points it is drawn even when it does not fit, and may wrap), at one of nine
// positions (middle, top or bottom; centred, left or right). A vertical label is laid out along the
// page's height and turned -90 degrees about the page's centre.
#include "ASPageBackground.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>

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
    void drawPlaceholderText(QPainter *painter, const QRectF &viewBounds);

    // The colour filled: the background colour, or white.
    static QColor backgroundFill(const QColor &color, bool drawColor, bool printColor, bool toScreen);

    // Tiles: how many rows and columns, each a step of the image's size less one point.
    struct TileGrid {
        int rows = 0;
        int columns = 0;
        QSizeF step;
    };
    static TileGrid tileGrid(const QSizeF &page, const QSizeF &image);
    // Where the whole image is drawn for scalings 0, 2 and 3; nothing for the others.
    static std::optional<QRectF> imageRectForScaling(int scaling, const QRectF &page, const QSizeF &image);

    // The label's layout in the page's (unturned) coordinates, before a vertical label is turned.
    struct LabelPlacement {
        double pointSize = 8.0;
        double margin = 3.0;
        QRectF textRect;      // area x, text top, area width, area height
        QSizeF measuredSize;  // the label on one line
        Qt::Alignment alignment = Qt::AlignHCenter;
    };
    static LabelPlacement placeholderLabelPlacement(const QString &label, int position, bool vertical, const QRectF &page);

private:
    const Source &m_source;
};
