#include "ASEditController.h"

#include "ASCanvasHost.h"
#include "ASDocument.h"
#include "ASEditAreaLayout.h"
#include "ASGraphic.h"
#include "ASPageView.h"
#include "ASZoomScrollView.h"
#include "ASZoomScale.h"
#include "ASZoomSliderHost.h"
#include "ASRulerView.h"
#include "PopUpImageButton.h"
#include "RulerView.h"
#include "ASGraphicView.h"
#include "HUDWindowController.h"
#include "ScrollView.h"
#include "UserDefaults.h"
#include "WindowUpdates.h"
#include "ASWindowHost.h"
#include "NotificationCenter.h"

#include <QApplication>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <QWidget>

namespace {
const char *const AppliedZoomProperty = "albumoraAppliedZoom";
}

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
    updateViewForPaperSize(paperSize(), numberOfSubpages());
}

void ASEditController::invalidateGraphic(ASGraphic *, int) {}

void ASEditController::scrollerFrameChanged(QObject *)
{
    scrollerFrameChangedForPaperSize(paperSize(), numberOfSubpages());
}

void ASEditController::setZoomFactor(double zoom)
{
    if (!m_pageView)
        return;
    const QSizeF oldBounds = m_pageView->bounds().size();
    const QRectF oldVisible = m_scrollView->documentVisibleRect();
    ASDocument *doc = document();
    for (int page = 0; page < m_graphicViews.size(); ++page) {
        ASGraphicView *canvas = m_graphicViews[page];
        if (!canvas)
            continue;
        // A canvas's bounds are its frame over the zoom it reads from the window controller at every
        // use, so frame and bounds always agree; what tells a canvas that is already at this zoom is
        // the zoom it was last given. Its frame comes from the layout below.
        if (canvas->property(AppliedZoomProperty).toDouble() == zoom)
            continue;
        canvas->setProperty(AppliedZoomProperty, zoom);
        canvas->setNeedsDisplay();
        if (doc && page < doc->graphicsArray().size())
            for (const auto &layer : doc->graphicsArray()[page])
                for (const GraphicPtr &graphic : layer)
                    graphic->setZoomFactor(zoom);
    }
    m_pageView->setPageSize(ASEditAreaLayout::scaledPageSize(paperSize(), zoom), numberOfSubpages(), 1);
    scrollerFrameChanged(nullptr);
    m_scrollView->setZoomPercent(ASZoomScale::zoomPercent(zoom));
    const QPointF origin = ASEditAreaLayout::centreKeepingScrollPoint(oldVisible, oldBounds, m_pageView->bounds().size());
    // The backdrop's units run upward from its bottom; the scroll view takes the visible area's top
    // left corner.
    m_scrollView->scrollToPoint(QPointF(origin.x(), origin.y() + oldVisible.height()));
}

double ASEditController::scrollerWidth()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void ASEditController::showPageInView(QWidget *superview, const QRect &frame)
{
    if (!m_mainView) {
        m_mainView = new QWidget(superview);
        buildViews();
    } else if (m_mainView->parentWidget() != superview)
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

void ASEditController::buildViews()
{
    auto *layout = new QVBoxLayout(m_mainView);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollView = new ASZoomScrollView(m_mainView);
    layout->addWidget(m_scrollView);
    m_pageView = new ASPageView;
    m_scrollView->setDocumentView(m_pageView);
    auto *canvas = new ASGraphicView(m_pageView);
    if (auto *host = dynamic_cast<ASCanvasHost *>(windowController()))
        canvas->setWindowController(host);
    canvas->show();
    m_graphicViews = {canvas};
    changeDisplayUnits(nullptr);
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("ASUnitsTypeChanged"), nullptr,
                                                    [this](const Notification &n) { changeDisplayUnits(&n); });
    m_scrollView->setZoomPopupAction([this](QObject *) {
        const int item = m_scrollView->zoomPopupButton()->currentIndex();
        if (auto *host = dynamic_cast<ASZoomSliderHost *>(windowController()); host && item >= 0
            && item < ASZoomScale::ZoomPopupPercentItemCount)
            host->setZoomSliderValue(ASZoomScale::zoomPopupSliderPosition(item));
    });
}

