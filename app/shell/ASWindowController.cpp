#include "ASWindowController.h"

#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGetInfoController.h"
#include "ASMainWindow.h"
#include "ASPageView.h"
#include "ASTemplateChooser.h"
#include "PainterStateGuard.h"
#include "PdfPicture.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>

ASWindowController::ASWindowController(QObject *parent) : QObject(parent) {}

ASWindowController::~ASWindowController()
{
    if (m_window)
        teardown();
    // The Get Info sheet and the edit area live in the window: they go first, while the window's
    // views they keep (the sheet's panel, the open drawer whose width is saved) still stand.
    m_getInfo.reset();
    delete m_editController.data();
    m_window.reset();
    // Its canvases report to this controller: they go with it, not on a later pass.
    delete m_closingWindow.data();
    if (m_document) {
        m_document->removePageObserver(this);
        m_document->removeWindowController(this);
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
            m_document->removeWindowController(this);
        }
        m_document = document;
        if (document) {
            document->addWindowController(this);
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

void ASWindowController::graphicChanged(ASGraphic *graphic, ASGraphicChange change, const QRectF &, int)
{
    // A graphic edited in place that left its page is no longer the canvas's to edit.
    if (change == ASGraphicChange::Removed && m_pageCanvas && graphic && m_pageCanvas->editingGraphic() == graphic
        && m_document) {
        bool onPage = false;
        for (int p = 0; p < m_document->numPages() && !onPage; ++p)
            for (const GraphicList &layer : m_document->graphicsOnPage(p))
                onPage = onPage || std::any_of(layer.begin(), layer.end(), [graphic](const GraphicPtr &held) { return held.get() == graphic; });
        if (!onPage)
            m_pageCanvas->forgetEditingGraphic();
    }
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

bool ASWindowController::selectedPageIsSpread() const
{
    const int page = selectedPageIndex();
    return !m_pageSpreadsArray.isEmpty() && page >= 0 && page < m_pageSpreadsArray.size() && m_pageSpreadsArray.at(page);
}

bool ASWindowController::continueOpeningDocument(const QString &path)
{
    if (m_loadingPage)
        return true;
    openFiles(QStringList{path});
    return false;
}

// ---- Page background

namespace {
constexpr double kPlaceholderLabelInset = 18.0;
constexpr double kPlaceholderLabelPointSize = 24.0;

// The picture at its own size in points, drawn stretched over target.
void drawBackgroundPicture(QPainter *painter, const QImage &image, const PdfPicture &pdf, const QRectF &target)
{
    if (!pdf.isNull())
        pdf.draw(painter, target);
    else
        painter->drawImage(target, image);
}

// Repeats the picture over the page, starting at its top-left corner.
void tileBackgroundPicture(QPainter *painter, const QImage &image, const PdfPicture &pdf, const QSizeF &own,
                           const QRectF &page, const QRectF &area)
{
    QImage tile = image;
    if (!pdf.isNull()) {
        // Rendered once for the device pixels a tile covers, not once per tile.
        const QTransform device = painter->deviceTransform();
        const qreal scale = std::clamp(std::hypot(device.m11(), device.m12()), 0.01, 64.0);
        tile = pdf.render(0, scale);
        if (tile.isNull())
            return;
        tile.setDevicePixelRatio(tile.width() / own.width());
    }
    const qreal ratio = tile.devicePixelRatio();
    QBrush brush(tile);
    brush.setTransform(QTransform().translate(page.x(), page.y()).scale(1.0 / ratio, 1.0 / ratio));
    painter->fillRect(area, brush);
}

void drawPlaceholderLabel(QPainter *painter, const ASDocument &document, const QRectF &page)
{
    const QString label = document.placeholderLabel();
    if (label.isEmpty())
        return;
    const PainterStateGuard saved(painter);
    QFont font(QStringLiteral("Helvetica"));
    font.setPointSizeF(kPlaceholderLabelPointSize);
    painter->setFont(font);
    const QColor color = document.placeholderLabelColor();
    painter->setPen(color.isValid() ? color : QColor(128, 128, 128));
    QRectF frame = page;
    if (document.placeholderLabelIsVertical()) {
        // The page's frame seen by text running bottom to top.
        painter->translate(page.center());
        painter->rotate(-90.0);
        frame = QRectF(-page.height() / 2.0, -page.width() / 2.0, page.height(), page.width());
    }
    frame.adjust(kPlaceholderLabelInset, kPlaceholderLabelInset, -kPlaceholderLabelInset, -kPlaceholderLabelInset);
    Qt::Alignment alignment = Qt::AlignCenter;
    switch (document.placeholderLabelPosition()) {
    case 1: alignment = Qt::AlignTop | Qt::AlignHCenter; break;
    case 2: alignment = Qt::AlignBottom | Qt::AlignHCenter; break;
    case 3: alignment = Qt::AlignLeft | Qt::AlignVCenter; break;
    case 4: alignment = Qt::AlignRight | Qt::AlignVCenter; break;
    default: break;
    }
    painter->drawText(frame, int(alignment) | Qt::TextWordWrap, label);
}
} // namespace

void ASWindowController::drawBackgroundColor(QPainter *painter, const QRectF &rect)
{
    if (!painter)
        return;
    ASDocument *document = m_printingDocument ? m_printingDocument.data() : m_document.data();
    QColor fill(Qt::white);
    if (document && document->backgroundColor().isValid()
        && ((document->drawBackgroundColor() && drawsToScreen()) || document->printBackgroundColor()))
        fill = document->backgroundColor();
    painter->fillRect(rect, fill);
}

void ASWindowController::drawBackgroundImage(QPainter *painter, const QRectF &rect, const QRectF &viewBounds)
{
    ASDocument *document = m_printingDocument ? m_printingDocument.data() : m_document.data();
    if (!painter || !document)
        return;
    const QRectF area = rect.intersected(viewBounds);
    if (area.isEmpty())
        return;
    const PainterStateGuard clipped(painter);
    painter->setClipRect(area, Qt::IntersectClip);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    const QImage image = document->backgroundImage();
    const PdfPicture pdf = document->backgroundPdfPicture();
    const QSizeF own = !pdf.isNull() ? pdf.pageSize(0) : QSizeF(image.size()) / image.devicePixelRatio();
    if ((!pdf.isNull() || !image.isNull()) && own.width() > 0 && own.height() > 0) {
        const PainterStateGuard faded(painter);
        painter->setOpacity(painter->opacity() * std::clamp(document->backgroundImageTransparency(), 0.0, 1.0));
        const QRectF &page = viewBounds;
        switch (document->backgroundImageScaling()) {
        case ASDocument::BackgroundCentered:
            drawBackgroundPicture(painter, image, pdf, QRectF(page.center() - QPointF(own.width(), own.height()) / 2.0, own));
            break;
        case ASDocument::BackgroundStretched:
            drawBackgroundPicture(painter, image, pdf, page);
            break;
        case ASDocument::BackgroundFitted: {
            const double k = std::min(page.width() / own.width(), page.height() / own.height());
            const QSizeF size = own * k;
            drawBackgroundPicture(painter, image, pdf, QRectF(page.center() - QPointF(size.width(), size.height()) / 2.0, size));
            break;
        }
        default:
            tileBackgroundPicture(painter, image, pdf, own, page, area);
            break;
        }
    }
    if (document->hasBackgroundPlaceholder())
        drawPlaceholderLabel(painter, *document, viewBounds);
}
