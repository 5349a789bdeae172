/*
 * Wraps a fixed-size tool button around a menu that it owns. Hiding the title item and leaving it
 * out of the offered ones both go by position, so the title must stay the menu's first action.
 */
#include "ImagePopUpButton.h"

#include <QMenu>
#include <QPixmap>

ImagePopUpButton::ImagePopUpButton(const QRect &frame, bool pullsDown, QWidget *parent)
    : QToolButton(parent), m_pullsDown(pullsDown), m_frameSize(frame.size()), m_menu(new QMenu(this))
{
    setGeometry(frame);
    setFixedSize(frame.size());
    setMenu(m_menu);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    // Leaves 3 pixels on each side: a 30 by 24 frame gives a 24 by 18 icon.
    setIconSize(frame.size() - QSize(6, 6));
}

ImagePopUpButton::~ImagePopUpButton() = default;

void ImagePopUpButton::setIconImage(const QImage &image)
{
    m_iconImage = image;
    setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

QAction *ImagePopUpButton::addItem(const QString &title, int tag)
{
    QAction *item = m_menu->addAction(title);
    item->setData(tag);
    // A pull-down's first item is its title: the button shows it, the menu does not.
    if (m_pullsDown && m_menu->actions().size() == 1)
        item->setVisible(false);
    return item;
}

QList<QAction *> ImagePopUpButton::offeredItems() const
{
    QList<QAction *> items = m_menu->actions();
    // The hidden title is still among the menu's actions, so it has to be dropped here.
    if (m_pullsDown && !items.isEmpty())
        items.removeFirst();
    return items;
}
