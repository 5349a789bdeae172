#pragma once
// What the inspector-styled controls share when they draw: white text shortened with an ellipsis,
// the three-piece bars (a left cap and a right cap at their size, the middle stretched between), the
// plain stand-in drawn where a control's picture is missing, and the palette of their text fields.
// Coordinates are the controls' own, y down; "at a point" puts a picture's lower-left corner there.
#include <QImage>
#include <QPalette>
#include <QRectF>

#include <initializer_list>

class QFont;
class QPainter;

class HUDDrawing
{
public:
    static bool allPresent(std::initializer_list<QImage> images);
    // The stand-in for a control whose pictures are missing: a dark rounded frame.
    static void plainFrame(QPainter *painter, const QRectF &rect, bool pressed);
    // `text` shortened at its end with "…" so that it fits `width` in `font` (unchanged when it fits).
    static QString elided(const QString &text, const QFont &font, double width);
    // Text in white, in the font, inside the rectangle with the alignment flags.
    static void drawWhiteText(QPainter *painter, const QRectF &rect, int flags, const QString &text, const QFont &font);
    // Left cap at (x, leftBottom), middle stretched into (x + left width, middleTop, width − both caps,
    // middle height), right cap at (x + width − right width, rightBottom).
    static void drawThreePiece(QPainter *painter, const QImage &left, const QImage &middle, const QImage &right, double x,
                               double width, double leftBottom, double middleTop, double rightBottom, qreal opacity = 1.0);
    // A check box or radio button: its picture at (2, h − 2), its title in white 4 points after it,
    // centred down the height; and the size that holds both.
    static void drawTitledButton(QPainter *painter, const QImage &image, const QSizeF &size, const QString &title, const QFont &font);
    static QSize titledButtonSize(const QImage &image, const QString &title, const QFont &font);
    // White text, a transparent base and black behind selected text: a field on the dark panel.
    static QPalette fieldPalette(const QPalette &base);
};
