#include "ASEditController.h"

#include "ASDocument.h"
#include "ASGraphicView.h"
#include "HUDWindowController.h"
#include "ScrollView.h"
#include "WindowUpdates.h"
#include "ASWindowHost.h"
#include "NotificationCenter.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

ASEditController::ASEditController(QObject *parent) : QObject(parent)
{
    WindowUpdates::install();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, ASGraphicView::SelectionDidChangeNotification, nullptr,
                       [this](const Notification &n) { selectionDidChange(n); });
    center.addObserver(this, WindowUpdates::WindowDidUpdateNotification, nullptr,
                       [this](const Notification &n) { windowDidUpdate(&n); });
}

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

void ASEditController::showPageInView(QWidget *superview, const QRect &frame)
{
    if (!m_mainView)
        m_mainView = new QWidget(superview);
    else if (m_mainView->parentWidget() != superview)
        m_mainView->setParent(superview);
    m_mainView->setGeometry(frame);
    m_mainView->show();
}

void ASEditController::setMainInspector(HUDWindowController *inspector)
{
    m_mainInspector = inspector;
}

void ASEditController::setStandaloneInspectors(const QList<HUDWindowController *> &inspectors)
{
    m_standaloneInspectors.clear();
    for (HUDWindowController *inspector : inspectors)
        m_standaloneInspectors.append(inspector);
}

QList<HUDWindowController *> ASEditController::inspectors() const
{
    QList<HUDWindowController *> all;
    if (m_mainInspector)
        all.append(m_mainInspector);
    for (const QPointer<HUDWindowController> &inspector : m_standaloneInspectors)
        if (inspector)
            all.append(inspector);
    return all;
}

QWidget *ASEditController::editAreaWindow() const
{
    if (ScrollView *view = scrollView())
        return view->window();
    return m_mainView ? m_mainView->window() : nullptr;
}

void ASEditController::selectionDidChange(const Notification &notification)
{
    // The canvas posts itself; a canvas of another document is no concern of these inspectors.
    const ASGraphicView *canvas = notification.objectAs<ASGraphicView>();
    if (!canvas || !document() || canvas->document() != document())
        return;
    m_needsUpdate = true;
}

void ASEditController::windowDidUpdate(const Notification *notification)
{
    if (!m_needsUpdate)
        return;
    if (notification && notification->object() != editAreaWindow())
        return;
    m_needsUpdate = false;
    for (HUDWindowController *inspector : inspectors())
        inspector->updateFromGraphicView(selectedGraphicView());
}
