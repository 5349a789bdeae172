/*
 * Breaks the text of a storage into lines, sets them one below another in a row of containers, and
 * answers questions about positions, rectangles and cursor moves from the result. Edits and
 * container changes just cut the stored layout back to an unaffected start; the next query goes
 * through ensureLayout, which carries on from there. Paragraphs own a QTextLayout and point into
 * one flat list of lines, so both lists are cut and extended together. A paragraph that fills
 * several containers is held as one piece per container. Glyph indexes and character indexes are
 * the same numbers here.
 */
#include "LayoutManager.h"

#include "FontSubstitutions.h"
#include "LayoutManagerInternals.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"

#include <QFontMetricsF>
#include <QMetaMethod>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace TextAttributes;

namespace {

// QTextLayout keeps positions in 26.6 fixed point; wider lines would overflow it.
constexpr qreal MaximumLineWidth = 1e7;
// Heights are compared with a little slack so a box exactly one line high still takes its line.
constexpr qreal FitTolerance = 1e-6;
// A piece of a paragraph is first laid out with this much of the paragraph's text, and twice as much
// each time that proves too little; a line is only kept when it ends this far before the text given,
// so that neither its breaking nor its shaping could have seen where the text was cut.
constexpr qint64 PieceText = 2048;
constexpr qint64 PieceMargin = 32;

// The paragraphs (pieces) at the start of the list an edit or a change at index leaves as they are:
// a whole paragraph ending, separator included, before it; a piece whose following piece's first line
// ends before it (that line's first word may otherwise fit back onto the piece's last line).
template <class Paragraphs, class Lines>
size_t unaffectedParagraphs(const Paragraphs &paragraphs, const Lines &lines, qint64 index)
{
    // Counting stops at the first paragraph that does not stay, since whatever follows it may
    // move. In "ab", separator, "cd" the first paragraph ends at 3: a change at 3 keeps it, a
    // change at 2 keeps nothing.
    size_t keep = 0;
    while (keep < paragraphs.size()) {
        const auto &p = *paragraphs[keep];
        bool stays = false;
        if (p.endsBlock) {
            stays = p.hasSeparator && p.end() <= index;
        } else {
            // Index of the following piece's first line. When this piece is the last one laid out
            // there is no such line to judge by, and the piece is dropped.
            const size_t next = size_t(p.firstLine + p.lineCount);
            stays = next < lines.size() && lines[next].end() <= index;
        }
        if (!stays)
            break;
        ++keep;
    }
    return keep;
}

// Translates stored paragraph settings for QTextLayout. Indents, spacing and line heights are not
// part of it; layoutParagraph applies those line by line.
QTextOption paragraphOption(const ParagraphSettings &s)
{
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(s.lineBreakMode == 0   ? QTextOption::WrapAtWordBoundaryOrAnywhere
                       : s.lineBreakMode == 1 ? QTextOption::WrapAnywhere
                                              : QTextOption::NoWrap);
    // AlignAbsolute keeps left and right where they are in right-to-left text; without it Qt would
    // swap the two sides.
    switch (s.alignment) {
    case ParagraphSettings::Left: option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    case ParagraphSettings::Right: option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case ParagraphSettings::Center: option.setAlignment(Qt::AlignHCenter); break;
    case ParagraphSettings::Justified: option.setAlignment(Qt::AlignJustify); break;
    default: option.setAlignment(Qt::AlignLeading); break;  // natural: follows the writing direction
    }
    // Any value but 0 and 1 leaves the direction to the text itself. layoutParagraph replaces that
    // for pieces, which may not hold the characters that decide it.
    option.setTextDirection(s.baseWritingDirection == 0   ? Qt::LeftToRight
                            : s.baseWritingDirection == 1 ? Qt::RightToLeft
                                                          : Qt::LayoutDirectionAuto);
    // Explicit stops are used as far as they reach; beyond the last one the default interval set
    // below applies.
    if (s.hasTabStops) {
        QList<QTextOption::Tab> tabs;
        for (double stop : s.tabStops)
            tabs.append(QTextOption::Tab(stop, QTextOption::LeftTab));
        option.setTabs(tabs);
    }
    option.setTabStopDistance(DefaultTabInterval);
    return option;
}

// A line separator ends a line without ending the paragraph, so it stays inside the text given to
// QTextLayout, unlike the paragraph separator.
bool isLineSeparator(QChar c)
{
    return c == QChar::LineSeparator;
}

}  // namespace

LayoutManager::LayoutManager(QObject *parent) : QObject(parent)
{
    installFontSubstitutions();
}

LayoutManager::~LayoutManager()
{
    if (m_storage)
        m_storage->removeLayoutManager(this);
    // Containers go first so the views on them let go while this object is still whole.
    while (!m_containers.empty()) {
        // The container leaves the list before it is destroyed at the end of this round, so a call
        // back into the manager meanwhile no longer finds it.
        std::unique_ptr<TextContainer> container = std::move(m_containers.back());
        m_containers.pop_back();
        container->m_layoutManager = nullptr;
    }
}

// --- Storage and containers -----------------------------------------------------------------------

void LayoutManager::replaceTextStorage(TextStorage *storage)
{
    // m_storage is not assigned in this method; storageAttached and storageWillGo do that. With a
    // null storage just the detaching half runs.
    if (storage == m_storage)
        return;
    if (m_storage)
        m_storage->removeLayoutManager(this);
    if (storage)
        storage->addLayoutManager(this);
}

void LayoutManager::storageAttached(TextStorage *storage)
{
    m_storage = storage;
    // The temporary attributes live on a string of blanks that must stay as long as the text,
    // character for character; textStorageEdited keeps the two in step.
    m_temporary = AttributedString(QString(qsizetype(storage->length()), QLatin1Char(' ')));
    // Index 0 keeps nothing, because no paragraph ends at or before it.
    dropLayoutFromCharacter(0);
}

void LayoutManager::storageWillGo(TextStorage *storage)
{
    // A storage that is no longer the current one must not clear the layout of its successor.
    if (storage != m_storage)
        return;
    // Cleared before dropLayoutFromCharacter emits its signal, so a receiver that queries at once
    // finds no text rather than a storage about to go.
    m_storage = nullptr;
    m_temporary = AttributedString();
    dropLayoutFromCharacter(0);
}

// The pointers are borrowed: the manager goes on owning the containers, and a pointer is good
// until its container is removed.
QList<TextContainer *> LayoutManager::textContainers() const
{
    QList<TextContainer *> result;
    result.reserve(qsizetype(m_containers.size()));
    for (const auto &container : m_containers)
        result.append(container.get());
    return result;
}

