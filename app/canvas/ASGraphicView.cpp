#include "ASGraphicView.h"

#include "ASPlaceholderSettings.h"

#include "ASApplicationContext.h"
#include "ASCanvasHost.h"
#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "Pasteboard.h"
#include "TextMimeData.h"
#include "ASGraphic.h"
#include "ASGraphicViewClient.h"
#include "ASBezierStatusWindow.h"
#include "ASInspectorClients.h"
#include "ASSettings.h"
#include "LocalizedString.h"
#include "NamedImage.h"
#include "NotificationCenter.h"
#include "PathGeometry.h"
#include "RulerView.h"
#include "ScrollView.h"
#include "StringForms.h"
#include "ASGraphicPictureCache.h"
#include "ASPageShadowPicture.h"
#include "ASPageGraphicIndex.h"
#include "MouseTracker.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

#include <cmath>

const QString ASGraphicView::SelectionWillChangeNotification = QStringLiteral("ASGraphicViewSelectionWillChangeNotification");
const QString ASGraphicView::SelectionDidChangeNotification = QStringLiteral("ASGraphicViewSelectionDidChange");
const QString ASGraphicView::MouseDownNotification = QStringLiteral("ASMouseDownInGraphicViewNotification");
const QString ASGraphicView::DraggingGraphicNotification = QStringLiteral("ASDraggingGraphicNotification");
const QString ASGraphicView::InsertGraphicNotification = QStringLiteral("ASInsertGraphicNotification");
const QString ASGraphicView::DeleteGraphicNotification = QStringLiteral("ASDeleteGraphicNotification");
const QString ASGraphicView::StopEditingTextDuringDragNotification = QStringLiteral("ASStopEditingTextDuringDrag");
const QString ASGraphicView::PlaceholderDoubleClickedNotification = QStringLiteral("ASPlaceholderDoubleClicked");
const QString ASGraphicView::UpdateEditingViewNotification = QStringLiteral("ASUpdateEditingView");
const QString ASGraphicView::UpdateLayerControlsNotification = QStringLiteral("ASUpdateLayerControls");
const QString ASGraphicView::DragStartedInTextViewNotification = QStringLiteral("ASDragStartedInTextViewNotification");
const QString ASGraphicView::DragEndedInTextViewNotification = QStringLiteral("ASDragEndedInTextViewNotification");
const QString ASGraphicView::GraphicAddedToFavoritesNotification = QStringLiteral("ASGraphicAddedToFavorites");

namespace {

const QString UndoStringsTable = QStringLiteral("UndoStrings");
const QString TrimToPageKey = QStringLiteral("Trim To Page");


UndoManager *undoManagerOf(const ASGraphic *graphic)
{
    return graphic ? graphic->undoManager() : nullptr;
}

QColor defaultGridColor()
{
    return QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f);
}

bool layersHold(const QList<GraphicList> &layers, const ASGraphic *graphic)
{
    for (const GraphicList &layer : layers)
        for (const GraphicPtr &g : layer)
            if (g.get() == graphic)
                return true;
    return false;
}

}  // namespace

QColor ASGraphicView::canvasColor()
{
    return QColor::fromRgbF(0.5137254902f, 0.58039215686f, 0.64705882353f, 1.0f);
}

const std::array<ASGraphicView::CursorSpec, ASGraphicView::CursorCount> &ASGraphicView::cursorTable()
{
    static const std::array<CursorSpec, CursorCount> table = {{
        {"BezierToolCursor", {8, 1}},
        {"BezierControlCursor", {2, 4}},
        {"BezierModifierCursor", {2, 4}},
        {"DottedIBeamCursor", {2, 1}},
        {"HResizeCursor", {8, 8}},
        {"VResizeCursor", {8, 8}},
        {"UpperRightResizeCursor", {8, 8}},
        {"UpperLeftResizeCursor", {8, 8}},
        {"FieldPopupCursor", {8, 5}},
        {"ModifierKnobCursor", {8, 8}},
        {"UpperMiddleRotateCursor", {8, 8}},
        {"UpperRightRotateCursor", {8, 8}},
        {"MiddleRightRotateCursor", {8, 8}},
        {"LowerRightRotateCursor", {8, 8}},
        {"LowerMiddleRotateCursor", {8, 8}},
        {"LowerLeftRotateCursor", {8, 8}},
        {"MiddleLeftRotateCursor", {8, 8}},
        {"UpperLeftRotateCursor", {8, 8}},
    }};
    return table;
}

