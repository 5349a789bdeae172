/*
 * Keeps a flat list of clipped rectangles and scans it for each lookup, so a rebuild runs reset
 * first, then the additions, then the lookups.
 */
#include "CursorRectSet.h"

void CursorRectSet::reset(const QRectF &clip)
{
    m_clip = clip;
    m_entries.clear();
}

void CursorRectSet::addCursorRect(const QRectF &rect, const QCursor &cursor)
{
    // A negative width is turned round before clipping: x 10 with width -4 becomes 6 to 10.
    const QRectF clipped = rect.normalized() & m_clip;
    if (clipped.isEmpty())
        return;
    m_entries.append({clipped, cursor});
}

const QCursor *CursorRectSet::cursorAt(const QPointF &point) const
{
    const Entry *best = nullptr;
    double bestArea = 0.0;
    for (const Entry &entry : m_entries) {
        const QRectF &r = entry.rect;
        // Half-open, so two rectangles that only touch never both claim the shared edge.
        if (point.x() < r.left() || point.x() >= r.right() || point.y() < r.top() || point.y() >= r.bottom())
            continue;
        const double area = r.width() * r.height();
        if (!best || area <= bestArea) {
            best = &entry;
            bestArea = area;
        }
    }
    // Points into m_entries, so use it before the next reset or addCursorRect.
    return best ? &best->cursor : nullptr;
}