TextContainer *LayoutManager::addTextContainer(std::unique_ptr<TextContainer> container)
{
    return insertTextContainer(std::move(container), int(m_containers.size()));
}

// Takes ownership and answers the plain pointer for the caller to use. An index outside the list
// is moved to its nearer end, so a large one appends.
TextContainer *LayoutManager::insertTextContainer(std::unique_ptr<TextContainer> container, int index)
{
    if (!container)
        return nullptr;
    if (container->m_layoutManager && container->m_layoutManager != this) {
        // A container that still counts itself another manager's is not ours to take.
        qWarning("LayoutManager: container belongs to another layout manager");
        return nullptr;
    }
    index = std::clamp(index, 0, int(m_containers.size()));
    TextContainer *raw = container.get();
    raw->m_layoutManager = this;
    m_containers.insert(m_containers.begin() + index, std::move(container));
    // Lines carry container numbers, and those from index on have just shifted by one. Inserting
    // at 1 drops the lines of the old containers 1 and 2, while container 0 keeps its own.
    dropLayoutFromContainer(index);
    // The view is told last, when the list and the container's pointer to its manager already
    // agree.
    if (TextView *view = raw->textView())
        view->containerMovedToLayoutManager();
    return raw;
}

void LayoutManager::removeTextContainerAtIndex(int index)
{
    takeTextContainerAtIndex(index);  // the answer goes out of scope: destroyed
}

// Ownership passes to the caller; an index outside the list gives null and changes nothing.
std::unique_ptr<TextContainer> LayoutManager::takeTextContainerAtIndex(int index)
{
    if (index < 0 || index >= int(m_containers.size()))
        return nullptr;
    dropLayoutFromContainer(index);
    std::unique_ptr<TextContainer> container = std::move(m_containers[size_t(index)]);
    m_containers.erase(m_containers.begin() + index);
    // With this pointer cleared, insertTextContainer of another manager will accept the container.
    container->m_layoutManager = nullptr;
    m_containerStates.clear();
    if (TextView *view = container->textView())
        view->containerMovedToLayoutManager();
    return container;
}

void LayoutManager::textContainerChangedGeometry(TextContainer *container)
{
    // Text flows forward through the containers, so those before the changed one keep their lines.
    // A container that is not in the list is ignored.
    const int index = containerIndexOf(container);
    if (index >= 0)
        dropLayoutFromContainer(index);
}

// The first view in container order, which need not belong to the first container.
TextView *LayoutManager::firstTextView() const
{
    for (const auto &container : m_containers)
        if (TextView *view = container->textView())
            return view;
    return nullptr;
}

// The list holds no null entries, so a null or foreign container gives -1, which callers take as
// "nothing to answer".
int LayoutManager::containerIndexOf(const TextContainer *container) const
{
    for (size_t i = 0; i < m_containers.size(); ++i)
        if (m_containers[i].get() == container)
            return int(i);
    return -1;
}

// --- Invalidation -----------------------------------------------------------------------------------

void LayoutManager::textStorageEdited(int mask, TextRange newRange, qint64 delta)
{
    if (mask & TextStorage::EditedCharacters) {
        // newRange is measured after the edit, so the old length is found by taking the change off
        // again: 3 characters replaced by 5 give a length of 5, a delta of 2 and an old length of
        // 3.
        const qint64 oldLength = newRange.length - delta;
        QString placeholders(qsizetype(newRange.length), QLatin1Char(' '));
        m_temporary.replaceCharacters(qsizetype(newRange.location), qsizetype(oldLength), placeholders);
        // New characters start without temporary attributes, whatever the replacement gave them.
        m_temporary.setAttributes({}, qsizetype(newRange.location), qsizetype(newRange.length));
    }
    // Runs for attribute edits as well, since a changed font or paragraph setting can move lines
    // as much as changed text does.
    dropLayoutForEdit(newRange.location, newRange.length - delta, delta);
}

// With glyphs and characters the same, there is nothing but layout to drop; the length change
// passed in is not used.
void LayoutManager::invalidateGlyphsForCharacterRange(TextRange range, qint64, TextRange *actualCharacterRange)
{
    invalidateLayoutForCharacterRange(range, actualCharacterRange);
}

void LayoutManager::invalidateLayoutForCharacterRange(TextRange range, TextRange *actualCharacterRange)
{
    const qint64 length = m_storage ? m_storage->length() : 0;
    const qint64 start = std::clamp<qint64>(range.location, 0, length);
    // Worked out before the layout is dropped below, because it is read from the very paragraphs
    // that go.
    if (actualCharacterRange) {
        // Everything from the paragraph holding the range on is laid out again.
        qint64 from = start;
        for (const auto &paragraph : m_paragraphs)
            if (paragraph->end() > start) {
                from = std::min(from, paragraph->position);
                break;
            }
        *actualCharacterRange = {from, length - from};
    }
    dropLayoutFromCharacter(start);
}

// Lines stay as they are and just the drawing is out of date. The range is not used: receivers
// learn that something changed, not where.
void LayoutManager::invalidateDisplayForCharacterRange(TextRange)
{
    emit displayInvalidated();
}

// Cuts paragraphs and lines back to the first keep paragraphs. When dropped is given, the
// paragraphs cut off are handed over with copies of their lines, so that reuseParagraphs can put
// them back without laying them out again.
void LayoutManager::truncateParagraphs(size_t keep, std::vector<std::unique_ptr<Paragraph>> *dropped)
{
    if (keep >= m_paragraphs.size())
        return;
    // Read before the loop moves the paragraphs out, after which this entry would be null.
    const size_t firstDroppedLine = size_t(m_paragraphs[keep]->firstLine);
    if (dropped) {
        for (size_t i = keep; i < m_paragraphs.size(); ++i) {
            Paragraph &p = *m_paragraphs[i];
            p.savedLines.assign(m_lines.begin() + p.firstLine, m_lines.begin() + p.firstLine + p.lineCount);
            // Saved lines count from their paragraph's start, so they stay right when an edit
            // moves it: a line at 140 in a paragraph at 100 is saved as 40, and returns at 145
            // once 5 characters were inserted before it.
            for (Line &line : p.savedLines)
                line.location -= p.position;
            dropped->push_back(std::move(m_paragraphs[i]));
        }
    }
    m_lines.resize(firstDroppedLine);
    m_paragraphs.resize(keep);
}

