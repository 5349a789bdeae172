#pragma once
// Styled text set along a vector path: each glyph of the text's first line stands on the path with
// its baseline following the path's direction, as a path of its own outline or drawn into a painter.
//
// Placement: the text is laid out on one line of the path's length (with the usual line padding of 5
// points), and the laid-out position of a glyph becomes a distance along the path, 200 points in from
// the start. Each glyph is placed by its centre: the path's point and direction at the centre's
// distance decide where the glyph stands and how it turns, and the glyph's origin is moved back from
// there by half its width along that direction. A glyph whose second half would pass the end of the
// path sends it and the rest of the line back to the path's start, once; a glyph that would pass the
// end a second time ends the text. When even the first glyph does not fit, the text starts at the
// path's start. Only the first line of the text is set.
//
// Coordinates: page coordinates (y down), as BezierPath's. The letters stand on the left of the path
// as it is travelled on the page (upright on a path drawn from left to right); a positive y offset
// raises them off the path by that many points.
//
// Glyphs: a space keeps its advance and gives an outline with no area; a glyph without width (a
// paragraph separator, a zero-width mark) is skipped; a glyph that is not shown (a tab) keeps its place
// on the line but gives no outline.
#include "AttributedString.h"
#include "BezierPath.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QVariantMap>

#include <optional>

class QPainter;

namespace TextOnPath {

// Attributes of styled text read when text is drawn along a path (beside TextAttributes' keys): the
// outline's width in percent of the font's point size (its absolute value; 0 or none: no outline) and
// the outline's colour.
inline const QString StrokeWidthAttribute = QStringLiteral("StrokeWidth");  // double, percent
inline const QString StrokeColorAttribute = QStringLiteral("StrokeColor");  // QColor

// The distance along the path at which the first glyph's laid-out line starts.
inline constexpr double StartOffset = 200.0;

// Where one glyph of the text was set.
struct GlyphPlacement {
    qint64 glyphIndex = -1;       // glyph index = character index in the text
    QPointF origin;               // the glyph's origin on its baseline (before the y offset), on the page
    double angle = 0;             // direction of the baseline, radians, atan2 on the page
    double centreDistance = 0;    // distance of the glyph's centre from the path's start
    double width = 0;             // the glyph's laid-out width
    bool shown = true;            // false for a glyph that takes its place but draws nothing
    BezierPath outline;           // the outline on the page; only a move for a space, empty when not shown
};

// The placements of the glyphs of the text's first line along the path, in text order; nullopt when
// the path has fewer than two elements or the text is empty. With kernTextToFitExactly, or when the
// text's first paragraph is justified, the gaps between the glyphs are widened (or narrowed, by at
// most 0.15 of the text's height) so that the line is as long as the path.
std::optional<QList<GlyphPlacement>> glyphPlacementsOnPath(const BezierPath &path, const AttributedString &text,
                                                           double yOffset, bool kernTextToFitExactly);

// One path per shown glyph, in text order; nullopt as above.
std::optional<QList<BezierPath>> bezierPathsWithGlyphsOnPath(const BezierPath &path, const AttributedString &text,
                                                             double yOffset, bool kernTextToFitExactly);
// The glyph paths appended into one path; empty when there are none.
BezierPath bezierPathWithTextOnPath(const BezierPath &path, const AttributedString &text, double yOffset,
                                    bool kernTextToFitExactly = false);
// A plain string with the given attributes (none: the default font, Helvetica 12), y offset 0.
BezierPath bezierPathWithStringOnPath(const BezierPath &path, const QString &string, const QVariantMap &attributes = {});

// Fills the text's path with the foreground colour of its first character (black when it has none);
// when that character has a stroke width, also strokes the path with a line of (point size × |width|
// / 100) in its stroke colour, or in the painter's pen colour when it names none.
void drawTextOnPath(QPainter *painter, const BezierPath &path, const AttributedString &text, double yOffset);
void drawStringOnPath(QPainter *painter, const BezierPath &path, const QString &string, const QVariantMap &attributes = {});

}  // namespace TextOnPath
