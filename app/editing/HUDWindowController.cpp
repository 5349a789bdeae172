#include "HUDWindowController.h"

#include "StringForms.h"
#include "UserDefaults.h"

#include <QMenu>

HUDWindowController::HUDWindowController(QObject *parent) : QObject(parent) {}

HUDWindowController::HUDWindowController(int mode, QObject *parent) : QObject(parent), m_inspectorMode(mode) {}

HUDWindowController::~HUDWindowController() = default;

void HUDWindowController::setInspectorMode(int mode)
{
    if (m_inspectorMode == StandaloneMode || (mode != ContextualMode && mode != NonContextualMode))
        return;
    m_inspectorMode = mode;
}

void HUDWindowController::setToolsMenu(QMenu *menu)
{
    m_toolsMenu = menu;
}

QMenu *HUDWindowController::toolsMenu() const
{
    return qobject_cast<QMenu *>(m_toolsMenu.data());
}

void HUDWindowController::setStandaloneToolTag(int tag, const QPointF &origin)
{
    m_toolTag = tag;
    toolsPopupAction(tag);
    setWindowOrigin(origin);
    orderFront();
}

void HUDWindowController::toolsPopupAction(int tag)
{
    m_selectedToolsTag = tag;
    m_collapsed = false;
}

void HUDWindowController::collapseButtonAction()
{
    if (m_inspectorMode == StandaloneMode) {
        // Where it was is where the next standalone inspector opens.
        UserDefaults::standardUserDefaults().setString(stringFromPoint(m_windowOrigin), QStringLiteral("Standalone Inspector Location"));
        orderOut();
        emit standaloneInspectorClosed(this);
        return;
    }
    m_collapsed = !m_collapsed;
}

void HUDWindowController::forceOpen()
{
    if (m_inspectorMode != NonContextualMode)
        return;
    m_collapsed = false;
    orderFront();
}

void HUDWindowController::resetAndHide()
{
    m_selectedGraphicView = nullptr;
    orderOut();
}

void HUDWindowController::forceSelectCropTools(bool forceCropTools, bool showConstrainTools)
{
    m_forceCropTools = forceCropTools;
    m_showConstrainTools = showConstrainTools;
}

void HUDWindowController::setFreezeWindow(bool freeze)
{
    m_freezeWindow = freeze;
}