void LayoutManager::dropLayoutFromCharacter(qint64 index)
{
    // A paragraph stays when all of it, separator included, lies before the edit; the last paragraph
    // has no separator, so text added at the end reaches it.
    const size_t keep = unaffectedParagraphs(m_paragraphs, m_lines, index);
    truncateParagraphs(keep, nullptr);
    // Unlike dropLayoutForEdit, this also discards what earlier edits set aside, so that text from
    // index on is really laid out anew.
    m_reusable.clear();
    m_layoutComplete = false;
    m_textExhausted = false;
    m_containerStates.clear();
    emit layoutInvalidated();
}

void LayoutManager::dropLayoutForEdit(qint64 location, qint64 oldLength, qint64 delta)
{
    const size_t keep = unaffectedParagraphs(m_paragraphs, m_lines, location);
    std::vector<std::unique_ptr<Paragraph>> dropped;
    truncateParagraphs(keep, &dropped);
    // A paragraph is untouched when it starts after the replaced characters, so that even the
    // separator before it survived; it moves by the change of length.
    const qint64 editEnd = location + oldLength;
    std::vector<std::unique_ptr<Paragraph>> reusable;
    auto consider = [&](std::unique_ptr<Paragraph> &p) {
        // The comparison is strict because a paragraph starting right at the edit's end may have
        // lost the separator before it. In "ab", separator, "cd", replacing "ab" ends at 2 and
        // keeps the paragraph at 3; deleting the separator ends at 3, and "cd" must be laid out
        // again as part of "ab".
        if (p->position > editEnd) {
            p->position += delta;
            reusable.push_back(std::move(p));
        }
    };
    // Paragraphs just cut off lie before those set aside by an earlier edit. Taking them first
    // keeps the list in text order, which reuseParagraphs needs because it looks at the front
    // entry.
    for (auto &p : dropped)
        consider(p);
    for (auto &p : m_reusable)
        consider(p);
    m_reusable = std::move(reusable);
    m_layoutComplete = false;
    m_textExhausted = false;
    m_containerStates.clear();
    emit layoutInvalidated();
}

bool LayoutManager::reuseParagraphs(int containerIndex, qreal y)
{
    // The next paragraph to lay out may be the first one kept: take it and the ones after it back
    // when it would start exactly where it started before.
    if (m_reusable.empty())
        return false;
    // Where the next paragraph has to start: right after the last one laid out, or at 0 when there
    // is none.
    const qint64 next = m_paragraphs.empty() ? 0 : m_paragraphs.back()->end();
    Paragraph &first = *m_reusable.front();
    // The height is compared exactly, since the saved rectangles were computed from startY and
    // would be wrong after even a small shift.
    if (first.position != next || first.startContainer != containerIndex || first.startY != y) {
        if (first.position <= next)
            m_reusable.clear();  // passed it: it will not fit in again
        // An entry still ahead stays in the list, and ensureLayout asks again after the next
        // paragraph.
        return false;
    }
    const QTextDocument *document = m_storage->m_document;
    for (auto &p : m_reusable) {
        // The edit may have added or removed paragraphs further up, so the number is looked up
        // again from the moved position.
        p->blockNumber = document->findBlock(int(p->position)).blockNumber();
        p->firstLine = int(m_lines.size());
        for (Line line : p->savedLines) {
            line.location += p->position;
            // Read before the paragraph is appended, so it is the index the paragraph is about to
            // get.
            line.paragraph = int(m_paragraphs.size());
            m_lines.push_back(line);
        }
        p->savedLines.clear();
        m_paragraphs.push_back(std::move(p));
    }
    m_reusable.clear();
    return true;
}

void LayoutManager::dropLayoutFromContainer(int containerIndex)
{
    // Lines are in container order, so the first one at or past the index names the first
    // paragraph to go. The lines of one paragraph entry share a container, so dropping it whole
    // costs no line of an earlier container.
    size_t keep = m_paragraphs.size();
    for (const Line &line : m_lines)
        if (line.container >= containerIndex) {
            keep = size_t(line.paragraph);
            break;
        }
    // A paragraph cut off for want of room may now find it in the new or changed container.
    if (keep == m_paragraphs.size() && !m_paragraphs.empty() && m_paragraphs.back()->overflowed)
        keep = m_paragraphs.size() - 1;
    truncateParagraphs(keep, nullptr);
    // Paragraphs set aside remember the container and height they started at, which mean nothing
    // once the containers have changed.
    m_reusable.clear();
    m_layoutComplete = false;
    m_textExhausted = false;
    m_containerStates.clear();
    emit layoutInvalidated();
}

// --- Layout -----------------------------------------------------------------------------------------

void LayoutManager::ensureLayoutForTextContainer(TextContainer *)
{
    // Layout is not tracked for single containers or ranges; asking for one brings the whole text
    // up to date.
    ensureLayout();
}

void LayoutManager::ensureLayoutForGlyphRange(TextRange)
{
    ensureLayout();
}

// Completes the layout from the last kept paragraph on and rebuilds the container summaries.
// Queries call it first; it costs nothing when the layout is still valid.
void LayoutManager::ensureLayout()
{
    if (m_layoutComplete)
        return;
    // Set before the work, so that a call arriving during it returns at once instead of starting a
    // second pass.
    m_layoutComplete = true;
    // Counts what this pass lays out; lines that reuseParagraphs puts back are not included.
    m_lastPass = {};
    const int containerCount = int(m_containers.size());
    bool exhausted = true;
    if (m_storage && containerCount > 0) {
        int containerIndex = 0;
        qreal y = 0;
        int blockNumber = 0;
        if (!m_paragraphs.empty()) {
            const Paragraph &last = *m_paragraphs.back();
            containerIndex = last.endContainer;
            y = last.endY;
            // After a piece, the rest of its paragraph.
            blockNumber = last.endsBlock ? last.blockNumber + 1 : last.blockNumber;
            // An edit behind a paragraph that ran out of room leaves that paragraph in place. The
            // text after it has no room either, so the loop below is skipped.
            exhausted = !last.overflowed;
        }
        const QTextDocument *document = m_storage->m_document;
        if (exhausted) {
            for (QTextBlock block = document->findBlockByNumber(blockNumber); block.isValid();) {
                // A kept piece may lead to a container that is gone: when a piece filled container
                // 0 and container 1 was then removed, the piece still ends at container 1, while
                // just one container is left.
                if (containerIndex >= containerCount) {
                    exhausted = false;
                    break;
                }
                if (reuseParagraphs(containerIndex, y)) {
                    // The rest of the text is laid out as it was.
                    const Paragraph &last = *m_paragraphs.back();
                    // A last paragraph that has a separator has more text behind it, so the text
                    // is not used up.
                    exhausted = !last.overflowed && !last.hasSeparator;
                    break;
                }
                layoutParagraph(block.blockNumber(), &containerIndex, &y);
                if (m_paragraphs.back()->overflowed) {
                    exhausted = false;
                    break;
                }
                // After a piece the block stays the same, and the next round lays out its
                // remaining text.
                if (m_paragraphs.back()->endsBlock)
                    block = block.next();
            }
        }
        // What did not fit in again is out of date once the pass is over.
        m_reusable.clear();
    } else {
        // Without containers the text counts as fully placed only if there is none.
        exhausted = !m_storage || m_storage->length() == 0;
    }
    m_textExhausted = exhausted;

    // Container summaries, from the lines.
    m_containerStates.assign(size_t(containerCount), ContainerState{});
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const Line &line = m_lines[size_t(i)];
        ContainerState &state = m_containerStates[size_t(line.container)];
        if (state.lineCount == 0) {
            state.firstLine = i;
            state.location = line.location;
            state.usedRect = line.usedRect;
        } else {
            state.usedRect = state.usedRect.united(line.usedRect);
        }
        ++state.lineCount;
        // A container's lines follow one another in the list, so the latest line's end settles the
        // length, including a separator that line ends with.
        state.length = line.end() - state.location;
    }
    // An empty container stands where the text before it stopped.
    for (int c = 0; c < containerCount; ++c) {
        ContainerState &state = m_containerStates[size_t(c)];
        // Containers are visited in order, so the position passes through several empty ones: if
        // the text stops at 40 in container 1, containers 2 and 3 both stand at 40 with length 0.
        if (state.lineCount == 0 && c > 0)
            state.location = m_containerStates[size_t(c - 1)].location + m_containerStates[size_t(c - 1)].length;
    }
    scheduleCompletion();
}

