#include "ASEditController.h"

#include "ASDocument.h"
#include "ASWindowController.h"
#include "NotificationCenter.h"

ASEditController::ASEditController(QObject *parent) : QObject(parent) {}

ASEditController::~ASEditController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ASEditController::setWindowController(ASWindowController *controller)
{
    m_windowController = controller;
    observeDocument(document());
}

ASWindowController *ASEditController::windowController() const
{
    return m_windowController.data();
}

ASDocument *ASEditController::document() const
{
    return m_windowController ? m_windowController->document() : nullptr;
}

void ASEditController::observeDocument(const ASDocument *document)
{
    if (document == m_observedDocument)
        return;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(this, ASDocument::RedrawGraphicViewsNotification);
    m_observedDocument = document;
    // Only the bound document's redraws concern this edit area; with none, observe nothing at all
    // rather than every document's.
    if (document)
        center.addObserver(this, ASDocument::RedrawGraphicViewsNotification, document,
                           [this](const Notification &) { redrawGraphicViews(); });
}

void ASEditController::updateView()
{
    observeDocument(document());
}

void ASEditController::invalidateGraphic(ASGraphic *, int) {}

void ASEditController::scrollerFrameChanged(QObject *) {}
