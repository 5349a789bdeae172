#pragma once
// The edit area of the main window: the zoom scroll view with its rulers and pop-ups, the page
// backdrop and the page canvases (one per page of the document, canvas i showing page i), the canvas
// that receives commands, and the hub through which the canvases' notifications reach the inspectors.
//
// The views are built in code when the controller is made (the "Edit" interface); the window
// controller attaches itself each time it enters its design mode and places the top view into its
// design area. The document is always the window controller's; the edit area keeps none of its own.
//
// Inspector intake is coalesced: a selection change of this document only marks the inspectors as
// stale, and the next update of the edit area's own window brings each of them up to date once,
// however many changes came in between. A changed graphic reaches the edit area as it reaches the
// canvases, through the document's page observers, and refreshes the tools the inspectors show.
//
// Zoom: the edit area is the one place the view's zoom is kept. The canvases read it through their
// window controller, the rulers from their zoom source, the graphics from the draw context; none keeps
// a copy.
#include "ASInspectorParking.h"
#include "ASPageObserver.h"

#include <QColor>
#include <QImage>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>

#include "GraphicPtr.h"
#include "StringForms.h"

class ASBackgroundColorSheet;
class ASBackgroundImageSheet;
class ASDocument;
class ASGraphic;
class ASMoveGraphicsSheet;
class ASPlaceholderSettings;
class ASGraphicViewClient;
class ASInspectorHost;
class ASGraphicView;
class ASTextArea;
class HUDWindowController;
class Notification;
class QWidget;
class ASPageView;
class ASZoomScrollView;
class ScrollView;
class View;
class ASEditAreaHost;
class TextView;

class ASEditController : public QObject, public ASPageObserver
{
    Q_OBJECT
public:
    // Notifications the edit area observes that the preference panes post.
    static const QString UnitsTypeChangedNotification;  // "ASUnitsTypeChanged", object the units as a number
    static const QString RefreshEditViewNotification;   // "ASRefreshEditView"
    static const QString UpdateDpiPopupNotification;    // "ASUpdateDpiPopup"

    explicit ASEditController(QObject *parent = nullptr);
    ~ASEditController() override;

    // ---- Construction and attachment ----
    // Binds the edit area to the window controller and so to its document: every canvas gets the
    // controller, the layer pop-up lists the document's layers highest first, and the pop-ups answer
    // to this edit area. Called on each entry into design mode and after each page opened.
    // The window controller the edit area works for, handed as the one interface it serves; the edit
    // area hands it on to its canvases. The controller outlives the edit area or detaches it first.
    virtual void setWindowController(ASEditAreaHost *controller);
    ASEditAreaHost *windowController() const;
    ASDocument *document() const;
    // The top view placed into `superview` at `frame`; the selected canvas takes the keyboard.
    void showPageInView(QWidget *superview, const QRect &frame);
    // Takes the top view out of its superview and answers where it was; without keepEditing the text
    // editing ends, the selection goes and the drawer closes.
    QRect hidePage(bool keepEditing);
    QWidget *mainView() const;
    // One canvas per page of the document, placed below the first.
    void setupForMultitextDocument();

    // The notifications the edit area observes, in the order it registers them.
    static QStringList observedNotificationNames();

    // ---- Accessors ----
    QList<ASGraphicView *> graphicViews() const;
    int numberOfPages() const { return int(graphicViews().size()); }
    int numberOfSubpages() const { return 1; }
    // The document's editable size, or the default paper's without a document.
    QSizeF paperSize() const;
    virtual ASPageView *pageView() const;
    virtual ScrollView *scrollView() const;
    ASZoomScrollView *zoomScrollView() const;
    // The canvas that receives the edit area's commands.
    virtual ASGraphicView *selectedGraphicView() const;
    bool snapToGrid() const;
    int showsGrid() const;
    bool rulersAreVisible() const;
    GraphicList selectedGraphics(bool includeLocked) const;
    QWidget *editorView() const;
    // Actual size first, then the dimensions go to the document.
    void setDimensionInfo(const QVariantMap &info);
    bool textMode() const { return m_textMode; }
    // Entering text mode only records it; leaving it ends the editing and selects the edited box.
    void setTextMode(bool on);

    // ---- Canvas selection and redraw ----
    // Makes the canvas the one that receives commands, as the undoable step "Select Page".
    void selectGraphicView(ASGraphicView *view);
    virtual void redrawGraphicViews();
    virtual void deselectAll();
    // The canvas of that page invalidates the graphic; a page without a canvas beeps. A changed graphic
    // does not come this way: its canvas is told by the document.
    virtual void invalidateGraphic(ASGraphic *graphic, int page);