QStringList ASGraphicView::acceptedDragTypes()
{
    // Colour, file names, the two graphics types, rich text (which travels as HTML here), plain text,
    // then every image format the image reader takes.
    QStringList types{QStringLiteral("application/x-color"), QStringLiteral("text/uri-list"),
                      Pasteboard::mimeTypeForType(Pasteboard::GraphicsType),
                      Pasteboard::mimeTypeForType(Pasteboard::LibraryGraphicsType),
                      QStringLiteral("text/html"), QStringLiteral("text/plain")};
    // Styled text as this program writes it, and the page-description pictures the import converts.
    types += {TextMimeData::AttributedStringMimeType, QStringLiteral("application/pdf"), QStringLiteral("application/postscript")};
    for (const QByteArray &mime : QImageReader::supportedMimeTypes())
        types.append(QString::fromLatin1(mime));
    return types;
}

// ---- Creation and release

ASGraphicView::ASGraphicView(QWidget *parent) : View(parent), m_pictures(std::make_unique<ASGraphicPictureCache>())
{
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);

    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    m_gvFlags.snapsToGrid = ASSettings::SnapToGrid.value();
    m_gvFlags.showsGridAbove = ASSettings::ShowGrid.value();
    m_gvFlags.showsGridBelow = ASSettings::ShowGridBelow.value();
    m_gridColor = defaultGridColor();
    m_trimToPage = defaults.boolForKey(TrimToPageKey);

    m_pageShadow = ASPageShadowPicture::underPage(8.0);
}

void ASGraphicView::initCommon()
{
    // Hovering sets the cursor of the rectangle under the pointer.
    setMouseTracking(true);
    const auto &table = cursorTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const QImage image = NamedImage::image(QString::fromLatin1(table[i].imageName));
        m_cursors[i] = image.isNull() ? QCursor(Qt::ArrowCursor)
                                      : QCursor(QPixmap::fromImage(image), table[i].hotSpot.x(), table[i].hotSpot.y());
    }

    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(this);
    // Made before the canvas is put in its scroll view, so the filter is usually empty and every
    // scroll reaches viewDidScroll, which ignores what does not concern it.
    center.addObserver(this, View::BoundsDidChangeNotification, enclosingScrollView(),
                       [this](const Notification &n) { viewDidScroll(n); });
    center.addObserver(this, DragStartedInTextViewNotification, nullptr,
                       [this](const Notification &n) { draggingTextFromTextView(n); });
    center.addObserver(this, DragEndedInTextViewNotification, nullptr,
                       [this](const Notification &n) { draggingTextFromTextView(n); });
    center.addObserver(this, GraphicAddedToFavoritesNotification, nullptr,
                       [this](const Notification &n) { graphicAddedToFavorites(n); });
    center.addObserver(this, ASDocument::ShowPagePreviewWhileLoadingNotification, nullptr,
                       [this](const Notification &n) { showPagePreviewWhileLoadingDocument(n); });
    // Images are prepared again at the new resolution; the pictures of them must go.
    center.addObserver(this, ASDocument::ImageQualityChangedNotification, nullptr,
                       [this](const Notification &) { forgetGraphicPictures(); });
}

void ASGraphicView::forgetGraphicPictures()
{
    m_pictures->clear();
    setNeedsDisplay();
}

ASGraphicView::~ASGraphicView()
{
    // A gesture under way closes its undo group; the steps that name this canvas can no longer run.
    m_tracker.reset();
    if (m_observedDocument)
        m_observedDocument->undoManager()->removeAllActionsWithTarget(this);
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_observedDocument)
        m_observedDocument->removePageObserver(this);
    // A canvas going away ends the editing it hosts, without an undo step for a view no one can see.
    if (ASGraphic *graphic = m_editingGraphic) {
        m_editingGraphic = nullptr;
        graphic->endEditingInView(this);
    }
    // A placeholder sheet still up goes with the canvas, and the inspector it parked comes back.
    delete m_placeholderSheet.data();
    m_inspectorParking.restore(nullptr);
    for (ASGraphicViewClient *client : inspectorClients(true))
        if (client->selectedGraphicView() == this)
            client->setSelectedGraphicView(nullptr);
}

QList<ASGraphicViewClient *> ASGraphicView::inspectorClients(bool standaloneToo)
{
    const ASInspectorClients &inspectors = ASInspectorClients::current();
    QList<ASGraphicViewClient *> clients;
    if (inspectors.main)
        clients.append(inspectors.main);
    if (standaloneToo)
        for (ASGraphicViewClient *client : inspectors.standalone)
            if (client)
                clients.append(client);
    return clients;
}

