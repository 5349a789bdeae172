#pragma once
// The edit area of the main window, as the window controller and the document reach it. The page
// canvases come later; these bodies keep the bindings and the redraw observation, and the edit area
// overrides the drawing.
#include <QObject>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

class ASDocument;
class ASGraphic;
class ASGraphicView;
class HUDWindowController;
class Notification;
class QWidget;
class ASPageView;
class ASZoomScrollView;
class ScrollView;
class ASWindowHost;

class ASEditController : public QObject
{
    Q_OBJECT
public:
    explicit ASEditController(QObject *parent = nullptr);
    ~ASEditController() override;

    // Binds the edit area to the window controller and so to its page document, whose
    // "ASRedrawGraphicViews" notifications then reach redrawGraphicViews.
    virtual void setWindowController(ASWindowHost *controller);
    ASWindowHost *windowController() const;
    ASDocument *document() const;

    // Takes up the window controller's current document (after it changed) and refreshes.
    virtual void updateView();
    virtual void redrawGraphicViews() {}
    virtual void deselectAll() {}
    virtual void invalidateGraphic(ASGraphic *graphic, int page);
    virtual void scrollerFrameChanged(QObject *sender);

    // Applies the window controller's new zoom factor to the page backdrop and the canvases.
    virtual void setZoomFactor(double zoom);
    // The page backdrop and the scroll view around it, once the edit area is built.
    virtual ASPageView *pageView() const;
    virtual ScrollView *scrollView() const;
    ASZoomScrollView *zoomScrollView() const;
    QList<ASGraphicView *> graphicViews() const;
    double zoomFactor() const;
    QSizeF paperSize() const;
    int numberOfSubpages() const { return 1; }
    // The rectangle of page 0 on the backdrop.
    QRectF topPageRect() const;
    void updateViewForPaperSize(const QSizeF &paperSize, int subpages);
    void scrollerFrameChangedForPaperSize(const QSizeF &paperSize, int subpages);
    // The platform's standard width of a scroller, which the layout and the fit leave free.
    static double scrollerWidth();

    // Grid, snapping, guides, rulers and units, from the window's menus and toolbar. Each canvas
    // flips from its own state; the preferences record the first canvas's result.
    void toggleGridAbove(QObject *sender);
    void toggleGridBelow(QObject *sender);
    void hideGrid(QObject *sender);
    void snapToGrid(QObject *sender);
    void drawAlignmentGuides(QObject *sender);
    void toggleRulers(QObject *sender);
    void changeDisplayUnits(const Notification *notification);

    // The edit area's top view, placed into `superview` at `frame` (and the window it is in).
    void showPageInView(QWidget *superview, const QRect &frame);
    QWidget *mainView() const;
    // The canvas that receives the edit area's commands; none until the page is shown.
    virtual ASGraphicView *selectedGraphicView() const;

    // The inspectors the selection is shown in: the main one first, then the standalone ones in
    // order. None of them is owned; one that goes away is skipped.
    void setMainInspector(HUDWindowController *inspector);
    void setStandaloneInspectors(const QList<HUDWindowController *> &inspectors);
    QList<HUDWindowController *> inspectors() const;

    // Selection intake: a selection change of this document only marks the inspectors as stale, and
    // the next update of the edit area's window brings them up to date once, however many changes
    // came in between. An update of any other window leaves the mark for the edit area's own.
    bool needsUpdate() const { return m_needsUpdate; }
    void selectionDidChange(const Notification &notification);
    void windowDidUpdate(const Notification *notification);

private:
    QPointer<QWidget> m_mainView;
    QPointer<ASZoomScrollView> m_scrollView;
    QPointer<ASPageView> m_pageView;
    QList<QPointer<ASGraphicView>> m_graphicViews;
    void buildViews();
    void toggleGrid(int mode);
    QPointer<HUDWindowController> m_mainInspector;
    QList<QPointer<HUDWindowController>> m_standaloneInspectors;
    bool m_needsUpdate = false;
    // The window the edit area is shown in, whose updates consume the mark.
    QWidget *editAreaWindow() const;

    // The controller, and the object it is, which tells when it has gone away.
    ASWindowHost *m_windowController = nullptr;
    QPointer<QObject> m_windowControllerObject;
    const ASDocument *m_observedDocument = nullptr;
    void observeDocument(const ASDocument *document);
};
