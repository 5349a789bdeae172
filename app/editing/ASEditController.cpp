// The edit controller's set-up and teardown, the page canvases, the selected canvas, the state kept
// while the design area is left, and the handlers of the notifications it observes. Zoom and layout
// are in ASEditControllerLayout.cpp, the edit area's controls in ASEditControllerControls.cpp.
#include "ASEditController.h"

#include "ASBackgroundColorSheet.h"
#include "ASBackgroundImageSheet.h"
#include "ASCanvasHost.h"
#include "ASDocument.h"
#include "ASEditAreaHost.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASInspectorWindows.h"
#include "ASImage.h"
#include "ASLine.h"
#include "ASModifiedShape.h"
#include "ASMoveGraphicsSheet.h"
#include "ASPageView.h"
#include "ASPlaceholderSettings.h"
#include "ASSettings.h"
#include "ASTextArea.h"
#include "ASWindowHost.h"
#include "ASZoomScale.h"
#include "ASZoomScrollView.h"
#include "Beep.h"
#include "HUDWindowController.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "PopUpImageButton.h"
#include "ScrollView.h"
#include "StringForms.h"
#include "TextContainer.h"
#include "TextView.h"
#include "UndoManager.h"
#include "UserDefaults.h"
#include "View.h"
#include "WindowUpdates.h"

#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace {
// The inspectors' tool tag of the crop tools, which a drag must not refresh.
constexpr int CropToolsTag = 19;

// The edit area's top view: it draws nothing itself and tells of its frame changes.
class EditAreaTopView : public View
{
public:
    void drawRect(QPainter *, const QRectF &) override {}
};

// One observation: the notification, the object it is taken from (null for any) and the handler.
struct Observation {
    QString name;
    const void *object;
    std::function<void(const Notification &)> handler;
};
} // namespace

const QString ASEditController::UnitsTypeChangedNotification = QStringLiteral("ASUnitsTypeChanged");
const QString ASEditController::RefreshEditViewNotification = QStringLiteral("ASRefreshEditView");
const QString ASEditController::UpdateDpiPopupNotification = QStringLiteral("ASUpdateDpiPopup");

namespace {
// Holds the index of the open drawer, or -1 once toggleDrawer has closed it.
const QString OpenDrawerKey = QStringLiteral("Graphics Drawer Open");
} // namespace

// Only 0, 2 and 3 have a key. For -1 (no drawer open) and 1 the result is empty, and the callers
// test for that before they index m_drawerViews, so -1 is not turned into an array index.
QString ASEditController::drawerWidthKey(int drawer)
{
    switch (drawer) {
    case 0: return ASSettings::GraphicsDrawerWidth.name();
    case 2: return ASSettings::ScrapbookDrawerWidth.name();
    case 3: return ASSettings::TextDrawerWidth.name();
    default: return {};
    }
}

ASEditController::ASEditController(QObject *parent) : QObject(parent)
{
    // The views and the observations are made at once; the document comes later, through the
    // controller given to setWindowController.
    WindowUpdates::install();
    awakeFromNib();
}

ASEditController::~ASEditController()
{
    // The handlers capture a bare pointer to this object, so they are withdrawn before anything
    // below can post a notification that would reach a half-destroyed controller.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The sheets belong to the window, which may stay; they call back into this edit area, so they go
    // with it. A background placeholder sheet still up brings back the inspector it parked.
    delete m_backgroundColorSheet.data();
    delete m_backgroundImageSheet.data();
    delete m_moveGraphicsSheet.data();
    delete m_placeholderSheet.data();
    m_inspectorParking.restore(nullptr);
    if (m_observedDocument)
        m_observedDocument->removePageObserver(this);
    // The open drawer keeps its width for the next time, one point wider, as the drawers always have.
    const QString key = drawerWidthKey(m_openDrawerIndex);
    if (!key.isEmpty() && m_drawerViews[size_t(m_openDrawerIndex)]) {
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setFloat(float(m_drawerViews[size_t(m_openDrawerIndex)]->width()) + 1.0f, key);
        defaults.synchronize();
    }
    // The canvases go with the views below; the window controller may be going away itself, and a
    // canvas must not ask it anything on its way out.
    for (ASGraphicView *canvas : graphicViews())
        canvas->setWindowController(nullptr);
    m_graphicViews.clear();
    // The top view with everything in it goes, wherever it was placed.
    delete m_mainView.data();
    m_savedGraphicSelection.clear();
}

// ---- Loading the edit area

