/*
 * Measures text by laying it out in a temporary storage, layout manager and container, then
 * reading back the used rectangle or the bounds of the glyph outlines. Each measurement builds and
 * discards its own Measure, so calls share no state, but each one costs a full layout. Truncation
 * is a search that repeats such measurements.
 */
#include "TextMeasurement.h"

#include "LayoutManager.h"
#include "TextContainer.h"
#include "TextStorage.h"

#include <algorithm>

namespace TextMeasurement {

namespace {

struct Measure {
    TextStorage storage;
    LayoutManager layout;
    // Borrowed: the layout manager owns the container, so the pointer is good only as long as this
    // Measure.
    TextContainer *container;

    Measure(const AttributedString &text, const QSizeF &size) : storage(text)
    {
        auto owned = std::make_unique<TextContainer>(size);
        // The default padding of 5 would otherwise inset the lines at both sides and count in the
        // results.
        owned->setLineFragmentPadding(0);
        container = layout.addTextContainer(std::move(owned));
        storage.addLayoutManager(&layout);
    }
    // Detaches while both are alive; the members then go in reverse order, layout before storage.
    ~Measure() { storage.removeLayoutManager(&layout); }
};

constexpr double Unbounded = 1e7;

QRectF inkOf(LayoutManager &layout, TextRange range)
{
    const QPainterPath outlines = layout.glyphOutlinesForGlyphRange(range, QPointF(), LayoutManager::OutlineOrientation::YDown);
    return outlines.boundingRect();
}

}  // namespace

QSizeF sizeOfAttributedString(const AttributedString &text)
{
    if (text.isEmpty())
        return {};
    Measure measure(text, QSizeF(Unbounded, Unbounded));
    return measure.layout.usedRectForTextContainer(measure.container).size();
}

QRectF boundingRectWithSize(const AttributedString &text, const QSizeF &size, int options)
{
    if (text.isEmpty())
        return {};
    const bool lines = options & UsesLineFragmentOrigin;
    // An extent of zero or less means no limit: (200, 0) wraps at 200 with unbounded height.
    const QSizeF bounds = lines ? QSizeF(size.width() > 0 ? size.width() : Unbounded, size.height() > 0 ? size.height() : Unbounded)
                                : QSizeF(Unbounded, Unbounded);
    Measure measure(text, bounds);
    LayoutManager &layout = measure.layout;
    if (lines) {
        const TextRange range = layout.glyphRangeForTextContainer(measure.container);
        if (options & UsesDeviceMetrics)
            return inkOf(layout, range);
        return layout.usedRectForTextContainer(measure.container);
    }
    // One line, relative to its baseline.
    if (layout.numberOfLineFragments() == 0)
        return {};
    const LayoutManager::LineFragmentInfo first = layout.lineFragmentAtIndex(0);
    // Moving up by the baseline puts it at y 0: a line with its top at 0 and baseline at 12 gets a
    // top of -12.
    const QPointF baseline(0, first.baseline);
    if (options & UsesDeviceMetrics)
        return inkOf(layout, first.characterRange).translated(-baseline);
    return first.usedRect.translated(-baseline);
}

AttributedString truncateWithEllipsisToWidth(const AttributedString &text, double width)
{
    if (text.isEmpty() || sizeOfAttributedString(text).width() <= width)
        return text;
    // The longest start that fits with the ellipsis, found by halving.
    auto candidate = [&](qsizetype keep) {
        AttributedString result = text.substring(0, keep);
        const QVariantMap style = keep > 0 ? text.attributesAt(keep - 1) : text.attributesAt(0);
        result.append(AttributedString(QString(QChar(0x2026)), style));
        return result;
    };
    // The whole text is known not to fit, so at most length - 1 characters are kept.
    qsizetype low = 0, high = text.length() - 1;
    while (low < high) {
        // Rounding up guarantees progress: with low 3 and high 4 it tries 4, whereas rounding down
        // would try 3 again and never end if that fits.
        const qsizetype middle = (low + high + 1) / 2;
        if (sizeOfAttributedString(candidate(middle)).width() <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // If not even one character fits beside it, low is 0 and the ellipsis stands alone in the
    // first character's style.
    return candidate(low);
}

}  // namespace TextMeasurement
