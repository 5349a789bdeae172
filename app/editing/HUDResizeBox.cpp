/*
 * Resizes the window by its bottom-right corner and stores the size reached. A left press records
 * the mouse position and the window's size, each move works out the new size from those two, and
 * the release ends the drag and writes the defaults. Presses that do not start such a drag go to
 * QSizeGrip, and so do their moves and releases.
 */
#include "HUDResizeBox.h"

#include "ImageDrawing.h"
#include "NamedImage.h"
#include "UserDefaults.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

const QString HUDResizeBox::WidthKey = QStringLiteral("ASFontPreviewWindowWidth");
const QString HUDResizeBox::HeightKey = QStringLiteral("ASFontPreviewWindowHeight");

HUDResizeBox::HUDResizeBox(QWidget *parent) : QSizeGrip(parent)
{
    setFixedSize(16, 16);
}

HUDResizeBox::~HUDResizeBox() = default;

QSize HUDResizeBox::resizedSize(const QSize &start, const QPoint &press, const QPoint &mouse)
{
    // From a start of 600 by 200, a mouse moved 50 left and 100 up gives 550 by 148: the height
    // would be 100, but the minimum holds it.
    return QSize(std::max(MinimumWidth, start.width() + mouse.x() - press.x()),
                 std::max(MinimumHeight, start.height() + mouse.y() - press.y()));
}

void HUDResizeBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    ImageDrawing::drawAtPoint(&painter, NamedImage::controlImage(QStringLiteral("HUDResizeIcon")), QPointF(2, 14));
}

void HUDResizeBox::mousePressEvent(QMouseEvent *event)
{
    // The button is tested first, so other buttons never reach the click counter.
    if (event->button() != Qt::LeftButton || m_clicks.press(*event) >= 2) {
        QSizeGrip::mousePressEvent(event);
        return;
    }
    event->accept();
    // Global coordinates are needed because the grip can move with the window's corner during the
    // drag, which would shift local ones.
    m_press = event->globalPosition().toPoint();
    m_startSize = window()->size();
    m_shouldResize = true;
}

void HUDResizeBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_shouldResize) {
        QSizeGrip::mouseMoveEvent(event);
        return;
    }
    event->accept();
    QWidget *top = window();
    // The window's top-left corner stays; the bottom-right follows the mouse.
    const QSize size = resizedSize(m_startSize, m_press, event->globalPosition().toPoint());
    top->setGeometry(top->x(), top->y(), size.width(), size.height());
    top->repaint();
}

void HUDResizeBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Remembered before the flag is cleared, so the release goes to the same handler as the press.
    const bool resized = m_shouldResize;
    m_shouldResize = false;
    if (resized)
        event->accept();
    else
        QSizeGrip::mouseReleaseEvent(event);
    const QWidget *top = window();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // Stored on every release, also after one that QSizeGrip handled.
    defaults.setDouble(top->width(), WidthKey);
    defaults.setDouble(top->height(), HeightKey);
}