void ASEditController::awakeFromNib()
{
    // Made without a parent: showPageInView places it in a superview and hidePage takes it out
    // again, so between the two this controller is its only owner and the destructor deletes it.
    m_mainView = new EditAreaTopView;
    m_mainView->setObjectName(QStringLiteral("editAreaMainView"));
    // Two rows of observations() wait for this view's frame changes, one to lay out again and one
    // to centre the inspector; both depend on the view posting them.
    m_mainView->setPostsFrameChangedNotifications(true);
    auto *layout = new QVBoxLayout(m_mainView);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollView = new ASZoomScrollView(m_mainView);
    layout->addWidget(m_scrollView);
    m_pageView = new ASPageView;
    m_scrollView->setDocumentView(m_pageView);
    m_graphicView = new ASGraphicView(m_pageView);
    m_graphicView->initCommon();
    m_graphicView->show();

    // The first canvas takes position 0. setupForMultitextDocument inserts the further ones at
    // their page number, so that invalidateGraphic can use a page number as an index.
    m_graphicViews.append(m_graphicView);
    m_selectedGraphicView = m_graphicView;

    m_scrollView->setHasHorizontalRuler(true);
    m_scrollView->setHasVerticalRuler(true);
    m_graphicView->setFocus();

    // The pop-up does not zoom by itself: it moves the host's zoom slider to the position for the
    // chosen item. The range test passes over an empty selection (-1) and any item after the
    // percentages.
    m_scrollView->setZoomPopupAction([this](QObject *) {
        const int item = m_scrollView->zoomPopupButton()->currentIndex();
        if (ASEditAreaHost *host = windowController(); host && item >= 0
            && item < ASZoomScale::ZoomPopupPercentItemCount)
            host->setZoomSliderValue(ASZoomScale::zoomPopupSliderPosition(item));
    });
    m_scrollView->addDpiPopup();
    updateDpiPopup(nullptr);
    m_scrollView->addLayerPopup();

    setInitialShapeSizes();
    // Must follow the making of the views, since their addresses are the observed objects of some
    // rows and a null object would mean any sender.
    registerObservations();
    changeDisplayUnits(nullptr);
}

void ASEditController::setInitialShapeSizes()
{
    // These keys also decide what recordDefaultsFromGraphic may remember: it updates a size only
    // if its field is already in m_shapeSizes, so a new kind of shape needs an entry here to keep
    // its size.
    const QSizeF square(100, 100);
    for (const char *field :
         {"selectedRectangleSize", "selectedCircleSize", "selectedTriangleSize", "selectedRoundedRectSize",
          "selectedPolygonSize", "selectedLineSize", "selectedDiamondSize", "selectedStarSize",
          "selectedStarPolygonSize", "selectedIsocelesTrapezoidSize", "selectedWedgeSize", "selectedCrossSize",
          "selectedGearSize", "selectedFlowDocumentSize", "selectedCloudSize", "selectedArcEndRectSize",
          "selectedRightTriangleSize", "selectedArrowHeadSize", "selectedOneRoundCornerSize",
          "selectedTwoRoundCornerSize", "selectedTwoRoundCorner2Size", "selectedThreeRoundCornerSize",
          "selectedReverseTwoRoundCornerSize", "selectedReverseRoundedRectSize"})
        m_shapeSizes.insert(QString::fromLatin1(field), square);
    m_shapeSizes.insert(QStringLiteral("selectedRoundedRect1Size"), QSizeF(100, 40));
    m_shapeSizes.insert(QStringLiteral("selectedSemiCircleSize"), QSizeF(100, 50));
    m_shapeSizes.insert(QStringLiteral("selectedArrowSize"), QSizeF(200, 100));
    m_shapeSizes.insert(QStringLiteral("selectedSpeechBubbleSize"), QSizeF(0, 0));
}

