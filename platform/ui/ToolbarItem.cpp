/*
 * Holds the state of one toolbar item and emits changed when something the toolbar displays is
 * set. Most setters ignore an equal value, which keeps repeated validation from causing needless
 * updates.
 */
#include "ToolbarItem.h"

#include <QWidget>

ToolbarItem::ToolbarItem(const QString &identifier, QObject *parent) : QObject(parent), m_identifier(identifier) {}

ToolbarItem::~ToolbarItem()
{
    // A view the toolbar never took is the item's to free.
    if (m_view && !m_view->parent())
        delete m_view.data();
}

void ToolbarItem::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    emit changed();
}

void ToolbarItem::setPaletteLabel(const QString &label)
{
    // No signal here: the toolbar reads this label only while it fills the customization menu.
    m_paletteLabel = label;
}

void ToolbarItem::setToolTip(const QString &toolTip)
{
    if (toolTip == m_toolTip)
        return;
    m_toolTip = toolTip;
    emit changed();
}

void ToolbarItem::setImage(const QString &name, const QImage &image)
{
    // cacheKey compares the image's shared data, not its pixels, so an equal picture loaded
    // separately counts as a change.
    if (name == m_imageName && image.cacheKey() == m_image.cacheKey())
        return;
    m_imageName = name;
    m_image = image;
    emit changed();
}

void ToolbarItem::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit changed();
}

void ToolbarItem::setView(QWidget *view)
{
    m_view = view;
    emit changed();
}

void ToolbarItem::setAction(const QString &name, Handler handler)
{
    m_action = name;
    m_handler = std::move(handler);
}

void ToolbarItem::activate()
{
    if (m_enabled && m_handler)
        m_handler(this);
}
