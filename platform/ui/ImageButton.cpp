#include "ImageButton.h"

#include "NamedImage.h"

#include <QPainter>

ImageButton::ImageButton(QWidget *parent) : QAbstractButton(parent) {}

void ImageButton::setNormalImage(const QImage &normal, const QImage &pressed)
{
    m_normal = normal;
    m_pressed = pressed;
    update();
}

bool ImageButton::setComponentImageString(const QString &names)
{
    const QStringList parts = names.split(QLatin1Char('|'));
    if (parts.size() != 2)
        return false;
    m_names = names;
    setNormalImage(NamedImage::image(parts.at(0)), NamedImage::image(parts.at(1)));
    return true;
}

QSize ImageButton::sizeHint() const
{
    return m_normal.isNull() ? QSize(21, 21) : m_normal.size() / m_normal.devicePixelRatio();
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QImage &image = (isDown() && !m_pressed.isNull()) ? m_pressed : m_normal;
    if (!image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image);
        return;
    }
    painter.fillRect(rect(), isDown() ? QColor(180, 180, 180) : QColor(220, 220, 220));
    painter.setPen(QColor(140, 140, 140));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
