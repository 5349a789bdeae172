// LayoutManager: glyphs, outlines, temporary attributes and drawing.
#include "LayoutManager.h"

#include "LayoutManagerInternals.h"
#include "TextContainer.h"
#include "TextStorage.h"

#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <limits>

using namespace TextAttributes;

namespace {

// Zero-width format characters such as U+200D count as control characters here, while an ordinary
// space does not, because its category is a space separator.
bool isControl(QChar c)
{
    // U+2028 and U+2029 belong to the line and paragraph separator categories, not to
    // Other_Control, so the category test below would miss them.
    if (isParagraphSeparator(c) || c == QChar::LineSeparator || c == QLatin1Char('\t'))
        return true;
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

// The format run of a paragraph holding the character at offset, and where that run ends.
const QTextLayout::FormatRange *formatAt(const QList<QTextLayout::FormatRange> &formats, int offset)
{
    // The runs must be sorted by start. The search finds the first run that starts after offset,
    // and the step back gives the last one that starts at or before it. With runs [0,5) and [5,8),
    // offset 5 gives the second run; offset 8 also lands on the second, fails the end test and
    // gives nullptr.
    auto it = std::upper_bound(formats.cbegin(), formats.cend(), offset,
                               [](int value, const QTextLayout::FormatRange &r) { return value < r.start; });
    if (it == formats.cbegin())
        return nullptr;
    --it;
    return offset < it->start + it->length ? &*it : nullptr;
}

}  // namespace

// --- Glyphs -------------------------------------------------------------------------------------------

bool LayoutManager::notShownAttributeForGlyphAtIndex(qint64 index) const
{
    // An index outside the text answers false, so a false result alone does not prove that there
    // is a glyph.
    if (!m_storage || index < 0 || index >= m_storage->length())
        return false;
    // The separator is not counted in the paragraph's length, so it is settled by the first test.
    // That test must come first: it keeps the offset passed to at() below the length. Text that no
    // laid out paragraph holds is read from the storage instead.
    if (const Paragraph *paragraph = paragraphHolding(index))
        return index >= paragraph->position + paragraph->length
                   || isControl(paragraph->layout->text().at(int(index - paragraph->position)));
    return isControl(m_storage->characterAtIndex(index));
}

LayoutManager::GlyphInfo LayoutManager::glyphAtIndex(qint64 index)
{
    // Layout must be up to date before any line is looked up, since the lines and paragraphs used
    // below come out of it.
    ensureLayout();
    GlyphInfo info;
    info.index = index;
    info.shown = !notShownAttributeForGlyphAtIndex(index);
    const int i = lineForIndex(index);
    // With no line for the index, or an index past the end of the line found, the result carries
    // only the index and the shown flag.
    if (i < 0 || index >= m_lines[size_t(i)].end())
        return info;
    const Line &line = m_lines[size_t(i)];
    const Paragraph &p = paragraphOf(line);
    const QTextLine qline = p.layout->lineAt(line.lineNumber);
    info.container = m_containers[size_t(line.container)].get();
    // A piece's layout starts at the piece's own first character, so its offsets count from
    // p.position and not from the start of the text.
    const int offset = int(index - p.position);
    if (offset >= p.length) {
        // The paragraph separator: no glyph, at the end of the line.
        info.location = line.origin + QPointF(qline.cursorToX(offset), line.ascent);
        return info;
    }
    info.runs = qline.glyphRuns(offset, 1);
    // The caret position on the baseline stands in when the character yields no glyph; otherwise
    // the first glyph's own position replaces it.
    QPointF origin(qline.cursorToX(offset), line.ascent);
    for (const QGlyphRun &run : std::as_const(info.runs))
        if (!run.positions().isEmpty()) {
            origin = run.positions().first();
            break;
        }
    info.location = line.origin + origin;
    // The glyph positions are made relative to the first glyph, and location carries the place in
    // the container. With line.origin (5,100) and glyphs at (30,12) and (33,12), location is
    // (35,112) and the positions become (0,0) and (3,0). positions() returns a copy, so the moved
    // list has to be set back.
    for (QGlyphRun &run : info.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &position : positions)
            position -= origin;
        run.setPositions(positions);
    }
    // The advance is the distance between the carets on both sides of the character. In
    // right-to-left text the caret moves left, for example from 40 to 33, so the absolute value is
    // taken to give 7. A separator that ends the line is left out by textEnd().
    if (index < line.textEnd())
        info.advance = std::abs(qline.cursorToX(offset + 1) - qline.cursorToX(offset));
    return info;
}

