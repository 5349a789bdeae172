#pragma once
// The off-screen page renderer through which every page leaves the program: print runs draw it page
// by page, exports take a bitmap of a page at a chosen resolution, the page document takes its
// previews and thumbnails from it. It is never shown.
//
// The renderer works on its own copies of the graphics it is given, so nothing a print or an export
// does to draw (zoom, print-resolution copies, moving the right half of a spread, scaled fonts) ever
// reaches the user's page: no undo step, no edited mark, no value that drifts.
//
// It draws the first page of its graphics tree, or a page image rendered to a file beforehand, and
// asks its contact server (the main window controller) for the album pages of a print run, the page
// background and the layers' visibility. Its view is flipped: the origin is the top-left corner.
//
// When a renderer that belongs to a print run goes, it ends the run: its printing document's
// printingComplete runs, and its printing window controller's when that one is still printing.
#include "ASDocument.h"
#include "ASDrawContext.h"
#include "GraphicPtr.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

class ASImage;
class AttributedString;
class ASRenderContactServer;
class QPainter;

class ASRenderingView : public QObject
{
    Q_OBJECT
public:
    // Copies the tree (null: no graphics); pageNum -1, drawing enabled.
    ASRenderingView(const QRectF &frame, const ASDocument::GraphicsTree *graphics, QObject *parent = nullptr);
    ~ASRenderingView() override;

    QRectF frame() const { return m_frame; }
    // The view's own rectangle: the frame's size at the origin.
    QRectF bounds() const { return QRectF(QPointF(0, 0), m_frame.size()); }

    // Not owned. Sets pageNum back to -1 and copies the dimension type of the server's open page.
    void setContactServer(ASRenderContactServer *server);
    ASRenderContactServer *contactServer() const { return m_contactServer; }
    void setPrintingDocument(ASDocument *document) { m_printingDocument = document; }
    void setPrintingWindowController(ASRenderContactServer *controller) { m_printingWindowController = controller; }
    // Reads the label settings of the server's open page; from then on the renderer draws.
    void updateLabelSettings();
    void setZeroMargins();
    void setPageNum(qint64 page) { m_pageNum = page; }
    qint64 pageNum() const { return m_pageNum; }
    // The contact server's number of pages to print, at least 1.
    int numberOfPages() const;
    // Replaces the graphics with those of that printed page, loaded through the contact server.
    void loadPageAtIndex(int printedPage);
    // Makes the print-resolution copies of the graphics that need one.
    void preloadHiResImages();
    // The page rendered at the resolution: an image of the frame's size × dpi / 72 whose dots per
    // metre say that resolution. The graphics keep zoom dpi / 72 afterwards.
    QImage bitmapForCurrentPageUsingDPI(int dpi);

    // The print machinery's side, in the order it calls them for each page. The page range is 1 to
    // numberOfPages; the calibration offset of the named printer ("Printer Calibration Array") moves
    // every page rectangle from then on.
    bool knowsPageRange(int *first, int *last, const QString &printerName);
    // Page n (from 1): pageNum n − 1; the bounds moved by the calibration offset.
    QRectF rectForPage(int page);
    // Reads the page's rendered file, when the contact server names one.
    void beginPageInRect(const QRectF &rect);
    void drawRect(QPainter *painter, const QRectF &rect);
    // Draws the graphics of one page that can reach the rectangle (every one for a zero width).
    void renderGraphicsInRect(QPainter *painter, const QRectF &rect, int page);
    // Draws one graphic, or its print-resolution copy on a printer or PDF destination; answers the
    // graphic drawn (null when it was left out).
    GraphicPtr drawGraphic(QPainter *painter, const GraphicPtr &graphic);
    // The copy that stands for the graphic, or null.
    std::shared_ptr<ASImage> hiResImageFromGraphic(const GraphicPtr &graphic) const;
    // Makes one print-resolution copy of g that stands for s.
    void createHiResImageFromGraphic(const GraphicPtr &g, const GraphicPtr &s);

