/*
 * Carries what the panels share: the lazily made view, the bound canvas, and the path from
 * selection to controls and back. update reads the canvas's selection and hands it to the
 * subclass's showSelection, or turns the controls off when it is empty. applyChange goes the other
 * way, running an edit over the same selection inside one undo group and then calling update.
 */
#include "ASInspectorPanel.h"

#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "LocalizedString.h"
#include "UndoManager.h"

#include <QWidget>

ASInspectorPanel::ASInspectorPanel(int toolTag, QObject *parent) : QObject(parent), m_toolTag(toolTag) {}

ASInspectorPanel::~ASInspectorPanel() = default;

QWidget *ASInspectorPanel::view()
{
    if (!m_view) {
        // m_view is set before update, which needs it to switch the controls on or off. It is a
        // guarded pointer, so a view its owner has deleted is made anew at the next call.
        m_view = makeView();
        update();
    }
    return m_view.data();
}

ASGraphicView *ASInspectorPanel::selectedGraphicView() const
{
    return m_canvas.data();
}

void ASInspectorPanel::setSelectedGraphicView(ASGraphicView *view)
{
    m_canvas = view;
}

void ASInspectorPanel::updateFromGraphicView(ASGraphicView *view)
{
    setSelectedGraphicView(view);
    update();
}

GraphicList ASInspectorPanel::selectedGraphics() const
{
    return m_canvas ? m_canvas->selectedGraphics(false) : GraphicList();
}

void ASInspectorPanel::update()
{
    const GraphicList selection = selectedGraphics();
    setControlsEnabled(!selection.isEmpty());
    if (selection.isEmpty()) {
        showNothing();
        return;
    }
    ++m_updateCount;
    // This can run before the view exists, when a canvas is bound first, so a subclass must allow
    // for controls that are still null.
    showSelection(selection);
}

void ASInspectorPanel::setControlsEnabled(bool enabled)
{
    if (m_view)
        m_view->setEnabled(enabled);
}

UndoManager *ASInspectorPanel::undoManager() const
{
    ASDocument *document = m_canvas ? m_canvas->document() : nullptr;
    return document ? document->undoManager() : nullptr;
}

bool ASInspectorPanel::applyChange(const QString &actionKey, const std::function<void(ASGraphic &)> &change, bool refresh)
{
    const GraphicList selection = selectedGraphics();
    if (selection.isEmpty() || !change)
        return false;
    UndoManager *undo = undoManager();
    if (undo) {
        // What the same event registered before (a selection change) stays a step of its own.
        undo->closeEventGroup();
        undo->beginUndoGrouping();
    }
    for (const GraphicPtr &graphic : selection)
        change(*graphic);
    if (undo) {
        if (!actionKey.isEmpty())
            undo->setActionName(LocalizedString(actionKey, QStringLiteral("UndoStrings")));
        undo->endUndoGrouping();
    }
    // The panel shows what it made; so do the other panels, told by the graphics' own change.
    if (refresh)
        update();
    return true;
}

void ASInspectorPanel::deferTextEntry(QLineEdit *field, std::function<void()> action)
{
    // ASLineColorPanel calls this from makeView, so the host must be set before view() is first
    // called; otherwise its typing is not deferred.
    if (m_host)
        m_host->deferTextEntry(field, std::move(action));
}

void ASInspectorPanel::setUndoActionName(const QString &actionKey) const
{
    if (UndoManager *undo = undoManager())
        undo->setActionName(LocalizedString(actionKey, QStringLiteral("UndoStrings")));
}