namespace {
// The table is built anew for each call. observedNotificationNames passes null pointers just to
// read the names, so nothing here may dereference an argument while building; the lambdas merely
// capture c and use it when a notification arrives.
QList<Observation> observations(ASEditController *c, const void *mainView, const void *scrollView)
{
    using N = const Notification &;
    const auto layout = [c](N) { c->scrollerFrameChanged(nullptr); };
    const auto centre = [c](N n) { c->centerInspectorWindow(&n); };
    // A row with a null object hears every sender in the program, other documents' canvases
    // included. That is why handlers such as selectionDidChange, updateHUD and startEditingText
    // begin with sameDocument; a new row of this sort needs a test of its own.
    return {
        {View::FrameDidChangeNotification, mainView, layout},
        {ASGraphicView::SelectionDidChangeNotification, nullptr, [c](N n) { c->selectionDidChange(n); }},
        {WindowUpdates::WindowDidUpdateNotification, nullptr, [c](N n) { c->windowDidUpdate(&n); }},
        {ASTextArea::StartEditingTextNotification, nullptr, [c](N n) { c->startEditingText(&n); }},
        {ASTextArea::EndEditingTextNotification, nullptr, [c](N n) { c->stopEditingText(&n); }},
        {ASGraphicView::StopEditingTextDuringDragNotification, nullptr, [c](N n) { c->stopEditingTextDuringDrag(&n); }},
        {ASGraphicView::DraggingGraphicNotification, nullptr, [c](N n) { c->updateHUD(n); }},
        {ASGraphicView::MouseDownNotification, nullptr, [c](N n) { c->mouseDownInGraphicView(n); }},
        {ASTextArea::MultitextBoundsChangeNotification, nullptr, [c](N n) { c->updateGraphicsOnMatchingPages(n); }},
        {ASTextArea::StartEditingMultitextNotification, nullptr, [c](N n) { c->startEditingMultitextObject(n); }},
        {ASTextArea::EndEditingMultitextNotification, nullptr, [c](N n) { c->stopEditingMultitextObject(&n); }},
        {ASGraphicView::InsertGraphicNotification, nullptr, [c](N n) { c->insertGraphicOnMatchingPages(n); }},
        {ASGraphicView::DeleteGraphicNotification, nullptr, [c](N n) { c->deleteGraphicOnMatchingPages(n); }},
        {ASGraphic::UpdateUtilityWindowsForSelectionNotification, nullptr, [c](N n) { c->updateUtilityWindowsForSelection(&n); }},
        {View::BoundsDidChangeNotification, scrollView, centre},
        {View::FrameDidChangeNotification, mainView, centre},
        {ASGraphic::StopBoundsManipulationNotification, nullptr, centre},
        {ASEditController::UnitsTypeChangedNotification, nullptr, [c](N n) { c->changeDisplayUnits(&n); }},
        {ASEditController::RefreshEditViewNotification, nullptr, layout},
        {ASGraphicView::UpdateEditingViewNotification, nullptr, [c](N n) { c->updateViewFromNotification(n); }},
        {ASGraphicView::UpdateLayerControlsNotification, nullptr, [c](N n) { c->updateLayerControls(&n); }},
        {ASEditController::UpdateDpiPopupNotification, nullptr, [c](N n) { c->updateDpiPopup(&n); }},
        {ASGraphicView::PlaceholderDoubleClickedNotification, nullptr, [c](N n) { c->placeholderDoubleClickedNotification(n); }},
    };
}
} // namespace

QStringList ASEditController::observedNotificationNames()
{
    // A name can occur more than once, as View::FrameDidChangeNotification does, because there is
    // one entry for each row and not for each distinct name.
    QStringList names;
    for (const Observation &o : observations(nullptr, nullptr, nullptr))
        names.append(o.name);
    return names;
}

void ASEditController::registerObservations()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The scroll view posts the scrolls of its content as its own.
    for (const Observation &o : observations(this, m_mainView.data(), m_scrollView.data()))
        center.addObserver(this, o.name, o.object, o.handler);
}

// ---- Attaching to the window controller

void ASEditController::setWindowController(ASEditAreaHost *controller)
{
    // Stored first, because document() reads through this pointer and the calls that follow need
    // the new controller's document. The canvases are handed the controller after the reset, so
    // that the loop reaches the set that belongs to this document.
    m_windowController = controller;
    observeDocument(document());
    // A page document of several pages shows each on a canvas of its own.
    resetGraphicViewsForDocument();
    const QList<ASGraphicView *> canvases = graphicViews();
    for (qsizetype i = canvases.size() - 1; i >= 0; --i)
        canvases[i]->setWindowController(controller);
    updateLayerPopup();
    m_scrollView->setLayerPopupAction([this](QObject *sender) { layerPopupAction(sender); });
    m_scrollView->setDpiPopupAction([this](QObject *sender) { dpiPopupAction(sender); });
}

ASEditAreaHost *ASEditController::windowController() const
{
    return m_windowController;
}

ASDocument *ASEditController::document() const
{
    // The document is not cached but asked of the controller each time. m_observedDocument merely
    // remembers which one carries our observers, and can differ from this one until
    // observeDocument runs.
    ASEditAreaHost *controller = windowController();
    return controller ? controller->document() : nullptr;
}

void ASEditController::observeDocument(ASDocument *document)
{
    // With the document unchanged the existing observers stay, so setting a controller again does
    // not register them twice. Otherwise the old document's are withdrawn before the pointer to it
    // is replaced.
    if (document == m_observedDocument)
        return;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(this, ASDocument::RedrawGraphicViewsNotification);
    if (m_observedDocument)
        m_observedDocument->removePageObserver(this);
    m_observedDocument = document;
    // The changes of the document's graphics come through its page observers, as they come to the
    // canvases.
    if (document)
        document->addPageObserver(this);
    // Only the bound document's redraws concern this edit area, and the window controller changes
    // documents under the same edit area: each new document is observed in place of the last. With
    // none, nothing is observed rather than every document's redraws.
    if (document)
        center.addObserver(this, ASDocument::RedrawGraphicViewsNotification, document,
                           [this](const Notification &) { redrawGraphicViews(); });
}

