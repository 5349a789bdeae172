// The main window controller's composition: the album library, export and print, and templates made
// and handed their interfaces; the page document attached; and the roles the page document, the canvas
// and the renderer ask of the window.
#include "ASWindowController.h"

#include "ASAlbumLibraryController.h"
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASDrawerController.h"
#include "ASEditController.h"
#include "ASExportController.h"
#include "ASMainWindow.h"
#include "ASPageView.h"
#include "ASTemplateController.h"

#include <QRectF>

#include <algorithm>

ASWindowController::ASWindowController(QObject *parent)
    : QObject(parent), m_library(std::make_unique<ASAlbumLibraryController>(*this)),
      m_export(std::make_unique<ASExportController>(*m_library, m_background)),
      m_templates(std::make_unique<ASTemplateController>(*m_library))
{
}

ASWindowController::~ASWindowController()
{
    if (m_window)
        teardown();
    // The Get Info sheet and the edit area live in the window: they go first, while the window's
    // views they keep (the sheet's panel, the open drawer whose width is saved) still stand.
    m_library->releaseGetInfo();
    m_graphicsDrawer.reset();
    delete m_editController.data();
    m_window.reset();
    // Its canvases report to this controller: they go with it, not on a later pass.
    delete m_closingWindow.data();
    if (m_document) {
        m_document->removePageObserver(this);
        m_document->removeWindowHost(this);
    }
}

void ASWindowController::installDocumentWindowControllers()
{
    ASApplicationContext::current().makeWindowControllerForDocument = [](ASDocument *document) {
        auto *controller = new ASWindowController(document);
        controller->setDocument(document);
    };
}

ASDocument *ASWindowController::document() const
{
    return m_document.data();
}

void ASWindowController::setDocument(ASDocument *document)
{
    if (m_document != document) {
        if (m_document) {
            m_document->removePageObserver(this);
            m_document->removeWindowHost(this);
        }
        m_document = document;
        if (document) {
            document->addWindowHost(this, this);
            document->addPageObserver(this);
        }
    }
    setupForDocument();
}

void ASWindowController::setupForDocument()
{
    if (m_windowMode != DesignMode || !m_editController)
        return;
    m_editController->updateView();
    // The backdrop's paper takes the page's background colour when the page draws one.
    if (ASPageView *backdrop = m_editController->pageView()) {
        const ASDocument *page = m_document.data();
        const bool coloured = page && page->drawBackgroundColor() && page->backgroundColor().isValid();
        backdrop->setPageColor(coloured ? page->backgroundColor() : QColor(Qt::white));
    }
}

ASEditController *ASWindowController::editController() const
{
    return m_editController.data();
}

void ASWindowController::setEditController(ASEditController *controller)
{
    m_editController = controller;
    if (m_graphicsDrawer)
        m_graphicsDrawer->setEditController(controller);
}

ASRenderContactServer *ASWindowController::renderContactServer()
{
    return m_export.get();
}

void ASWindowController::printOpDidRun()
{
    m_export->printOpDidRun();
}

void ASWindowController::deselectAll()
{
    if (m_windowMode == DesignMode && m_editController)
        m_editController->deselectAll();
}

void ASWindowController::graphicChanged(ASGraphic *graphic, ASGraphicChange change, const QRectF &, int)
{
    // A graphic edited in place that left its page is no longer the canvas's to edit.
    ASPageCanvas *pageCanvas = m_library->pageCanvas();
    if (change == ASGraphicChange::Removed && pageCanvas && graphic && pageCanvas->editingGraphic() == graphic
        && m_document) {
        bool onPage = false;
        for (int p = 0; p < m_document->numPages() && !onPage; ++p)
            for (const GraphicList &layer : m_document->graphicsOnPage(p))
                onPage = onPage || std::any_of(layer.begin(), layer.end(), [graphic](const GraphicPtr &held) { return held.get() == graphic; });
        if (!onPage)
            pageCanvas->forgetEditingGraphic();
    }
}

void ASWindowController::refreshWindow()
{
    if (m_editController)
        m_editController->scrollerFrameChanged(nullptr);
}

bool ASWindowController::selectedPageIsSpread() const
{
    return m_library->selectedPageIsSpread();
}

bool ASWindowController::continueOpeningDocument(const QString &path)
{
    if (m_loadingPage)
        return true;
    openFiles(QStringList{path});
    return false;
}

// ---- The page background

ASDocument *ASWindowController::backgroundDocument() const
{
    ASDocument *printing = m_export->printingDocument();
    return printing ? printing : m_document.data();
}

void ASWindowController::drawBackgroundColor(QPainter *painter, const QRectF &rect)
{
    m_background.drawBackgroundColor(painter, rect);
}

void ASWindowController::drawBackgroundImage(QPainter *painter, const QRectF &rect, const QRectF &viewBounds)
{
    m_background.drawBackgroundImage(painter, rect, viewBounds);
}
