#pragma once
// Lays one text storage out over an ordered list of text containers: paragraph by paragraph with
// QTextLayout, lines broken to each container's width less its padding and the paragraph's indents,
// a line that does not fit below the last one moving to the top of the next container. Text that
// fits in no container is not laid out (its glyphs belong to no container). A linked flow is one
// layout manager whose containers are its boxes, in order.
//
// Units and metrics: points, y down, in the coordinates of each container (origin at its top left).
// Fonts are laid out unhinted, with design metrics, at one device unit per point (TextAttributes), so
// results are the same on every screen and printer. The text with no font is set in TextAttributes::defaultFont().
//
// Glyphs: glyph index i is character index i (a 1:1 map). A character drawn by no glyph of its own
// (a paragraph separator, the second half of a ligature, a trailing space at a wrap) has an empty
// outline and zero advance where applicable; a character drawn by several glyphs (a base and its
// marks) reports all of them. Ligatures and right-to-left text are laid out and drawn by Qt and never
// split wrongly, but per-glyph geometry of such text is the geometry of its characters.
//
// Line fragments: the rectangle of a line spans the container's width (x = 0) and the line's height
// with its line spacing and paragraph spacing; its used rectangle is where the line's text is, grown
// by the padding on both sides. An empty text, or one ending in a paragraph separator, has a last,
// empty line: the extra line fragment, with the height of the font there.
//
// Layout is lazy and kept until the storage is edited (layout from the edited paragraph on is dropped;
// of a paragraph running over several containers, from the edited container's part on, or the one
// before when the edit is in a container's first line) or a container changes (layout from that
// container on is dropped). Paragraphs after an edit that come out where they were are kept. Temporary attributes are a
// display layer over the text: they colour what is drawn and are never stored in the text.
#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QVariantMap>
#include <memory>
#include <vector>

#include "AttributedString.h"
#include "StringForms.h"

class QFont;
class QPainter;
class QTextLayout;
class TextContainer;
class TextStorage;
class TextView;

class LayoutManager : public QObject
{
    Q_OBJECT
public:
    struct LineFragmentInfo {
        TextContainer *container = nullptr;
        int containerIndex = -1;
        TextRange characterRange;  // the paragraph's last line includes its separator
        QRectF rect;               // container coordinates
        QRectF usedRect;
        qreal baseline = 0;        // y of the baseline in container coordinates
    };
    struct GlyphInfo {
        qint64 index = -1;                  // glyph index = character index
        TextContainer *container = nullptr;
        QPointF location;                   // origin on the baseline, container coordinates
        qreal advance = 0;                  // width of the glyph's cell on its line
        bool shown = true;                  // false for separators, tabs and other control characters
        QList<QGlyphRun> runs;              // the glyphs drawing the character, positioned relative to location
    };
    // Glyph outlines as Qt draws them (y down, upright on a y-down page) or as font outlines are
    // drawn in y-up space, which code written for y-up outlines mirrors itself.
    enum class OutlineOrientation { YDown, YUp };

    explicit LayoutManager(QObject *parent = nullptr);
    ~LayoutManager() override;

    // --- Storage and containers ---------------------------------------------------------------------
    TextStorage *textStorage() const { return m_storage; }
    // Moves this layout manager (with its containers) to another storage; null detaches it.
    void replaceTextStorage(TextStorage *storage);

    QList<TextContainer *> textContainers() const;
    TextContainer *addTextContainer(std::unique_ptr<TextContainer> container);
    TextContainer *insertTextContainer(std::unique_ptr<TextContainer> container, int index);
    void removeTextContainerAtIndex(int index);  // destroys it; the view on it loses its container
    std::unique_ptr<TextContainer> takeTextContainerAtIndex(int index);
    void textContainerChangedGeometry(TextContainer *container);
    TextView *firstTextView() const;

    // Kept for callers written against screen-font layout; layout here always uses design metrics.
    bool usesScreenFonts() const { return m_usesScreenFonts; }
    void setUsesScreenFonts(bool on) { m_usesScreenFonts = on; }