void ASEditController::showPageInView(QWidget *superview, const QRect &frame)
{
    // Qt hides a widget when its parent changes, so show has to come after setParent. The focus
    // goes to the selected canvas last, once it is visible.
    m_mainView->setParent(superview);
    m_mainView->setGeometry(frame);
    m_mainView->show();
    if (ASGraphicView *canvas = selectedGraphicView())
        canvas->setFocus();
}

QRect ASEditController::hidePage(bool keepEditing)
{
    // With keepEditing the selection and the drawer stay as they are and just a running text edit
    // is ended. Without it, text mode, multitext editing, the selection and the drawer are all
    // closed down.
    resetAllControls(keepEditing);
    if (!keepEditing) {
        stopEditingMultitextObject(nullptr);
        deselectAll();
        closeDrawerQuietly();
    }
    // Lowered after deselectAll, whose selection changes can raise it again through
    // selectionDidChange. Left up, it would make a later window update refresh the inspectors for
    // a page that is no longer shown.
    m_needsUpdate = false;
    // Read while the view still sits in its superview, so the caller gets a frame in the
    // coordinates showPageInView expects.
    const QRect frame = m_mainView->geometry();
    m_mainView->hide();
    // Taken out of the superview, the view is not destroyed along with it.
    m_mainView->setParent(nullptr);
    return frame;
}

QWidget *ASEditController::mainView() const
{
    return m_mainView;
}

void ASEditController::setupForMultitextDocument()
{
    ASDocument *doc = document();
    // Acts only on a document of several pages that still has its single first canvas. A second
    // call finds more than one canvas and returns, so no page gets two.
    if (!doc || doc->numPages() <= 1 || m_graphicViews.size() != 1)
        return;
    const QSizeF paper = paperSize();
    // The backdrop's rectangles run upward; each further page lies one page and a gap lower.
    QRectF frame = m_pageView->pageRectForPageNum(0, ASPageView::PageGap);
    ASCanvasHost *host = windowController();
    for (int page = 1; page < doc->numPages(); ++page) {
        // The same rectangle is moved on in each round, so the offsets add up: with paper 792
        // high, page 1 lies 792 plus the gap below page 0, and page 2 twice that.
        frame.translate(0, -(ASPageView::PageGap + paper.height()));
        auto *canvas = new ASGraphicView(m_pageView);
        canvas->initCommon();
        canvas->setGeometry(m_pageView->toPainter(frame).toRect());
        canvas->setWindowController(host);
        canvas->setMultitextPageNum(page);
        m_graphicViews.insert(page, canvas);
        canvas->show();
    }
}

// ---- Accessors

QList<ASGraphicView *> ASEditController::graphicViews() const
{
    // A canvas destroyed elsewhere leaves a null entry in m_graphicViews; such entries are dropped
    // here so that callers can use each pointer without a test. The result is a copy, so a loop
    // over it is not disturbed by changes to the member.
    QList<ASGraphicView *> views;
    for (const QPointer<ASGraphicView> &view : m_graphicViews)
        if (view)
            views.append(view);
    return views;
}

QSizeF ASEditController::paperSize() const
{
    const ASDocument *doc = document();
    return doc ? doc->editableDocumentSize() : ASDocument::defaultPaperSize();
}

ASPageView *ASEditController::pageView() const
{
    return m_pageView;
}

ScrollView *ASEditController::scrollView() const
{
    return m_scrollView;
}

ASZoomScrollView *ASEditController::zoomScrollView() const
{
    return m_scrollView;
}

ASGraphicView *ASEditController::selectedGraphicView() const
{
    return m_selectedGraphicView;
}

bool ASEditController::snapToGrid() const
{
    return m_selectedGraphicView && m_selectedGraphicView->snapsToGrid();
}

int ASEditController::showsGrid() const
{
    return m_selectedGraphicView ? m_selectedGraphicView->showsGrid() : 0;
}

bool ASEditController::rulersAreVisible() const
{
    return m_scrollView && m_scrollView->rulersVisible();
}

GraphicList ASEditController::selectedGraphics(bool includeLocked) const
{
    return m_selectedGraphicView ? m_selectedGraphicView->selectedGraphics(includeLocked) : GraphicList();
}

QWidget *ASEditController::editorView() const
{
    return m_selectedGraphicView ? m_selectedGraphicView->editorView() : nullptr;
}

