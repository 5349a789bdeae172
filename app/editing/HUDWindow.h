#pragma once
// The floating inspector's window: a frameless, translucent tool window kept above the program's
// other windows. It has no title bar: dragging its background (any place no control takes the press
// of) moves it. It takes the keyboard only when a text control in it needs typing: it is shown unable
// to take focus, a text control lifts that with takeKeyboard(), and the window goes back to refusing
// focus once it stops being the key window. A platform that makes a newly shown window active anyway
// gets the activation handed back to the window that had it.
//
// The window draws nothing itself; its content view draws the frame. When the content's outline
// changes (collapsed or expanded) the whole window is repainted, so nothing of the old outline stays
// behind in the translucent parts.
#include <QPointer>
#include <QWidget>

class HUDWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HUDWindow(QWidget *parent = nullptr);
    ~HUDWindow() override;

    static Qt::WindowFlags hudWindowFlags();

    // The view that fills the window (not owned beyond Qt's parenthood: it becomes a child).
    void setContentView(QWidget *content);
    QWidget *contentView() const { return m_content; }

    // Key: the window that takes typing now (a tool window may count as active without being key).
    bool isKeyWindow() const;
    bool acceptsKeyboard() const { return !(windowFlags() & Qt::WindowDoesNotAcceptFocus); }
    // Lets the window of `control` take the keyboard and makes it key: what a text control does when
    // it is clicked. Works for any window; a HUD window refuses focus again when it resigns key.
    static void takeKeyboard(QWidget *control);

    // Repaints the whole window for a changed outline.
    void invalidateShadow();

Q_SIGNALS:
    void keyStateChanged(bool key);
    // The window has a new place (top-left corner, screen pixels): dragged by the user, by the
    // window manager, or moved by the program.
    void moved(const QPoint &topLeft);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static void setAcceptsFocus(QWidget *window, bool accepts);

    QPointer<QWidget> m_content;
    QPointer<QWidget> m_returnActivationTo;
    bool m_pressed = false;   // a press on the background, not yet released
    bool m_dragging = false;  // moving the window by hand
    QPoint m_pressPosition;   // screen pixels
    QPoint m_dragOffset;      // from the window's top-left corner to the press
};