    // Whether what is drawn goes to a printer or PDF file (the default) or into a bitmap.
    bool drawsToPrinter() const { return m_drawsToPrinter; }
    void setDrawsToPrinter(bool on) { m_drawsToPrinter = on; }
    void setDrawingEnabled(bool on) { m_drawingEnabled = on; }
    // Draws the graphics as the page's preview shows them (placeholders included) instead of as output.
    void setDrawsPreview(bool on) { m_drawsPreview = on; }
    // An album printed without rendered files: each page is loaded as the print reaches it.
    void setLoadsAlbumPages(bool on) { m_loadsAlbumPages = on; }
    // Gives every graphic the renderer draws that zoom.
    void setZoomFactorForAllGraphics(double zoom);
    // Moves every graphic and every copy by the offset (the right half of a spread is drawn this way).
    void moveGraphicsBy(const QPointF &offset);

    // Multiplies every graphic's bounds, stroke width, shadow height and radius (whole numbers) and its
    // text's font sizes by the factor; arrows keep their look as the print-resolution copies do.
    void scaleGraphicsByFactor(double factor);
    // Draws the calibration marks: the horizontal one centred on the rectangle's right edge, the
    // vertical one on its bottom edge.
    void printCalibrationMarksForRect(QPainter *painter, const QRectF &rect);
    // The lines of a text, each with its line end; and the lines joined again.
    static QList<AttributedString> breakStringIntoLines(const AttributedString &text);
    static AttributedString joinLinesIntoString(const QList<AttributedString> &lines);

    // Prints pages first to last (from 1) onto the painter's device, one device page each; the caller
    // starts a new device page between them through nextPage. Answers the number of pages drawn.
    int printPages(QPainter *painter, int first, int last, const std::function<bool()> &nextPage);

    const ASDocument::GraphicsTree &graphics() const { return m_graphics; }
    const QList<std::shared_ptr<ASImage>> &hiResImageArray() const { return m_hiResImageArray; }
    QPointF printerCalibrationAdjustment() const { return m_printerCalibrationAdjustment; }
    bool drawsRenderedImage() const { return m_drawRenderedImage; }
    qint64 dimensionType() const { return m_dimensionType; }
    double topMargin() const { return m_topMargin; }
    double leftMargin() const { return m_leftMargin; }

    // The copy of a graphic the renderer draws instead of the original: same class and settings, its
    // pictures and text, no document.
    static GraphicPtr renderCopyOfGraphic(const GraphicPtr &graphic);
    static ASDocument::GraphicsTree renderCopyOfTree(const ASDocument::GraphicsTree &tree);
    // "Print Quality" in dots per inch (300 when unset).
    static int printQuality();

private:
    void setGraphics(const ASDocument::GraphicsTree &tree);
    ASDocument *openDocument() const;

    QRectF m_frame;
    ASDocument::GraphicsTree m_graphics;
    QList<std::shared_ptr<ASImage>> m_hiResImageArray;
    QPointer<ASDocument> m_printingDocument;
    ASRenderContactServer *m_contactServer = nullptr;
    ASRenderContactServer *m_printingWindowController = nullptr;
    qint64 m_pageNum = -1;
    qint64 m_dimensionType = 0;
    double m_labelWidth = 0, m_labelHeight = 0;
    qint64 m_labelRows = 0, m_labelColumns = 0;
    double m_topMargin = 0, m_leftMargin = 0, m_hLabelSpace = 0, m_vLabelSpace = 0;
    qint64 m_startLabel = 0;
    bool m_drawByRows = true;
    QPointF m_printerCalibrationAdjustment;
    bool m_okToDraw = false;
    bool m_drawingEnabled = true;
    QImage m_renderedImage;
    bool m_drawRenderedImage = false;
    bool m_drawsToPrinter = true;
    bool m_drawsPreview = false;
    bool m_loadsAlbumPages = false;

    ASDrawContext drawContext() const { return m_drawsPreview ? ASDrawContext::preview() : ASDrawContext::output(); }
};