// Adds exactly one entry to m_paragraphs: the rest of the block, or as much of it as one container
// takes. containerIndex and y say where to start and are left where the next entry starts. Trying
// a limited stretch of text first avoids laying out the whole remainder of a long paragraph anew
// for each container it fills.
void LayoutManager::layoutParagraph(int blockNumber, int *containerIndex, qreal *y)
{
    // The paragraph from its start, or from where the piece before it (the last one laid out) ended.
    const QTextBlock block = m_storage->m_document->findBlockByNumber(blockNumber);
    qint64 offset = 0;
    qint64 window = PieceText;
    if (!m_paragraphs.empty() && !m_paragraphs.back()->endsBlock && m_paragraphs.back()->blockNumber == blockNumber) {
        offset = m_paragraphs.back()->end() - block.position();
        // The containers of one flow are much alike: the next piece likely needs what the last did.
        window = std::max(window, 2 * m_paragraphs.back()->length + PieceMargin);
    }
    // In the last container nothing goes on to another piece: the text is taken whole at once.
    if (*containerIndex + 1 >= int(m_containers.size()))
        window = std::numeric_limits<qint64>::max() / 4;
    // QTextBlock::length counts a separator even for the last block, so one is taken off: "abc"
    // has length 4 and a rest of 3 at offset 0. Whether a separator really follows is kept in
    // hasSeparator.
    const qint64 rest = qint64(block.length() - 1) - offset;
    const size_t linesBefore = m_lines.size();
    const int startContainer = *containerIndex;
    const qreal startY = *y;
    // One piece of the paragraph from offset, laid out with length characters of its text (whole: all the
    // rest); false when that proved too little.
    const auto layoutPiece = [&](qint64 length, bool whole) -> bool {
        // The piece goes into m_paragraphs and m_lines even when the answer is false; the loop at
        // the end of layoutParagraph then takes it out again.
        auto paragraph = std::make_unique<Paragraph>();
        Paragraph &p = *paragraph;
        p.blockNumber = block.blockNumber();
        p.position = block.position() + offset;
        // Provisional: the whole rest of the paragraph, shortened further down if the container
        // fills first.
        p.length = block.length() - 1 - offset;
        p.hasSeparator = block.next().isValid();
        p.settings = ParagraphSettings::fromMap(block.blockFormat().property(ParagraphMapProperty).toMap());
        p.firstLine = int(m_lines.size());
        p.startContainer = *containerIndex;
        p.startY = *y;

        const QString blockText = block.text();
        const QString text = blockText.mid(qsizetype(offset), qsizetype(length));
        QFont base = defaultFont();
        if (blockText.isEmpty()) {
            // An empty paragraph is as high as the font it would be typed in.
            base = block.charFormat().font().resolve(base);
        }
        p.layout = std::make_unique<QTextLayout>(text, layoutFont(base), pointDevice());
        // Queries go on asking this layout for cursor positions long after endLayout, so its
        // shaping is kept.
        p.layout->setCacheEnabled(true);
        QTextOption option = paragraphOption(p.settings);
        // A piece without the paragraph's start takes the direction the whole paragraph has.
        if (option.textDirection() == Qt::LayoutDirectionAuto && (offset > 0 || !whole))
            option.setTextDirection(blockText.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        p.layout->setTextOption(option);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Fragments are placed in the document, format ranges in the piece's text, so each is
            // shifted and clipped. With an offset of 2000, a fragment from 1990 to 2100 in the
            // block becomes the range 0 to 100.
            const qint64 from = std::max<qint64>(0, fragment.position() - block.position() - offset);
            const qint64 to = std::min<qint64>(length, fragment.position() + fragment.length() - block.position() - offset);
            if (to <= from)
                continue;
            QTextLayout::FormatRange range;
            range.start = int(from);
            range.length = int(to - from);
            range.format = layoutCharFormat(fragment.charFormat());
            p.formats.append(range);
        }
        p.layout->setFormats(p.formats);

        const ParagraphSettings &s = p.settings;
        const int containerCount = int(m_containers.size());
        QTextLayout &layout = *p.layout;
        bool split = false;  // the container is full and the rest goes to a piece of its own
        layout.beginLayout();
        for (int lineNumber = 0;; ++lineNumber) {
            QTextLine qline = layout.createLine();
            // Invalid once the text is used up. An empty text still yields one line, which is how
            // an empty paragraph gets its height and a place for the caret.
            if (!qline.isValid())
                break;
            const bool first = lineNumber == 0 && offset == 0;
            const qreal left = first ? s.firstLineHeadIndent : s.headIndent;
            const qreal before = first && p.position > 0 ? std::max(0.0, s.paragraphSpacingBefore) : 0.0;
            bool placed = false;
            qreal natural = 0, height = 0;
            // Offers the same line to one container after another. Its width is set anew each
            // time, because containers may differ in width and the line then breaks elsewhere.
            while (*containerIndex < containerCount) {
                const TextContainer &container = *m_containers[size_t(*containerIndex)];
                const qreal padding = container.lineFragmentPadding();
                const qreal textWidth = container.containerSize().width() - 2 * padding;
                // A positive tail indent is measured from the leading side, others from the
                // trailing side. In a text width of 300, an indent of 200 leaves 100 free and the
                // line ends at 200; an indent of -20 leaves 20 free and it ends at 280.
                const qreal right = s.tailIndent > 0 ? textWidth - s.tailIndent : -s.tailIndent;
                qline.setLineWidth(std::clamp(textWidth - left - right, 0.0, MaximumLineWidth));
                natural = qline.ascent() + qline.descent() + std::max<qreal>(0, qline.leading());
                height = natural;
                // The order matters: the multiple comes first, then the minimum, and the maximum
                // has the last word. A natural height of 14 with multiple 2, minimum 30 and
                // maximum 24 goes 28, 30, 24.
                if (s.lineHeightMultiple > 0)
                    height *= s.lineHeightMultiple;
                if (s.minimumLineHeight > 0)
                    height = std::max<qreal>(height, s.minimumLineHeight);
                if (s.maximumLineHeight > 0)
                    height = std::min<qreal>(height, s.maximumLineHeight);
                if (*y + before + height <= container.containerSize().height() + FitTolerance) {
                    placed = true;
                    break;
                }
                // Once the piece has a line, it ends here rather than run on into another
                // container. A piece without lines moves on itself, so no empty piece arises.
                if (p.lineCount > 0 && *containerIndex + 1 < containerCount) {
                    split = true;
                    break;
                }
                // Past the last container this ends the loop with the line unplaced, which marks
                // the paragraph as overflowed.
                ++*containerIndex;
                *y = 0;
            }
            if (split) {
                // This line, not kept, starts the next piece in the next container.
                ++*containerIndex;
                *y = 0;
                break;
            }
            if (!placed) {
                p.overflowed = true;
                break;
            }
            const TextContainer &container = *m_containers[size_t(*containerIndex)];
            const qreal padding = container.lineFragmentPadding();
            Line line;
            line.paragraph = int(m_paragraphs.size());
            // The line's number within this piece's QTextLayout, which later queries use to find
            // the QTextLine again.
            line.lineNumber = lineNumber;
            line.container = *containerIndex;
            line.location = p.position + qline.textStart();
            line.length = qline.textLength();
            // Just line separators can show up here; the paragraph separator is not in this text
            // and is added to the last line below.
            line.hardBreak = line.length > 0 && isLineSeparator(text.at(qline.textStart() + qline.textLength() - 1));
            // The difference between set and natural height goes above the text: 14 in a height of
            // 20 starts 6 lower, 14 in a height of 10 starts 4 above the line's top.
            line.origin = QPointF(padding + left, *y + before + (height - natural));
            line.ascent = qline.ascent();
            // In right-to-left text the line's start lies to the right of its end, so the smaller
            // of the two is the left edge.
            const qreal a = qline.cursorToX(qline.textStart());
            const qreal b = qline.cursorToX(qline.textStart() + qline.textLength());
            const qreal textLeft = line.origin.x() + std::min(a, b);
            line.usedRect = QRectF(textLeft - padding, *y + before, qline.naturalTextWidth() + 2 * padding, height);
            // Spans the container's width and takes in the spacing, so the rectangles of
            // successive lines touch and characterIndexForPoint finds no gaps between them.
            line.rect = QRectF(0, *y, container.containerSize().width(), before + height + std::max(0.0, s.lineSpacing));
            *y += line.rect.height();
            m_lines.push_back(line);
            ++p.lineCount;
            // Qt always consumes text for a new line; should it ever not, stop rather than spin.
            if (qline.textLength() == 0 && qline.textStart() < text.size())
                break;
        }
        layout.endLayout();

        if (s.alignment == ParagraphSettings::Justified) {
            // Justified lines fill their width; the paragraph's last line (or one ended by a line
            // separator) keeps its natural width.
            const bool lastLaidOut = !p.overflowed && !split;
            for (int i = p.firstLine; i < p.firstLine + p.lineCount; ++i) {
                Line &line = m_lines[size_t(i)];
                // A piece that was split has no last line in this sense: its text goes on in the
                // next container, so its final line is stretched too.
                if ((lastLaidOut && i == p.firstLine + p.lineCount - 1) || line.hardBreak)
                    continue;
                const qreal padding = m_containers[size_t(line.container)]->lineFragmentPadding();
                const QTextLine qline = layout.lineAt(line.lineNumber);
                line.usedRect.setLeft(line.origin.x() - padding);
                line.usedRect.setWidth(qline.width() + 2 * padding);
            }
        }
        if (split) {
            // A split happens only after a line was placed, so the last entry in m_lines is this
            // piece's. The separator belongs to the piece that finishes the paragraph.
            p.length = m_lines.back().end() - p.position;
            p.hasSeparator = false;
            p.endsBlock = false;
        }
        if (!p.overflowed && !split && p.lineCount > 0) {
            Line &last = m_lines.back();
            last.endsParagraph = true;
            if (p.hasSeparator) {
                // The separator counts as part of the last line, so that lines cover the text
                // without gaps: "ab" with a separator makes a line from 0 to 3, and the next
                // paragraph's line starts at 3.
                last.length += 1;
                last.hardBreak = true;
                const qreal after = std::max(0.0, s.paragraphSpacing);
                last.rect.setHeight(last.rect.height() + after);
                *y += after;
            }
        }
        // ensureLayout resumes from these two values after a cut, so they must describe the state
        // behind this piece, spacing after the paragraph included.
        p.endContainer = p.overflowed ? containerCount : *containerIndex;
        p.endY = *y;
        for (int i = p.firstLine; i < p.firstLine + p.lineCount; ++i) {
            const int container = m_lines[size_t(i)].container;
            if (m_lastPass.firstContainer < 0 || container < m_lastPass.firstContainer)
                m_lastPass.firstContainer = container;
            m_lastPass.lastContainer = std::max(m_lastPass.lastContainer, container);
        }
        m_lastPass.lines += p.lineCount;
        // Given 2048 characters from position 0, a container filled by a line ending at 2000
        // settles the piece, as 2032 is within 2048. A line ending at 2020 gives 2052, and the
        // piece is tried again with more text.
        const qint64 textEnd = p.position + length;
        const qint64 lastLineEnd = p.lineCount > 0 ? m_lines.back().end() : p.position;
        // Appended after its lines, which already carry the index it gets here.
        m_paragraphs.push_back(std::move(paragraph));
        // With only part of the paragraph's text, the piece holds when its container filled (or the
        // containers ran out) well before that part ended; text left over is laid out whole.
        return whole || (split && lastLineEnd + PieceMargin <= textEnd);
    };
    // Saved for going back, because a try that fails has already counted its lines.
    const LayoutPass passBefore = m_lastPass;
    // Ends at the latest when the window covers the rest, since a whole layout is accepted as it
    // is. A rest of 5000 in fresh text is tried with 2048, then 4096, then 5000.
    for (;; window *= 2) {
        const qint64 length = std::min(rest, window);
        if (layoutPiece(length, length == rest))
            return;
        // Too little text for the piece's lines: again with more.
        m_paragraphs.pop_back();
        m_lines.resize(linesBefore);
        *containerIndex = startContainer;
        *y = startY;
        m_lastPass = passBefore;
    }
}

