#pragma once
// The main window controller, shell half: the operations the page document and the graphics call.
// The window itself is built later; these bodies do what is true without a window, and the shell
// overrides them. Attaching to a page document goes through setDocument.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class ASDocument;
class ASEditController;
class ASGraphic;
class QPainter;
class QRectF;
class QWidget;

class ASWindowController : public QObject
{
    Q_OBJECT
public:
    explicit ASWindowController(QObject *parent = nullptr);
    ~ASWindowController() override;

    // Window modes of the main window; page editing happens in design mode.
    enum WindowMode { LibraryMode = 0, PageGridMode = 1, DesignMode = 2 };

    virtual ASDocument *document() const;
    // Changes the document (registering this controller with it), then sets the edit area up for it.
    virtual void setDocument(ASDocument *document);
    virtual void setupForDocument();

    ASEditController *editController() const;
    void setEditController(ASEditController *controller);
    int windowMode() const { return m_windowMode; }
    void setWindowMode(int mode) { m_windowMode = mode; }
    // A document being printed or rendered; layer visibility is asked of it while it is set.
    ASDocument *printingDocument() const;
    void setPrintingDocument(ASDocument *document);

    virtual QWidget *window() const { return nullptr; }

    virtual void deselectAll();
    // Redraws the graphic's area on that page's view, only while drawing goes to the screen.
    virtual void invalidateGraphic(ASGraphic *graphic, int page);
    virtual bool drawsToScreen() const { return true; }
    virtual void refreshWindow();
    virtual bool layerAtIndexIsVisible(int index);

    // Page drawing of the background, for the printing document while one is set, else the open page.
    // The colour fills rect with the page's background colour when the page draws it on screen (and
    // this controller draws to the screen) or prints it, and with white otherwise.
    void drawBackgroundColor(QPainter *painter, const QRectF &rect);
    // The background image inside viewBounds (the page) and rect, at the page's opacity, by its
    // scaling: centred at its own size, tiled from the page's top-left corner, stretched, or fitted
    // proportionally and centred; an unknown scaling tiles, as a new page does. Then a placeholder's
    // label: position 0 centred, 1 top, 2 bottom, 3 left, 4 right (18 points in from the edge),
    // turned a quarter to the left when vertical, in the label colour or grey.
    void drawBackgroundImage(QPainter *painter, const QRectF &rect, const QRectF &viewBounds);

    virtual bool bezierMode() const { return m_bezierMode; }
    virtual void setBezierMode(bool on);

    virtual void clearSlideshow() {}

    // Opening a page file that the platform hands over: answers true while this controller is itself
    // loading a page (the document becomes that page); otherwise passes the path to openFiles.
    virtual bool continueOpeningDocument(const QString &path);
    virtual void openFiles(const QStringList &paths);
    bool isLoadingPage() const { return m_loadingPage; }
    void setLoadingPage(bool on) { m_loadingPage = on; }

private:
    QPointer<ASDocument> m_document;
    QPointer<ASDocument> m_printingDocument;
    QPointer<ASEditController> m_editController;
    int m_windowMode = DesignMode;
    bool m_bezierMode = false;
    bool m_loadingPage = false;
};
