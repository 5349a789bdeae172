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
class QWidget;

class ASEditAreaHost : public ASWindowHost, public ASCanvasHost, public ASZoomSliderHost
{
public:
    virtual void zoomToActualSize(QObject *sender) = 0;
    // "Other..." in the image-quality pop-up: the preferences window on that pane.
    virtual void selectPrefPaneNamed(const QString &name) { (void)name; }
    // "Edit Layers..." in the layer pop-up: the layers window for the edit area's document.
    virtual void showLayersWindow(ASEditController *editController) { (void)editController; }

    // The drawer column beside the edit area, which the edit area's toggleDrawer opens and closes
    // around the drawer it shows (its openDrawerIndex is already the new one when it is told).
    virtual void setDrawerColumnOpen(bool open) { (void)open; }
    // The view the open drawer's view fills; null for a controller without the column.
    virtual QWidget *drawerSuperview() const { return nullptr; }
    // The view of drawer 0 (graphics), 2 (Favorites) or 3 (text), its controller made on first use and
    // handed the edit area; the edit area keeps it and places it in the column. Null for a drawer the
    // controller does not have.
    virtual QWidget *drawerView(int drawer, ASEditController *editController)
    {
        (void)drawer;
        (void)editController;
        return nullptr;
    }
    // The column takes the width the drawer keeps.
    virtual void updateDrawerWidth(int drawer) { (void)drawer; }
    // The graphics drawer's mode (2 photos, 3 kits) and, in the kits mode, the kit image type it shows
    // ("Paper", or an alphabet's letter); a controller without the drawer leaves it.
    virtual void setGraphicsDrawerMode(int mode, const QString &kitImageType)
    {
        (void)mode;
        (void)kitImageType;
    }
};
