// The main window's part in the Layers window: it opens it for the edit area and rebinds it to each
// page opened while it shows.
#include "ASWindowController.h"

#include "ASEditController.h"
#include "ASLayersController.h"

void ASWindowController::showLayersWindow(ASEditController *editController)
{
    ASLayersController::shared().showWindowForEditController(editController);
}

void ASWindowController::layersWindowFollowPage()
{
    ASLayersController *layers = ASLayersController::sharedIfMade();
    if (!layers || !layers->isWindowVisible())
        return;
    layers->setEditController(editController());
    layers->setDocument(document());
}