// Arranges one report of the finished layout, and none when nobody listens. Passes that follow
// before the timer fires share the report.
void LayoutManager::scheduleCompletion()
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&LayoutManager::didCompleteLayoutForTextContainer);
    if (m_completionPending || !isSignalConnected(signal))
        return;
    m_completionPending = true;
    // Deferred: a receiver that adds or removes containers must not do so inside a query.
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so that layout caused by a receiver gets a report of its own.
        m_completionPending = false;
        ensureLayout();
        // Receivers may destroy containers, or this manager, while the loop runs. The containers
        // are therefore collected beforehand in guarded pointers, and members are not touched
        // between signals.
        QList<QPointer<TextContainer>> filled;
        QPointer<TextContainer> lastFilled;
        for (size_t c = 0; c < m_containers.size(); ++c)
            if (m_containerStates[c].lineCount > 0)
                filled.append(m_containers[c].get());
        if (!filled.isEmpty())
            lastFilled = filled.last();
        // Copied because a receiver's changes may reset the member while the remaining containers
        // are still being reported.
        const bool exhausted = m_textExhausted;
        QPointer<LayoutManager> self(this);
        for (const QPointer<TextContainer> &container : filled) {
            if (!self)
                return;
            if (container)
                emit didCompleteLayoutForTextContainer(container, exhausted && container == lastFilled);
        }
        // The null container tells receivers that text is left which found no room, their cue to
        // add a container.
        if (self && !exhausted)
            emit didCompleteLayoutForTextContainer(nullptr, false);
    });
}

