// The canvas's right-click menu: the main inspector's tools for the selection, and, where two or more
// graphics lie under the pointer, those graphics to choose from. With nothing selected only the
// graphics under the pointer are offered (no menu over a single graphic).
//
// The menu is the canvas's own: the inspector's items are shared into it rather than the
// inspector's menu being added to, so the Tools menu that shows the same items never gains the
// graphics of one right-click.
#include "ASGraphicView.h"

#include "ASDocument.h"
#include "ASGraphicViewClient.h"
#include "ASInspectorClients.h"
#include "LocalizedString.h"

#include <QContextMenuEvent>
#include <QMenu>

std::unique_ptr<QMenu> ASGraphicView::menuForEvent(const QPointF &pixels)
{
    if (m_pageIsHidden || !document())
        return nullptr;
    ASGraphicViewClient *inspector = ASInspectorClients::current().main;
    QMenu *tools = inspector ? inspector->contextualMenuForView(this) : nullptr;

    const QList<HitMenuRow> rows = buildMenuOfGraphicsUnderPoint(pointFromPixels(pixels));
    std::unique_ptr<QMenu> underMouse;
    if (!rows.isEmpty()) {
        underMouse = std::make_unique<QMenu>(LocalizedString(QStringLiteral("Graphics Under Mouse"), QStringLiteral("MenuStrings")));
        for (const HitMenuRow &row : rows) {
            const int tag = row.tag;
            underMouse->addAction(row.title, this, [this, tag] { hitGraphicsMenuAction(tag); });
        }
    }
    if (selectedGraphics(false).isEmpty())
        return underMouse;
    if (!tools)
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    menu->addActions(tools->actions());
    if (underMouse) {
        menu->addSeparator();
        // The submenu's item has no action and no key of its own; the menu owns the submenu.
        QMenu *submenu = underMouse.release();
        submenu->setParent(menu.get(), submenu->windowFlags());
        menu->addMenu(submenu);
    }
    return menu;
}

void ASGraphicView::contextMenuEvent(QContextMenuEvent *event)
{
    // Only a right-click (or the menu key) asks: Ctrl with the left button stays a Ctrl-click.
    std::unique_ptr<QMenu> menu = menuForEvent(event->pos());
    if (!menu) {
        event->ignore();
        return;
    }
    event->accept();
    menu->exec(event->globalPos());
}
