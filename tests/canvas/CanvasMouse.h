/*
 * Builds left-button mouse events by hand and delivers them with QApplication::sendEvent, which
 * returns only after the canvas has handled the event, so a test can check the result on its next
 * line. Points are multiplied by host.zoom to get widget pixels: at zoom 2 the canvas point (10,
 * 5) is sent as (20, 10). A drag gesture is press, then drag calls, then release; no state is kept
 * between calls, so the caller must keep that order.
 */
#pragma once
// Mouse events sent straight to a canvas at points in its own units (the fixture's zoom applied).
#include "CanvasFixture.h"

#include <QMouseEvent>

class CanvasMouseFixture : public CanvasFixture
{
protected:
    void press(const QPointF &canvasPoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF pixels = canvasPoint * host.zoom;
        QMouseEvent down(QEvent::MouseButtonPress, pixels, canvas->mapToGlobal(pixels), Qt::LeftButton, Qt::LeftButton,
                         modifiers);
        QApplication::sendEvent(canvas.get(), &down);
    }
    void drag(const QPointF &canvasPoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF pixels = canvasPoint * host.zoom;
        // A move has no button as its cause, but lists the left one as held, which tells a drag
        // from a hover.
        QMouseEvent move(QEvent::MouseMove, pixels, canvas->mapToGlobal(pixels), Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(canvas.get(), &move);
    }
    void release(const QPointF &canvasPoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF pixels = canvasPoint * host.zoom;
        // Qt reports the held buttons as they are after the event, so a release names the left
        // button and lists none.
        QMouseEvent up(QEvent::MouseButtonRelease, pixels, canvas->mapToGlobal(pixels), Qt::LeftButton, Qt::NoButton,
                       modifiers);
        QApplication::sendEvent(canvas.get(), &up);
    }
    void click(const QPointF &p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(p, modifiers);
        release(p, modifiers);
    }
    // A click, then the second press as Qt delivers it (a double-click event), and its release.
    void doubleClick(const QPointF &canvasPoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        click(canvasPoint, modifiers);
        const QPointF pixels = canvasPoint * host.zoom;
        QMouseEvent second(QEvent::MouseButtonDblClick, pixels, canvas->mapToGlobal(pixels), Qt::LeftButton,
                           Qt::LeftButton, modifiers);
        QApplication::sendEvent(canvas.get(), &second);
        release(canvasPoint, modifiers);
    }

};