    // ---- Page observer ----
    // A graphic of the document changed: the inspectors refresh the tools they show, as for a drag.
    void graphicChanged(ASGraphic *graphic, ASGraphicChange change, const QRectF &rect, int page) override;

    // ---- State kept while the design area is left ----
    void saveState(double zoomSliderValue);
    void restoreState();
    void resetAllControls(bool keepEditing);
    double savedZoomSliderValue() const { return m_savedZoomSliderVal; }
    QRectF savedVisibleRect() const { return m_savedVisibleRect; }

    // ---- Drawers ----
    // The drawer the window shows in its drawer column (0 graphics, 2 Favorites, 3 text, -1 none) and
    // the view it shows it in; the open drawer's width is kept when the edit area goes.
    int openDrawerIndex() const { return m_openDrawerIndex; }
    // The preference that keeps a drawer's width; empty for an index that is no drawer.
    static QString drawerWidthKey(int drawer);
    // Opens drawer `index` in the window's drawer column, or closes it when it is the open one. The
    // drawer that was open leaves the column and keeps its width, one point wider; "Graphics Drawer
    // Open" records the drawer now open (-1 none), so the window opens it again next time. Index 1
    // opens the column with no drawer in it and is recorded as 1; -1, which only closes the open
    // drawer, records nothing.
    void toggleDrawer(int index);
    // The graphics drawer's mode (0 shapes, 1 clip art, 2 photos, 3 kits), through the window.
    void setGraphicsDrawerMode(int mode);
    // Shift held over the canvas, told as it changes: the graphics drawer's kit browser shows its
    // detail thumbnails while it is down. An edit area without that browser has nothing to show.
    virtual void setShiftKeyDown(bool down) { (void)down; }

    // ---- Zoom and layout ----
    // Keeps the zoom (1.0 = 100 %; one that is not a finite number above 0 counts as 1) and lays the
    // backdrop and canvases out for it, the visible centre kept.
    virtual void setZoomFactor(double zoom);
    double zoomFactor() const { return m_zoomFactor; }
    // The rectangle of page 0 on the backdrop.
    QRectF topPageRect() const;
    virtual void updateView();
    virtual void scrollerFrameChanged(QObject *sender);
    void updateViewForPaperSize(const QSizeF &paperSize, int subpages);
    void scrollerFrameChangedForPaperSize(const QSizeF &paperSize, int subpages);
    // The platform's standard width of a scroller, which the layout and the fit leave free.
    static double scrollerWidth();

    // ---- Layers and image quality ----
    void updateLayerPopup();
    void layerPopupAction(QObject *sender);
    void updateLayerControls(const Notification *notification);
    // The image-quality items for a resolution: the three fixed ones, the custom one when the
    // resolution is none of them, and "Other...", with separators ("" stands for one).
    static QStringList dpiPopupTitles(int dpi);
    void updateDpiPopup(const Notification *notification);
    void updateDPIPopupButtonImage();
    void dpiPopupAction(QObject *sender);
    void imageResolutionChangeAlert(bool suppressed);
    // The notice after the image display quality changed (from the edit area's pop-up or the
    // preferences), as a sheet on window, unless the user silenced it; its box silences it.
    static void showImageQualityNotice(QWidget *window);

    // ---- Grid, snapping, guides, rulers and units ----
    // Each canvas flips from its own state; the preferences record the first canvas's result.
    void toggleGridAbove(QObject *sender);
    void toggleGridBelow(QObject *sender);
    void hideGrid(QObject *sender);
    void snapToGrid(QObject *sender);
    void drawAlignmentGuides(QObject *sender);
    void toggleRulers(QObject *sender);
    void changeDisplayUnits(const Notification *notification);

    // ---- Inspectors ----
    // The inspectors the selection is shown in: the main one first, then the standalone ones in
    // order; by default those of the application context. None is owned; one that goes away is
    // skipped.
    void setMainInspector(HUDWindowController *inspector);
    void setStandaloneInspectors(const QList<HUDWindowController *> &inspectors);
    QList<HUDWindowController *> inspectors() const;
    void updateUtilityWindowsForSelection(const Notification *notification);
    void updateTextControlsForSelection(const Notification *notification);
    virtual void centerInspectorWindow(const Notification *notification);