ASPageView *ASEditController::pageView() const
{
    return m_pageView;
}

ScrollView *ASEditController::scrollView() const
{
    return m_scrollView;
}

QList<ASGraphicView *> ASEditController::graphicViews() const
{
    QList<ASGraphicView *> views;
    for (const QPointer<ASGraphicView> &view : m_graphicViews)
        if (view)
            views.append(view);
    return views;
}

ASGraphicView *ASEditController::selectedGraphicView() const
{
    const QList<ASGraphicView *> views = graphicViews();
    return views.isEmpty() ? nullptr : views.first();
}

double ASEditController::zoomFactor() const
{
    auto *host = dynamic_cast<ASCanvasHost *>(windowController());
    return host ? host->zoomFactor() : 1.0;
}

QSizeF ASEditController::paperSize() const
{
    const ASDocument *doc = document();
    return doc ? doc->documentSize() : ASDocument::defaultPaperSize();
}

QRectF ASEditController::topPageRect() const
{
    return m_pageView ? m_pageView->pageRectForPageNum(0, ASEditAreaLayout::pageGap(zoomFactor())) : QRectF();
}

namespace {
ASEditAreaLayout::Room roomOf(const QWidget *mainView, const ScrollView *scroll)
{
    ASEditAreaLayout::Room room;
    room.editAreaSize = mainView ? QSizeF(mainView->size()) : QSizeF();
    room.scrollerWidth = ASEditController::scrollerWidth();
    if (scroll && scroll->rulersVisible()) {
        auto *self = const_cast<ScrollView *>(scroll);
        if (RulerView *vertical = self->verticalRulerView())
            room.verticalRuler = vertical->ruleThickness();
        if (RulerView *horizontal = self->horizontalRulerView())
            room.horizontalRuler = horizontal->ruleThickness() + horizontal->reservedThicknessForMarkers();
    }
    return room;
}
} // namespace

void ASEditController::scrollerFrameChangedForPaperSize(const QSizeF &paper, int subpages)
{
    if (!m_pageView)
        return;
    const double zoom = zoomFactor();
    const QSizeF backdrop = ASEditAreaLayout::backdropSize(paper, subpages, zoom, roomOf(m_mainView, m_scrollView));
    m_pageView->resize(backdrop.toSize());
    m_pageView->setNeedsDisplay();
    const double gap = ASEditAreaLayout::pageGap(zoom);
    const QRectF page0 = m_pageView->pageRectForPageNum(0, gap);
    const QRectF last = m_pageView->pageRectForPageNum(subpages - 1, gap);
    if (m_scrollView->rulersVisible()) {
        for (RulerView *ruler : {m_scrollView->horizontalRulerView(), m_scrollView->verticalRulerView()})
            if (auto *zoomRuler = dynamic_cast<ASRulerView *>(ruler))
                zoomRuler->setZoomFactor(zoom);
        if (RulerView *horizontal = m_scrollView->horizontalRulerView())
            horizontal->setOriginOffset(ASEditAreaLayout::horizontalRulerOrigin(page0));
        if (RulerView *vertical = m_scrollView->verticalRulerView())
            vertical->setOriginOffset(ASEditAreaLayout::verticalRulerOrigin(page0));
    }
    const QList<ASGraphicView *> canvases = graphicViews();
    const QList<QRectF> frames = ASEditAreaLayout::canvasFrames(int(canvases.size()), backdrop, page0, paper, zoom);
    for (int i = 0; i < canvases.size(); ++i) {
        // The frames are in the backdrop's upward units; widgets are placed from the top.
        const QRectF f = frames[i];
        canvases[i]->setGeometry(QRect(int(f.x()), int(backdrop.height() - f.y() - f.height()), int(f.width()), int(f.height())));
        canvases[i]->setVisiblePageRect(last);
        canvases[i]->setNumSubpages(subpages, 1);
    }
}

