// What the page canvas asks of its window controller about the edit area's tools: whether a text box
// is being edited, leaving curve drawing, and the modifier keys as they change over the canvas.
#include "ASWindowController.h"

#include "ASDrawerController.h"
#include "ASEditController.h"
#include "ASGraphicView.h"


bool ASWindowController::textMode() const
{
    // Text is edited only on the page's canvas, which exists in design mode alone; a text mode the
    // edit area kept from before is not in force while another mode is shown.
    if (m_windowMode != DesignMode)
        return false;
    const ASEditController *edit = editController();
    return edit && edit->textMode();
}

void ASWindowController::setBezierMode(bool on)
{
    m_bezierMode = on;
    if (on)
        return;
    // Leaving the mode ends the point editing of the curve being drawn and closes its status window.
    if (ASEditController *edit = editController())
        if (ASGraphicView *canvas = edit->selectedGraphicView())
            canvas->setEditingBezierGraphic(nullptr);
}

void ASWindowController::graphicWasRemoved()
{
    if (bezierMode())
        setBezierMode(false);
}

void ASWindowController::processFlagsChanged(Qt::KeyboardModifiers modifiers)
{
    ASEditController *edit = editController();
    if (!edit)
        return;
    // Shift shows the detail thumbnails: told every time it is reported down, and once when it goes up.
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        m_showingDetailThumbnails = true;
        edit->setShiftKeyDown(true);
        if (m_graphicsDrawer)
            m_graphicsDrawer->setShiftKeyDown(true);
    } else if (m_showingDetailThumbnails) {
        m_showingDetailThumbnails = false;
        edit->setShiftKeyDown(false);
        if (m_graphicsDrawer)
            m_graphicsDrawer->setShiftKeyDown(false);
    }
}
