#include "ASEditController.h"

#include "ASDocument.h"
#include "ASWindowHost.h"
#include "NotificationCenter.h"

#include <QApplication>
#include <QStyle>

ASEditController::ASEditController(QObject *parent) : QObject(parent) {}

ASEditController::~ASEditController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ASEditController::setWindowController(ASWindowHost *controller)
{
    m_windowController = controller;
    m_windowControllerObject = dynamic_cast<QObject *>(controller);
    observeDocument(document());
}

ASWindowHost *ASEditController::windowController() const
{
    return m_windowControllerObject ? m_windowController : nullptr;
}

ASDocument *ASEditController::document() const
{
    ASWindowHost *controller = windowController();
    return controller ? controller->document() : nullptr;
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

void ASEditController::setZoomFactor(double) {}

double ASEditController::scrollerWidth()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}
