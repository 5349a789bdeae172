/*
 * Draws a push button from three pieces chosen by its pressed state, then lays the title and the
 * icon over them. The setters store what they are given and ask for a repaint; painting works out
 * the positions afresh from the current size, the title, the icon and the offsets held in the tag.
 * The size hint uses the normal pieces only, so pressing the button does not change it.
 */
#include "ASCompImageButton.h"

#include "HUDDrawing.h"
#include "ImageDrawing.h"
#include "NamedImage.h"
#include "PainterStateGuard.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cstdlib>

ASCompImageButton::ASCompImageButton(QWidget *parent) : QAbstractButton(parent) {}

ASCompImageButton::~ASCompImageButton() = default;

bool ASCompImageButton::setComponentImageString(const QString &names)
{
    // Empty parts are kept by the split, so an empty name between two bars still counts towards
    // the six.
    const QStringList parts = names.split(QLatin1Char('|'));
    if (parts.size() != 6)
        return false;
    m_names = names;
    // This order must match the order of names in the string and the array in pieceImage.
    QImage *const pieces[] = {&m_normalLeft, &m_normalMiddle, &m_normalRight, &m_pressedLeft, &m_pressedMiddle, &m_pressedRight};
    for (int i = 0; i < 6; ++i)
        *pieces[i] = NamedImage::controlImage(parts.at(i));
    update();
    return true;
}

QImage ASCompImageButton::pieceImage(int index) const
{
    const QImage *const pieces[] = {&m_normalLeft, &m_normalMiddle, &m_normalRight, &m_pressedLeft, &m_pressedMiddle, &m_pressedRight};
    return index >= 0 && index < 6 ? *pieces[index] : QImage();
}

void ASCompImageButton::setTitleColor(const QColor &color)
{
    // The title has to be set before its colour, since a colour given to an untitled button is
    // dropped.
    if (text().isEmpty())
        return;
    m_titleColor = color;
    update();
}

double ASCompImageButton::titleWidth() const
{
    return text().isEmpty() ? 0.0 : QFontMetricsF(font()).horizontalAdvance(text());
}

void ASCompImageButton::setIconImage(const QImage &icon)
{
    m_icon = icon;
    update();
}

void ASCompImageButton::setTag(int tag)
{
    m_tag = tag;
    update();
}

ASCompImageButton::LayoutOffsets ASCompImageButton::layoutOffsets(int tag, bool titleAndIcon)
{
    const int t = tag % 1000;  // keeps the tag's sign
    if (!titleAndIcon)
        return {t, t};
    const int magnitude = std::abs(t);
    // The icon's offset ignores the tag's sign. Tag 2035 leaves 35: title 5, icon 3. Tag -35 gives
    // title -5, icon 3. Tag 250 gives title 0, icon -2.
    const int icon = magnitude <= 99 ? (magnitude / 10) % 10 : -((magnitude / 100) % 10);
    return {t % 10, icon};
}

QSize ASCompImageButton::sizeHint() const
{
    const double caps = ImageDrawing::naturalSize(m_normalLeft).width() + ImageDrawing::naturalSize(m_normalRight).width();
    const double height = std::max(ImageDrawing::naturalSize(m_normalMiddle).height(), 18.0);
    // The 12 is spare width around the title, and fractions are cut off: caps of 8 and 8 with a
    // title of 40.6 give 68.
    return QSize(int(caps + titleWidth() + 12), int(height));
}

void ASCompImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double w = width(), h = height();
    const qreal opacity = isEnabled() ? 1.0 : 0.5;
    const bool pressed = isDown();
    const QImage &left = pressed ? m_pressedLeft : m_normalLeft;
    const QImage &middle = pressed ? m_pressedMiddle : m_normalMiddle;
    const QImage &right = pressed ? m_pressedRight : m_normalRight;
    // Only the three pieces of the current look are tested, so a missing pressed piece leaves the
    // normal look intact.
    if (HUDDrawing::allPresent({left, middle, right})) {
        HUDDrawing::drawThreePiece(&painter, left, middle, right, 0.0, w, h, 0.0, h, opacity);
    } else {
        PainterStateGuard saved(&painter);
        painter.setOpacity(opacity);
        HUDDrawing::plainFrame(&painter, QRectF(rect()), pressed);
    }

    const bool hasTitle = !text().isEmpty(), hasIcon = !m_icon.isNull();
    const LayoutOffsets offsets = layoutOffsets(m_tag, hasTitle && hasIcon);
    const QSizeF icon = ImageDrawing::naturalSize(m_icon);
    if (hasTitle && titleWidth() != 0.0) {
        PainterStateGuard saved(&painter);
        painter.setFont(font());
        // Without a colour of its own the title follows the palette, which has a separate colour
        // for a disabled widget.
        painter.setPen(m_titleColor.isValid() ? m_titleColor : palette().color(QPalette::ButtonText));
        const double titleHeight = QFontMetricsF(font()).height();
        // With h 40, an icon 20 high and no offsets, the title starts at 30 - 10 = 20, exactly
        // where the icon above it ends.
        const double top = hasIcon ? h * 0.75 - icon.height() * 0.5 + offsets.title : (h - titleHeight) * 0.5 + offsets.title;
        painter.drawText(QRectF(0, top, w, h), int(Qt::AlignHCenter | Qt::AlignTop), text());
    }
    if (hasIcon) {
        // This is the icon's lower edge, as y runs down: alone, an icon 20 high in h 40 gets 30
        // and so spans 10 to 30, centred.
        const double bottom = hasTitle ? h * 0.75 - icon.height() * 0.5 + offsets.icon : (h + icon.height()) * 0.5 + offsets.icon;
        ImageDrawing::drawAtPoint(&painter, m_icon, QPointF((w - icon.width()) * 0.5, bottom), opacity);
    }
}
