#include "HUDWindowController.h"

HUDWindowController::HUDWindowController(QObject *parent) : QObject(parent) {}

HUDWindowController::~HUDWindowController() = default;

void HUDWindowController::forceSelectCropTools(bool forceCropTools, bool showConstrainTools)
{
    m_forceCropTools = forceCropTools;
    m_showConstrainTools = showConstrainTools;
}

void HUDWindowController::setFreezeWindow(bool freeze)
{
    m_freezeWindow = freeze;
}
