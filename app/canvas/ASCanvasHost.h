#pragma once
// What the page canvas asks of the main window controller that it shows a page for: the window
// controller implements it. The canvas reads the zoom at every use and never keeps it.
//
// The open page (ASOpenPageHost) and the page background (ASPageBackground) are declared once, below
// every role that needs them: the page background is drawn by the window because it alone knows which
// document is drawn (the one being printed while a print runs, else the open page) and whether the
// drawing goes to the screen; the canvas only says where.
#include "ASOpenPageHost.h"
#include "ASPageBackground.h"

#include <QStringList>
#include <Qt>

class QObject;

class ASCanvasHost : public virtual ASOpenPageHost, public virtual ASPageBackground
{
public:
    // The edit area's zoom (1.0 = 100 %).
    virtual double zoomFactor() const = 0;
    // Whether the page shown is a two-page spread (its fold line is drawn).
    virtual bool selectedPageIsSpread() const = 0;

    // The edit area's tools the press dispatch asks about: text mode (every press goes to the text
    // being edited first) and bezier mode (presses add points to the curve being drawn). A controller
    // without those tools answers NO.
    virtual bool textMode() const { return false; }
    virtual bool bezierMode() const { return false; }
    // Leaving bezier mode also ends the canvas's drawing of its curve (setEditingBezierGraphic(nullptr)).
    virtual void setBezierMode(bool) {}
    // The modifier keys as they are now, each time one goes down or up over the canvas.
    virtual void processFlagsChanged(Qt::KeyboardModifiers) {}
    // A crop began or ended on the canvas: what the window offers for the selection may change with it.
    virtual void cropModeChanged() {}
    // The page background's image settings sheet (a kit paper just became the background).
    virtual void backgroundImageSheetAction(QObject *sender) { (void)sender; }
    // Whether a drag's source widget is one of the libraries' grids or the text drawer's table, whose
    // graphics are inserted as library graphics. Drags from elsewhere (and constructed events, which
    // have no source) answer NO.
    virtual bool dragSourceIsLibrary(const QObject *source) const { (void)source; return false; }
    // The folders whose image files pasted graphics may name (the album library); a path elsewhere
    // is cut down to its name in the page.
    virtual QStringList pastedImageFolders() const { return {}; }
};