void ASEditController::setDimensionInfo(const QVariantMap &info)
{
    if (ASEditAreaHost *host = windowController())
        host->zoomToActualSize(nullptr);
    if (ASDocument *doc = document())
        doc->setDimensionInfo(info);
}

void ASEditController::setTextMode(bool on)
{
    if (on == m_textMode)
        return;
    // Set before the editing is ended: should endEditingAndSelect lead back to setTextMode(false),
    // the test above returns at once.
    m_textMode = on;
    // The box that was being edited stays selected, so its tools stay in the inspector.
    if (!on)
        endEditingAndSelect();
    if (ASGraphicView *canvas = selectedGraphicView())
        canvas->invalidateCursorRects();
}

// ---- Canvas selection and redraw

void ASEditController::selectGraphicView(ASGraphicView *view)
{
    if (!view || view == m_selectedGraphicView)
        return;
    // The undo step can outlive the canvas, so it holds a guarded pointer and does nothing once
    // the canvas is gone. Undoing runs this method again, which registers the way back in turn.
    QPointer<ASGraphicView> previous = m_selectedGraphicView;
    if (ASDocument *doc = document()) {
        UndoManager *undo = doc->undoManager();
        undo->registerUndo(this, [this, previous] {
            if (previous)
                selectGraphicView(previous);
        });
        undo->setActionName(LocalizedString(QStringLiteral("Select Page"), QStringLiteral("UndoStrings")));
    }
    // selectedGraphics() reads the selected canvas alone, so a selection left on the previous one
    // would be out of its reach. It is given up before the switch.
    if (previous)
        previous->deselectAll(this);
    m_selectedGraphicView = view;
    view->setFocus();
}

void ASEditController::redrawGraphicViews()
{
    const QList<ASGraphicView *> canvases = graphicViews();
    for (qsizetype i = canvases.size() - 1; i >= 0; --i)
        canvases[i]->setNeedsDisplay();
}

void ASEditController::deselectAll()
{
    const QList<ASGraphicView *> canvases = graphicViews();
    for (qsizetype i = canvases.size() - 1; i >= 0; --i)
        canvases[i]->deselectAll(this);
}

void ASEditController::invalidateGraphic(ASGraphic *graphic, int page)
{
    const QList<ASGraphicView *> canvases = graphicViews();
    // The page is the canvas's position, counted from 0. With three canvases, 0 to 2 are accepted,
    // while -1 or 3 beeps and redraws nothing.
    if (page < 0 || page >= canvases.size()) {
        Beep();
        return;
    }
    canvases[page]->invalidateGraphic(graphic);
}

// ---- State kept while the design area is left

void ASEditController::saveState(double zoomSliderValue)
{
    // Text mode ends before anything is recorded. Ending it selects the box that was being edited,
    // so that box is part of the selection saved below.
    resetAllControls(false);
    m_savedZoomSliderVal = zoomSliderValue;
    m_savedSelectedGraphicView = m_selectedGraphicView;
    // Locked graphics are left out, so restoreState does not select them again.
    m_savedGraphicSelection = m_selectedGraphicView ? m_selectedGraphicView->selectedGraphics(false) : GraphicList();
    QWidget *window = editAreaWindow();
    m_savedFirstResponder = window ? window->focusWidget() : nullptr;
    m_savedVisibleRect = m_scrollView->documentVisibleRect();
}

void ASEditController::restoreState()
{
    // The zoom comes back first and the scroll position last, because the saved rectangle was
    // measured at the saved zoom and scrolling before the zoom change would land elsewhere.
    if (ASEditAreaHost *host = windowController())
        host->setZoomSliderValue(m_savedZoomSliderVal);
    if (ASGraphicView *saved = m_savedSelectedGraphicView) {
        // If another canvas was selected in the meantime, this clears its selection and registers
        // an undo step. If the saved canvas is still selected it does nothing, and the graphics
        // below are added to whatever is selected there.
        selectGraphicView(saved);
        for (const GraphicPtr &graphic : std::as_const(m_savedGraphicSelection))
            saved->selectGraphic(graphic);
    }
    // The canvas, the selection and the focus widget are used once and then forgotten. The zoom
    // and the visible rectangle are kept, so a second call would apply those again.
    m_savedSelectedGraphicView = nullptr;
    m_savedGraphicSelection.clear();
    // Nothing saved: the window itself takes the keyboard.
    if (m_savedFirstResponder)
        m_savedFirstResponder->setFocus();
    else if (QWidget *window = editAreaWindow())
        window->setFocus();
    m_savedFirstResponder = nullptr;
    // A width of -1 or less leaves the scroll position alone, while an empty rectangle of width 0
    // still counts as saved. A rectangle at y 200 with height 300 scrolls to a top edge of 500.
    if (m_savedVisibleRect.width() > -1.0) {
        // The saved rectangle is in the backdrop's upward units; the scroll view takes its top left.
        m_scrollView->scrollToPoint(QPointF(m_savedVisibleRect.x(), m_savedVisibleRect.y() + m_savedVisibleRect.height()));
        m_pageView->setNeedsDisplay();
    }
}

