#include "ASWindowController.h"

#include "ASDocument.h"
#include "ASEditController.h"

ASWindowController::ASWindowController(QObject *parent) : QObject(parent) {}

ASWindowController::~ASWindowController()
{
    if (m_document)
        m_document->removeWindowController(this);
}

ASDocument *ASWindowController::document() const
{
    return m_document.data();
}

void ASWindowController::setDocument(ASDocument *document)
{
    if (m_document != document) {
        if (m_document)
            m_document->removeWindowController(this);
        m_document = document;
        if (document)
            document->addWindowController(this);
    }
    setupForDocument();
}

void ASWindowController::setupForDocument()
{
    if (m_windowMode == DesignMode && m_editController)
        m_editController->updateView();
}

ASEditController *ASWindowController::editController() const
{
    return m_editController.data();
}

void ASWindowController::setEditController(ASEditController *controller)
{
    m_editController = controller;
}

ASDocument *ASWindowController::printingDocument() const
{
    return m_printingDocument.data();
}

void ASWindowController::setPrintingDocument(ASDocument *document)
{
    m_printingDocument = document;
}

void ASWindowController::deselectAll()
{
    if (m_windowMode == DesignMode && m_editController)
        m_editController->deselectAll();
}

void ASWindowController::invalidateGraphic(ASGraphic *graphic, int page)
{
    if (m_editController && drawsToScreen())
        m_editController->invalidateGraphic(graphic, page);
}

void ASWindowController::refreshWindow()
{
    if (m_editController)
        m_editController->scrollerFrameChanged(nullptr);
}

bool ASWindowController::layerAtIndexIsVisible(int index)
{
    if (ASDocument *printing = m_printingDocument.data())
        return printing->layerAtIndexIsVisible(index);
    if (ASDocument *document = m_document.data())
        return document->layerAtIndexIsVisible(index);
    return true;
}

void ASWindowController::setBezierMode(bool on)
{
    m_bezierMode = on;
}

bool ASWindowController::continueOpeningDocument(const QString &path)
{
    if (m_loadingPage)
        return true;
    openFiles(QStringList{path});
    return false;
}

void ASWindowController::openFiles(const QStringList &) {}
