// Drawing a text box: where the text block lands (block and vertical alignment, the box's transform),
// what an edited box draws instead of its text, outlines and the type tab, merge-field shading, and
// letters filled with a gradient.
#include "ASTextArea.h"
#include "FakeEditingHost.h"
#include "LayoutManager.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <functional>

using namespace TextAttributes;

namespace {

// Letter sizes and positions in these tests depend on this one font family, so the measuring code
// and the drawing code are given the same font.
const QString Sans = QStringLiteral("Liberation Sans");
// The default box covers x 20 to 220 and y 20 to 120. In the default 260 by 160 image that leaves
// a margin of 20 on the left and top and 40 on the right and bottom, so ink that strays outside
// the box still shows.
const QRectF Box(20, 20, 200, 100);

// The alignment goes into the paragraph style rather than the box, because the block alignment
// tests combine a paragraph's own alignment with the box's block alignment.
QVariantMap blackSans(double size, int alignment = ParagraphSettings::Left)
{
    ParagraphSettings paragraph;
    paragraph.alignment = alignment;
    return {{Font, makeFont(Sans, size)}, {Color, QColor(Qt::black)}, {ParagraphStyle, paragraph.toMap()}};
}

// Draws the box with an unscaled painter, so pixel (x, y) of the result is point (x, y) of the
// box's coordinates and tests can probe at positions taken from the bounds. A null view stands for
// output drawing, away from any canvas.
QImage render(ASTextArea &box, FakeEditingHost *view = nullptr, bool selected = false, QSize size = QSize(260, 160))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. White is also what the ink helpers treat as nothing
    // drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    box.drawInView(&painter, FakeEditingHost::drawContextFor(view), selected);
    // The painter would otherwise stay active on the image until after the return value has been
    // made.
    painter.end();
    return image;
}

// The bounding rectangle of the pixels that pass the test, in a region (the whole image by default).
QRect inkBounds(const QImage &image, const std::function<bool(QColor)> &isInk, QRect region = QRect())
{
    // A null region selects the whole image, so a caller that passes a computed region must make
    // sure it is not null by accident.
    if (region.isNull())
        region = image.rect();
    // Clipping keeps pixelColor within valid coordinates. A region wholly outside the image
    // becomes empty, the loops do not run and the result is null.
    region &= image.rect();
    // Uniting a null rectangle with a pixel gives just that pixel, so the result stays null
    // exactly when no pixel passed. Tests rely on this and use isNull to mean that nothing was
    // drawn.
    QRect ink;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (isInk(image.pixelColor(x, y)))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// A grey value below 100 finds the solid parts of black letters. The light grey outline, about
// 204, and mid grey shading, about 128, both stay above the limit, so this test tells text from
// either of them.
bool isDark(QColor c)
{
    return qGray(c.rgb()) < 100;
}

// One channel below 235 is enough. The limit ignores the faintest antialiasing but still catches
// the light grey outline, whose channels are about 204.
bool isNotWhite(QColor c)
{
    return c.red() < 235 || c.green() < 235 || c.blue() < 235;
}

// The tolerance applies to each channel separately: with the default 40, a target channel of 128
// accepts 88 to 168.
bool isNear(QColor c, QColor target, int tolerance = 40)
{
    return std::abs(c.red() - target.red()) <= tolerance && std::abs(c.green() - target.green()) <= tolerance
           && std::abs(c.blue() - target.blue()) <= tolerance;
}

// Widest line of a text as the block alignment measures it: the container the box lays out in, each
// line without its break, extent by the paragraphs' alignment.
double widestLine(const AttributedString &text, double boxWidth, bool rightAligned)
{
    TextStorage storage(text);
    LayoutManager layout;
    storage.addLayoutManager(&layout);
    // The layout manager takes ownership of the container and hands back a plain pointer, which is
    // used here only while layout exists.
    TextContainer *container = layout.addTextContainer(std::make_unique<TextContainer>(QSizeF(boxWidth, 1100)));
    double widest = 0;
    qint64 start = 0;
    const QString string = text.string();
    // The loop runs one step past the last character so that a last line without a break is
    // measured too. For "A longer first line\nshort" the break at 19 gives the range {0, 19}, and
    // the end at 25 gives {20, 5}. The size check must come first, or at() would read past the
    // end.
    for (qint64 i = 0; i <= string.size(); ++i) {
        if (i < string.size() && string.at(i) != QLatin1Char('\n'))
            continue;
        // An empty line has no characters to measure, so it is passed over, though start still
        // moves on below.
        if (i > start) {
            const QRectF r = layout.boundingRectForGlyphRange(TextRange{start, i - start}, container);
            // Left-aligned lines extend from the container's left edge, so the right edge of the
            // rectangle is the width. Right-aligned lines are measured from the other side: in a
            // box 200 wide, a line starting at x 150 is 50 wide.
            widest = std::max(widest, rightAligned ? boxWidth - r.x() : r.right());
        }
        start = i + 1;
    }
    // Unhook the layout manager while both objects exist: layout is declared after storage and so
    // is destroyed before it.
    storage.removeLayoutManager(&layout);
    return widest;
}

std::unique_ptr<ASTextArea> makeBox(const AttributedString &text, const QRectF &bounds = Box)
{
    auto box = std::make_unique<ASTextArea>();
    box->setBounds(bounds);
    box->setContents(text);
    return box;
}

}  // namespace

