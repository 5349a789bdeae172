/*
 * Draws a combo box as a picture with a shortened title over it and leaves the choosing to
 * QComboBox. Painting takes the title from the combo box's items, fits it to the title rectangle
 * and lays it over the picture. The setters and mouse handlers store what painting reads and ask
 * for a repaint; the fitted title is worked out afresh each time.
 */
#include "PopUpImageButton.h"

#include "ImageDrawing.h"
#include "PullDownBehaviour.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

PopUpImageButton::PopUpImageButton(const QRect &frame, bool pullsDown, QWidget *parent)
    : QComboBox(parent), m_pullsDown(pullsDown), m_frameSize(frame.size())
{
    setGeometry(frame);
    setFixedSize(frame.size());
    if (pullsDown)
        PullDownBehaviour::install(this);
}

PopUpImageButton::~PopUpImageButton() = default;

void PopUpImageButton::setPopupImage(const QImage &image)
{
    m_popupImage = image;
    update();
}

void PopUpImageButton::setAlternatePopupImage(const QImage &image)
{
    m_alternatePopupImage = image;
    update();
}

void PopUpImageButton::setTitleRectOffsets(const QMarginsF &offsets)
{
    m_titleRectOffsets = offsets;
    update();
}

QRectF PopUpImageButton::titleRect() const
{
    // With a left of 8 and a right of 20, a button 100 wide gives the title 72 from x = 8. The
    // height stays the whole button's, whatever the top offset is.
    const QMarginsF &o = m_titleRectOffsets;
    return QRectF(o.left(), o.top(), width() - o.left() - o.right(), height());
}

QString PopUpImageButton::title() const
{
    if (m_pullsDown)
        return count() > 0 ? itemText(0) : QString();
    return currentText();
}

QString PopUpImageButton::drawnTitle() const
{
    const QString t = title();
    return t.isEmpty() ? t : fitString(t, font(), titleRect().width());
}

QString PopUpImageButton::fitString(const QString &text, const QFont &font, double width)
{
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    QString fitted = text;
    // Each pass drops two characters and adds the ellipsis, a net loss of one: "Layers" becomes
    // "Laye…", then "Lay…", the second pass taking the earlier ellipsis with it. The size check
    // ends the loop at a lone ellipsis, even if that is still too wide.
    while (fitted.size() >= 2 && metrics.horizontalAdvance(fitted) > width) {
        fitted.chop(2);
        fitted.append(QChar(0x2026));
    }
    return fitted;
}

void PopUpImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal opacity = isEnabled() ? 1.0 : 0.5;
    const QImage &picture = m_pressed && !m_alternatePopupImage.isNull() ? m_alternatePopupImage : m_popupImage;
    if (!picture.isNull())
        ImageDrawing::drawInRect(&painter, picture, QRectF(rect()), QRectF(), opacity);
    else
        painter.fillRect(rect(), palette().button());
    const QString shown = drawnTitle();
    if (shown.isEmpty())
        return;
    painter.setFont(font());
    painter.setPen(isEnabled() ? QColor(20, 20, 20) : QColor(128, 128, 128));
    painter.drawText(titleRect(), int(Qt::AlignLeft | Qt::AlignTop), shown);
}

void PopUpImageButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    update();
    QComboBox::mousePressEvent(event);
}

void PopUpImageButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    update();
    QComboBox::mouseReleaseEvent(event);
}
