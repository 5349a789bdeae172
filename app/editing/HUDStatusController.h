#pragma once
// The small inspector-styled status panel: while a curve is drawn point by point (window type 1) it
// tells the user how the bezier tool works; any other type shows the group status instead. The
// panel is a frameless tool window (HUDWindow) over an inspector content view (HUDContentView), with
// a close button that orders it out.
//
// Made with its type, the interface is built at once and the content for the type installed: the
// window takes the size of that content, keeps its origin, and the content view is shown expanded.
// The canvas places the one process-wide bezier panel (ASBezierStatusController) over the page;
// installAsBezierStatusWindow makes that panel one of these. Nothing of the panel is kept on disk.
// Only the bezier panel is ever made: nothing in the program asks for the group type, whose view the
// panel's interface holds all the same.
#include "ASBezierStatusWindow.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class HUDContentView;
class HUDWindow;
class ImageButton;
class QWidget;

class HUDStatusController : public QObject, public ASBezierStatusWindow
{
    Q_OBJECT
public:
    static constexpr int BezierStatusWindowType = 1;
    // The strings table of the panel's texts.
    static const QString StringsTable;  // "HUDStatusWindow"

    explicit HUDStatusController(int windowType, QObject *parent = nullptr);
    ~HUDStatusController() override;

    int windowType() const { return m_windowType; }
    HUDWindow *window() const { return m_window.get(); }
    HUDContentView *contentView() const { return m_contentView; }
    QWidget *bezierView() const { return m_bezierView; }
    QWidget *groupView() const { return m_groupView; }
    ImageButton *closeButton() const { return m_closeButton; }

    // Orders the window out (the close button's action).
    void close(QObject *sender);

    // ---- ASBezierStatusWindow
    QSize frameSize() const override;
    void showAtTopLeft(const QPoint &globalTopLeft) override;
    bool isShown() const override;
    void close() override { close(nullptr); }

    // Every canvas's bezier status panel is from now on one of these, of type 1, made on first use.
    static void installAsBezierStatusWindow();

private:
    void loadWindow();
    void windowDidLoad();

    // Fields in the order of the design; the window owns the views (the view of the other type too:
    // it is parented to the content view, hidden).
    HUDContentView *m_contentView = nullptr;
    QWidget *m_bezierView = nullptr;
    QWidget *m_groupView = nullptr;
    ImageButton *m_closeButton = nullptr;
    int m_windowType = BezierStatusWindowType;
    std::unique_ptr<HUDWindow> m_window;
    // The window that was active when the panel came up: it is active again when the panel goes, on
    // platforms that handed the activation to the panel or to no window when it hid.
    QPointer<QWidget> m_returnActivationTo;
};