void ASGraphicView::setUndoActionName(const char *key) const
{
    if (UndoManager *undo = undoManager())
        undo->setActionName(LocalizedString(QString::fromLatin1(key), UndoStringsTable));
}

// ---- Accessors

void ASGraphicView::setWindowController(ASCanvasHost *controller)
{
    m_windowController = controller;
    observeDocument();
}

void ASGraphicView::observeDocument()
{
    ASDocument *current = document();
    if (m_observedDocument == current)
        return;
    if (m_observedDocument) {
        m_observedDocument->removePageObserver(this);
        disconnect(m_observedDocument, nullptr, this, nullptr);
    }
    m_observedDocument = current;
    m_pictures->clear();
    m_hitIndex.reset();
    if (current) {
        m_hitIndex = std::make_unique<ASPageGraphicIndex>(current);
        current->addPageObserver(this);
        connect(current, &QObject::destroyed, this, [this] { documentDestroyed(); });
    }
}

void ASGraphicView::documentDestroyed()
{
    // The graphics went with their document; nothing here may point at them any longer.
    m_editingGraphic = nullptr;
    m_editorView = nullptr;
    m_dragImageTarget = nullptr;
    m_tracker.reset();
    m_hitIndex.reset();
    m_graphicsToRegroup.clear();
    m_editingBezierGraphic = nullptr;
    m_selectedGraphics.clear();
    ++m_selectionRevision;
    m_rubberbandGraphics.reset();
    m_pictures->clear();
    setNeedsDisplay();
}

ASDocument *ASGraphicView::document() const
{
    return m_windowController ? m_windowController->document() : nullptr;
}

QList<GraphicList> ASGraphicView::graphics() const
{
    ASDocument *doc = document();
    if (!doc || m_multitextPageNum < 0 || m_multitextPageNum >= doc->numPages())
        return {};
    return doc->graphicsOnPage(int(m_multitextPageNum));
}

double ASGraphicView::zoomFactor() const
{
    return usableZoom(m_windowController ? m_windowController->zoomFactor() : 1.0);
}

void ASGraphicView::setPageIsHidden(bool hidden, const QString &message)
{
    m_pageIsHidden = hidden;
    m_hiddenPageMessage = hidden && !message.isNull() ? message : QString();
    setNeedsDisplay();
}

void ASGraphicView::setVisiblePageRect(const QRectF &rect)
{
    const double z = zoomFactor();
    const QPointF origin(std::floor(0.5 + rect.x() / z), std::floor(0.5 + rect.y() / z));
    for (const GraphicList &layer : graphics()) {
        for (qsizetype i = layer.size() - 1; i >= 0; --i) {
            ASGraphic *g = layer.at(i).get();
            const QRectF b = g->bounds();
            const QPointF o = g->visiblePageOrigin();
            const QRectF moved(origin.x() - o.x() + b.x(), origin.y() - o.y() + b.y(), b.width(), b.height());
            g->setBoundsNoOtherChanges(moved);
            g->setVisiblePageOrigin(origin);
            if (g == m_editingGraphic && m_editorView)
                m_editorView->setGeometry(pageToViewTransform().mapRect(moved).toAlignedRect());
        }
    }
    m_visiblePageRect = QRectF(origin, QSizeF(std::floor(0.5 + rect.width() / z), std::floor(0.5 + rect.height() / z)));
    setNeedsDisplay();
}

void ASGraphicView::setNumSubpages(qint64 subpages, qint64 columns)
{
    m_numSubpages = subpages;
    m_numColumns = columns;
}

QRectF ASGraphicView::pageRectForSubpageNum(qint64 n) const
{
    const qint64 c = m_numColumns;
    const qint64 row = c != 0 ? n / c : 0;
    const qint64 column = c != 0 ? n % c : 0;
    const QRectF &page = m_visiblePageRect;
    return QRectF(page.x() + double(column) * (page.width() + SubpageGap),
                  page.y() + double(row) * (page.height() + SubpageGap), page.width(), page.height());
}

// ---- Settings

int ASGraphicView::showsGrid() const
{
    if (m_gvFlags.showsGridAbove)
        return 1;
    return m_gvFlags.showsGridBelow ? 2 : 0;
}

