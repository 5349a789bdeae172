/*
 * Holds a normal and a pressed picture and picks between them at each paint by whether the button
 * is down. setComponentImageString resolves names into pictures and hands them to setNormalImage;
 * calling setNormalImage directly leaves the stored names as they were. The title and the icon are
 * laid over the picture, shifted in opposite directions by the tag.
 */
#include "ImageButton.h"

#include "ImageDrawing.h"
#include "NamedImage.h"
#include "PainterStateGuard.h"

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
    if (parts.size() != 1 && parts.size() != 2)
        return false;
    // An empty first name is refused before anything is stored, so "|b" keeps the old names and
    // pictures.
    if (parts.first().isEmpty())
        return false;
    m_names = names;
    const QImage normal = NamedImage::controlImage(parts.at(0));
    if (parts.size() == 2)
        setNormalImage(normal, NamedImage::controlImage(parts.at(1)));
    else
        setNormalImage(normal, darkenedCopy(normal));
    return true;
}

QImage ImageButton::darkenedCopy(const QImage &image)
{
    if (image.isNull())
        return {};
    // QPainter cannot draw on indexed images, and source-atop needs the alpha channel, so the copy
    // gets a format that serves both.
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&copy);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // Alpha 128 of 255 about halves each colour: an opaque white 255 comes out near 127.
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(copy.size())), QColor(0, 0, 0, 128));
    return copy;
}

void ImageButton::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    update();
}

void ImageButton::setAlternateTitleColor(const QColor &color)
{
    m_alternateTitleColor = color;
    update();
}

QColor ImageButton::currentTitleColor() const
{
    // The normal colour is never replaced: the alternate one shows only while the button is down.
    if (isDown() && m_alternateTitleColor.isValid())
        return m_alternateTitleColor;
    return m_titleColor.isValid() ? m_titleColor : palette().color(QPalette::ButtonText);
}

void ImageButton::setIconImage(const QImage &icon)
{
    m_icon = icon;
    update();
}

void ImageButton::setTag(int tag)
{
    m_tag = tag;
    update();
}

QSize ImageButton::sizeHint() const
{
    return m_normal.isNull() ? QSize(21, 21) : ImageDrawing::naturalSize(m_normal).toSize();
}

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double w = width(), h = height();
    const qreal opacity = isEnabled() ? 1.0 : 0.5;
    // Without a pressed picture the normal one stays while the button is held down.
    const QImage &image = (isDown() && !m_pressed.isNull()) ? m_pressed : m_normal;
    if (!image.isNull()) {
        ImageDrawing::drawAtPoint(&painter, image, QPointF(0, h), opacity);
    } else {
        painter.fillRect(rect(), isDown() ? QColor(180, 180, 180) : QColor(220, 220, 220));
        painter.setPen(QColor(140, 140, 140));
        // A one-pixel outline reaches one pixel past its rectangle's width and height, so the
        // rectangle is shrunk to keep the right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const int t = layoutOffset(m_tag);
    if (!text().isEmpty()) {
        PainterStateGuard saved(&painter);
        painter.setFont(font());
        painter.setPen(currentTitleColor());
        const double titleHeight = painter.fontMetrics().height();
        // With h 21, a title height of 15 and tag 2003, t is 3 and the title's top lies at 3 + 3 =
        // 6.
        painter.drawText(QRectF(0, (h - titleHeight) * 0.5 + t, w, h), int(Qt::AlignHCenter | Qt::AlignTop), text());
    }
    if (!m_icon.isNull()) {
        const QSizeF icon = ImageDrawing::naturalSize(m_icon);
        // The y given is the icon's lower edge: with h 21, icon height 11 and t 3 it is 16 - 3 =
        // 13, so the icon covers 2 to 13.
        ImageDrawing::drawAtPoint(&painter, m_icon, QPointF((w - icon.width()) * 0.5, (h + icon.height()) * 0.5 - t), opacity);
    }
}