void ASEditController::resetAllControls(bool keepEditing)
{
    // Leaving text mode ends the editing through setTextMode. With keepEditing the mode itself is
    // not switched off here; only an editor open on the selected canvas is closed.
    if (!keepEditing)
        setTextMode(false);
    else if (ASGraphicView *canvas = selectedGraphicView(); canvas && canvas->editingGraphic())
        canvas->endEditing();
}

void ASEditController::toggleDrawer(int index)
{
    // Naming the open drawer closes it, and naming another swaps them. With 0 open,
    // toggleDrawer(3) stores the width of 0, hides it and shows 3; a second toggleDrawer(3) hides
    // 3, closes the column and stores -1 as the open drawer.
    if (index < -1 || index > 3)
        return;
    ASEditAreaHost *host = windowController();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // The open drawer's view leaves the column (it is hidden where it stands, so the view and its
    // controller stay with their owner), and its width is kept one point wider, as it always has been.
    const QString closingKey = drawerWidthKey(m_openDrawerIndex);
    if (!closingKey.isEmpty())
        if (QWidget *view = m_drawerViews[size_t(m_openDrawerIndex)]) {
            defaults.setFloat(float(view->width()) + 1.0f, closingKey);
            view->hide();
        }
    if (index == m_openDrawerIndex) {
        m_openDrawerIndex = -1;
        if (host)
            host->setDrawerColumnOpen(false);
        defaults.setInteger(-1, OpenDrawerKey);
        return;
    }
    m_openDrawerIndex = index;
    if (host)
        host->setDrawerColumnOpen(true);
    if (index == -1)
        return;
    // Index 1 names no drawer: the column opens empty.
    if (!drawerWidthKey(index).isEmpty() && host) {
        QWidget *superview = host->drawerSuperview();
        // The host is asked for a drawer's view just once. Closing merely hides the view, so it is
        // found here the next time; if the host gave null, it is asked again at the next opening.
        if (!m_drawerViews[size_t(index)])
            m_drawerViews[size_t(index)] = host->drawerView(index, this);
        if (QWidget *view = m_drawerViews[size_t(index)]; view && superview) {
            view->setParent(superview);
            view->setGeometry(0, 0, superview->width(), superview->height());
            view->show();
        }
        host->updateDrawerWidth(index);
    }
    defaults.setInteger(index, OpenDrawerKey);
}

void ASEditController::closeDrawerQuietly()
{
    // Leaving the design area: the drawer goes with the page, and the preferences keep the one to
    // open again when the design area comes back.
    const QString key = drawerWidthKey(m_openDrawerIndex);
    if (!key.isEmpty())
        if (QWidget *view = m_drawerViews[size_t(m_openDrawerIndex)])
            view->hide();
    // Unlike toggleDrawer, this neither stores the width nor tells the host. With the index back
    // at -1, the next toggleDrawer for the same drawer opens it, where otherwise it would take the
    // call as a request to close.
    m_openDrawerIndex = -1;
}


// ---- Inspectors

void ASEditController::setMainInspector(HUDWindowController *inspector)
{
    m_mainInspector = inspector;
    // Once either setter has run, even with null or an empty list, inspectors() uses what was set
    // here and no longer falls back on ASInspectorWindows::current().
    m_inspectorsSet = true;
}

void ASEditController::setStandaloneInspectors(const QList<HUDWindowController *> &inspectors)
{
    m_standaloneInspectors.clear();
    for (HUDWindowController *inspector : inspectors)
        m_standaloneInspectors.append(inspector);
    m_inspectorsSet = true;
}

QList<HUDWindowController *> ASEditController::inspectors() const
{
    // The main inspector comes first, then the standalone ones in the order given. Missing or
    // destroyed windows are left out, so the handlers can loop over the result without null tests.
    QList<HUDWindowController *> all;
    if (!m_inspectorsSet) {
        const ASInspectorWindows &windows = ASInspectorWindows::current();
        if (windows.main)
            all.append(windows.main);
        for (HUDWindowController *standalone : windows.standalone)
            if (standalone)
                all.append(standalone);
        return all;
    }
    if (m_mainInspector)
        all.append(m_mainInspector);
    for (const QPointer<HUDWindowController> &inspector : m_standaloneInspectors)
        if (inspector)
            all.append(inspector);
    return all;
}