void ASGraphicView::setShowsGrid(int where)
{
    m_gvFlags.showsGridAbove = where == 1;
    m_gvFlags.showsGridBelow = where == 2;
    setNeedsDisplay();
}

double ASGraphicView::gridSpacing() const
{
    return ASSettings::GridSpacing.value();
}

int ASGraphicView::guideSpacing() const
{
    return int(ASSettings::GridGuideSpacing.value());
}

QColor ASGraphicView::gridColor() const
{
    return m_gridColor.isValid() ? m_gridColor : defaultGridColor();
}

void ASGraphicView::setGridColor(const QColor &color)
{
    if (color == m_gridColor)
        return;
    m_gridColor = color;
    setNeedsDisplay();
}

void ASGraphicView::trimToPageAction(QObject *)
{
    m_trimToPage = !m_trimToPage;
    UserDefaults::standardUserDefaults().setBool(m_trimToPage, TrimToPageKey);
    setNeedsDisplay();
}

// ---- Selection state

bool ASGraphicView::graphicIsSelected(const ASGraphic *graphic) const
{
    for (const GraphicPtr &g : m_selectedGraphics)
        if (g.get() == graphic)
            return true;
    return false;
}

void ASGraphicView::postSelectionNotification(const QString &name)
{
    ++m_selectionRevision;
    invalidateCursorRects();
    // Held while one command changes the selection a graphic at a time; it posts its own pair.
    if (m_selectionNoticesHeld > 0)
        return;
    NotificationCenter::defaultCenter().postNotification(name, this);
}

void ASGraphicView::setRubberband(const QRectF &rect, const QSet<const ASGraphic *> &graphics, bool deselecting)
{
    setNeedsDisplayInRect(m_rubberbandRect.adjusted(-1, -1, 1, 1));
    m_rubberbandRect = rect;
    m_rubberbandGraphics = std::make_unique<QSet<const ASGraphic *>>(graphics);
    m_gvFlags.rubberbandIsDeselecting = deselecting;
    setNeedsDisplay();
}

void ASGraphicView::clearRubberband()
{
    m_rubberbandRect = QRectF();
    m_rubberbandGraphics.reset();
    m_gvFlags.rubberbandIsDeselecting = false;
    setNeedsDisplay();
}

void ASGraphicView::setKnobsHidden(bool hidden)
{
    m_gvFlags.knobsHidden = hidden;
    invalidateGraphics(m_selectedGraphics);
}

void ASGraphicView::setDynamicGuides(const QStringList &horizontal, const QStringList &vertical)
{
    m_horizontalDynamicGuides = horizontal;
    m_verticalDynamicGuides = vertical;
    setNeedsDisplay();
}

void ASGraphicView::setDragImageTarget(ASGraphic *graphic)
{
    if (m_dragImageTarget)
        invalidateGraphic(m_dragImageTarget);
    m_dragImageTarget = graphic;
    if (graphic)
        invalidateGraphic(graphic);
}

void ASGraphicView::setEditingBezierGraphic(ASCurvedLine *curve)
{
    m_editingBezierGraphic = curve;
    // The status panel floats over the page while the curve is drawn, and the cursor rectangles show
    // the bezier tool, under the pointer at once.
    if (curve) {
        showBezierStatusWindow();
        m_triggerBezierToolCursor = true;
    } else if (ASBezierStatusWindow *status = ASBezierStatusController::current().window.get()) {
        status->close();
    }
    invalidateCursorRects();
    setNeedsDisplay();
}

// ---- Page observer

bool ASGraphicView::selectedLayerHolds(const ASGraphic *graphic) const
{
    ASDocument *doc = document();
    if (!doc)
        return false;
    const QList<GraphicList> layers = graphics();
    const int selected = doc->selectedLayerIndex();
    if (selected < 0 || selected >= layers.size())
        return false;
    for (const GraphicPtr &g : layers.at(selected))
        if (g.get() == graphic)
            return true;
    return false;
}

void ASGraphicView::forgetEditingGraphicIfGone()
{
    ASGraphic *graphic = m_editingGraphic;
    if (!graphic || layersHold(graphics(), graphic))
        return;
    // Off the page its editor has nothing to edit; once the undo stack lets go of it, the graphic
    // is freed, so the canvas must not keep it.
    m_editingGraphic = nullptr;
    graphic->endEditingInView(this);
    setEditingGraphic(nullptr, nullptr);
    invalidateCursorRects();
}