QList<LayoutManager::GlyphInfo> LayoutManager::glyphsInRange(TextRange range)
{
    QList<GlyphInfo> glyphs;
    const TextRange r = glyphRangeForCharacterRange(range);
    glyphs.reserve(qsizetype(r.length));
    // Each index gets an entry, also where no glyph is drawn, so entry k belongs to index
    // r.location + k.
    for (qint64 i = r.location; i < r.location + r.length; ++i)
        glyphs.append(glyphAtIndex(i));
    return glyphs;
}

// The outline is relative to the glyph's own origin, because glyphAtIndex has already taken the
// position out of the runs. A caller that wants it in the container has to add
// GlyphInfo::location. The path is empty for a paragraph separator.
QPainterPath LayoutManager::glyphOutline(qint64 index, OutlineOrientation orientation)
{
    const GlyphInfo glyph = glyphAtIndex(index);
    QPainterPath path;
    for (const QGlyphRun &run : glyph.runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> ids = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype k = 0; k < ids.size() && k < positions.size(); ++k) {
            QPainterPath outline = font.pathForGlyph(ids[k]);
            outline.translate(positions[k]);
            path.addPath(outline);
        }
    }
    // The flip comes after the glyphs are put together, so the offsets between them are mirrored
    // too: a point at (3,-9) goes to (3,9).
    if (orientation == OutlineOrientation::YUp)
        path = QTransform(1, 0, 0, -1, 0, 0).map(path);
    return path;
}

QPainterPath LayoutManager::glyphOutlinesForGlyphRange(TextRange range, const QPointF &origin, OutlineOrientation orientation)
{
    ensureLayout();
    QPainterPath path;
    // A negative length counts as zero, which leaves every line with an empty span and the path
    // empty.
    const qint64 end = range.location + std::max<qint64>(0, range.length);
    // If no line is found for the start, the walk begins at the first line. It relies on m_lines
    // being in text order: the first line at or past the end stops it.
    for (int i = std::max(0, lineForIndex(range.location)); i < int(m_lines.size()); ++i) {
        const Line &line = m_lines[size_t(i)];
        if (line.location >= end)
            break;
        const qint64 from = std::max(range.location, line.location);
        const qint64 to = std::min(end, line.end());
        if (from >= to)
            continue;
        const Paragraph &p = paragraphOf(line);
        const QTextLine qline = p.layout->lineAt(line.lineNumber);
        for (const QGlyphRun &run : qline.glyphRuns(int(from - p.position), int(to - from))) {
            const QRawFont font = run.rawFont();
            const QList<quint32> ids = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype k = 0; k < ids.size() && k < positions.size(); ++k) {
                QPainterPath outline = font.pathForGlyph(ids[k]);
                // Each outline is flipped about its own baseline before it is moved, so only the
                // letter shapes turn over. The positions added next stay in the y-down coordinates
                // of the container, unlike in glyphOutline, where the offsets are flipped as well.
                if (orientation == OutlineOrientation::YUp)
                    outline = QTransform(1, 0, 0, -1, 0, 0).map(outline);
                outline.translate(origin + line.origin + positions[k]);
                path.addPath(outline);
            }
        }
    }
    return path;
}

// --- Temporary attributes -----------------------------------------------------------------------------

void LayoutManager::setTemporaryAttributes(const QVariantMap &attributes, TextRange characterRange)
{
    // Temporary attributes live in m_temporary, apart from the storage, and a change to them asks
    // only for a redraw, not for new layout.
    m_temporary.setAttributes(attributes, qsizetype(characterRange.location), qsizetype(characterRange.length));
    emit displayInvalidated();
}

void LayoutManager::addTemporaryAttributes(const QVariantMap &attributes, TextRange characterRange)
{
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        m_temporary.addAttribute(it.key(), it.value(), qsizetype(characterRange.location), qsizetype(characterRange.length));
    // The signal comes once after the loop, so a map with several attributes causes one redraw
    // request and not one for each key.
    emit displayInvalidated();
}

void LayoutManager::addTemporaryAttribute(const QString &name, const QVariant &value, TextRange characterRange)
{
    m_temporary.addAttribute(name, value, qsizetype(characterRange.location), qsizetype(characterRange.length));
    emit displayInvalidated();
}

void LayoutManager::removeTemporaryAttribute(const QString &name, TextRange characterRange)
{
    m_temporary.removeAttribute(name, qsizetype(characterRange.location), qsizetype(characterRange.length));
    emit displayInvalidated();
}

QVariantMap LayoutManager::temporaryAttributesAtCharacterIndex(qint64 index, TextRange *effectiveRange) const
{
    qsizetype location = 0, length = 0;
    const QVariantMap result = m_temporary.attributesAt(qsizetype(index), &location, &length);
    if (effectiveRange)
        *effectiveRange = {location, length};
    return result;
}