// --- Lines ------------------------------------------------------------------------------------------

int LayoutManager::lineForIndex(qint64 index) const
{
    if (m_lines.empty())
        return -1;
    // Finds the first line starting after index; the one before it is the only candidate.
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), index,
                               [](qint64 value, const Line &line) { return value < line.location; });
    if (it == m_lines.begin())
        return -1;
    const int i = int(it - m_lines.begin()) - 1;
    const Line &line = m_lines[size_t(i)];
    if (index < line.end() || (index == line.end() && size_t(i) + 1 == m_lines.size() && m_textExhausted))
        return i;
    // index == line.location of an empty line (the extra line fragment)
    if (line.length == 0 && index == line.location)
        return i;
    return -1;
}

// Gives null for the position at the very end of the text, as no paragraph has a character there;
// previousCursorPosition looks one back for that reason.
const LayoutManager::Paragraph *LayoutManager::paragraphHolding(qint64 index) const
{
    auto it = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), index,
                               [](qint64 value, const std::unique_ptr<Paragraph> &p) { return value < p->position; });
    if (it == m_paragraphs.begin())
        return nullptr;
    const Paragraph *p = (it - 1)->get();
    return index < p->end() ? p : nullptr;
}

const LayoutManager::Paragraph &LayoutManager::paragraphOf(const Line &line) const
{
    return *m_paragraphs[size_t(line.paragraph)];
}

std::pair<qreal, qreal> LayoutManager::xRange(const Line &line, qint64 from, qint64 to) const
{
    const Paragraph &p = paragraphOf(line);
    const QTextLine qline = p.layout->lineAt(line.lineNumber);
    // QTextLayout counts from the piece's start, not the document's, and must not be asked about
    // text on other lines, so the ends are clamped first and then shifted.
    const qint64 first = std::clamp(from, line.location, line.textEnd());
    const qint64 last = std::clamp(to, line.location, line.textEnd());
    const qreal x1 = line.origin.x() + qline.cursorToX(int(first - p.position));
    const qreal x2 = line.origin.x() + qline.cursorToX(int(last - p.position));
    // Ordered, because in right-to-left text the later character has the smaller x.
    return {std::min(x1, x2), std::max(x1, x2)};
}

int LayoutManager::numberOfLineFragments()
{
    ensureLayout();
    return int(m_lines.size());
}

// An index outside the list answers a default LineFragmentInfo. Rectangles and baseline are in the
// container's own coordinates.
LayoutManager::LineFragmentInfo LayoutManager::lineFragmentAtIndex(int index)
{
    ensureLayout();
    LineFragmentInfo info;
    if (index < 0 || index >= int(m_lines.size()))
        return info;
    const Line &line = m_lines[size_t(index)];
    info.container = m_containers[size_t(line.container)].get();
    info.containerIndex = line.container;
    info.characterRange = {line.location, line.length};
    info.rect = line.rect;
    info.usedRect = line.usedRect;
    info.baseline = line.origin.y() + line.ascent;
    return info;
}

int LayoutManager::lineFragmentIndexForCharacterIndex(qint64 index, bool upstream)
{
    ensureLayout();
    if (m_lines.empty())
        return -1;
    int i = lineForIndex(index);
    if (i < 0) {
        // Past the laid-out text (or at the very end of it): the last line, when it reaches there.
        const Line &last = m_lines.back();
        // With text left over, lineForIndex refuses the end of the last line. It is still accepted
        // here unless a hard break ends that line, for then the position belongs to a following
        // line that found no room.
        if (index >= last.location && index <= last.end() && !last.hardBreak)
            return int(m_lines.size()) - 1;
        return -1;
    }
    if (upstream && i > 0) {
        const Line &previous = m_lines[size_t(i - 1)];
        if (previous.end() == index && !previous.hardBreak && m_lines[size_t(i)].location == index)
            --i;
    }
    return i;
}

