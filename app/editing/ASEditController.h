#pragma once
// The edit area of the main window, as the window controller and the document reach it. The page
// canvases come later; these bodies keep the bindings and the redraw observation, and the edit area
// overrides the drawing.
#include <QObject>
#include <QPointer>

class ASDocument;
class ASGraphic;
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

private:
    // The controller, and the object it is, which tells when it has gone away.
    ASWindowHost *m_windowController = nullptr;
    QPointer<QObject> m_windowControllerObject;
    const ASDocument *m_observedDocument = nullptr;
    void observeDocument(const ASDocument *document);
};
