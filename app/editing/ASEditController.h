#pragma once
// The edit area of the main window, as the window controller and the document reach it. The page
// canvases come later; these bodies keep the bindings and the redraw observation, and the edit area
// overrides the drawing.
#include <QObject>
#include <QPointer>

class ASDocument;
class ASGraphic;
class ASPageView;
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
    virtual ASPageView *pageView() const { return nullptr; }
    virtual ScrollView *scrollView() const { return nullptr; }
    // The platform's standard width of a scroller, which the layout and the fit leave free.
    static double scrollerWidth();

private:
    // The controller, and the object it is, which tells when it has gone away.
    ASWindowHost *m_windowController = nullptr;
    QPointer<QObject> m_windowControllerObject;
    const ASDocument *m_observedDocument = nullptr;
    void observeDocument(const ASDocument *document);
};
