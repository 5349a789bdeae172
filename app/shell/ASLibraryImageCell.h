#pragma once
// The plain cell of a library grid: one picture, drawn into the cell's frame inset by 6 points on every
// side, scaled down in proportion when it is larger and centred, never enlarged. A cell without a
// picture draws nothing. The grid (ASLibraryMatrix) keeps one prototype cell and draws every cell
// through it, handing it the cell's state; the cell keeps nothing of its own.
//
// Subclasses draw more around the picture (ASLibraryCell: the focus frame of a highlighted cell) or
// lay it out otherwise (ASLibraryTextCell: a title under it).
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

class ASLibraryImageCell
{
public:
    static constexpr double ImageInset = 6.0;

    // What the grid hands the prototype for one cell.
    struct State {
        QImage image;            // null: no item in the cell
        QString title;           // the item's name (only titled cells draw it)
        bool highlighted = false;
    };

    virtual ~ASLibraryImageCell() = default;

    // Whether the grid gives the cell its item's name (ASLibraryTextCell).
    virtual bool acceptsTitle() const { return false; }
    virtual void drawInteriorWithFrame(QPainter &painter, const QRectF &frame, const State &state) const;

    // Where the picture goes in a box: at its own size when it fits, else fitted in proportion;
    // centred either way.
    static QRectF proportionalImageRect(const QSizeF &image, const QRectF &box);
};
