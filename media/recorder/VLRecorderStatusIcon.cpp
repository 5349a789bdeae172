/*
 * Stretches one image over the widget and fades it through an opacity effect driven by a looping
 * animation, which the show and hide events start and stop.
 */
#include "VLRecorderStatusIcon.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>

VLRecorderStatusIcon::VLRecorderStatusIcon(QWidget *parent)
    : QWidget(parent), m_effect(new QGraphicsOpacityEffect(this)), m_animation(new QPropertyAnimation(m_effect, "opacity", this))
{
    m_effect->setOpacity(1.0);
    setGraphicsEffect(m_effect);
    // Down to half and back up is one cycle of two seconds: the reversing animation of a second.
    m_animation->setDuration(2 * BlinkMs);
    m_animation->setStartValue(1.0);
    // Both ends are 1.0, so the 2000 ms loop falls for 1000 ms, rises for 1000 ms and repeats
    // without a jump.
    m_animation->setKeyValueAt(0.5, 0.5);
    m_animation->setEndValue(1.0);
    m_animation->setLoopCount(-1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VLRecorderStatusIcon::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void VLRecorderStatusIcon::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), m_image);
}

void VLRecorderStatusIcon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_animation->start();
}

void VLRecorderStatusIcon::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
    // Stopping leaves the opacity wherever the fade had got to, so it is put back to full for the
    // next showing.
    m_effect->setOpacity(1.0);
}