    // ---- Notification handlers ----
    bool needsUpdate() const { return m_needsUpdate; }
    void selectionDidChange(const Notification &notification);
    void windowDidUpdate(const Notification *notification);
    void startEditingText(const Notification *notification);
    void stopEditingText(const Notification *notification);
    void stopEditingTextDuringDrag(const Notification *notification);
    void updateHUD(const Notification &notification);
    void mouseDownInGraphicView(const Notification &notification);
    void updateViewFromNotification(const Notification &notification);
    // A double-click on a placeholder: the graphics drawer, opened when it is not, on the kit images of
    // the placeholder's type, or on photos for "Photo" and none.
    void placeholderDoubleClickedNotification(const Notification &notification);

    // ---- Linked text flow and the pages of a page document (ASEditControllerFlow.cpp) ----
    // A run of pages: the first and how many.
    struct PageRange {
        int location = 0;
        int length = 0;
        friend bool operator==(const PageRange &, const PageRange &) = default;
    };
    // -1 unless exactly one graphic is selected and it is a text box; then 1 linked, 0 standalone.
    int multitextTypeOfSelectedObject() const;
    // The linked boxes on the page, every layer.
    int numMultitextObjectsOnPage(int page) const;
    // The selected canvas's page; -1 without one.
    int selectedPageNum() const;
    // From the selected page p: the run of pages from p on that share p's parent; *valid when p > 0
    // and page p - 1 has the same parent. The empty range at 0 and NO without a selected canvas.
    PageRange pageRangeForDisconnectIsValid(bool *valid) const;
    // The whole run of pages around p that share its parent; *valid when p > 0 and page p - 1 has
    // another parent.
    PageRange pageRangeForReconnectIsValid(bool *valid) const;

    // The first selected graphic leaves the flow when it is linked, joins it otherwise.
    void toggleTextFlow();
    // Puts the box (on the selected page's selected layer) into the flow on every page of its group;
    // the first box makes the shared text, starting with the box's own. One undo step, undone by
    // taking the box out again.
    void insertInTextFlow(const GraphicPtr &box);
    // Takes the box out of the flow on every page of its group and answers the standalone copy that
    // replaced it, which keeps the box's share of the text. The last box out drops the shared text.
    GraphicPtr removeFromTextFlow(const GraphicPtr &box);
    // The same, taking exactly that range of the shared text out with the box (the undo of putting
    // it in, which knows what it brought).
    GraphicPtr removeFromTextFlow(const GraphicPtr &box, std::optional<TextRange> text);
    // Appends a copy of the last page, its own parent. One undo step ("Add Page"), undone by taking
    // the page out again.
    void addPage();
    // Removes the selected page; page 0 is never removed this way. One undo step ("Remove Page"),
    // undone by putting back the very page with its graphics, containers and group.
    void removePage();
    void disconnectOnePage();
    void reconnectOnePage();
    void disconnectPageRange();
    void reconnectPageRange();
    void doDisconnectPageRange(PageRange range);
    void doReconnectPageRange(PageRange range);
    // Inserts a page at index (0 beeps and appends, -1 appends) as a copy of the page before it, or
    // with search of the nearest earlier page holding a linked box; its linked boxes get containers
    // after those of the page copied.
    void multitextInsertPageAtIndex(int index, bool searchForMultitextObj);
    // Removes page index (-1 the last) with its canvas and its containers; the later boxes' container
    // numbers drop by the span removed. A page that is not there changes nothing. Both register their
    // exact inverse with the document's undo manager, so steps recorded before them, which name pages
    // by number, find their pages again once these are undone.
    void multitextRemovePageAtIndex(int index);
    // What the undo of a page's removal puts back (ASEditControllerFlow.cpp).
    struct RemovedPage;
    void multitextRestorePage(const std::shared_ptr<const RemovedPage> &removed);
    void adjustMultitextIndexesGreaterThan(qint64 index, qint64 amount);
    void redrawMultitextObjectsGreaterThanIndex(qint64 index);
    // A canvas for every page of the document and none more; the first canvas stays.
    void resetGraphicViewsForDocument();
    // Keeping the pages of a group in step.
    void updateGraphicsOnMatchingPages(const Notification &notification);
    void insertGraphicOnMatchingPages(const Notification &notification);
    void deleteGraphicOnMatchingPages(const Notification &notification);
    // An editor over every linked box of the selected layer while one of them is edited; all are
    // taken down when that editing ends. Both also take no notification.
    void startEditingMultitextObject(const Notification &notification);
    void stopEditingMultitextObject(const Notification *notification);
    // The editor of a linked box's container, placed over the box in the canvas; owned by the canvas.
    // The one place the flow's editors are made.
    TextView *createTextViewForTextGraphic(ASTextArea *box, ASGraphicView *view);
    // The flow's editors now up, in container order.
    QList<TextView *> multitextEditors() const;
    // How many pages the backdrop lays out: one per canvas.
    int backdropPageCount() const;