void ASEditController::updateUtilityWindowsForSelection(const Notification *)
{
    // Only while the edit area's window is the one the user works in.
    const ASEditAreaHost *controller = windowController();
    QWidget *window = controller ? controller->window() : nullptr;
    if (!window || !window->isActiveWindow())
        return;
    for (HUDWindowController *inspector : inspectors())
        inspector->updateFromGraphicView(selectedGraphicView());
}

void ASEditController::updateTextControlsForSelection(const Notification *)
{
    for (HUDWindowController *inspector : inspectors()) {
        inspector->updateFontTools();
        inspector->updateFontPreviewTools();
        inspector->updateTypographyTools();
    }
}

void ASEditController::centerInspectorWindow(const Notification *)
{
    // The same choice of source as in inspectors(), for the main inspector alone.
    HUDWindowController *main = m_inspectorsSet ? m_mainInspector.data() : ASInspectorWindows::current().main;
    if (main)
        main->centerWindowUnderSelectedGraphics();
}

QWidget *ASEditController::editAreaWindow() const
{
    // Not null after hidePage: the top view then has no parent, so Qt answers with the top view
    // itself as the window.
    return m_scrollView ? m_scrollView->window() : nullptr;
}

// ---- Notification handlers

bool ASEditController::sameDocument(const ASGraphicView *view) const
{
    // A null view, or an edit area without a document, counts as a different document, so the
    // handlers that filter with this do nothing until a controller with a document is set.
    const ASDocument *doc = document();
    return view && doc && view->document() == doc;
}

bool ASEditController::sameDocument(const ASGraphic *graphic) const
{
    const ASDocument *doc = document();
    // A graphic knows its document as an ASDocumentHost. The address of that base can differ from
    // that of the whole ASDocument, so both sides are compared as the base.
    return graphic && doc && graphic->document() == static_cast<const ASDocumentHost *>(doc);
}

void ASEditController::selectionDidChange(const Notification &notification)
{
    // The canvas posts itself; a canvas of another document is no concern of these inspectors.
    if (!sameDocument(notification.objectAs<ASGraphicView>()))
        return;
    // Only noted here; windowDidUpdate does the work. Several selection changes before the next
    // window update thus cost the inspectors a single refresh.
    m_needsUpdate = true;
    if (ASGraphicView *canvas = selectedGraphicView())
        canvas->invalidateCursorRects();
}

void ASEditController::windowDidUpdate(const Notification *notification)
{
    if (!m_needsUpdate)
        return;
    // Another window's update leaves the flag raised, so the refresh waits for our own window. A
    // null notification is a direct call and skips this test.
    if (notification && notification->object() != editAreaWindow())
        return;
    // Lowered before the inspectors run, so that a selection change they cause raises it again and
    // is served by the next update instead of being lost.
    m_needsUpdate = false;
    for (HUDWindowController *inspector : inspectors())
        inspector->updateFromGraphicView(selectedGraphicView());
    // Defaults are taken from a single unlocked graphic; a selection of several has no one style
    // to remember.
    const GraphicList selected = selectedGraphics(false);
    if (selected.size() == 1)
        recordDefaultsFromGraphic(*selected.first());
}

void ASEditController::recordDefaultsFromGraphic(const ASGraphic &graphic)
{
    // Lines are tested first because they have stroke defaults of their own; going on would
    // overwrite the defaults for shapes. Images and text boxes leave both sets unchanged.
    if (dynamic_cast<const ASLine *>(&graphic)) {
        m_defaultLineStrokeWidth = graphic.strokeLineWidth();
        m_defaultLineStrokeColor = graphic.strokeColor();
        return;
    }
    if (dynamic_cast<const ASImage *>(&graphic) || graphic.isTextBox())
        return;
    m_defaultShapeFillType = int(graphic.fillType());
    m_defaultShapeStrokeWidth = graphic.strokeLineWidth();
    m_defaultShapeStrokeOn = graphic.drawsStroke();
    m_defaultShapeStrokeColor = graphic.strokeColor();
    m_defaultShapeFillColor = graphic.fillColor();
    m_defaultShapeFillColor1 = graphic.fillColor1();
    // Each kind remembers its own size under the field named after its class; a plain rounded
    // rectangle in its alternate form has a field of its own.
    QString field = QStringLiteral("selected") + graphic.className().mid(2) + QStringLiteral("Size");
    if (graphic.className() == QLatin1String("ASRoundedRect"))
        if (const auto *shape = dynamic_cast<const ASModifiedShape *>(&graphic); shape && shape->alternateShape() != 0)
            field = QStringLiteral("selectedRoundedRect1Size");
    // The first two letters of the class name are cut off, so an ASRoundedRect updates
    // selectedRoundedRectSize. A field that setInitialShapeSizes did not enter is passed over, not
    // added.
    if (m_shapeSizes.contains(field) && field != QLatin1String("selectedLineSize"))
        m_shapeSizes.insert(field, graphic.bounds().size());
}

