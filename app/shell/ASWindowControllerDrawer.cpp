// The window controller's graphics drawer: made the first time drawer 0 opens (or a kit file comes
// in) and kept; shown in the drawer column while drawer 0 is the open drawer, with the edit area
// handed to it each time; and the way kit files from the desktop, the command line and the album
// library reach the kit browser.
#include "ASWindowController.h"

#include "ASDrawerController.h"
#include "ASEditController.h"
#include "ASMainWindow.h"

#include <QLabel>

ASDrawerController &ASWindowController::ensureGraphicsDrawer()
{
    if (!m_graphicsDrawer)
        m_graphicsDrawer = std::make_unique<ASDrawerController>();
    return *m_graphicsDrawer;
}

void ASWindowController::showGraphicsDrawerIfOpen()
{
    if (!m_window)
        return;
    const bool open = m_openDrawerIndex == 0;
    if (!open) {
        if (m_graphicsDrawer && m_graphicsDrawer->mainView())
            m_graphicsDrawer->mainView()->hide();
        m_window->drawerTitle->show();
        return;
    }
    ASDrawerController &drawer = ensureGraphicsDrawer();
    drawer.setEditController(editController());
    drawer.placeInView(m_window->drawerSuperview);
    m_window->drawerTitle->hide();
    drawer.setOutlineHeightFromPreferences();
}

void ASWindowController::setGraphicsDrawerMode(int mode, const QString &kitImageType)
{
    ASDrawerController &drawer = ensureGraphicsDrawer();
    drawer.setMode(mode);
    if (mode == 3 && !kitImageType.isEmpty())
        drawer.selectTessakitImageType(kitImageType);
}

void ASWindowController::backgroundImageSheetAction(QObject *)
{
    if (ASEditController *edit = editController())
        edit->backgroundImageSheetAction();
}

void ASWindowController::importTessakit(const QString &path, int index, int count)
{
    openGraphicsDrawer();
    ensureGraphicsDrawer().importTessakit(path, index, count);
}
