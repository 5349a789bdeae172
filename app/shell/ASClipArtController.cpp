/*
 * Asks the edit controller for the zoom and page rectangle on each call, using the inherited
 * answers without one.
 */
#include "ASClipArtController.h"

#include "ASEditController.h"

double ASClipArtController::zoomFactor() const
{
    return editController() ? editController()->zoomFactor() : ASFolderImageBrowser::zoomFactor();
}

QRectF ASClipArtController::topPageRect() const
{
    return editController() ? editController()->topPageRect() : ASFolderImageBrowser::topPageRect();
}
