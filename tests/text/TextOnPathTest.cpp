// Text set along a path: where each glyph stands and how it turns on lines and circles, the start
// 200 points in and the one wrap back to the start, kerning the line to the path's length, which
// glyphs give outlines, the cases that give no glyphs at all, and drawing the text in its colours.
#include "TextOnPath.h"

#include "LayoutManager.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace TextAttributes;
using TextOnPath::GlyphPlacement;

namespace {

const QString Sans = QStringLiteral("Liberation Sans");
constexpr double Pi = std::numbers::pi;

AttributedString sansText(const QString &text, double size = 12, const QVariantMap &extra = {})
{
    QVariantMap attributes{{Font, makeFont(Sans, size)}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        attributes.insert(it.key(), it.value());
    return AttributedString(text, attributes);
}

QVariantMap paragraph(int alignment, int lineBreakMode = 0)
{
    ParagraphSettings settings;
    settings.alignment = alignment;
    settings.lineBreakMode = lineBreakMode;
    return {{ParagraphStyle, settings.toMap()}};
}

QList<GlyphPlacement> place(const BezierPath &path, const AttributedString &text, double yOffset = 0, bool kern = false)
{
    const auto placements = TextOnPath::glyphPlacementsOnPath(path, text, yOffset, kern);
    EXPECT_TRUE(placements.has_value());
    return placements.value_or(QList<GlyphPlacement>());
}

// Angles compared on the circle.
double angleDifference(double a, double b)
{
    return std::remainder(a - b, 2 * Pi);
}

// The straight layout the path layout starts from: the text on one line of the given width, with the
// outlines of its glyphs at their laid-out places (container origin at the origin, y down).
struct StraightLayout {
    TextStorage storage;
    LayoutManager layout;
    TextContainer *container;
    StraightLayout(const AttributedString &text, double width) : storage(text)
    {
        container = layout.addTextContainer(std::make_unique<TextContainer>(QSizeF(width, 10000)));
        storage.addLayoutManager(&layout);
    }
    ~StraightLayout() { storage.removeLayoutManager(&layout); }
    double baseline() { return layout.lineFragmentAtIndex(0).baseline; }
    QRectF outlineBounds(TextRange range)
    {
        return layout.glyphOutlinesForGlyphRange(range, QPointF(), LayoutManager::OutlineOrientation::YDown).boundingRect();
    }
};

void expectNearRect(const QRectF &actual, const QRectF &expected, double tolerance)
{
    EXPECT_NEAR(actual.left(), expected.left(), tolerance);
    EXPECT_NEAR(actual.top(), expected.top(), tolerance);
    EXPECT_NEAR(actual.right(), expected.right(), tolerance);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance);
}

}  // namespace

// Along a straight line the glyphs are the straight layout, moved 200 points along the line and turned
// with it; the y offset raises them off the line on its left-hand side.
TEST(TextOnPath, StraightLinesCarryTheStraightLayout)
{
    const AttributedString text = sansText(QStringLiteral("Straight, yes."));
    struct Case {
        const char *name;
        double degrees;
        double yOffset;
    };
    const Case cases[] = {
        {"to the right", 0, 0},
        {"downwards", 90, 0},
        {"up and to the left", -135, 0},
        {"raised to the right", 0, 6},
        {"raised downwards", 90, 6},
    };
    const double length = 1000;
    StraightLayout straight(text, length);
    const double baseline = straight.baseline();
    const QRectF laidOut = straight.outlineBounds({0, text.length()});

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPointF start(50, 70);
        const double angle = c.degrees * Pi / 180;
        const QPointF end = start + length * QPointF(std::cos(angle), std::sin(angle));
        const BezierPath line = BezierPath::line(start, end);

        // The straight outline with its baseline on the x axis, 200 in, lifted, then turned onto the line.
        QTransform onLine;
        onLine.translate(start.x(), start.y());
        onLine.rotate(c.degrees);
        onLine.translate(TextOnPath::StartOffset, -baseline - c.yOffset);
        // Turned back off the line, the letters are the straight layout's.
        const BezierPath letters = TextOnPath::bezierPathWithTextOnPath(line, text, c.yOffset);
        expectNearRect(letters.transformed(onLine.inverted()).toQPainterPath().boundingRect(), laidOut, 0.05);

        for (const GlyphPlacement &glyph : place(line, text, c.yOffset)) {
            EXPECT_NEAR(angleDifference(glyph.angle, angle), 0, 1e-9);
            const QPointF along = glyph.origin - start;
            // On the line, at its laid-out x plus the start offset.
            EXPECT_NEAR(along.x() * -std::sin(angle) + along.y() * std::cos(angle), 0, 1e-6);
            const double x = straight.layout.locationForGlyphAtIndex(glyph.glyphIndex).x();
            EXPECT_NEAR(along.x() * std::cos(angle) + along.y() * std::sin(angle), TextOnPath::StartOffset + x, 0.05);
        }
    }
}