    // --- Invalidation and layout ----------------------------------------------------------------------
    void invalidateGlyphsForCharacterRange(TextRange range, qint64 changeInLength, TextRange *actualCharacterRange = nullptr);
    void invalidateLayoutForCharacterRange(TextRange range, TextRange *actualCharacterRange = nullptr);
    void invalidateDisplayForCharacterRange(TextRange range);
    void ensureLayoutForTextContainer(TextContainer *container);
    void ensureLayoutForGlyphRange(TextRange range);

    // --- Glyphs and characters --------------------------------------------------------------------------
    qint64 numberOfGlyphs() const;
    qint64 glyphIndexForCharacterAtIndex(qint64 index) const { return index; }
    qint64 characterIndexForGlyphAtIndex(qint64 index) const { return index; }
    TextRange glyphRangeForCharacterRange(TextRange range, TextRange *actualCharacterRange = nullptr) const;
    TextRange characterRangeForGlyphRange(TextRange range, TextRange *actualGlyphRange = nullptr) const;
    bool notShownAttributeForGlyphAtIndex(qint64 index) const;
    GlyphInfo glyphAtIndex(qint64 index);
    QList<GlyphInfo> glyphsInRange(TextRange range);
    // The outline of glyph index with its origin at (0, 0); empty for spaces and unlaid glyphs.
    QPainterPath glyphOutline(qint64 index, OutlineOrientation orientation);
    // The outlines of a range where they are laid out, offset by origin (container origin on the page).
    QPainterPath glyphOutlinesForGlyphRange(TextRange range, const QPointF &origin, OutlineOrientation orientation);

    // --- Geometry ---------------------------------------------------------------------------------------
    TextRange glyphRangeForTextContainer(TextContainer *container);
    QRectF usedRectForTextContainer(TextContainer *container);
    TextContainer *textContainerForGlyphAtIndex(qint64 index, TextRange *effectiveGlyphRange = nullptr);
    QRectF lineFragmentRectForGlyphAtIndex(qint64 index, TextRange *effectiveGlyphRange = nullptr);
    QRectF lineFragmentUsedRectForGlyphAtIndex(qint64 index, TextRange *effectiveGlyphRange = nullptr);
    QPointF locationForGlyphAtIndex(qint64 index);  // relative to the glyph's line fragment rectangle
    QRectF boundingRectForGlyphRange(TextRange range, TextContainer *container);
    TextRange glyphRangeForBoundingRect(const QRectF &rect, TextContainer *container);
    // One rectangle per line the characters cover; a range that goes on past a line covers it to the
    // line fragment's right edge, as a selection is shown.
    QList<QRectF> rectArrayForCharacterRange(TextRange range, TextRange selectedRange, TextContainer *container);
    QRectF extraLineFragmentRect();
    QRectF extraLineFragmentUsedRect();
    TextContainer *extraLineFragmentTextContainer();
    qreal defaultLineHeightForFont(const QFont &font) const;

    // --- Lines, for caret movement and hit-testing -------------------------------------------------------
    int numberOfLineFragments();
    LineFragmentInfo lineFragmentAtIndex(int line);
    // The line holding character index; at a soft line break, upstream picks the line that ends there.
    int lineFragmentIndexForCharacterIndex(qint64 index, bool upstream = false);
    qreal xForCharacterIndex(qint64 index, int line);  // container x of the caret before the character
    qint64 characterIndexForX(qreal x, int line);       // nearest caret position on the line
    qint64 characterIndexForPoint(const QPointF &point, TextContainer *container, bool *atLineEnd = nullptr);
    qint64 nextCursorPosition(qint64 index, bool byWord);
    qint64 previousCursorPosition(qint64 index, bool byWord);

