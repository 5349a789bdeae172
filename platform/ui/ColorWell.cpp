/*
 * Shows one colour in a framed box and lets the user change it by a click, the Space key or a
 * drop, or drag it out to another place. Changes made by the user go through takeUserColor(),
 * which emits activated() only if the colour differs; setColor() changes it without that signal.
 * The chooser is a replaceable callback that may answer later or not at all. Press, move and
 * release share m_pressed and m_dragging, which decide whether a gesture is a click or a drag.
 */
#include "ColorWell.h"

#include <QApplication>
#include <QColorDialog>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace {

ColorWell::Presenter &installedPresenter()
{
    static ColorWell::Presenter presenter;
    return presenter;
}

// A colour with some transparency is drawn over a checkerboard, so its alpha shows.
void drawSwatch(QPainter &painter, const QRect &rect, const QColor &color)
{
    if (color.alpha() < 255) {
        // Grey squares on white, each second row shifted by one square: from a corner at 0, 0 the
        // first row has them at x 0, 8, 16 and the row at y 4 has them at 4, 12. Squares that
        // overhang the edge are clipped.
        constexpr int square = 4;
        painter.fillRect(rect, Qt::white);
        for (int y = rect.top(); y <= rect.bottom(); y += square)
            for (int x = rect.left() + ((y - rect.top()) / square % 2) * square; x <= rect.right(); x += 2 * square)
                painter.fillRect(QRect(x, y, square, square).intersected(rect), QColor(204, 204, 204));
    }
    painter.fillRect(rect, color);
}

}  // namespace

ColorWell::ColorWell(QWidget *parent) : QWidget(parent)
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::TabFocus);
}

ColorWell::~ColorWell() = default;

// False means only that the colour was invalid; setting the present colour again gives true
// without a repaint.
bool ColorWell::setColor(const QColor &color)
{
    if (!color.isValid())
        return false;
    if (color != m_color) {
        m_color = color;
        QWidget::update();
    }
    return true;
}

void ColorWell::takeUserColor(const QColor &color)
{
    if (!color.isValid() || color == m_color)
        return;
    m_color = color;
    QWidget::update();
    emit activated();
}

void ColorWell::activate()
{
    if (!isEnabled())
        return;
    // The default dialog opens without blocking and is a child of the window, so a colour can be
    // chosen after the well is deleted; the guarded pointer then drops it.
    QPointer<ColorWell> self(this);
    auto chosen = [self](const QColor &color) {
        if (self)
            self->takeUserColor(color);
    };
    if (const Presenter &presenter = installedPresenter())
        presenter(this, m_color, chosen);
    else
        defaultPresenter(this, m_color, chosen);
}

ColorWell::Presenter ColorWell::setPresenter(Presenter presenter)
{
    Presenter previous = installedPresenter();
    installedPresenter() = std::move(presenter);
    return previous;
}

void ColorWell::defaultPresenter(ColorWell *well, const QColor &initial, std::function<void(const QColor &)> chosen)
{
    auto *dialog = new QColorDialog(initial, well ? well->window() : nullptr);
    dialog->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // colorSelected comes only when the dialog is accepted, so cancelling never calls chosen.
    QObject::connect(dialog, &QColorDialog::colorSelected, dialog, [chosen = std::move(chosen)](const QColor &color) {
        if (chosen)
            chosen(color);
    });
    dialog->open();
}

QMimeData *ColorWell::makeDragData() const
{
    auto *data = new QMimeData;
    data->setColorData(m_color);
    // For targets that take only text: opaque red gives #ff0000, and red with alpha 128 gives
    // #80ff0000, alpha first.
    data->setText(m_color.name(m_color.alpha() < 255 ? QColor::HexArgb : QColor::HexRgb));
    return data;
}

QColor ColorWell::colorFromMimeData(const QMimeData *data)
{
    if (!data || !data->hasColor())
        return {};
    // Data from another program may hold anything under the type; only a colour counts.
    const QVariant value = data->colorData();
    if (!value.canConvert<QColor>())
        return {};
    return value.value<QColor>();
}

void ColorWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // drawRect() with a one-pixel pen reaches one pixel past the rectangle's width and height, so
    // the frame is taken in by one to stay inside the widget.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QColor(hasFocus() ? 90 : 128, hasFocus() ? 140 : 128, hasFocus() ? 220 : 128));
    painter.setBrush(QColor(235, 235, 235));
    painter.drawRect(frame);
    const QRect swatch = rect().adjusted(3, 3, -3, -3);
    // A widget 6 pixels or less in width or height leaves no room inside the margins.
    if (swatch.isValid()) {
        if (!isEnabled())
            painter.setOpacity(0.5);
        drawSwatch(painter, swatch, m_color);
        painter.setOpacity(1.0);
        painter.setPen(QColor(96, 96, 96));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
}

void ColorWell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressPosition = event->position().toPoint();
    event->accept();
}

void ColorWell::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || m_dragging)
        return;
    if ((event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    startDrag();
}

void ColorWell::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // Worked out before the flags are cleared; a release outside the well or after a drag is no
    // click.
    const bool click = !m_dragging && rect().contains(event->position().toPoint());
    m_pressed = false;
    m_dragging = false;
    if (click)
        activate();
}

void ColorWell::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ColorWell::startDrag()
{
    auto *drag = new QDrag(this);
    drag->setMimeData(makeDragData());
    QPixmap swatch(16, 16);
    swatch.fill(Qt::transparent);
    {
        // The inner block ends this painter before the pixmap is passed to the drag.
        QPainter painter(&swatch);
        drawSwatch(painter, swatch.rect(), m_color);
        painter.setPen(Qt::black);
        painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    }
    drag->setPixmap(swatch);
    drag->setHotSpot(QPoint(8, 8));
    drag->exec(Qt::CopyAction);
    // The release that ends a drag goes to the drag, not to mouseReleaseEvent(), so the gesture is
    // closed here.
    m_pressed = false;
    m_dragging = false;
}

void ColorWell::dragEnterEvent(QDragEnterEvent *event)
{
    // A well does not take its own colour back.
    if (isEnabled() && event->source() != this && colorFromMimeData(event->mimeData()).isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ColorWell::dragMoveEvent(QDragMoveEvent *event)
{
    if (isEnabled() && event->source() != this && colorFromMimeData(event->mimeData()).isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ColorWell::dropEvent(QDropEvent *event)
{
    const QColor color = colorFromMimeData(event->mimeData());
    if (!isEnabled() || event->source() == this || !color.isValid()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    takeUserColor(color);
}

// ---- Scripted chooser

ScriptedColorChoices::ScriptedColorChoices()
{
    m_previous = ColorWell::setPresenter([this](ColorWell *, const QColor &initial, std::function<void(const QColor &)> chosen) {
        m_shown.append(initial);
        // Once the script runs out, or for an invalid entry, chosen is not called, just as when a
        // dialog is cancelled; an invalid entry is still used up.
        if (m_next < m_script.size()) {
            const QColor answer = m_script.at(m_next++);
            if (answer.isValid() && chosen)
                chosen(answer);
        }
    });
}

ScriptedColorChoices::~ScriptedColorChoices()
{
    ColorWell::setPresenter(std::move(m_previous));
}