void ASEditController::updateViewForPaperSize(const QSizeF &paper, int subpages)
{
    if (!m_pageView)
        return;
    const double zoom = zoomFactor();
    const QSizeF backdrop = ASEditAreaLayout::backdropSize(paper, subpages, zoom, roomOf(m_mainView, m_scrollView));
    m_pageView->setPageSize(ASEditAreaLayout::scaledPageSize(paper, zoom), subpages, 1);
    m_pageView->setGeometry(QRect(QPoint(0, 0), backdrop.toSize()));
    m_scrollView->scrollToPoint(QPointF(0, backdrop.height()));
    m_pageView->setNeedsDisplay();
    scrollerFrameChangedForPaperSize(paper, subpages);
}

ASZoomScrollView *ASEditController::zoomScrollView() const
{
    return m_scrollView;
}

QWidget *ASEditController::mainView() const
{
    return m_mainView;
}

namespace {
// The canvas's grid modes.
constexpr int NoGrid = 0;
constexpr int GridAbove = 1;
constexpr int GridBelow = 2;
} // namespace

// Every canvas goes to `mode` unless it shows it already, then to no grid; the preferences say where
// the first canvas's grid is now.
void ASEditController::toggleGrid(int mode)
{
    const QList<ASGraphicView *> canvases = graphicViews();
    for (int i = 0; i < canvases.size(); ++i) {
        const int now = canvases[i]->showsGrid() == mode ? NoGrid : mode;
        canvases[i]->setShowsGrid(now);
        if (i == 0) {
            UserDefaults &defaults = UserDefaults::standardUserDefaults();
            defaults.setBool(now == GridAbove, QStringLiteral("Show Grid"));
            defaults.setBool(now == GridBelow, QStringLiteral("Show Grid Below"));
        }
    }
}

void ASEditController::toggleGridAbove(QObject *)
{
    toggleGrid(GridAbove);
}

void ASEditController::toggleGridBelow(QObject *)
{
    toggleGrid(GridBelow);
}

void ASEditController::hideGrid(QObject *sender)
{
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas)
        return;
    if (canvas->showsGrid() == GridAbove)
        toggleGridAbove(sender);
    else if (canvas->showsGrid() == GridBelow)
        toggleGridBelow(sender);
}

void ASEditController::snapToGrid(QObject *)
{
    const QList<ASGraphicView *> canvases = graphicViews();
    for (ASGraphicView *canvas : canvases)
        canvas->setSnapsToGrid(!canvas->snapsToGrid());
    if (!canvases.isEmpty())
        UserDefaults::standardUserDefaults().setBool(canvases.first()->snapsToGrid(), QStringLiteral("Snap To Grid"));
}

void ASEditController::drawAlignmentGuides(QObject *)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("Draw Dynamic Guides");
    defaults.setBool(!defaults.boolForKey(key), key);
}

void ASEditController::toggleRulers(QObject *)
{
    if (!m_scrollView)
        return;
    m_scrollView->setRulersVisible(!m_scrollView->rulersVisible());
    scrollerFrameChanged(nullptr);
}

void ASEditController::changeDisplayUnits(const Notification *)
{
    if (!m_scrollView)
        return;
    const int units = UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Units Type"));
    const QString name = units == 0   ? QStringLiteral("Inches")
                         : units == 1 ? QStringLiteral("Centimeters")
                                      : QStringLiteral("Points");
    for (RulerView *ruler : {m_scrollView->horizontalRulerView(), m_scrollView->verticalRulerView()})
        if (ruler)
            ruler->setMeasurementUnits(name);
}