void ASEditController::startEditingText(const Notification *notification)
{
    // Without a notification no box is known, so the mode is switched on and no editor is handed
    // to the inspectors.
    if (!notification) {
        setTextMode(true);
        return;
    }
    // The cast gives null for a sender that is not a text area, and sameDocument refuses null, so
    // box can be dereferenced below.
    const auto *box = dynamic_cast<const ASTextArea *>(notification->objectAs<const ASGraphic>());
    if (!sameDocument(static_cast<const ASGraphic *>(box)))
        return;
    setTextMode(true);
    // A linked box's editor is one of the flow's, observed and handed to the inspectors with them.
    if (box->isLinked())
        return;
    TextView *editor = box->textEditor();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // One editor is observed at a time. The previous observation is withdrawn first; otherwise
    // selection changes in the old box would go on refreshing the text controls.
    if (m_observedEditor)
        center.removeObserver(this, TextView::DidChangeSelectionNotification, m_observedEditor);
    m_observedEditor = editor;
    if (editor)
        center.addObserver(this, TextView::DidChangeSelectionNotification, editor,
                           [this](const Notification &n) { updateTextControlsForSelection(&n); });
    for (HUDWindowController *inspector : inspectors())
        inspector->addTextView(editor);
}

void ASEditController::stopEditingText(const Notification *notification)
{
    // Text mode is not switched off here, in contrast to stopEditingTextDuringDrag: the end of
    // editing in one box just takes its editor away from the inspectors and shows them the
    // canvas's selection again.
    if (!notification || !sameDocument(notification->objectAs<const ASGraphic>()))
        return;
    for (HUDWindowController *inspector : inspectors())
        inspector->clearTextViews();
    if (m_observedEditor)
        NotificationCenter::defaultCenter().removeObserver(this, TextView::DidChangeSelectionNotification, m_observedEditor);
    m_observedEditor = nullptr;
    for (HUDWindowController *inspector : inspectors())
        inspector->updateFromGraphicView(selectedGraphicView());
}

void ASEditController::stopEditingTextDuringDrag(const Notification *notification)
{
    if (notification && !sameDocument(notification->objectAs<ASGraphicView>()))
        return;
    // Outside text mode there is no editing to end, so repeated notifications during one drag do
    // their work once.
    if (!m_textMode)
        return;
    // The inspectors let go of the text views before setTextMode(false) ends the editing, and are
    // refreshed after it, when the box that was edited is selected as a graphic.
    for (HUDWindowController *inspector : inspectors())
        inspector->clearTextViews();
    setTextMode(false);
    for (HUDWindowController *inspector : inspectors())
        inspector->updateFromGraphicView(selectedGraphicView());
}

void ASEditController::updateHUD(const Notification &notification)
{
    if (!sameDocument(notification.objectAs<const ASGraphic>()))
        return;
    // During a drag only the tools on show are refreshed, which is less than the full
    // updateFromGraphicView that follows a selection change.
    for (HUDWindowController *inspector : inspectors())
        if (inspector->selectedToolsTag() != CropToolsTag)
            inspector->updateSelectedTools();
}

void ASEditController::mouseDownInGraphicView(const Notification &notification)
{
    ASGraphicView *canvas = notification.objectAs<ASGraphicView>();
    // A press in another page's canvas makes that page the selected one, undo step included; in
    // the canvas already selected, selectGraphicView returns without effect.
    if (sameDocument(canvas))
        selectGraphicView(canvas);
}

void ASEditController::updateViewFromNotification(const Notification &notification)
{
    // The sender is compared by address, so only the first canvas can ask for a new layout;
    // requests from other pages' canvases and from other edit areas are ignored.
    if (!m_graphicView || notification.object() != static_cast<const void *>(m_graphicView.data()))
        return;
    const QSizeF paper = sizeFromString(notification.userInfo().value(QStringLiteral("paperSize")).toString());
    const int subpages = notification.userInfo().value(QStringLiteral("numSubpages")).toInt();
    updateViewForPaperSize(paper, subpages);
}

void ASEditController::graphicChanged(ASGraphic *graphic, ASGraphicChange, const QRectF &, int)
{
    // The document tells only of its own graphics; the inspectors refresh the tools they show as for
    // a drag, the crop tools excepted.
    if (!graphic)
        return;
    // Called by the document because observeDocument registered this object as a page observer.
    // The kind of change, the rectangle and the page are not needed, as the refresh is the same
    // for each.
    for (HUDWindowController *inspector : inspectors())
        if (inspector->selectedToolsTag() != CropToolsTag)
            inspector->updateSelectedTools();
}