// On a circle every glyph's centre stands on the circle at the arc length it was laid out at, and the
// glyph turns with the tangent there.
TEST(TextOnPath, GlyphsOnACircleFollowItsTangent)
{
    const QPointF centre(300, 300);
    const double radius = 120;
    const BezierPath circle = BezierPath::ovalInRect(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
    // Long enough to run past the circle's start point and go on from there.
    const AttributedString text = sansText(QStringLiteral("Round and round the garden goes the little text, round and "
                                                          "round again until it has gone past the start of the circle"), 14);
    const QList<GlyphPlacement> glyphs = place(circle, text);
    ASSERT_GT(glyphs.size(), 20);

    int wrapped = 0;
    for (qsizetype k = 0; k < glyphs.size(); ++k) {
        const GlyphPlacement &glyph = glyphs[k];
        SCOPED_TRACE(k);
        const QPointF middle = glyph.origin + glyph.width / 2 * QPointF(std::cos(glyph.angle), std::sin(glyph.angle));
        const QPointF fromCentre = middle - centre;
        EXPECT_NEAR(std::hypot(fromCentre.x(), fromCentre.y()), radius, 0.2);
        // The oval starts on the right and runs clockwise on the page: its tangent is a quarter turn on.
        const double polar = std::atan2(fromCentre.y(), fromCentre.x());
        EXPECT_NEAR(angleDifference(glyph.angle, polar + Pi / 2), 0, 0.01);
        EXPECT_NEAR(angleDifference(polar, glyph.centreDistance / radius), 0, 0.01);
        if (k > 0 && glyph.centreDistance < glyphs[k - 1].centreDistance)
            ++wrapped;
    }
    // The line starts 200 points round and goes on once from the circle's start point.
    EXPECT_EQ(wrapped, 1);
    EXPECT_GT(glyphs.first().centreDistance, TextOnPath::StartOffset);
}

// The line starts 200 points along the path; what passes the end goes on from the start; a glyph
// that passes the end a second time ends the text; when not even the first glyph fits the text
// starts at the path's start.
TEST(TextOnPath, StartOffsetAndWrapAtTheEnd)
{
    const QPointF start(0, 50);
    struct Case {
        const char *name;
        double length;
        AttributedString text;
        double firstStart;   // where the first glyph's left edge lies along the path
        bool expectWrap;
    };
    const AttributedString shortText = sansText(QStringLiteral("Hello"));
    const AttributedString longText = sansText(QStringLiteral("The quick brown fox jumps over the lazy dog again and again "
                                                              "until the line is longer than the whole path can hold"));
    const AttributedString longClipped = sansText(longText.string(), 12, paragraph(ParagraphSettings::Left, 2));
    const Case cases[] = {
        {"long path, short text", 1000, shortText, TextOnPath::StartOffset + 5, false},
        {"path shorter than the offset", 150, shortText, 0, true},
        {"long path, wrapping text", 400, longText, TextOnPath::StartOffset + 5, true},
        {"short path, clipped text", 150, longClipped, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BezierPath line = BezierPath::line(start, start + QPointF(c.length, 0));
        const QList<GlyphPlacement> glyphs = place(line, c.text);
        ASSERT_FALSE(glyphs.isEmpty());
        EXPECT_NEAR(glyphs.first().centreDistance - glyphs.first().width / 2, c.firstStart, 0.05);

        // Every glyph lies on the path, and the wrapped part never runs into the part before the wrap.
        bool wrapped = false;
        double firstLeft = glyphs.first().centreDistance - glyphs.first().width / 2;
        for (qsizetype k = 0; k < glyphs.size(); ++k) {
            const GlyphPlacement &g = glyphs[k];
            const double left = g.centreDistance - g.width / 2, right = g.centreDistance + g.width / 2;
            EXPECT_GE(left, -0.05) << k;
            EXPECT_LE(right, c.length + 0.05) << k;
            if (k > 0 && g.centreDistance < glyphs[k - 1].centreDistance) {
                EXPECT_FALSE(wrapped) << "a second wrap at " << k;
                wrapped = true;
                EXPECT_NEAR(left, 0, 0.05) << "the wrapped part starts at the path's start";
            }
            if (wrapped && c.firstStart > 0) {
                EXPECT_LE(right, firstLeft + 0.05) << k;
            }
        }
        EXPECT_EQ(wrapped || c.firstStart == 0, c.expectWrap);
        // A glyph is never placed twice.
        for (qsizetype k = 1; k < glyphs.size(); ++k)
            EXPECT_GT(glyphs[k].glyphIndex, glyphs[k - 1].glyphIndex);
    }
}

TEST(TextOnPath, ClippedTextLongerThanAShortPathStopsAtItsEnd)
{
    // The line runs on past a 150-point path: after the wrap to the start, the first glyph that would
    // pass the end again ends the text, so far fewer glyphs are set than the line holds.
    const AttributedString text = sansText(QString(60, QLatin1Char('m')), 12, paragraph(ParagraphSettings::Left, 2));
    const QList<GlyphPlacement> glyphs = place(BezierPath::line(QPointF(0, 0), QPointF(150, 0)), text);
    ASSERT_FALSE(glyphs.isEmpty());
    EXPECT_LT(glyphs.size(), 20);
    EXPECT_LE(glyphs.last().centreDistance + glyphs.last().width / 2, 150.05);
    EXPECT_GT(glyphs.last().centreDistance + 1.5 * glyphs.last().width, 150.0 - glyphs.last().width) << "set up to the end";
}

// Kerning to fit changes only the gaps: the glyphs then take up the whole path less the line's padding,
// whether the text was shorter (gaps widened) or longer (gaps narrowed) than the path.
TEST(TextOnPath, KerningToFitSpreadsTheLineOverThePath)
{
    struct Case {
        const char *name;
        double length;
        AttributedString text;
        bool kern;
    };
    const Case cases[] = {
        {"widened", 600, sansText(QStringLiteral("Spread me out")), true},
        {"justified paragraph", 600, sansText(QStringLiteral("Spread me out"), 12, paragraph(ParagraphSettings::Justified)), false},
        {"narrowed", 100, sansText(QStringLiteral("Squeezed a little")), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BezierPath line = BezierPath::line(QPointF(0, 0), QPointF(c.length, 0));
        const QList<GlyphPlacement> glyphs = place(line, c.text, 0, c.kern);
        // No glyph is lost to a second line or to the path's end.
        EXPECT_EQ(glyphs.size(), c.text.length());
        const auto covered = [](const QList<GlyphPlacement> &set) {
            double sum = 0;
            for (const GlyphPlacement &g : set)
                sum += g.width;
            return sum;
        };
        // The line's slack against the path goes into the gaps: the glyphs now cover what they
        // covered unkerned (on a path long enough for all of them) plus that slack.
        // (Measured without the paragraph style, which would justify the line on the long path too.)
        const AttributedString unstyled = sansText(c.text.string());
        StraightLayout straight(unstyled, 1e6);
        const double used = straight.layout.usedRectForTextContainer(straight.container).width();
        const double natural = covered(place(BezierPath::line(QPointF(0, 0), QPointF(5000, 0)), unstyled));
        EXPECT_NEAR(covered(glyphs), natural + (c.length - used), 0.5);
        EXPECT_NEAR(covered(glyphs) - natural, c.length - used, 0.5);
    }
}

TEST(TextOnPath, NarrowingStopsAtAShareOfTheTextHeight)
{
    // Far too long for the path: the gaps close by at most 0.15 of the text's height each.
    const AttributedString text = sansText(QString(40, QLatin1Char('o')), 12, paragraph(ParagraphSettings::Left, 2));
    const BezierPath line = BezierPath::line(QPointF(0, 0), QPointF(30, 0));
    StraightLayout straight(text, 1e6);
    const double height = straight.layout.usedRectForTextContainer(straight.container).height();
    const auto plain = place(line, text, 0, false);
    const auto kerned = place(line, text, 0, true);
    ASSERT_GE(plain.size(), 2);
    ASSERT_GE(kerned.size(), 2);
    const double pitch = plain[1].centreDistance - plain[0].centreDistance;
    const double kernedPitch = kerned[1].centreDistance - kerned[0].centreDistance;
    EXPECT_NEAR(kernedPitch, pitch - 0.15 * height, 0.05);
}

TEST(TextOnPath, WhichGlyphsGiveOutlines)
{
    // A: outline. Space: takes its place, outline without area. B. Tab: takes its place, no outline.
    // Zero-width space: skipped. C. The line break and the second line: not set.
    const AttributedString text = sansText(QStringLiteral("A B\tC\u200BD\nEF"));
    const BezierPath line = BezierPath::line(QPointF(0, 0), QPointF(1000, 0));
    const QList<GlyphPlacement> glyphs = place(line, text);
    QList<qint64> indexes;
    for (const GlyphPlacement &g : glyphs)
        indexes << g.glyphIndex;
    EXPECT_EQ(indexes, (QList<qint64>{0, 1, 2, 3, 4, 6}));
    for (const GlyphPlacement &g : glyphs) {
        SCOPED_TRACE(g.glyphIndex);
        const bool hasArea = !g.outline.toQPainterPath().boundingRect().isEmpty();
        EXPECT_EQ(g.shown, g.glyphIndex != 3);
        EXPECT_EQ(hasArea, g.glyphIndex != 1 && g.glyphIndex != 3);
        if (g.glyphIndex == 1) {
            EXPECT_EQ(g.outline.elementCount(), 1) << "a space is only its move to the baseline";
        }
    }
    // The tab is not shown, so it gives no path of its own; the space does.
    const auto paths = TextOnPath::bezierPathsWithGlyphsOnPath(line, text, 0, false);
    ASSERT_TRUE(paths.has_value());
    EXPECT_EQ(paths->size(), 5);
    // The tab still pushes what follows along: C stands beyond the tab's cell.
    EXPECT_GE(glyphs[4].centreDistance - glyphs[4].width / 2, glyphs[3].centreDistance + glyphs[3].width / 2 - 0.05);
}

TEST(TextOnPath, NothingToSet)
{
    const AttributedString text = sansText(QStringLiteral("Text"));
    BezierPath single;
    single.moveTo(QPointF(10, 10));
    BezierPath zeroLength;
    zeroLength.moveTo(QPointF(10, 10));
    zeroLength.lineTo(QPointF(10, 10));

    // No glyphs at all: the path has fewer than two elements or the text is empty.
    EXPECT_FALSE(TextOnPath::bezierPathsWithGlyphsOnPath(BezierPath(), text, 0, false).has_value());
    EXPECT_FALSE(TextOnPath::bezierPathsWithGlyphsOnPath(single, text, 0, true).has_value());
    EXPECT_FALSE(TextOnPath::bezierPathsWithGlyphsOnPath(BezierPath::line({0, 0}, {100, 0}), AttributedString(), 0, false).has_value());
    EXPECT_TRUE(TextOnPath::bezierPathWithTextOnPath(single, text, 0).isEmpty());
    EXPECT_TRUE(TextOnPath::bezierPathWithStringOnPath(BezierPath::line({0, 0}, {100, 0}), QString()).isEmpty());

    // A path of no length has room for no glyph, kerned or not.
    for (bool kern : {false, true}) {
        const auto paths = TextOnPath::bezierPathsWithGlyphsOnPath(zeroLength, text, 0, kern);
        ASSERT_TRUE(paths.has_value());
        EXPECT_TRUE(paths->isEmpty());
    }
    // A single glyph has no gap to kern; it is set as it is.
    const AttributedString one = sansText(QStringLiteral("W"));
    const auto kerned = place(BezierPath::line({0, 0}, {500, 0}), one, 0, true);
    const auto plain = place(BezierPath::line({0, 0}, {500, 0}), one, 0, false);
    ASSERT_EQ(kerned.size(), 1);
    ASSERT_EQ(plain.size(), 1);
    EXPECT_DOUBLE_EQ(kerned[0].centreDistance, plain[0].centreDistance);
}

TEST(TextOnPath, StringFormsUseTheirAttributesOrTheDefaultFont)
{
    const BezierPath line = BezierPath::line({0, 40}, {600, 40});
    const QString string = QStringLiteral("Plain");
    // No attributes: the default font.
    const QRectF plain = TextOnPath::bezierPathWithStringOnPath(line, string).toQPainterPath().boundingRect();
    const QRectF helvetica = TextOnPath::bezierPathWithTextOnPath(line, AttributedString(string, {{Font, defaultFont()}}), 0)
                                 .toQPainterPath()
                                 .boundingRect();
    expectNearRect(plain, helvetica, 1e-6);
    // Attributes given: their font, at twice the size twice as wide.
    const QRectF large = TextOnPath::bezierPathWithStringOnPath(line, string, {{Font, makeFont(Sans, 24)}}).toQPainterPath().boundingRect();
    const QRectF small = TextOnPath::bezierPathWithStringOnPath(line, string, {{Font, makeFont(Sans, 12)}}).toQPainterPath().boundingRect();
    EXPECT_NEAR(large.width(), 2 * small.width(), 0.5);
}

TEST(TextOnPath, DrawingFillsInTheTextColourAndStrokesWhenAsked)
{
    const BezierPath line = BezierPath::line({-195, 60}, {400, 60});  // the text starts 10 points in
    const auto draw = [&](const AttributedString &text, QColor pen = Qt::green) {
        QImage image(220, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(pen);
        TextOnPath::drawTextOnPath(&painter, line, text, 0);
        painter.end();
        return image;
    };
    const auto count = [](const QImage &image, auto test) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += test(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    const auto isRed = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const auto isBlue = [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
    const auto isBlack = [](QColor c) { return qGray(c.rgb()) < 60; };
    const auto isGreen = [](QColor c) { return c.green() > 100 && c.red() < 60 && c.blue() < 60; };

    const QString letters = QStringLiteral("HHH");
    // Foreground colour, no outline.
    const QImage red = draw(sansText(letters, 40, {{Color, QColor(Qt::red)}}));
    EXPECT_GT(count(red, isRed), 200);
    EXPECT_EQ(count(red, isBlue), 0);
    // No colour: black.
    EXPECT_GT(count(draw(sansText(letters, 40)), isBlack), 200);
    // A stroke width (negative counts by its size) and colour: outlined in that colour, filled inside.
    const QImage outlined = draw(sansText(letters, 40, {{Color, QColor(Qt::red)}, {TextOnPath::StrokeWidthAttribute, -3.0},
                                                        {TextOnPath::StrokeColorAttribute, QColor(Qt::blue)}}));
    EXPECT_GT(count(outlined, isBlue), 60);
    EXPECT_GT(count(outlined, isRed), 50);
    // A stroke width without a colour strokes with the painter's pen colour.
    EXPECT_GT(count(draw(sansText(letters, 40, {{Color, QColor(Qt::red)}, {TextOnPath::StrokeWidthAttribute, 3.0}})), isGreen), 60);
}
