#pragma once
// A colour well: a small framed swatch of one colour. A click (or Space while it has focus) asks the
// user for a colour through the colour chooser; a drag from the well carries its colour out as
// "application/x-color"; a colour dropped on it (from another well, the desktop's colour dialog or any
// program that drags that type) becomes its colour.
//
// activated() is sent after the user changed the colour, by the chooser or by a drop, and only when
// the colour differs from the one shown; setColor never sends it, so a panel that fills its wells
// from the selection does not edit the selection back. A colour that is not valid is refused and the
// old one kept.
//
// The chooser: like alerts, every question goes through one presenter, so tests answer it with a
// script and nothing a test runs waits for a person. The default presenter shows QColorDialog (with
// the alpha channel), window-modal on the well's window; its OK answers the chosen colour, Cancel
// answers nothing. A presenter calls `chosen` at most once per question.
#include <QColor>
#include <QPoint>
#include <QWidget>

#include <functional>

class QMimeData;

class ColorWell : public QWidget
{
    Q_OBJECT
public:
    explicit ColorWell(QWidget *parent = nullptr);
    ~ColorWell() override;

    QColor color() const { return m_color; }
    // Shows the colour without sending activated(); false (and nothing changes) for an invalid one.
    bool setColor(const QColor &color);

    // Asks the user for a colour now, as a click does.
    void activate();

    // What a drag out of the well carries: the colour as "application/x-color", and its name as text.
    QMimeData *makeDragData() const;
    // The colour a drag would drop here, or an invalid colour when it carries none.
    static QColor colorFromMimeData(const QMimeData *data);

    QSize sizeHint() const override { return {44, 22}; }

    using Presenter = std::function<void(ColorWell *well, const QColor &initial, std::function<void(const QColor &)> chosen)>;
    // Installs a presenter; an empty one restores the default. Answers the one that was in place.
    static Presenter setPresenter(Presenter presenter);
    static void defaultPresenter(ColorWell *well, const QColor &initial, std::function<void(const QColor &)> chosen);

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Takes a colour the user gave; sends activated() when it differs from the one shown.
    void takeUserColor(const QColor &color);
    void startDrag();

    QColor m_color = Qt::black;
    QPoint m_pressPosition;
    bool m_pressed = false;
    bool m_dragging = false;
};

// A scripted chooser for a scope: each question is recorded (the colour the well showed) and
// answered with the next scripted colour; an invalid colour answers Cancel, and with none scripted
// every question is cancelled. The previous presenter is put back when the scope ends.
class ScriptedColorChoices
{
public:
    ScriptedColorChoices();
    ~ScriptedColorChoices();
    ScriptedColorChoices(const ScriptedColorChoices &) = delete;
    ScriptedColorChoices &operator=(const ScriptedColorChoices &) = delete;

    void answer(const QColor &color) { m_script.append(color); }
    const QList<QColor> &shown() const { return m_shown; }

private:
    ColorWell::Presenter m_previous;
    QList<QColor> m_script;
    qsizetype m_next = 0;
    QList<QColor> m_shown;
};