    // --- Temporary attributes ------------------------------------------------------------------------------
    // "Color" and "BackgroundColor" are drawn over the stored colours; other keys are only kept.
    // They follow edits (inserted characters get none) and are dropped with the storage.
    void setTemporaryAttributes(const QVariantMap &attributes, TextRange characterRange);
    void addTemporaryAttributes(const QVariantMap &attributes, TextRange characterRange);
    void addTemporaryAttribute(const QString &name, const QVariant &value, TextRange characterRange);
    void removeTemporaryAttribute(const QString &name, TextRange characterRange);
    QVariantMap temporaryAttributesAtCharacterIndex(qint64 index, TextRange *effectiveRange = nullptr) const;
    QVariant temporaryAttribute(const QString &name, qint64 index, TextRange *effectiveRange = nullptr) const;

    // What the last layout pass laid out anew, lines kept from before the edit and paragraphs taken
    // back whole after it not counted: how far back an edit reached, and how far on. No lines: -1, -1.
    struct LayoutPass {
        int firstContainer = -1;
        int lastContainer = -1;
        qint64 lines = 0;
    };
    LayoutPass lastLayoutPass() const { return m_lastPass; }

    // --- Drawing ----------------------------------------------------------------------------------------------
    // origin is where the container's top left goes in the painter's coordinates. A range that spans
    // containers draws each part at the same origin; callers pass one container's glyph range.
    void drawBackgroundForGlyphRange(TextRange range, const QPointF &origin, QPainter *painter);
    void drawGlyphsForGlyphRange(TextRange range, const QPointF &origin, QPainter *painter);

signals:
    // The layout was dropped (from some point on): views redraw and re-measure.
    void layoutInvalidated();
    // Something drawn changed without the layout changing (temporary attributes).
    void displayInvalidated();
    // After a layout pass, on the next turn of the event loop: once per container that received text,
    // atEnd for the one where the text ended; a null container when text was left over.
    void didCompleteLayoutForTextContainer(TextContainer *container, bool atEnd);

private:
    struct Paragraph;
    struct Line;
    struct ContainerState;

    TextStorage *m_storage = nullptr;
    std::vector<std::unique_ptr<TextContainer>> m_containers;
    std::vector<std::unique_ptr<Paragraph>> m_paragraphs;  // laid out, in order
    // Paragraphs after an edit that the edit did not touch, in order, with their old layout: taken
    // back whole when the layout reaches them in the same place, so typing in a long flow does not
    // lay out the rest of the flow again.
    std::vector<std::unique_ptr<Paragraph>> m_reusable;
    std::vector<Line> m_lines;
    std::vector<ContainerState> m_containerStates;
    bool m_layoutComplete = false;   // m_paragraphs covers what can be laid out
    bool m_textExhausted = false;    // every character found a container
    bool m_completionPending = false;
    bool m_usesScreenFonts = true;
    AttributedString m_temporary;    // runs over the characters; the characters are placeholders
    LayoutPass m_lastPass;

    void storageAttached(TextStorage *storage);
    void storageWillGo(TextStorage *storage);
    void textStorageEdited(int mask, TextRange newRange, qint64 delta);
    void dropLayoutFromCharacter(qint64 index);
    void dropLayoutForEdit(qint64 location, qint64 oldLength, qint64 delta);
    void truncateParagraphs(size_t keep, std::vector<std::unique_ptr<Paragraph>> *dropped);
    bool reuseParagraphs(int containerIndex, qreal y);
    void dropLayoutFromContainer(int containerIndex);
    void ensureLayout();
    void layoutParagraph(int blockNumber, int *containerIndex, qreal *y);
    void scheduleCompletion();
    int containerIndexOf(const TextContainer *container) const;
    int lineForIndex(qint64 index) const;
    // After laying out, the line of the glyph at index, or null past the text; effectiveGlyphRange,
    // when asked for, gets the line's glyph range, or {0, 0} when there is no line.
    const Line *lineFragmentForGlyph(qint64 index, TextRange *effectiveGlyphRange);
    const Paragraph *paragraphHolding(qint64 index) const;  // the laid-out paragraph, separator included
    const Paragraph &paragraphOf(const Line &line) const;
    std::pair<qreal, qreal> xRange(const Line &line, qint64 from, qint64 to) const;
    QColor temporaryColor(const QString &name, qint64 index, qint64 *runEnd) const;
    friend class TextStorage;
    friend class TextContainer;
};