    // ---- New lines and shapes ----
    double defaultLineStrokeWidth() const { return m_defaultLineStrokeWidth; }
    QColor defaultLineStrokeColor() const { return m_defaultLineStrokeColor; }
    int defaultShapeFillType() const { return m_defaultShapeFillType; }
    double defaultShapeStrokeWidth() const { return m_defaultShapeStrokeWidth; }
    QColor defaultShapeStrokeColor() const { return m_defaultShapeStrokeColor; }
    QColor defaultShapeFillColor() const { return m_defaultShapeFillColor; }
    QColor defaultShapeFillColor1() const { return m_defaultShapeFillColor1; }
    bool defaultShapeStrokeOn() const { return m_defaultShapeStrokeOn; }
    // The remembered size of new shapes of a kind, by field name ("selectedRectangleSize", …).
    QSizeF rememberedShapeSize(const QString &field) const { return m_shapeSizes.value(field); }

    // ---- New shapes, text boxes and graphics from outside ----
    // A new graphic of the class (by its class name), not inserted, in the style and size remembered
    // from the last lone selected line or shape of its kind, at (0, 0); null for a name that is no
    // graphic class. The fill type is the remembered one minus one (0 stays 0).
    GraphicPtr createShapeOfClass(const QString &className, qint64 alternateShape);
    // Tag 1 a text box ("Text", 2.5 by 2 times its text), any other curved text (a square as wide as
    // its text), in the selected font; placed as insertNewTextBox places it.
    void createTextBoxAction(int tag);
    // Leaves text mode and puts the box, whose origin is (0, 0), frontmost on the selected layer in the
    // middle of the visible part of the page, selected, as one undoable step.
    void insertNewTextBox(const std::shared_ptr<ASTextArea> &box);
    // Onto the selected canvas at the centre of the visible part of the page; a curve opens point
    // editing, anything else that landed is selected.
    void insertGraphic(const GraphicPtr &graphic, bool originatedInShapesMatrix);
    // A new picture of the file at the default place and size (the canvas's import), or, with one
    // "Photo" placeholder selected, the picture put into it. Answers whether a picture landed.
    bool insertImageAtPath(const QString &path);
    void insertGraphics(const GraphicList &graphics, bool originatedInShapesMatrix);
    // When a text box is being edited: ends the editing, selects the box and gives the canvas the keys.
    void endEditingAndSelect();
    // The first canvas's page drawn into an image of the page's size.
    QImage previewImageFromGraphicView() const;
    // The arrange commands, passed on to the selected canvas with the same sender.
    void bringForward(QObject *sender) { forwardToSelectedCanvas(QStringLiteral("bringForward:"), sender); }
    void sendBackward(QObject *sender) { forwardToSelectedCanvas(QStringLiteral("sendBackward:"), sender); }
    void bringToFront(QObject *sender) { forwardToSelectedCanvas(QStringLiteral("bringToFront:"), sender); }
    void sendToBack(QObject *sender) { forwardToSelectedCanvas(QStringLiteral("sendToBack:"), sender); }
    void makeNaturalSize(QObject *sender) { forwardToSelectedCanvas(QStringLiteral("makeNaturalSize:"), sender); }
    void distributeEvenly(QObject *sender) { forwardToSelectedCanvas(QStringLiteral("distributeEvenly:"), sender); }

