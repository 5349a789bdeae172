#pragma once
// What the edit area asks of the main window controller that it is handed (ASEditController::
// setWindowController): the window's roles for the page document and for the canvases the edit area
// makes (it hands itself on to them as their ASCanvasHost), the zoom slider, actual size when the
// page's dimensions change, and the two windows the edit area's pop-ups open, the preferences on a
// named pane and the layers window. Those windows belong to the shell; a controller without them
// leaves the calls empty.
#include "ASCanvasHost.h"
#include "ASWindowHost.h"
#include "ASZoomSliderHost.h"

#include <QString>

class ASEditController;
class QObject;

class ASEditAreaHost : public ASWindowHost, public ASCanvasHost, public ASZoomSliderHost
{
public:
    virtual void zoomToActualSize(QObject *sender) = 0;
    // "Other..." in the image-quality pop-up: the preferences window on that pane.
    virtual void selectPrefPaneNamed(const QString &name) { (void)name; }
    // "Edit Layers..." in the layer pop-up: the layers window for the edit area's document.
    virtual void showLayersWindow(ASEditController *editController) { (void)editController; }
};