// The answer is in container coordinates. An index outside the line is moved to the line's nearer
// end, and an unknown line gives 0.
qreal LayoutManager::xForCharacterIndex(qint64 index, int lineIndex)
{
    ensureLayout();
    if (lineIndex < 0 || lineIndex >= int(m_lines.size()))
        return 0;
    const Line &line = m_lines[size_t(lineIndex)];
    const Paragraph &p = paragraphOf(line);
    const qint64 clamped = std::clamp(index, line.location, line.textEnd());
    return line.origin.x() + p.layout->lineAt(line.lineNumber).cursorToX(int(clamped - p.position));
}

// The reverse of xForCharacterIndex: x is taken relative to the line's origin, and the result is
// held within the line, so a point far to either side gives one of its ends.
qint64 LayoutManager::characterIndexForX(qreal x, int lineIndex)
{
    ensureLayout();
    if (lineIndex < 0 || lineIndex >= int(m_lines.size()))
        return 0;
    const Line &line = m_lines[size_t(lineIndex)];
    const Paragraph &p = paragraphOf(line);
    const int position = p.layout->lineAt(line.lineNumber).xToCursor(x - line.origin.x());
    return std::clamp<qint64>(p.position + position, line.location, line.textEnd());
}

qint64 LayoutManager::characterIndexForPoint(const QPointF &point, TextContainer *container, bool *atLineEnd)
{
    ensureLayout();
    if (atLineEnd)
        *atLineEnd = false;
    const int c = containerIndexOf(container);
    if (c < 0 || size_t(c) >= m_containerStates.size())
        return 0;
    const ContainerState &state = m_containerStates[size_t(c)];
    if (state.lineCount == 0)
        return state.location;
    // Stands for points below the last line; a point above the first one matches that line in the
    // loop, as just the bottom edges are compared.
    int chosen = state.firstLine + state.lineCount - 1;
    for (int i = state.firstLine; i < state.firstLine + state.lineCount; ++i)
        if (point.y() < m_lines[size_t(i)].rect.bottom()) {
            chosen = i;
            break;
        }
    const qint64 index = characterIndexForX(point.x(), chosen);
    const Line &line = m_lines[size_t(chosen)];
    // Set when the position is also the start of the next line. The caller needs it to keep the
    // caret on the line that was hit, by passing it as upstream to
    // lineFragmentIndexForCharacterIndex.
    if (atLineEnd)
        *atLineEnd = index == line.end() && !line.hardBreak && size_t(chosen) + 1 < m_lines.size();
    return index;
}

