#include "HUDWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

HUDWindow::HUDWindow(QWidget *parent) : QWidget(parent, hudWindowFlags())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
}

HUDWindow::~HUDWindow() = default;

Qt::WindowFlags HUDWindow::hudWindowFlags()
{
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
}

void HUDWindow::setContentView(QWidget *content)
{
    m_content = content;
    if (!content)
        return;
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
}

void HUDWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}

void HUDWindow::setAcceptsFocus(QWidget *window, bool accepts)
{
    if (!window || accepts == !(window->windowFlags() & Qt::WindowDoesNotAcceptFocus))
        return;
    const Qt::WindowFlags flags = window->windowFlags().setFlag(Qt::WindowDoesNotAcceptFocus, !accepts);
    // Told to the window system directly: setWindowFlags would hide and re-create a shown window.
    window->overrideWindowFlags(flags);
    if (QWindow *handle = window->windowHandle())
        handle->setFlags(flags);
}

void HUDWindow::takeKeyboard(QWidget *control)
{
    QWidget *window = control ? control->window() : nullptr;
    if (!window)
        return;
    setAcceptsFocus(window, true);
    if (QApplication::activeWindow() == window)
        return;
    // Asked of the window system directly: a tool window counts as active while the window it
    // belongs to is, and would not ask.
    if (QWindow *handle = window->windowHandle())
        handle->requestActivate();
    else
        window->activateWindow();
}

bool HUDWindow::isKeyWindow() const
{
    return QApplication::activeWindow() == this;
}

void HUDWindow::invalidateShadow()
{
    update();
    if (m_content)
        m_content->update();
}

void HUDWindow::showEvent(QShowEvent *event)
{
    // Shown before the window system is told, so the window the user works in is still active here.
    QWidget *active = QApplication::activeWindow();
    if (active != this)
        m_returnActivationTo = active;
    QWidget::showEvent(event);
}

void HUDWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    const bool key = isKeyWindow();
    if (key && !acceptsKeyboard()) {
        // Made active without a text control asking: the keyboard goes back where it was.
        if (m_returnActivationTo && m_returnActivationTo->isVisible())
            m_returnActivationTo->activateWindow();
    }
    if (!key) {
        setAcceptsFocus(this, false);
        if (QWidget *active = QApplication::activeWindow(); active && active != this)
            m_returnActivationTo = active;
    }
    if (m_content)
        m_content->update();
    Q_EMIT keyStateChanged(key);
}

void HUDWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // The move starts only once the mouse is dragged, so the presses of a double click stay clicks.
    m_pressed = true;
    m_dragging = false;
    m_pressPosition = event->globalPosition().toPoint();
    m_dragOffset = m_pressPosition - pos();
}

void HUDWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const QPoint global = event->globalPosition().toPoint();
    if (!m_dragging) {
        if ((global - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
            return;
        // The window manager moves the window where it can; otherwise the window follows the mouse.
        if (QWindow *handle = windowHandle(); handle && handle->startSystemMove()) {
            m_pressed = false;
            return;
        }
        m_dragging = true;
    }
    const QPoint topLeft = global - m_dragOffset;
    if (topLeft != pos())
        move(topLeft);
}

void HUDWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_pressed = false;
    m_dragging = false;
}

void HUDWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    Q_EMIT moved(pos());
}
