#pragma once
// One of the recorder's floating windows, which hold its live preview and its level meter over the
// display: borderless and transparent, above the other parts of the recorder's view, moving with it.
//
// These are overlays inside the host window, not windows of their own: under Wayland a program
// cannot place its windows, so a child window could not be put over the recorder's display or be
// kept there as the host window moves; an overlay lies where it is put on every platform. Each is a
// child of the recorder's view, drawn above its other parts, and its frame is in the view's
// coordinates.
//
// The content view fills the window. close() gives the content back to its keeper, hidden from the
// screen but with its own visibility unchanged, and lets the window go. setFrame() moves the window at
// once or animated (VLFrameAnimation); frame() is where it is going.
#include "VLClock.h"

#include <QPointer>
#include <QWidget>

class VLFrameAnimation;

class VLOverlayWindow : public QWidget
{
    Q_OBJECT
public:
    // keeper: where the content goes back to when the window closes (a hidden holder of the view).
    VLOverlayWindow(QWidget *view, QWidget *keeper, VLClock *clock);
    ~VLOverlayWindow() override;

    void setContentView(QWidget *content);
    QWidget *contentView() const { return m_content; }
    void setFrame(const QRect &frame, bool animate);
    QRect frame() const;
    bool isAnimating() const;
    void finishAnimation();
    // Above the view's other parts.
    void orderFront() { raise(); }
    void close();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_keeper;
    VLFrameAnimation *m_animation;
};