    // ---- Background and move sheets ----
    // Sheets on the edit area's window, loaded from the page each time they open; every change goes
    // through the page's undoable setters as one named step. A sender with the tag 1 closes its sheet.
    void backgroundColorSheetAction();
    void backgroundColorSettingsAction(QObject *sender);
    // The open panel for one image file; on OK the page's background image, a background placeholder
    // removed with its colour drawing, and then the image sheet.
    void chooseBackgroundImageAction();
    void backgroundImageSheetAction();
    void backgroundImageSettingsAction(QObject *sender);
    void clearBackgroundImageAction();
    // The one selected image, with its adjustments and effects, written as a JPEG (quality 80) under a
    // unique temporary name and made the background. A direct call (no sender) scales it to mode 3 and
    // opens no sheet. A picture that cannot be written is reported and the background stays.
    void useSelectedImageAsBackgroundAction(QObject *sender);
    // No placeholder, no colour drawing, white, and no background image.
    void clearBackgroundPlaceholderAction();
    // The placeholder sheet for the page background, filled from the page's placeholder when it has
    // one; the main inspector steps aside while it is up. Saving makes the background a placeholder
    // with the sheet's values ("Define Background Placeholder").
    void defineBackgroundPlaceholderAction();
    void backgroundPlaceholderSheetDidDismiss(ASPlaceholderSettings *sheet, bool save);
    ASPlaceholderSettings *backgroundPlaceholderSheet() const;
    void moveGraphicsAction();
    // Tag 1 moves the selection by exactly the typed distances in the display unit ("Move"); any
    // other button closes the sheet. Distances that are no finite numbers are refused with a beep,
    // the sheet staying open with the last good values.
    void moveGraphicsButtonAction(QObject *sender);
    ASBackgroundColorSheet *backgroundColorSheet() const;
    ASBackgroundImageSheet *backgroundImageSheet() const;
    ASMoveGraphicsSheet *moveGraphicsSheet() const;
    // The unit label and points per unit of a "Units Type" value: 0 "in" 72, 1 "cm" 28.3464567, else
    // "pt" 1.
    static QString moveUnitLabel(int unitsType);
    static double moveUnitFactor(int unitsType);

private:
    void updatePageColorFromDocument();
    void removeBackgroundPlaceholderForImage(ASDocument *document);
    void setBackgroundImageAndOpenSheet(const QString &path, bool openSheet);
    void forwardToSelectedCanvas(const QString &action, QObject *sender);
    // Leaving the design area takes the drawer out of the column without recording it closed.
    void closeDrawerQuietly();
    void awakeFromNib();
    void setInitialShapeSizes();
    // A single selected graphic's style and size become those of new lines or shapes.
    void recordDefaultsFromGraphic(const ASGraphic &graphic);
    void registerObservations();
    void observeDocument(ASDocument *document);
    // Gives both rulers the edit area's zoom as theirs.
    void connectRulersToZoom();
    bool sameDocument(const ASGraphicView *view) const;
    bool sameDocument(const ASGraphic *graphic) const;
    void toggleGrid(int mode);
    int dpiItemForCurrentResolution() const;
    // The window the edit area is shown in, whose updates consume the mark.
    QWidget *editAreaWindow() const;

    // Fields in the order of the edit area's design; those of the sheets and drawers come with them.
    QPointer<ASGraphicView> m_graphicView;
    QPointer<ASPageView> m_pageView;
    QPointer<View> m_mainView;
    QPointer<ASZoomScrollView> m_scrollView;
    double m_defaultLineStrokeWidth = 1.0;
    QColor m_defaultLineStrokeColor = Qt::black;
    int m_defaultShapeFillType = 0;
    double m_defaultShapeStrokeWidth = 1.0;
    QColor m_defaultShapeStrokeColor = Qt::black;
    QColor m_defaultShapeFillColor = Qt::black;
    QColor m_defaultShapeFillColor1 = Qt::white;
    bool m_defaultShapeStrokeOn = true;
    QHash<QString, QSizeF> m_shapeSizes;
    double m_savedZoomSliderVal = 6.0;
    QPointer<ASGraphicView> m_savedSelectedGraphicView;
    GraphicList m_savedGraphicSelection;
    QPointer<QWidget> m_savedFirstResponder;
    QRectF m_savedVisibleRect{0, 0, -1.0, 0};
    // The controller, and the object it is, which tells when it has gone away.
    ASEditAreaHost *m_windowController = nullptr;
    QList<QPointer<ASGraphicView>> m_graphicViews;
    QPointer<ASGraphicView> m_selectedGraphicView;
    bool m_needsUpdate = false;
    bool m_textMode = false;
    int m_openDrawerIndex = -1;
    std::array<QPointer<QWidget>, 4> m_drawerViews;

    QPointer<HUDWindowController> m_mainInspector;
    QList<QPointer<HUDWindowController>> m_standaloneInspectors;
    bool m_inspectorsSet = false;
    double m_zoomFactor = 1.0;
    QPointer<ASDocument> m_observedDocument;
    // The editor whose selection changes update the text tools while a text box is edited.
    const void *m_observedEditor = nullptr;
    // The editors of the flow's containers while the flow is edited (owned by their canvases).
    QList<QPointer<TextView>> m_multitextEditors;
    QPointer<ASBackgroundColorSheet> m_backgroundColorSheet;
    QPointer<ASBackgroundImageSheet> m_backgroundImageSheet;
    QPointer<ASMoveGraphicsSheet> m_moveGraphicsSheet;
    QPointF m_lastMoveDistances;  // the last good distances typed in the move sheet
    QPointer<ASPlaceholderSettings> m_placeholderSheet;
    ASInspectorParking m_inspectorParking;  // while the background placeholder sheet is up
};