TEST(TextAreaDrawing, BlockAlignmentPlacesTheBlockOfLines)
{
    const AttributedString left(QStringLiteral("A longer first line\nshort"), blackSans(14));
    const AttributedString right(QStringLiteral("A longer first line\nshort"), blackSans(14, ParagraphSettings::Right));
    const AttributedString centred(QStringLiteral("centred"), blackSans(14, ParagraphSettings::Center));
    const double wLeft = widestLine(left, Box.width(), false);
    const double wRight = widestLine(right, Box.width(), true);
    struct Case {
        const char *name;
        AttributedString text;
        // 1 centres the block. 2 moves it to the side opposite the paragraphs' own alignment, so
        // left lines go right and right lines go left. The value 7 stands for one the box does not
        // know.
        qint64 horizontal;
        // Zero leaves the width to the text. A barcode counts only if it is wider than the widest
        // line, so the case with 150 needs wLeft to be smaller than that.
        double barcodeWidth;
        bool curved;
        double expectedDx;
    };
    // With a widest line of 120 in the box of 200, left lines move by (200 - 120) / 2 - 8 = 32
    // when centred and by 200 - 120 - 12 = 68 to the right. Right lines move by -40 when centred
    // and by -200 + 120 + 4 = -76 to the left. The barcode of 150 replaces the line width and
    // gives 17.
    const Case cases[] = {
        {"left lines, centred block", left, 1, 0, false, (Box.width() - wLeft) / 2 - 8},
        {"left lines, block to the right", left, 2, 0, false, Box.width() - wLeft - 12},
        {"right lines, centred block", right, 1, 0, false, -(Box.width() - wRight) / 2},
        {"right lines, block to the left", right, 2, 0, false, -Box.width() + wRight + 4},
        {"a barcode wider than the text sets the width", left, 1, 150, false, (Box.width() - 150) / 2 - 8},
        {"centred paragraphs are not block-aligned", centred, 1, 0, false, 0},
        {"an unknown block alignment leaves the text", left, 7, 0, false, 0},
        {"curved text is not block-aligned", left, 1, 0, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto box = makeBox(c.text);
        box->setTextBlockHorizontalAlignment(c.horizontal);
        box->setPostnetBarcodeWidth(c.barcodeWidth);
        box->setIsCurved(c.curved);
        // Draw first: the checks below read the delta as the drawing left it.
        render(*box);
        EXPECT_NEAR(box->blockAlignmentDelta().width(), c.expectedDx, 1e-6);
        EXPECT_DOUBLE_EQ(box->blockAlignmentDelta().height(), 0.0);
        // The measuring layout manager is shared between boxes, so a drawing must leave it without
        // a text storage. Otherwise it would stay tied to the text of a box that is destroyed at
        // the end of this pass.
        EXPECT_EQ(ASTextArea::sharedMeasuringLayoutManager()->textStorage(), nullptr);
    }
}

// Compares the pixels of two drawings of the same text with the delta the box reports, so a delta
// that is computed but not applied to the drawing is noticed.
TEST(TextAreaDrawing, TheDrawnTextMovesByTheBlockAlignmentDelta)
{
    const AttributedString text(QStringLiteral("Block"), blackSans(20));
    auto plain = makeBox(text);
    const QRect before = inkBounds(render(*plain), isDark);
    auto centred = makeBox(text);
    centred->setTextBlockHorizontalAlignment(1);
    const QRect after = inkBounds(render(*centred), isDark);
    ASSERT_FALSE(before.isNull());
    // The delta can be fractional while ink edges fall on whole pixels, hence the tolerance of one
    // pixel.
    EXPECT_NEAR(after.left() - before.left(), centred->blockAlignmentDelta().width(), 1.0);
    EXPECT_EQ(after.top(), before.top());
}

TEST(TextAreaDrawing, VerticalAlignmentOfAStandaloneBox)
{
    const AttributedString text(QStringLiteral("Two\nlines"), blackSans(16));
    TextStorage storage(text);
    LayoutManager layout;
    storage.addLayoutManager(&layout);
    // The container is as wide as the box but 1100 high against the box's 100, so the measured
    // height is that of the whole text and not of what fits.
    TextContainer *container = layout.addTextContainer(std::make_unique<TextContainer>(QSizeF(Box.width(), 1100)));
    const double height = layout.boundingRectForGlyphRange(TextRange{0, text.length()}, container).height();
    storage.removeLayoutManager(&layout);

    struct Case {
        qint64 vertical;
        double expectedDy;
    };
    // For a text 40 high in the box of 100, alignment 1 moves the text down by 30 and alignment 2
    // by 60. 0 and the unknown value 5 leave it at the top.
    const Case cases[] = {{0, 0}, {1, (Box.height() - height) / 2}, {2, Box.height() - height}, {5, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.vertical);
        auto box = makeBox(text);
        box->setTextBlockVerticalAlignment(c.vertical);
        const QImage image = render(*box);
        EXPECT_NEAR(box->blockAlignmentDelta().height(), c.expectedDy, 1e-6);
        if (c.vertical == 2) {
            // Flush with the bottom edge: the last line's descent reaches down to it.
            const QRect ink = inkBounds(image, isDark);
            // None of the letters in "lines" goes below the baseline, so the ink stops short of
            // the box's edge at 120 by about the font's descent. The limits accept a last inked
            // row from 114 to 120.
            EXPECT_GE(ink.bottom(), int(Box.bottom()) - 6);
            EXPECT_LE(ink.bottom(), int(Box.bottom()));
        }
    }
}

// The height is read after a drawing and belongs to box type 2. Three lines of 12 point text must
// come to more than 30.
TEST(TextAreaDrawing, RecipientBoxRecordsItsTextHeight)
{
    auto box = makeBox(AttributedString(QStringLiteral("Name\nStreet\nTown"), blackSans(12)));
    box->setTextBoxType(2);
    render(*box);
    EXPECT_GT(box->recipientTextHeight(), 30.0);
    EXPECT_EQ(box->blockAlignmentDelta(), QSizeF(0, 0));  // no block alignment set
    // Changing the type drops the recorded height at once, without another drawing.
    box->setTextBoxType(1);
    EXPECT_DOUBLE_EQ(box->recipientTextHeight(), 0.0);
}

// Takes the ink of an unturned box, maps it with the transform made from the box's bounds, flips
// and rotation, and expects the turned box to put its ink in the same place. Centre and size are
// compared with a tolerance of 2 because turned letters are antialiased differently.
TEST(TextAreaDrawing, TextTurnsAndMirrorsWithTheBoxLikeItsOutline)
{
    const AttributedString text(QStringLiteral("Turn"), blackSans(24));
    // The box has at least 60 free on every side of the 240 by 240 image, so the turned text is
    // not cut off by the image's edge.
    auto straight = makeBox(text, QRectF(60, 60, 120, 60));
    const QRect unturned = inkBounds(render(*straight, nullptr, false, QSize(240, 240)), isDark);
    ASSERT_FALSE(unturned.isNull());
    struct Case {
        double rotation;
        bool hFlip;
        bool vFlip;
    };
    // A single flip and a quarter turn give different results depending on which comes first, so
    // the cases that combine them also pin down the order in which they are applied.
    const Case cases[] = {{180, false, false}, {0, true, false}, {0, false, true}, {90, true, false}, {-90, false, true}, {90, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " h" << c.hFlip << " v" << c.vFlip);
        auto box = makeBox(text, QRectF(60, 60, 120, 60));
        box->setRotation(c.rotation);
        box->setFlippedHorizontally(c.hFlip);
        box->setFlippedVertically(c.vFlip);
        const QRect ink = inkBounds(render(*box, nullptr, false, QSize(240, 240)), isDark);
        // The vertical flip is passed before the horizontal one. Both are bool, so exchanging them
        // compiles and would only show up as text in the wrong place.
        const std::optional<QTransform> t = ASGraphic::transformForBounds(box->bounds(), c.vFlip, c.hFlip, c.rotation);
        ASSERT_TRUE(t);
        const QRectF expected = t->mapRect(QRectF(unturned));
        EXPECT_NEAR(ink.center().x(), expected.center().x(), 2.0);
        EXPECT_NEAR(ink.center().y(), expected.center().y(), 2.0);
        EXPECT_NEAR(ink.width(), expected.width(), 2.0);
        EXPECT_NEAR(ink.height(), expected.height(), 2.0);
    }
}

// Knob and frame colours are taken from the palette's highlight at run time, so the test holds
// under any colour scheme whose highlight stands out from white.
TEST(TextAreaDrawing, AnEditedBoxDrawsNoTextButMarksItsPlace)
{
    const QColor knob = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    struct Case {
        const char *name;
        double rotation;
        bool frameOutside;  // the frame just outside the bounds rather than the outline on them
    };
    const Case cases[] = {{"unturned", 0, false}, {"turned a right angle", 90, false}, {"turned 45 degrees", 45, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The box is square, so a quarter turn leaves its outline on the same bounds, and one set
        // of probe positions serves the first two cases.
        auto box = makeBox(AttributedString(QStringLiteral("Hidden while edited"), blackSans(16)), QRectF(60, 60, 80, 80));
        box->setRotation(c.rotation);
        FakeEditingHost view;
        // Recording the box as the canvas's edited graphic is all the drawing needs here; no
        // editor is started, so any letters in the image would come from the box itself.
        view.setEditingGraphic(box.get(), nullptr);
        const QImage image = render(*box, &view, true, QSize(200, 200));
        // The region starts 4 points inside the bounds, which keeps the outline and frame out of
        // it.
        EXPECT_TRUE(inkBounds(image, isDark, QRect(64, 64, 72, 72)).isNull());
        const auto knobColoured = [&](QColor color) { return isNear(color, knob); };
        if (c.frameOutside) {
            // One point wide, just outside the bounds, drawn unturned.
            EXPECT_TRUE(knobColoured(image.pixelColor(59, 100)));
            EXPECT_TRUE(knobColoured(image.pixelColor(100, 140)));
        } else {
            // The strip covers columns 58 to 62 around the left edge at 60, so it does not matter
            // on which side of the edge the line's pixels fall.
            EXPECT_FALSE(inkBounds(image, knobColoured, QRect(58, 90, 5, 20)).isNull());
            // Two columns outside the edge there must be no highlight colour, which keeps the
            // outline on the bounds rather than around them.
            EXPECT_FALSE(knobColoured(image.pixelColor(58, 100)));
        }
    }
}

// With a canvas the selection decides, even for a locked text. Without one, a selected box shows
// its outline only if its text is unlocked or the outline is forced.
TEST(TextAreaDrawing, OutlineOfAnUnstrokedBoxOnlyWhenSelectedAndShown)
{
    const QColor grey = QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f);
    FakeEditingHost view;
    struct Case {
        const char *name;
        bool withView;
        bool selected;
        bool locked;
        bool force;
        bool outline;
    };
    const Case cases[] = {
        {"selected on the canvas", true, true, true, false, true},
        {"unselected", true, false, true, false, false},
        {"output drawing of a locked text", false, true, true, false, false},
        {"output drawing of an unlocked text", false, true, false, false, true},
        {"output drawing forced for a drag image", false, true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The box has no text, so every pixel that is not white belongs to the outline.
        ASTextArea box;
        box.setBounds(Box);
        box.setTextIsLocked(c.locked);
        box.forceDrawTextOutline(c.force);
        const QImage image = render(box, c.withView ? &view : nullptr, c.selected);
        const QRect outline = inkBounds(image, [&](QColor color) { return isNotWhite(color); });
        if (!c.outline) {
            EXPECT_TRUE(outline.isNull());
            continue;
        }
        ASSERT_FALSE(outline.isNull());
        EXPECT_NEAR(outline.left(), Box.left(), 1.0);
        EXPECT_NEAR(outline.top(), Box.top(), 1.0);
        // Dashed {2, 2}: along the top edge some pixels are left white.
        int white = 0;
        // The scan covers 196 pixels between the corners. Dashes and gaps of equal length would
        // leave about half of them white; the check asks for just over 20 because antialiasing can
        // tint the gaps.
        for (int x = int(Box.left()) + 2; x < int(Box.right()) - 2; ++x)
            if (!isNotWhite(image.pixelColor(x, outline.top())))
                ++white;
        EXPECT_GT(white, 20);
        EXPECT_TRUE(isNear(image.pixelColor(outline.left(), outline.top() + 1), grey, 60)
                    || isNear(image.pixelColor(outline.left(), outline.top()), grey, 60));
    }
}

// The box is selected and has a view in both passes, so the only difference is whether the view
// counts as a screen.
TEST(TextAreaDrawing, TypeTabIsDrawnForASelectedAddressBoxOnScreenOnly)
{
    for (const bool screen : {true, false}) {
        SCOPED_TRACE(screen);
        ASTextArea box;
        box.setBounds(QRectF(20, 60, 200, 60));
        box.setTextBoxType(2);
        FakeEditingHost view;
        view.screen = screen;
        const QRect tab = box.textTabBounds().toAlignedRect();
        const QImage image = render(box, &view, true);
        // toAlignedRect rounds outwards to whole pixels. Taking one pixel off each side keeps
        // lines along the tab's edge from counting as the tab itself.
        const QRect ink = inkBounds(image, isNotWhite, tab.adjusted(1, 1, -1, -1));
        EXPECT_EQ(!ink.isNull(), screen);
        if (screen) {
            // Tinted green for a recipient box.
            const QColor inside = image.pixelColor(tab.left() + 3, tab.bottom() - 1);
            EXPECT_GT(inside.green(), inside.red());
        }
    }
}

// The first check sets a background colour alone and expects white: the colour is painted only
// once drawing the background is switched on.
TEST(TextAreaDrawing, BackgroundIsPaintedWhenAskedUnderTheStroke)
{
    ASTextArea box;
    box.setBounds(Box);
    box.setBackgroundColor(QColor(255, 0, 0));
    EXPECT_EQ(render(box).pixelColor(100, 70), QColor(Qt::white));
    box.setDrawsBackgroundColor(true);
    EXPECT_EQ(render(box).pixelColor(100, 70), QColor(255, 0, 0));

    // A stroke lies inside the bounds, so the background must go under it, not over it.
    box.setStrokeColor(QColor(0, 0, 255));
    box.setStrokeLineWidth(4);
    box.setDrawsStroke(true);
    const QImage stroked = render(box);
    // The stroke is 4 wide and inside the bounds, so it covers x 20 to 24, and the probe at 22 is
    // in its middle. It would be red if the background were painted last.
    EXPECT_EQ(stroked.pixelColor(int(Box.left()) + 2, 70), QColor(0, 0, 255));
    EXPECT_EQ(stroked.pixelColor(100, 70), QColor(255, 0, 0));
}

TEST(TextAreaDrawing, MergeFieldsAreShadedGreyWithoutChangingTheText)
{
    AttributedString text(QStringLiteral("MMM WWWWW MMM"), blackSans(24));
    // Characters 4 to 8 are the five W's. Wide letters in a large size give solid pixels that the
    // colour checks can find.
    text.addAttribute(ASTextArea::MergeFieldAttributeName, QVariantMap{{QStringLiteral("Name"), 1}}, 4, 5);
    auto box = makeBox(text, QRectF(10, 10, 300, 60));
    const QImage image = render(*box, nullptr, false, QSize(320, 80));

    // Glyph advances say where the field's letters are.
    TextStorage storage(text);
    LayoutManager layout;
    storage.addLayoutManager(&layout);
    TextContainer *container = layout.addTextContainer(std::make_unique<TextContainer>(QSizeF(300, 1060)));
    // The layout measures from the container's origin, while the box starts at (10, 10) in the
    // image, so both rectangles are moved by that much before they are used as pixel regions.
    const QRectF fieldRect = layout.boundingRectForGlyphRange(TextRange{4, 5}, container).translated(10, 10);
    const QRectF plainRect = layout.boundingRectForGlyphRange(TextRange{0, 3}, container).translated(10, 10);
    storage.removeLayoutManager(&layout);

    const auto grey = [](QColor c) { return isNear(c, QColor(128, 128, 128), 30) && c.red() < 200; };
    // Black letters have grey pixels along their edges too, so finding grey does not prove shading
    // by itself. The next check completes it: nothing inside the field may be as dark as ordinary
    // text. The region is drawn in by 2 to keep neighbouring ink out.
    EXPECT_FALSE(inkBounds(image, grey, fieldRect.toAlignedRect().adjusted(2, 2, -2, -2)).isNull());
    EXPECT_TRUE(inkBounds(image, isDark, fieldRect.toAlignedRect().adjusted(2, 2, -2, -2)).isNull());
    // The M's before the field must still be black, so the shading has not spread over the whole
    // text.
    EXPECT_FALSE(inkBounds(image, isDark, plainRect.toAlignedRect()).isNull());
    // The shading is a display layer: the stored text is as it was.
    EXPECT_EQ(box->contents()->attributedString(), text);
}

TEST(TextAreaDrawing, GradientFilledTextDrawsOnlyItsFirstLineFivePointsIn)
{
    // The box is tall enough for both lines at 30 points, so a missing second line is not the
    // result of clipping.
    auto box = makeBox(AttributedString(QStringLiteral("HHHH\nHHHH"), blackSans(30)), QRectF(20, 20, 200, 100));
    box->setFillColor(QColor(255, 0, 0));
    box->setFillColor1(QColor(0, 0, 255));
    // Type 2 selects the gradient, which runs between the two colours set above.
    box->setFillType(2);
    const QImage image = render(*box);
    const QRect ink = inkBounds(image, isNotWhite);
    ASSERT_FALSE(ink.isNull());
    // 'H' stands almost on its origin: the first letter starts about 5 points in.
    EXPECT_NEAR(ink.left(), 20 + 5, 4);
    EXPECT_GE(ink.top(), 20);
    // One line only: nothing below the first line's height.
    const double lineHeight = LayoutManager().defaultLineHeightForFont(makeFont(Sans, 30));
    // The line height is cut to a whole number, and the extra pixel allows for that and for
    // antialiasing.
    EXPECT_LE(ink.bottom(), 20 + int(lineHeight) + 1);
    // The letters are coloured by the gradient, not drawn black.
    EXPECT_TRUE(inkBounds(image, [](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; }).isNull());
    // Halfway between red and blue, both channels are about 127, so each colour of the gradient
    // has red or blue above 120 with little green. White and grey pixels fail because of their
    // green.
    EXPECT_FALSE(inkBounds(image, [](QColor c) { return c.green() < 100 && (c.red() > 120 || c.blue() > 120); }).isNull());
}

TEST(TextAreaDrawing, ALinkedBoxWithoutAFlowDrawsItsOutlineAndNoText)
{
    auto box = makeBox(AttributedString(QStringLiteral("own text"), blackSans(20)));
    // This makes the box a linked one although no flow has been set up. Its own text is still
    // stored but must not be drawn in place of the flow's.
    box->setMultitextContainerIndex(0, false);
    FakeEditingHost view;
    const QImage image = render(*box, &view, true);
    // Drawing the region in by 2 leaves out the outline, which is checked separately below.
    EXPECT_TRUE(inkBounds(image, isDark, Box.toAlignedRect().adjusted(2, 2, -2, -2)).isNull());
    const QColor linkedRed = QColor::fromRgbF(0.8f, 0.4f, 0.4f, 1.0f);
    // The extra condition rules out neutral greys: (150, 150, 150) is within 60 of the target in
    // every channel but has no more red than green.
    EXPECT_FALSE(inkBounds(image, [&](QColor c) { return isNear(c, linkedRed, 60) && c.red() > c.green() + 30; }).isNull());
}
