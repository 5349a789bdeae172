#pragma once
// A view's cursor rectangles: the cursor the pointer shows over each part of the view, rebuilt by the
// view whenever what a press would do changes (selection, zoom, scrolling, modes, modifier keys).
//
// - Rectangles are added in order, in the view's own units, and each is clipped to the clip rectangle
//   given at the start of the rebuild (the view's visible part); one that is empty after clipping is
//   dropped.
// - Overlaps: the smallest rectangle holding the point wins; between rectangles of the same area the
//   one added last wins. A view adds a broad rectangle (the arrow over everything it shows) before or
//   after narrow ones (a text box's I-beam, a merge field, a knob), and the narrow one must show over
//   it whichever came first. A point on a rectangle's right or bottom edge is outside it.
// - cursorAt answers null outside every rectangle: the view then shows its default cursor.
#include <QCursor>
#include <QList>
#include <QRectF>

class CursorRectSet
{
public:
    // Starts a rebuild: every rectangle goes, and the ones added next are clipped to clip.
    void reset(const QRectF &clip);
    QRectF clipRect() const { return m_clip; }

    void addCursorRect(const QRectF &rect, const QCursor &cursor);

    // The cursor the point shows, or null outside every rectangle.
    const QCursor *cursorAt(const QPointF &point) const;

    struct Entry {
        QRectF rect;
        QCursor cursor;
    };
    const QList<Entry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    QRectF m_clip;
    QList<Entry> m_entries;
};
