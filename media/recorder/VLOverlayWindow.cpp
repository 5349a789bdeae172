/*
 * Floats a content widget above a view, as a raised child that the content fills. Frame changes
 * pass through one VLFrameAnimation, even when not animated, and resizeEvent() hands each new size
 * on to the content. close() completes any movement, returns the content and schedules the
 * deletion.
 */
#include "VLOverlayWindow.h"

#include "VLFrameAnimation.h"

#include <QResizeEvent>

namespace {

// Hidden by a call of its own, rather than by not being shown yet or by a hidden parent.
bool explicitlyHidden(const QWidget *widget)
{
    // Both flags are needed: a widget not shown yet is also marked hidden, but only a show or hide
    // call sets the explicit one.
    return widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->testAttribute(Qt::WA_WState_Hidden);
}

// Moves a widget to another parent keeping its own visibility (setParent alone hides it).
void reparentKeepingVisibility(QWidget *widget, QWidget *parent)
{
    // Read before setParent(), which hides the widget and would blur the answer.
    const bool hidden = explicitlyHidden(widget);
    widget->setParent(parent);
    widget->setVisible(!hidden);
}

}  // namespace

VLOverlayWindow::VLOverlayWindow(QWidget *view, QWidget *keeper, VLClock *clock)
    : QWidget(view), m_keeper(keeper), m_animation(new VLFrameAnimation(this, "geometry", clock, this))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    show();
    raise();
}

VLOverlayWindow::~VLOverlayWindow() = default;

void VLOverlayWindow::setContentView(QWidget *content)
{
    m_content = content;
    if (!content)
        return;
    reparentKeepingVisibility(content, this);
    content->setGeometry(rect());
}

void VLOverlayWindow::setFrame(const QRect &frame, bool animate)
{
    m_animation->animateTo(frame, animate);
}

QRect VLOverlayWindow::frame() const
{
    // Until the first setFrame() there is no end value, so the actual geometry stands in.
    return m_animation->endValue().isValid() ? m_animation->endValue().toRect() : geometry();
}

bool VLOverlayWindow::isAnimating() const
{
    return m_animation->isRunning();
}

void VLOverlayWindow::finishAnimation()
{
    m_animation->finish();
}

void VLOverlayWindow::close()
{
    // Finished first, so that no timer step moves the window after it has closed.
    m_animation->finish();
    // Content still inside would be deleted with this window, which is what happens if the keeper
    // is already gone.
    if (m_content && m_keeper)
        reparentKeepingVisibility(m_content, m_keeper);
    // Forgotten, so a later resize of this window cannot touch content that now belongs elsewhere.
    m_content = nullptr;
    hide();
    deleteLater();
}

void VLOverlayWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}