QVariant LayoutManager::temporaryAttribute(const QString &name, qint64 index, TextRange *effectiveRange) const
{
    return temporaryAttributesAtCharacterIndex(index, effectiveRange).value(name);
}

// An invalid colour means that no temporary colour applies and the caller should use the stored
// one. runEnd must not be null. A run of length 0 sets no limit, so the largest qint64 is given
// and another bound wins in the caller's std::min.
QColor LayoutManager::temporaryColor(const QString &name, qint64 index, qint64 *runEnd) const
{
    qsizetype location = 0, length = 0;
    const QVariantMap attributes = m_temporary.attributesAt(qsizetype(index), &location, &length);
    *runEnd = length > 0 ? location + length : std::numeric_limits<qint64>::max();
    return attributes.value(name).value<QColor>();
}

// --- Drawing ------------------------------------------------------------------------------------------

void LayoutManager::drawBackgroundForGlyphRange(TextRange range, const QPointF &origin, QPainter *painter)
{
    ensureLayout();
    if (!painter || range.length <= 0)
        return;
    const qint64 end = range.location + range.length;
    for (int i = std::max(0, lineForIndex(range.location)); i < int(m_lines.size()); ++i) {
        const Line &line = m_lines[size_t(i)];
        if (line.location >= end)
            break;
        const qint64 from = std::max(range.location, line.location);
        // Stopping at textEnd() keeps the separator at the end of a line out of the painted
        // background.
        const qint64 to = std::min(end, line.textEnd());
        const Paragraph &p = paragraphOf(line);
        for (qint64 c = from; c < to;) {
            qint64 temporaryEnd = 0;
            QColor color = temporaryColor(BackgroundColor, c, &temporaryEnd);
            const QTextLayout::FormatRange *format = formatAt(p.formats, int(c - p.position));
            const qint64 formatEnd = format ? p.position + format->start + format->length : to;
            if (!color.isValid() && format)
                color = backgroundColor(format->format);
            // The colour holds until the nearest of three ends. From c = 8 with the line part
            // ending at 20, the temporary run at 12 and the format at 15, this piece is 8 to 12
            // and the next one starts at 12.
            const qint64 stop = std::min({to, temporaryEnd, formatEnd});
            if (color.isValid()) {
                const auto [x1, x2] = xRange(line, c, stop);
                painter->fillRect(QRectF(origin.x() + x1, origin.y() + line.usedRect.y(), x2 - x1, line.usedRect.height()),
                                  color);
            }
            // Moving on by at least one character keeps the loop finite even if a run ends at or
            // before c.
            c = std::max(stop, c + 1);
        }
    }
}

void LayoutManager::drawGlyphsForGlyphRange(TextRange range, const QPointF &origin, QPainter *painter)
{
    ensureLayout();
    if (!painter || range.length <= 0)
        return;
    // The pen is changed for each piece of text, so the painter's state is saved here and restored
    // at the end. The early return stands before the save to keep the two paired.
    painter->save();
    const qint64 end = range.location + range.length;
    for (int i = std::max(0, lineForIndex(range.location)); i < int(m_lines.size()); ++i) {
        const Line &line = m_lines[size_t(i)];
        if (line.location >= end)
            break;
        const qint64 from = std::max(range.location, line.location);
        const qint64 to = std::min(end, line.textEnd());
        const Paragraph &p = paragraphOf(line);
        const QTextLine qline = p.layout->lineAt(line.lineNumber);
        const QPointF lineOrigin = origin + line.origin;
        // Split where the colour changes: a temporary colour is drawn over the stored one.
        for (qint64 c = from; c < to;) {
            qint64 temporaryEnd = 0;
            QColor color = temporaryColor(Color, c, &temporaryEnd);
            const QTextLayout::FormatRange *format = formatAt(p.formats, int(c - p.position));
            const qint64 formatEnd = format ? p.position + format->start + format->length : to;
            if (!color.isValid())
                color = format ? foregroundColor(format->format) : QColor(Qt::black);
            // The minimum of one character is applied before drawing, so glyphRuns is not asked
            // for an empty or negative length, and the same value moves the loop on.
            const qint64 stop = std::max(c + 1, std::min({to, temporaryEnd, formatEnd}));
            painter->setPen(QPen(color));
            for (const QGlyphRun &run : qline.glyphRuns(int(c - p.position), int(stop - c)))
                painter->drawGlyphRun(lineOrigin, run);
            c = stop;
        }
    }
    painter->restore();
}