void ASGraphicView::graphicChanged(ASGraphic *graphic, ASGraphicChange change, const QRectF &rect, int page)
{
    // Graphics put on, taken off or moved within a layer change what the selection allows (a group's
    // members follow their parent in its layer).
    ++m_pageRevision;
    if (page != m_multitextPageNum || !graphic)
        return;
    // Every change makes its kept picture stale, a removal included, except a move, which the
    // picture can follow; the checks below are cheap for any graphic other than the three the canvas
    // keeps.
    if (change == ASGraphicChange::Geometry)
        m_pictures->moved(graphic);
    else
        m_pictures->forget(graphic);
    if (graphic == m_editingGraphic)
        forgetEditingGraphicIfGone();
    if (graphic == m_dragImageTarget && !layersHold(graphics(), graphic))
        m_dragImageTarget = nullptr;
    if (graphic == m_editingBezierGraphic)
        forgetEditingBezierGraphicIfGone();
    invalidateGraphicArea(graphic, rect);
    // Knobs and text boxes move with their graphics; one that left the page keeps no rectangle.
    invalidateCursorRects();
}

void ASGraphicView::forgetEditingBezierGraphicIfGone()
{
    if (!m_editingBezierGraphic || layersHold(graphics(), m_editingBezierGraphic))
        return;
    // A curve taken off the page ends its drawing: the canvas must not keep a curve it does not own.
    setEditingBezierGraphic(nullptr);
    if (m_windowController)
        m_windowController->setBezierMode(false);
}

void ASGraphicView::pageRemoved(int)
{
    ++m_pageRevision;
    m_pictures->clear();
    forgetEditingGraphicIfGone();
    forgetEditingBezierGraphicIfGone();
    m_dragImageTarget = nullptr;
    setNeedsDisplay();
}

void ASGraphicView::pageMoved(int, int)
{
    ++m_pageRevision;
    m_pictures->clear();
    forgetEditingGraphicIfGone();
    setNeedsDisplay();
}

// ---- Notifications

void ASGraphicView::viewDidScroll(const Notification &)
{
    invalidateCursorRects();
    // A drag that started here steps its move loop with the mouse where it is now, so the selection
    // stays under a pointer that holds still while the page scrolls beneath it. The pointer has not
    // moved on the screen, but the canvas has: its place in canvas pixels is read again from the
    // screen position of the last event.
    if (!m_dragOriginatedInThisView || m_trackMode != TrackMode::Moving)
        return;
    m_currentEventPixels = mapFromGlobal(m_currentEventGlobal);
    performMoveLoop(QPointF(-1.0, -1.0));
}

void ASGraphicView::draggingTextFromTextView(const Notification &notification)
{
    m_draggingTextFromTextView = notification.name() == DragStartedInTextViewNotification;
}

void ASGraphicView::graphicAddedToFavorites(const Notification &)
{
    // The Favorites took the dragged graphics as a copy: the drag ends there and the move it made on the
    // page is taken back. The rest of the gesture is swallowed up to the release.
    if (!m_draggingGraphic)
        return;
    if (m_trackMode == TrackMode::Moving) {
        endMoveTracking();
        m_trackMode = TrackMode::Swallow;
    }
    m_draggingGraphic = false;
    if (UndoManager *undo = undoManager())
        undo->undo();
}

void ASGraphicView::showPagePreviewWhileLoadingDocument(const Notification &notification)
{
    const QVariantMap info = notification.userInfo();
    if (info.isEmpty()) {
        m_pagePreviewImage = QImage();
        m_loadingPageImage = QImage();
        setNeedsDisplay();
        return;
    }
    // Images are y-down here already, so the preview needs no flipping to draw upright.
    m_pagePreviewImage = QImage::fromData(info.value(QStringLiteral("PagePreviewImageData")).toByteArray());
    if (info.contains(QStringLiteral("LoadingPageImageData")))
        m_loadingPageImage = QImage::fromData(info.value(QStringLiteral("LoadingPageImageData")).toByteArray());
    else
        m_loadingPageImage = NamedImage::image(QStringLiteral("LoadingPage"));

    const QSizeF size = sizeFromString(info.value(QStringLiteral("PageSizeString")).toString());
    if (size.width() != m_visiblePageRect.width()) {
        NotificationCenter::defaultCenter().postNotification(
            UpdateEditingViewNotification, this,
            QVariantMap{{QStringLiteral("paperSize"), stringFromSize(size)}, {QStringLiteral("numSubpages"), 1}});
    }
    // The document goes on loading on this thread as soon as the notification returns, so the preview
    // is painted now rather than at the next pass of the event loop.
    display();
}

