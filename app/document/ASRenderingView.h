#pragma once
// The off-screen page renderer through which every page leaves the program: print runs draw it page
// by page, exports take a bitmap of a page at a chosen resolution, the page document takes its
// previews and thumbnails from it. It is never shown.
//
// The renderer draws the graphics it is given as they are, the page's own: what a drawing is for, its
// zoom and its resolution go to them in the draw context, the page's place on the canvas (the visible
// page origin the graphics carry), the right half of a spread and a scale are the painter's transform,
// and what the graphics render for the output (effects at the output's zoom, photos read again at the
// output's resolution) is kept in the renderer's rendition store, never on the graphics. So a print or
// an export changes nothing of the user's page: no value, no picture, no undo step, no edited mark.
//
// It draws the first page of its graphics tree, or a page image rendered to a file beforehand, and
// asks its contact server (the main window controller) for the album pages of a print run, the page
// background and the layers' visibility. Its view is flipped: the origin is the top-left corner.
//
// When a renderer that belongs to a print run goes, it ends the run: its printing document's
// printingComplete runs, and its printing window controller's when that one is still printing.
#include "ASDocument.h"
#include "ASDrawContext.h"
#include "ASRenditionStore.h"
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
    // Holds the tree's graphics (null: none), not copies of them; pageNum -1, drawing enabled.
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
    // Reads again, all at once, the photos the graphics will draw in the context at more detail than
    // their screen copies hold.
    void prepareRenditions(const ASDrawContext &context);
    // The page rendered at the resolution: an image of the frame's size × dpi / 72 whose dots per
    // metre say that resolution, its graphics drawn at zoom dpi / 72 with their photos prepared at dpi.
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
    // Draws the graphics of one page that can reach the rectangle (every one for a zero width), each
    // at its place on the page.
    void renderGraphicsInRect(QPainter *painter, const QRectF &rect, int page);
    // Draws one graphic in its own coordinates, or its print-resolution copy on a printer or PDF
    // destination; answers the graphic drawn (null when it was left out).
    GraphicPtr drawGraphic(QPainter *painter, const GraphicPtr &graphic);
    // The copy that stands for the graphic, or null.
    std::shared_ptr<ASImage> hiResImageFromGraphic(const GraphicPtr &graphic) const;
    // Makes one print-resolution copy that stands for s: a picture of g drawn at "Print Quality" / 72
    // (1 for a picture printed through a copy at scale 1), placed where g's drawing starts. g itself
    // is drawn as it is, through the draw context; nothing of it is enlarged or changed.
    void createHiResImageFromGraphic(const GraphicPtr &g, const GraphicPtr &s);

    // Whether what is drawn goes to a printer or PDF file (the default) or into a bitmap.
    bool drawsToPrinter() const { return m_drawsToPrinter; }
    void setDrawsToPrinter(bool on) { m_drawsToPrinter = on; }
    void setDrawingEnabled(bool on) { m_drawingEnabled = on; }
    // Draws the graphics as the page's preview shows them (placeholders included) instead of as output.
    void setDrawsPreview(bool on) { m_drawsPreview = on; }
    // An album printed without rendered files: each page is loaded as the print reaches it.
    void setLoadsAlbumPages(bool on) { m_loadsAlbumPages = on; }
    // Draws every graphic and every copy moved by the offset (the right half of a spread is drawn
    // this way), and marks the printing document as printing. The graphics themselves do not move.
    void moveGraphicsBy(const QPointF &offset);
    QPointF graphicsOffset() const { return m_offset; }

    // Draws every graphic scaled by the factor about the page's origin: its bounds, stroke, shadow,
    // arrows and text all grow with it. The graphics themselves are not changed.
    void scaleGraphicsByFactor(double factor);
    double graphicsScale() const { return m_scale; }
    // Draws the calibration marks: the horizontal one centred on the rectangle's right edge, the
    // vertical one on its bottom edge.
    void printCalibrationMarksForRect(QPainter *painter, const QRectF &rect);
    // The lines of a text, each with its line end; and the lines joined again.
    static QList<AttributedString> breakStringIntoLines(const AttributedString &text);
    static AttributedString joinLinesIntoString(const QList<AttributedString> &lines);

    // Prints pages first to last (from 1) onto the painter's device, one device page each; the caller
    // starts a new device page between them through nextPage. Answers the number of pages drawn.
    int printPages(QPainter *painter, int first, int last, const std::function<bool()> &nextPage);

    // The graphics drawn: the very graphics of the tree given or of the page loaded.
    const ASDocument::GraphicsTree &graphics() const { return m_graphics; }
    // What the graphics rendered for this renderer's output.
    const ASRenditionStore &renditions() const { return m_renditions; }
    // What the graphics are told when the renderer draws them now: printer or PDF output (zoom 1,
    // photos at "Print Quality"), a bitmap (zoom dpi / 72, photos at its resolution), or the page's
    // preview.
    ASDrawContext drawContext() const;
    const QList<std::shared_ptr<ASImage>> &hiResImageArray() const { return m_hiResImageArray; }
    QPointF printerCalibrationAdjustment() const { return m_printerCalibrationAdjustment; }
    bool drawsRenderedImage() const { return m_drawRenderedImage; }
    qint64 dimensionType() const { return m_dimensionType; }
    double topMargin() const { return m_topMargin; }
    double leftMargin() const { return m_leftMargin; }

    // "Print Quality" in dots per inch (300 when unset).
    static int printQuality();

private:
    void setGraphics(const ASDocument::GraphicsTree &tree);
    ASDocument *openDocument() const;
    // The painter's transform from a graphic's coordinates (its page on the canvas) to the page.
    QTransform graphicTransform(const ASGraphic &graphic) const;

    QRectF m_frame;
    ASDocument::GraphicsTree m_graphics;
    ASRenditionStore m_renditions;
    QPointF m_offset;
    double m_scale = 1.0;
    double m_bitmapZoom = 0.0;  // while a bitmap is drawn: its dots per inch / 72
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
};
