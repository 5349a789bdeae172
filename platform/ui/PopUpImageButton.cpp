#include "PopUpImageButton.h"

#include <QMouseEvent>
#include <QPainter>

PopUpImageButton::PopUpImageButton(const QRect &frame, bool pullsDown, QWidget *parent)
    : QComboBox(parent), m_pullsDown(pullsDown), m_frameSize(frame.size())
{
    setGeometry(frame);
    setFixedSize(frame.size());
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
    return QRectF(rect()).marginsRemoved(m_titleRectOffsets);
}

void PopUpImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QImage &picture = m_pressed && !m_alternatePopupImage.isNull() ? m_alternatePopupImage : m_popupImage;
    if (!picture.isNull())
        painter.drawImage(QRectF(rect()), picture);
    else
        painter.fillRect(rect(), palette().button());
    painter.setFont(font());
    painter.setPen(isEnabled() ? QColor(20, 20, 20) : QColor(128, 128, 128));
    painter.drawText(titleRect(), int(Qt::AlignLeft | Qt::AlignVCenter), currentText());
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