qint64 LayoutManager::nextCursorPosition(qint64 index, bool byWord)
{
    ensureLayout();
    const qint64 length = m_storage ? m_storage->length() : 0;
    if (index >= length)
        return length;
    if (const Paragraph *paragraph = paragraphHolding(index)) {
        if (index >= paragraph->position + paragraph->length)
            return index + 1;  // over the separator
        // QTextLayout steps over whole characters as a reader sees them, so the caret does not
        // land inside a surrogate pair or before a combining mark.
        const int next = paragraph->layout->nextCursorPosition(
            int(index - paragraph->position), byWord ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
        return std::min(length, paragraph->position + next);
    }
    return std::max<qint64>(0, index + 1);  // text that found no container: one character at a time
}

qint64 LayoutManager::previousCursorPosition(qint64 index, bool byWord)
{
    ensureLayout();
    const qint64 length = m_storage ? m_storage->length() : 0;
    index = std::min(index, length);
    if (index <= 0)
        return 0;
    // The paragraph the caret is in, or the one it ends (the caret after its last character).
    const Paragraph *paragraph = paragraphHolding(index);
    // A layout knows nothing before its own start, so a caret standing there is handled by the
    // paragraph before. In "ab", separator, "cd", index 3 goes to the first paragraph, which ends
    // at 3, and steps back over the separator to 2.
    if (!paragraph || index == paragraph->position)
        paragraph = paragraphHolding(index - 1);
    if (paragraph) {
        if (index == paragraph->end() && paragraph->hasSeparator)
            return index - 1;  // back over the separator
        const int previous = paragraph->layout->previousCursorPosition(
            int(index - paragraph->position), byWord ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
        return std::max<qint64>(0, paragraph->position + previous);
    }
    return index - 1;
}

// --- Geometry -----------------------------------------------------------------------------------------

qint64 LayoutManager::numberOfGlyphs() const
{
    return m_storage ? m_storage->length() : 0;
}

TextRange LayoutManager::glyphRangeForCharacterRange(TextRange range, TextRange *actualCharacterRange) const
{
    const qint64 length = numberOfGlyphs();
    const qint64 start = std::clamp<qint64>(range.location, 0, length);
    // The length is limited before it is added, so a huge one cannot overflow: start 2 with the
    // largest possible length in a text of 10 gives 2 + 10, cut to 10, and so 8 characters.
    const qint64 end = range.length > 0 ? std::min(length, start + std::min(range.length, length)) : start;
    const TextRange result{start, end - start};
    if (actualCharacterRange)
        *actualCharacterRange = result;
    return result;
}

TextRange LayoutManager::characterRangeForGlyphRange(TextRange range, TextRange *actualGlyphRange) const
{
    return glyphRangeForCharacterRange(range, actualGlyphRange);
}

TextRange LayoutManager::glyphRangeForTextContainer(TextContainer *container)
{
    ensureLayout();
    const int c = containerIndexOf(container);
    if (c < 0 || size_t(c) >= m_containerStates.size())
        return {0, 0};
    const ContainerState &state = m_containerStates[size_t(c)];
    return {state.location, state.length};
}

QRectF LayoutManager::usedRectForTextContainer(TextContainer *container)
{
    ensureLayout();
    const int c = containerIndexOf(container);
    if (c < 0 || size_t(c) >= m_containerStates.size())
        return {};
    return m_containerStates[size_t(c)].usedRect;
}

// The effective range is that of the whole container. Null means the index lies outside the text
// or in text that found no room.
TextContainer *LayoutManager::textContainerForGlyphAtIndex(qint64 index, TextRange *effectiveGlyphRange)
{
    ensureLayout();
    const int i = lineForIndex(index);
    if (i < 0) {
        if (effectiveGlyphRange)
            *effectiveGlyphRange = {0, 0};
        return nullptr;
    }
    const int c = m_lines[size_t(i)].container;
    if (effectiveGlyphRange)
        *effectiveGlyphRange = {m_containerStates[size_t(c)].location, m_containerStates[size_t(c)].length};
    return m_containers[size_t(c)].get();
}

// Shared by the two rectangle queries below. The pointer leads into m_lines and is good until the
// layout next changes.
const LayoutManager::Line *LayoutManager::lineFragmentForGlyph(qint64 index, TextRange *effectiveGlyphRange)
{
    ensureLayout();
    const int i = lineForIndex(index);
    const Line *line = i < 0 ? nullptr : &m_lines[size_t(i)];
    if (effectiveGlyphRange)
        *effectiveGlyphRange = line ? TextRange{line->location, line->length} : TextRange{0, 0};
    return line;
}

QRectF LayoutManager::lineFragmentRectForGlyphAtIndex(qint64 index, TextRange *effectiveGlyphRange)
{
    const Line *line = lineFragmentForGlyph(index, effectiveGlyphRange);
    return line ? line->rect : QRectF();
}

QRectF LayoutManager::lineFragmentUsedRectForGlyphAtIndex(qint64 index, TextRange *effectiveGlyphRange)
{
    const Line *line = lineFragmentForGlyph(index, effectiveGlyphRange);
    return line ? line->usedRect : QRectF();
}

QPointF LayoutManager::locationForGlyphAtIndex(qint64 index)
{
    const GlyphInfo glyph = glyphAtIndex(index);
    if (!glyph.container)
        return {};
    const int i = lineForIndex(index);
    // Measured from the top left corner of the line's rectangle, which includes the spacing above
    // the line, and not from the container.
    return glyph.location - m_lines[size_t(i)].rect.topLeft();
}

QRectF LayoutManager::boundingRectForGlyphRange(TextRange range, TextContainer *container)
{
    ensureLayout();
    const int c = containerIndexOf(container);
    if (c < 0 || size_t(c) >= m_containerStates.size())
        return {};
    const ContainerState &state = m_containerStates[size_t(c)];
    const qint64 start = range.location;
    const qint64 end = range.location + std::max<qint64>(0, range.length);
    QRectF result;
    bool any = false;
    for (int i = state.firstLine; i >= 0 && i < state.firstLine + state.lineCount; ++i) {
        const Line &line = m_lines[size_t(i)];
        // A range hits a line when they share a character, so one ending exactly at the line's
        // start misses it. An empty range has no characters; it takes the first line it touches
        // and gives a rectangle of no width.
        const bool hits = range.length > 0 ? (line.location < end && line.end() > start)
                                           : (start >= line.location && start <= line.textEnd());
        if (!hits)
            continue;
        const auto [x1, x2] = xRange(line, start, end);
        const QRectF piece(x1, line.usedRect.y(), x2 - x1, line.usedRect.height());
        result = any ? result.united(piece) : piece;
        any = true;
        if (range.length == 0)
            break;
    }
    return result;
}

TextRange LayoutManager::glyphRangeForBoundingRect(const QRectF &rect, TextContainer *container)
{
    ensureLayout();
    const int c = containerIndexOf(container);
    if (c < 0 || size_t(c) >= m_containerStates.size())
        return {0, 0};
    const ContainerState &state = m_containerStates[size_t(c)];
    qint64 start = -1, end = -1;
    for (int i = state.firstLine; i >= 0 && i < state.firstLine + state.lineCount; ++i) {
        const Line &line = m_lines[size_t(i)];
        // Lines that merely touch the rectangle's top or bottom edge do not count.
        if (line.rect.bottom() <= rect.top() || line.rect.top() >= rect.bottom())
            continue;
        // A line is cut by x only where the rectangle begins or ends inside its used part;
        // otherwise its own start or end is taken, separator included. The answer is one run from
        // the first cut to the last, so it may hold characters beside the rectangle.
        const qint64 lineStart = rect.left() > line.usedRect.left() ? characterIndexForX(rect.left(), i) : line.location;
        const qint64 lineEnd = rect.right() < line.usedRect.right() ? characterIndexForX(rect.right(), i) : line.end();
        if (start < 0)
            start = lineStart;
        end = std::max(end, lineEnd);
    }
    if (start < 0)
        return {state.location, 0};
    return {start, std::max<qint64>(0, end - start)};
}

// One rectangle per line, as high as the line's full rectangle, so a selection over several lines
// shows no gaps. An empty range gives a single rectangle of no width, fit for a caret.
QList<QRectF> LayoutManager::rectArrayForCharacterRange(TextRange range, TextRange, TextContainer *container)
{
    ensureLayout();
    QList<QRectF> rects;
    const int c = containerIndexOf(container);
    if (c < 0 || size_t(c) >= m_containerStates.size())
        return rects;
    const ContainerState &state = m_containerStates[size_t(c)];
    const qint64 start = range.location;
    const qint64 end = range.location + std::max<qint64>(0, range.length);
    for (int i = state.firstLine; i >= 0 && i < state.firstLine + state.lineCount; ++i) {
        const Line &line = m_lines[size_t(i)];
        if (range.length == 0) {
            if (start >= line.location && start <= line.textEnd()) {
                const qreal x = xForCharacterIndex(start, i);
                rects.append(QRectF(x, line.rect.y(), 0, line.rect.height()));
                break;
            }
            continue;
        }
        if (line.location >= end || line.end() <= start)
            continue;
        auto [x1, x2] = xRange(line, start, end);
        // With all of "ab", separator, "cd" selected, the first rectangle runs to the container's
        // right edge and the last stops after "d".
        if (end > line.textEnd() && i + 1 < int(m_lines.size()))
            x2 = line.rect.right();  // the range goes on: show it to the end of the line
        rects.append(QRectF(x1, line.rect.y(), x2 - x1, line.rect.height()));
    }
    return rects;
}

QRectF LayoutManager::extraLineFragmentRect()
{
    ensureLayout();
    if (m_lines.empty() || !m_textExhausted)
        return {};
    const Line &last = m_lines.back();
    // An empty last line arises when the text is empty or ends with a separator. It is known to be
    // the end only once all text has found room, hence the check above.
    return last.length == 0 ? last.rect : QRectF();
}

QRectF LayoutManager::extraLineFragmentUsedRect()
{
    ensureLayout();
    if (m_lines.empty() || !m_textExhausted)
        return {};
    const Line &last = m_lines.back();
    return last.length == 0 ? last.usedRect : QRectF();
}

TextContainer *LayoutManager::extraLineFragmentTextContainer()
{
    ensureLayout();
    if (m_lines.empty() || !m_textExhausted || m_lines.back().length != 0)
        return nullptr;
    return m_containers[size_t(m_lines.back().container)].get();
}

// Uses the same sum as the natural line height in layoutParagraph, with negative leading counted
// as 0. The two must stay alike, or a line's height would differ from what this method promises.
qreal LayoutManager::defaultLineHeightForFont(const QFont &font) const
{
    const QFontMetricsF metrics = pointFontMetrics(font);
    return metrics.ascent() + metrics.descent() + std::max<qreal>(0, metrics.leading());
}
