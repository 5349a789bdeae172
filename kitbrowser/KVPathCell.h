#pragma once
// The drawing of the breadcrumb bar (KVPathControl): its segments as arrow-shaped pieces from the
// framework's pictures, the home segment ("W") as the home icon.
//
// Frames: one segment fills the whole bar. With two or more, segment i is drawn in x = 0 for the first
// and (the sum of the widths before it) − 4 for the others, with width + 4 for the first and the last
// and + 8 for the others: neighbours overlap by 4 points so the arrow tips interlock.
//
// A segment in frame F (y-down, the bar's own points): the left piece (the left cap for segment 0, a
// left arrow otherwise) with its bottom edge on F.y + F.height − 1, the middle picture stretched
// between the pieces from F.y down by its own height, the right piece (the right cap for the last
// segment, a right arrow otherwise) at the right edge like the left one; then the label at
// (F.x + 10, + 3 after the first segment, F.y + 2) in the bar's font, or for "W" the home icon with
// its bottom edge on F.y + 15 at F.x + 9. The pressed segment draws with the highlighted pictures.
// The pictures are loaded once and kept for the life of the process.
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

class QFont;
class QPainter;

class KVPathCell
{
public:
    struct Images {
        QImage capLeft, capRight, arrowLeft, arrowRight, middle;
    };
    // The normal or highlighted set ("PathCapLeft" / "PathCapLeft1", …).
    static const Images &cellImages(bool highlighted);
    static const QImage &homeIcon();  // "PathHome"

    static QList<QRectF> segmentFrames(const QList<int> &widths, double height);
    static void drawWithFrame(QPainter *painter, const QRectF &frame, const QStringList &labels, const QList<int> &widths,
                              int selectedSegment, const QFont &font);
    static void drawSegment(QPainter *painter, int segment, int count, const QRectF &frame, const QString &label,
                            bool highlighted, const QFont &font);
};