// ---- Rulers

ScrollView *ASGraphicView::enclosingScrollView() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *scroll = qobject_cast<ScrollView *>(w))
            return scroll;
    return nullptr;
}

void ASGraphicView::toggleRuler(QObject *)
{
    ScrollView *scroll = enclosingScrollView();
    if (!scroll)
        return;
    if (scroll->rulersVisible()) {
        scroll->setRulersVisible(false);
        return;
    }
    scroll->setHasHorizontalRuler(true);
    scroll->setHasVerticalRuler(true);
    if (!m_gvFlags.initedRulers) {
        for (RulerView *ruler : {scroll->horizontalRulerView(), scroll->verticalRulerView()}) {
            ruler->setReservedThicknessForMarkers(8.0);
            ruler->setReservedThicknessForAccessoryView(10.0);
        }
        m_gvFlags.initedRulers = true;
    }
    scroll->setRulersVisible(true);
    updateRulers();
}

void ASGraphicView::updateRulers()
{
    ScrollView *scroll = enclosingScrollView();
    if (!scroll || !scroll->rulersVisible())
        return;
    scroll->horizontalRulerView()->setMarkers({});
    scroll->verticalRulerView()->setMarkers({});
}

void ASGraphicView::focusInEvent(QFocusEvent *event)
{
    View::focusInEvent(event);
    updateRulers();
}

// ---- In-place editing

void ASGraphicView::setEditingGraphic(ASGraphic *graphic, QWidget *editorView)
{
    m_editingGraphic = graphic;
    m_editorView = editorView;
}

void ASGraphicView::startEditingGraphic(ASGraphic *graphic, QMouseEvent *event, bool selectContents)
{
    if (!graphic)
        return;
    if (UndoManager *undo = undoManagerOf(graphic)) {
        QPointer<ASGraphicView> self(this);
        undo->registerUndo(this, [self]() {
            if (self)
                self->endEditing();
        });
        undo->setActionName(LocalizedString(QStringLiteral("Start Editing"), UndoStringsTable));
    }
    if (auto *curve = dynamic_cast<ASCurvedLine *>(graphic)) {
        // Editing a curve is drawing on with the bezier tool; a closed curve has no end to go on from.
        if (curve->closedPath())
            return;
        // Not the text box's start of editing a curve inherits: that would lay a text editor over the
        // curve and put the edit area in text mode, where the next press only ends the editing.
        invalidateCursorRects();
        if (m_windowController)
            m_windowController->setBezierMode(true);
        setEditingBezierGraphic(curve);
        return;
    }
    graphic->startEditingWithEvent(event, this, selectContents);
    invalidateCursorRects();
}

void ASGraphicView::endEditing()
{
    ASGraphic *graphic = m_editingGraphic;
    if (!graphic)
        return;
    if (UndoManager *undo = undoManagerOf(graphic)) {
        // The undo stack keeps the graphic alive as it does for the graphic's own inverses.
        GraphicPtr held = graphic->weak_from_this().lock();
        QPointer<ASGraphicView> self(this);
        if (held) {
            undo->registerUndo(this, [self, held]() {
                if (self)
                    self->startEditingGraphic(held.get(), nullptr, false);
            });
            undo->setActionName(LocalizedString(QStringLiteral("End Editing"), UndoStringsTable));
        }
    }
    graphic->endEditingInView(this);
    setEditingGraphic(nullptr, nullptr);
    invalidateCursorRects();
}

// ---- What graphics are told

QTransform ASGraphicView::pageToViewTransform() const
{
    const double z = zoomFactor();
    return QTransform::fromScale(z, z);
}

ASDrawContext ASGraphicView::drawContext(const QPainter *painter)
{
    ASDrawContext context;
    context.purpose = drawsToScreen(painter) ? ASDrawContext::Screen : ASDrawContext::Export;
    context.zoom = zoomFactor();
    context.resolution = ASApplicationContext::current().ASImageDisplayDPI;
    context.canvas = this;
    return context;
}

bool ASGraphicView::drawsToScreen(const QPainter *painter) const
{
    // A paint event draws what the screen shows, also when it draws into a grab of the widget.
    const QPaintDevice *device = painter ? painter->device() : nullptr;
    return device && (device->devType() == QInternal::Widget || isDrawingForPaintEvent());
}
