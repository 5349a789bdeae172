// The page renderer: printed page numbers of an album, bitmaps at a resolution, the calibration offset
// of the printer, which graphics a rectangle draws, print-resolution copies, and that rendering leaves
// the user's page exactly as it was.
#include "ASDocument.h"
#include "ASImage.h"
#include "ASLine.h"
#include "ASRectangle.h"
#include "ASRenderContactServer.h"
#include "ASRenderingView.h"
#include "ASTextArea.h"
#include "AlbumoraResources.h"
#include "AppContext.h"
#include "AttributedString.h"
#include "TempHome.h"
#include "TextAttributes.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A contact server that answers from its own lists: the open page, one document per printed page,
// rendered files by page, and which layers are hidden.
class FakeContactServer : public ASRenderContactServer
{
public:
    // Not owned: a test that points this at a local document sets it back to null before that
    // document goes out of scope, or lets the document outlive the last use.
    ASDocument *open = nullptr;
    QList<ASDocument *> pages;         // the document of each printed page (null: none)
    QStringList renderedFiles;         // the rendered file of each printed page
    QList<int> hiddenLayers;
    bool printingFlag = false;
    int completed = 0;
    int loadedPage = -1;
    int deselections = 0;

    ASDocument *document() const override { return open; }
    bool printing() const override { return printingFlag; }
    int numberOfPagesToPrint() const override { return int(pages.size()); }
    void loadPrintingPageAtIndex(int page) override { loadedPage = page; }
    // Null both before a page is loaded, when loadedPage is -1, and for a page whose entry is
    // null, which is how these tests stand for a filler.
    ASDocument *printingDocument() const override { return pages.value(loadedPage, nullptr); }
    // An index without an entry gives an empty path, so tests that print from graphics need not
    // fill this list.
    QString filePathForPrintedPage(int page) const override { return renderedFiles.value(page); }
    // Clearing the flag ends the run, so a renderer released later finds printing() false and does
    // not report completion again.
    void printingComplete() override { ++completed; printingFlag = false; }
    void drawBackgroundColor(QPainter *painter, const QRectF &rect) override { painter->fillRect(rect, background); }
    void drawBackgroundImage(QPainter *, const QRectF &, const QRectF &) override {}
    bool layerAtIndexIsVisible(int index) override { return !hiddenLayers.contains(index); }
    void deselectAll() override { ++deselections; }

    // White differs from the transparent canvas, so a pixel shows whether the page background was
    // painted even where no graphic lies.
    QColor background = Qt::white;
};

std::shared_ptr<ASRectangle> filledRect(const QRectF &bounds, const QColor &colour)
{
    auto shape = std::make_shared<ASRectangle>();
    shape->setBounds(bounds);
    shape->setFillColor(colour);
    shape->setFillType(1);
    // Without a stroke, pixels next to the edge have the plain fill colour and can be sampled.
    shape->setDrawsStroke(false);
    return shape;
}

ASDocument::GraphicsTree onePage(const GraphicList &back, const GraphicList &front = {})
{
    // Page 0 with two layers, the back one at index 0. Graphics passed as the first argument are
    // therefore found at page 0, layer 0.
    return {ASDocument::Layers{back, front}};
}

bool near(QColor a, QColor b, int tolerance = 24)
{
    // The tolerance applies to each channel on its own and alpha is ignored. A fully transparent
    // pixel reads as black here, so tests that must tell undrawn from drawn check alpha
    // separately.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

class RenderingViewTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The temporary home comes first and the application scope lives inside it; TearDown
        // releases them in the opposite order.
        TempHomeTest::SetUp();
        initAlbumoraResources();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        // Tests write the print quality and the printer calibrations to the shared defaults, so
        // each one starts by resetting them.
        UserDefaults::resetStandardUserDefaults();
    }
    void TearDown() override
    {
        m_scope.reset();
        TempHomeTest::TearDown();
    }
    // A renderer ready to draw its page 0.
    std::unique_ptr<ASRenderingView> renderer(const QRectF &frame, const ASDocument::GraphicsTree *tree)
    {
        // The tree is passed by address, so callers keep it, or the document that holds it, in a
        // variable declared before the view and therefore destroyed after it.
        auto view = std::make_unique<ASRenderingView>(frame, tree);
        view->setContactServer(&server);
        // Drawing needs both the label settings and a page number of 0 or more; leaving out either
        // gives an empty picture, as NothingIsDrawnBeforeTheLabelSettingsOrWithoutAPage checks.
        view->updateLabelSettings();
        view->setPageNum(0);
        return view;
    }
    static QImage canvas(QSize size)
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels; filling it makes alpha 0 mean that nothing was drawn
        // there.
        image.fill(Qt::transparent);
        return image;
    }

    std::unique_ptr<ASApplicationContext::Scope> m_scope;
    FakeContactServer server;
};

TEST(PrintedPageNumbering, SkipsTheLeadingCellCountsSpreadsTwiceAndFillersOnce)
{
    const QStringList list{"/a/in", "/a/P1.albumora", "/a/S.albumora", "/a/dum", "/a/P2.albumora"};
    const QList<bool> spreads{false, false, true, false, false};
    // The entries add up to 0 for the leading cell, 1 for P1, 2 for the spread, 1 for the filler
    // and 1 for P2, which is 5.
    EXPECT_EQ(PrintedPageNumbering::numberOfPages(list, spreads), 5);
    struct Case {
        int printed;
        int index;
        bool right;
    };
    const Case cases[] = {
        {0, 1, false},  // P1
        {1, 2, false},  // the left half of S
        {2, 2, true},   // the right half of S
        {3, 3, false},  // the filler: one blank page
        {4, 4, false},  // P2
        {5, -1, false}, // past the end
        {-1, -1, false},
    };
    for (const Case &c : cases) {
        // Starts as true so that the function must clear it itself, including when it finds no
        // entry and returns -1.
        bool right = true;
        EXPECT_EQ(PrintedPageNumbering::arrayIndexForPrintingPageNumber(list, spreads, c.printed, &right), c.index)
            << "printed page " << c.printed;
        EXPECT_EQ(right, c.right) << "printed page " << c.printed;
    }
}

TEST(PrintedPageNumbering, CountsListsWithoutTheLeadingCellAndEmptyLists)
{
    struct Case {
        QStringList list;
        QList<bool> spreads;
        int pages;
    };
    // The leading cell counts nothing only when it is there: with it, the fifth list gives 0 + 1 +
    // 2 + 1 = 4, while the two plain pages of the third list both count. In the last list the
    // first entry is a spread and the second is beyond the flags, so 2 + 1 = 3.
    const Case cases[] = {
        {{}, {}, 0},
        {{"/a/in"}, {false}, 0},
        {{"/a/P1.albumora", "/a/P2.albumora"}, {false, false}, 2},
        {{"/a/S.albumora"}, {true}, 2},
        {{"/a/in", "/a/P1.albumora", "/a/S.albumora", "/a/P2.albumora"}, {false, false, true, false}, 4},
        // A short spreads list counts the entries it does not reach as single pages.
        {{"/a/P1.albumora", "/a/P2.albumora"}, {true}, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PrintedPageNumbering::numberOfPages(c.list, c.spreads), c.pages) << c.list.join(',').toStdString();
}

TEST_F(RenderingViewTest, ABitmapAt144DotsPerInchOfALetterPageIsTwiceItsSizeInPoints)
{
    // Half the page's width by half its height, so the red ends at pixel (612, 792) once the
    // bitmap is twice the page's size.
    const ASDocument::GraphicsTree tree = onePage({}, {filledRect(QRectF(0, 0, 306, 396), Qt::red)});
    auto view = renderer(QRectF(0, 0, 612, 792), &tree);
    const QImage bitmap = view->bitmapForCurrentPageUsingDPI(144);
    // 144 / 72 = 2 pixels per point, so 612 by 792 points become 1224 by 1584 pixels.
    ASSERT_EQ(bitmap.size(), QSize(1224, 1584));
    // Its size in points is the page's: 144 dots per inch.
    EXPECT_NEAR(bitmap.dotsPerMeterX() * 0.0254, 144.0, 0.05);
    // QImage stores whole dots per metre: 144 / 0.0254 is about 5669.3 and is kept as 5669, which
    // reads back as about 143.99 dots per inch. Hence the small tolerances.
    EXPECT_NEAR(bitmap.width() / (bitmap.dotsPerMeterX() * 0.0254) * 72.0, 612.0, 0.5);
    EXPECT_TRUE(near(bitmap.pixelColor(600, 780), Qt::red));     // the top-left quarter
    EXPECT_TRUE(near(bitmap.pixelColor(620, 800), Qt::white));   // outside it
    // While it draws, the graphics are told the bitmap's zoom and resolution; afterwards the renderer
    // prints again.
    EXPECT_EQ(view->drawContext().purpose, ASDrawContext::Print);
    // Making a bitmap changes the draw context only for its duration; a later print must not
    // inherit the zoom of 2.
    EXPECT_DOUBLE_EQ(view->drawContext().zoom, 1.0);
}

TEST_F(RenderingViewTest, TheGraphicsAreToldTheZoomOfTheBitmapTheyAreDrawnInto)
{
    // A drop shadow is measured in device pixels: at 144 dots per inch the graphic's 10-point shadow
    // lies 20 pixels off, as it would on a canvas at 200 %.
    auto shape = filledRect(QRectF(20, 20, 40, 40), Qt::red);
    shape->setShadowInfo(1, 10, 0, 90, 0.0, Qt::blue);
    const ASDocument::GraphicsTree tree = onePage({}, {shape});
    struct Case {
        int dpi;
        int belowPixels;  // the shadow's reach under the graphic, in the bitmap's pixels
    };
    for (const Case &c : {Case{72, 10}, Case{144, 20}, Case{216, 30}}) {
        auto view = renderer(QRectF(0, 0, 100, 100), &tree);
        const QImage bitmap = view->bitmapForCurrentPageUsingDPI(c.dpi);
        const double k = c.dpi / 72.0;
        // The graphic ends at 60 points. At 144 dots per inch that is pixel 120 and the shadow
        // reaches pixel 140, so the samples are taken at 138, still blue, and at 142, already
        // background. The 2-pixel margins keep them off the softened edge.
        const int bottom = int(std::lround(60 * k));
        EXPECT_TRUE(near(bitmap.pixelColor(int(40 * k), bottom + c.belowPixels - 2), Qt::blue)) << c.dpi;
        EXPECT_TRUE(near(bitmap.pixelColor(int(40 * k), bottom + c.belowPixels + 2), Qt::white)) << c.dpi;
    }
}

TEST_F(RenderingViewTest, NothingIsDrawnBeforeTheLabelSettingsOrWithoutAPage)
{
    // The blue square covers the whole view, so the one sampled pixel tells whether anything was
    // drawn.
    const ASDocument::GraphicsTree tree = onePage({filledRect(QRectF(0, 0, 50, 50), Qt::blue)});
    struct Case {
        const char *name;
        bool labels;
        qint64 page;
        bool enabled;
        bool draws;
    };
    const Case cases[] = {
        {"ready", true, 0, true, true},
        {"before the label settings", false, 0, true, false},
        {"no page", true, -1, true, false},
        {"drawing disabled", true, 0, false, false},
    };
    for (const Case &c : cases) {
        // Built by hand, because renderer() would make the very settings that the cases leave out.
        ASRenderingView view(QRectF(0, 0, 50, 50), &tree);
        view.setContactServer(&server);
        if (c.labels)
            view.updateLabelSettings();
        view.setPageNum(c.page);
        view.setDrawingEnabled(c.enabled);
        QImage image = canvas(QSize(50, 50));
        QPainter painter(&image);
        view.drawRect(&painter, view.bounds());
        painter.end();
        EXPECT_EQ(near(image.pixelColor(25, 25), Qt::blue), c.draws) << c.name;
        // Alpha must still be 0 in the cases that do not draw, which shows that the white page
        // background was held back too and not only the graphic.
        EXPECT_EQ(image.pixelColor(25, 25).alpha() == 0, !c.draws) << c.name;
    }
}

TEST_F(RenderingViewTest, TheCalibrationOffsetOfThePrinterMovesEveryPageRectangle)
{
    // One entry per printer, looked up by name, with the offset written as text in the form "{x,
    // y}". Office comes second, so the search must go past the first entry.
    UserDefaults::standardUserDefaults().setObject(
        QVariantList{QVariantMap{{"printerName", "Studio"}, {"printerAdjustment", "{5, 5}"}},
                     QVariantMap{{"printerName", "Office"}, {"printerAdjustment", "{-3, 2}"}}},
        QStringLiteral("Printer Calibration Array"));
    struct Case {
        const char *printer;
        QPointF offset;
    };
    // A printer that is not listed and an empty name both give no offset.
    const Case cases[] = {{"Office", {-3, 2}}, {"Studio", {5, 5}}, {"Elsewhere", {0, 0}}, {"", {0, 0}}};
    const ASDocument::GraphicsTree tree = onePage({filledRect(QRectF(10, 10, 10, 10), Qt::black)});
    for (const Case &c : cases) {
        auto view = renderer(QRectF(0, 0, 40, 40), &tree);
        int first = 0, last = 0;
        // Asking for the page range with the printer's name is what selects the offset, so it
        // comes before rectForPage and printPages.
        EXPECT_TRUE(view->knowsPageRange(&first, &last, QString::fromLatin1(c.printer)));
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, 1);
        EXPECT_EQ(view->rectForPage(1), QRectF(c.offset, QSizeF(40, 40))) << c.printer;
        // Printing counts pages from 1 while pageNum counts from 0, so printed page 1 is page 0.
        EXPECT_EQ(view->pageNum(), 0);
        // Printed, the page's content lands moved the other way on the paper.
        QImage paper = canvas(QSize(40, 40));
        QPainter painter(&paper);
        EXPECT_EQ(view->printPages(&painter, 1, 1, {}), 1);
        painter.end();
        // The black square's middle is (15, 15). With the offset (-3, 2) the page rectangle starts
        // 3 points further left and 2 lower, so the square lands 3 to the right and 2 higher, with
        // its middle at (18, 13). Its right edge is then at 23, and the second sample, at 27, is
        // background.
        const QPoint inside = QPoint(15, 15) - c.offset.toPoint();
        EXPECT_TRUE(near(paper.pixelColor(inside), Qt::black)) << c.printer;
        EXPECT_TRUE(near(paper.pixelColor(inside + QPoint(9, 0)), Qt::white)) << c.printer;
    }
}

TEST_F(RenderingViewTest, ARectangleDrawsTheGraphicsThatReachItAndTextThatCanGrowIntoIt)
{
    using namespace TextAttributes;
    // The rectangle drawn is (100, 100, 100, 100); each text box lies wholly on one side of it.
    struct Case {
        const char *name;
        QRectF box;
        quint64 mask;
        bool drawn;
    };
    // As the cases show, mask 1 lets a box grow left, 2 right, 4 up and 8 down. A box outside the
    // rectangle is drawn only if it may grow towards it and also overlaps it along the other axis:
    // the one at y 240 to 280 could grow left without end and never meet y 100 to 200.
    const Case cases[] = {
        {"right, may grow left", QRectF(220, 120, 40, 40), 1, true},
        {"right, no growth", QRectF(220, 120, 40, 40), 0, false},
        {"right, grows the wrong way", QRectF(220, 120, 40, 40), 2, false},
        {"left, may grow right", QRectF(20, 120, 40, 40), 2, true},
        {"below, may grow up", QRectF(120, 220, 40, 40), 4, true},
        {"above, may grow down", QRectF(120, 20, 40, 40), 8, true},
        {"above, grows sideways", QRectF(120, 20, 40, 40), 1, false},
        {"right but not level with it", QRectF(220, 240, 40, 40), 1, false},
        {"inside", QRectF(120, 120, 40, 40), 0, true},
    };
    for (const Case &c : cases) {
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(c.box);
        // The background makes the box visible without any text, so its middle can be sampled.
        box->setDrawsBackgroundColor(true);
        box->setBackgroundColor(Qt::green);
        box->setTextResizeMask(c.mask);
        const ASDocument::GraphicsTree tree = onePage({box});
        auto view = renderer(QRectF(0, 0, 300, 300), &tree);
        QImage image = canvas(QSize(300, 300));
        QPainter painter(&image);
        // The painter is not clipped, so a box that passes the choice appears in full at its own
        // place, outside the rectangle.
        view->renderGraphicsInRect(&painter, QRectF(100, 100, 100, 100), 0);
        painter.end();
        const QPoint centre = c.box.center().toPoint();
        // The sample lies in the box and, in every case but "inside", beyond the rectangle; it
        // tells whether the box was chosen, not whether it overlaps.
        EXPECT_EQ(near(image.pixelColor(centre), Qt::green), c.drawn) << c.name;
    }
}

TEST_F(RenderingViewTest, AZeroWidthRectangleDrawsEveryGraphicOfTheShownLayersBackToFront)
{
    const ASDocument::GraphicsTree tree{ASDocument::Layers{
        {filledRect(QRectF(0, 0, 20, 20), Qt::red), filledRect(QRectF(0, 0, 40, 40), Qt::blue)},  // back layer
        {filledRect(QRectF(60, 0, 20, 20), Qt::green)},
        {filledRect(QRectF(10, 10, 5, 5), Qt::yellow)},  // hidden
    }};
    // Layers are counted from the back, so 2 is the yellow one.
    server.hiddenLayers = {2};
    auto view = renderer(QRectF(0, 0, 100, 100), &tree);
    QImage image = canvas(QSize(100, 100));
    QPainter painter(&image);
    // The rectangle lies far from every graphic, so whatever appears is there because a width of 0
    // means no selection by position.
    view->renderGraphicsInRect(&painter, QRectF(500, 500, 0, 0), 0);
    painter.end();
    // Red, blue and the hidden yellow all cover (12, 12). Red there shows both that index 0 was
    // drawn over index 1 and that the hidden layer was skipped.
    EXPECT_TRUE(near(image.pixelColor(12, 12), Qt::red));   // index 0 is frontmost, so drawn last
    EXPECT_TRUE(near(image.pixelColor(30, 30), Qt::blue));
    EXPECT_TRUE(near(image.pixelColor(70, 10), Qt::green));
}

TEST_F(RenderingViewTest, APrintResolutionCopyIsTheGraphicEnlargedAndPlacedWhereItsDrawingStarts)
{
    struct Case {
        int quality;
        QSize pixels;
    };
    // The size is points times quality / 72, rounded up: at 300, 100 points give 416.7 and so 417
    // pixels, and 50 points give 208.3 and so 209.
    const Case cases[] = {{72, {100, 50}}, {300, {417, 209}}, {144, {200, 100}}};
    for (const Case &c : cases) {
        // Set before the renderer is made and its copies are preloaded, since the quality decides
        // their size.
        UserDefaults::standardUserDefaults().setInteger(c.quality, QStringLiteral("Print Quality"));
        auto shape = filledRect(QRectF(20, 30, 100, 50), Qt::red);
        shape->setFillType(2);  // a gradient asks for a copy
        const ASDocument::GraphicsTree tree = onePage({shape});
        auto view = renderer(QRectF(0, 0, 200, 200), &tree);
        const GraphicPtr drawn = view->graphics().at(0).at(0).at(0);
        ASSERT_TRUE(drawn->shouldCreateHiResImageWhenPrinting());
        view->preloadHiResImages();
        ASSERT_EQ(view->hiResImageArray().size(), 1);
        const std::shared_ptr<ASImage> copy = view->hiResImageFromGraphic(drawn);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->imageOfType(ASGraphic::FillImage).size(), c.pixels) << c.quality;
        // Compared with the bounds that include the shadow, because that is the area the copy has
        // to cover, not just the graphic's own frame.
        EXPECT_EQ(copy->bounds().topLeft(), drawn->shadowDrawingBoundsWithHandles(false).topLeft());
        EXPECT_TRUE(copy->scaledForPrinting());
        // On a printer the copy stands in for the graphic; in a bitmap the graphic draws itself.
        QImage image = canvas(QSize(200, 200));
        QPainter painter(&image);
        // drawGraphic returns the graphic it really drew, which is how the test tells the copy
        // from the original.
        EXPECT_EQ(view->drawGraphic(&painter, drawn), GraphicPtr(copy));
        // The copy still exists at this point; only the kind of output decides whether it is used.
        view->setDrawsToPrinter(false);
        EXPECT_EQ(view->drawGraphic(&painter, drawn), drawn);
        painter.end();
        // The enlargement is made for the copy alone, and the user's shape keeps its width.
        EXPECT_DOUBLE_EQ(shape->bounds().width(), 100.0);
    }
}

TEST_F(RenderingViewTest, AGraphicThatNeedsACopyAndHasNoneIsLeftOutOfPrinterOutput)
{
    auto shape = filledRect(QRectF(0, 0, 30, 30), Qt::red);
    shape->setFillType(2);
    const ASDocument::GraphicsTree tree = onePage({shape});
    auto view = renderer(QRectF(0, 0, 40, 40), &tree);
    QImage image = canvas(QSize(40, 40));
    QPainter painter(&image);
    // No preloadHiResImages call comes before this, so there is no copy to find. The null result
    // says that nothing was drawn, and the untouched alpha below confirms it.
    EXPECT_EQ(view->drawGraphic(&painter, view->graphics().at(0).at(0).at(0)), nullptr);
    painter.end();
    EXPECT_EQ(image.pixelColor(15, 15).alpha(), 0);
}

TEST_F(RenderingViewTest, AnAlbumPageLoadsThroughTheContactServerAndAFillerHasNoGraphics)
{
    ASDocument first;
    // Index 0 in layer 1 of page 0, which is why the graphic is looked up at (0).at(1) below.
    first.insertGraphic(filledRect(QRectF(0, 0, 10, 10), Qt::red), 0, 1, 0);
    server.pages = {&first, nullptr};
    // Without a tree of its own the view takes its graphics from the document the contact server
    // hands over for the loaded page.
    ASRenderingView view(QRectF(0, 0, 20, 20), nullptr);
    view.setContactServer(&server);
    view.updateLabelSettings();
    EXPECT_EQ(view.numberOfPages(), 2);
    view.loadPageAtIndex(0);
    EXPECT_EQ(view.pageNum(), 0);
    ASSERT_EQ(view.graphics().size(), 1);
    EXPECT_EQ(view.graphics().at(0).at(1).size(), 1);
    // The renderer draws the page's own graphics, not copies of them.
    EXPECT_EQ(view.graphics().at(0).at(1).at(0), first.graphicsOnPage(0).at(1).at(0));
    // The graphics of the page before must go: a filler that kept them would print page 0 a second
    // time.
    view.loadPageAtIndex(1);
    EXPECT_EQ(server.loadedPage, 1);
    EXPECT_TRUE(view.graphics().isEmpty());
    server.pages.clear();
    EXPECT_EQ(view.numberOfPages(), 1);  // never below one
}

TEST_F(RenderingViewTest, APageRenderedToAFileBeforehandIsDrawnInsteadOfTheGraphics)
{
    QImage file(QSize(40, 40), QImage::Format_RGB32);
    file.fill(QColor(0, 128, 255));
    const QString path = homePath() + QStringLiteral("/Page 1.png");
    ASSERT_TRUE(file.save(path));
    // The first page has a readable file; the second path names a file that does not exist.
    server.renderedFiles = {path, homePath() + QStringLiteral("/missing.png")};
    // Two entries make a run of two pages. They are null because the pictures come from the
    // rendered file or from the view's own tree.
    server.pages = {nullptr, nullptr};
    const ASDocument::GraphicsTree tree = onePage({filledRect(QRectF(0, 0, 20, 20), Qt::red)});
    auto view = renderer(QRectF(0, 0, 20, 20), &tree);
    // High enough for two 20-point pages, one below the other.
    QImage paper = canvas(QSize(20, 40));
    QPainter painter(&paper);
    int pages = 0;
    // The callback takes the place of a printer's page feed: it moves the painter down by one page
    // and returns true to let the run go on.
    view->printPages(&painter, 1, 2, [&] { painter.translate(0, 20); return ++pages < 5; });
    painter.end();
    EXPECT_TRUE(near(paper.pixelColor(10, 10), QColor(0, 128, 255)));  // the file, spread over the page
    // 10 points into the second page, where the red square fills the area.
    EXPECT_TRUE(near(paper.pixelColor(10, 30), Qt::red));              // unreadable: the graphics instead
}

TEST_F(RenderingViewTest, AVectorPictureWithTransparencyPrintsThroughACopyAndKeepsItsVectorData)
{
    QByteArray pdf;
    {
        // The block ends the painter and the writer, in that order, and the PDF in the byte array
        // is complete only after that. It must not be read earlier.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(100, 50), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, 300, 150), Qt::blue);
    }
    QByteArray vector;
    // One call gives both forms: the pixels as its result and the vector data through the second
    // argument. Both are needed, since the picture shows the first and keeps the second as its
    // source.
    const QImage picture = ASGraphic::imageFromData(pdf, &vector);
    ASSERT_FALSE(picture.isNull());
    ASSERT_FALSE(vector.isEmpty());
    auto image = std::make_shared<ASImage>();
    image->setImage(picture, ASGraphic::FillImage);
    image->setFillImageSourceData(vector);
    image->setBounds(QRectF(0, 0, 100, 50));
    image->setGraphicAlpha(0.5);  // a vector picture with transparency asks for a copy
    const ASDocument::GraphicsTree tree = onePage({image});
    auto view = renderer(QRectF(0, 0, 100, 50), &tree);
    const GraphicPtr drawn = view->graphics().at(0).at(0).at(0);
    // The renderer works on the user's own picture, so a change made while printing would reach
    // the document.
    EXPECT_EQ(drawn, GraphicPtr(image));
    ASSERT_TRUE(drawn->shouldCreateHiResImageWhenPrinting());
    view->preloadHiResImages();
    const std::shared_ptr<ASImage> copy = view->hiResImageFromGraphic(drawn);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->scaledForPrinting());
    // The picture itself still holds its PDF, for the next print and the next save.
    EXPECT_EQ(image->fillImageSourceData(), vector);
}

TEST_F(RenderingViewTest, ReleasingARendererEndsThePrintRunOfItsWindowController)
{
    server.printingFlag = true;
    {
        // Nothing is drawn here; leaving the block destroys the view, and its destructor is what
        // reports the end of the run.
        ASRenderingView view(QRectF(0, 0, 10, 10), nullptr);
        view.setPrintingWindowController(&server);
    }
    EXPECT_EQ(server.completed, 1);
    {
        ASRenderingView view(QRectF(0, 0, 10, 10), nullptr);
        // The first release cleared the server's flag, so this view's destructor must not report
        // again and the count stays at 1.
        view.setPrintingWindowController(&server);  // no longer printing
    }
    EXPECT_EQ(server.completed, 1);
}

// A photo of one-pixel stripes, 600 pixels on 144 points (300 dpi), held for the screen at 150 dpi
// where the stripes blur into grey: each output must draw it from a copy at its own resolution, so the
// stripes come out as stripes. Exports at 300 dpi, after a print run made its pictures at a lower
// resolution (as an album export does), and print at 300 dpi.
TEST_F(RenderingViewTest, ExportsAndPrintsDrawPhotosFromCopiesAtTheirResolution)
{
    QImage stripes(600, 600, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, x % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QString file = homePath() + QStringLiteral("/stripes.png");
    // PNG is lossless, so the stripes reach the photo exactly as painted.
    ASSERT_TRUE(stripes.save(file, "PNG"));

    // Neighbouring pixels across the stripes in the middle of the photo: sharp stripes differ by far.
    auto stripesSurvive = [](const QImage &output, double dpi) {
        const double k = dpi / 72.0;
        const int y = int(std::lround(100.0 * k));
        int sharp = 0;
        for (int x = int(std::lround(60.0 * k)); x < int(std::lround(80.0 * k)); ++x)
            sharp += std::abs(qGray(output.pixel(x, y)) - qGray(output.pixel(x + 1, y))) > 128;
        // At 300 dpi the loop runs from pixel 250 to 332 and compares 83 pairs, of which at least
        // 83 - 2 = 81 must be sharp. The two spare pairs allow for uneven sampling.
        return sharp >= int(std::lround(20.0 * k)) - 2;
    };
    const struct {
        const char *name;
        int printQuality;
        bool printRunFirst;  // the renderer made print pictures before the export
        bool print;          // printed rather than exported
        int dpi;
    } cases[] = {
        {"exported at 300 dpi", 150, false, false, 300},
        {"exported at 300 dpi after a print run at 150", 150, true, false, 300},
        {"printed at 300 dpi", 300, true, true, 300},
    };
    for (const auto &c : cases) {
        UserDefaults::standardUserDefaults().setInteger(c.printQuality, QStringLiteral("Print Quality"));
        ASDocument document;
        auto photo = std::make_shared<ASImage>();
        // 36 points are exactly 150 pixels at 300 dpi, so the photo's columns meet the output's
        // columns without a fraction.
        photo->setBounds(QRectF(36, 28, 144, 144));
        document.insertGraphic(photo, 0, 1, 0);
        photo->setImageFilePath(file, true, false, ASGraphic::FillImage);
        // These two checks make the result meaningful: if the photo were still held at its full
        // 600 pixels, drawing the screen picture itself would pass as well.
        ASSERT_TRUE(photo->imageWasDownsampled()) << c.name;
        ASSERT_LT(photo->imageOfType(ASGraphic::FillImage).width(), 600) << c.name << ": the screen copy is reduced";
        server.open = &document;
        auto view = renderer(QRectF(0, 0, 216, 216), &document.graphicsArray());
        if (c.printRunFirst)
            view->preloadHiResImages();
        QImage output;
        if (c.print) {
            // 216 points at 300 dpi are 900 pixels.
            output = canvas(QSize(900, 900));
            QPainter painter(&output);
            // printPages draws in points, so the painter has to carry the resolution;
            // bitmapForCurrentPageUsingDPI scales by itself.
            painter.scale(c.dpi / 72.0, c.dpi / 72.0);
            view->printPages(&painter, 1, 1, {});
        } else {
            output = view->bitmapForCurrentPageUsingDPI(c.dpi);
        }
        ASSERT_FALSE(output.isNull()) << c.name;
        EXPECT_TRUE(stripesSurvive(output, c.dpi)) << c.name;
        // The document ends with this round of the loop while the server lives on, so its pointer
        // is cleared.
        server.open = nullptr;
    }
}

TEST_F(RenderingViewTest, RenderingNeverChangesTheUsersPage)
{
    using namespace TextAttributes;
    UserDefaults::standardUserDefaults().setInteger(300, QStringLiteral("Print Quality"));
    ASDocument document;
    document.undoManager()->setGroupsByEvent(false);
    auto text = std::make_shared<ASTextArea>();
    text->setBounds(QRectF(10, 10, 200, 60));
    // The sizes here and below are fractional in part (17.5, 1.3, 2.5), so scaling a graphic up
    // and back with rounding on the way would leave a trace in its description.
    text->setContents(AttributedString(QStringLiteral("Kerned words"),
                                       {{Font, makeFont(QStringLiteral("Liberation Sans"), 17.5)}, {Kern, 1.3}}));
    text->setShadowInfo(1, 5, 7, 45, 0.5, Qt::black);
    auto shadowed = filledRect(QRectF(40, 100, 120, 80), Qt::blue);
    shadowed->setFillType(2);
    shadowed->setDrawsStroke(true);
    shadowed->setStrokeLineWidth(2.5);
    shadowed->setShadowInfo(1, 3, 9, 135, 0.75, Qt::darkGray);
    auto line = std::make_shared<ASLine>();
    line->setBounds(QRectF(10, 300, 200, 20));
    line->setDrawsStroke(true);
    line->setStrokeLineWidth(2.0);
    line->setArrow1Type(1);
    line->setArrow1Size(1.5);
    auto photo = std::make_shared<ASImage>();
    QImage pixels(64, 48, QImage::Format_RGB32);
    pixels.fill(Qt::darkGreen);
    photo->setImage(pixels, ASGraphic::FillImage);
    photo->setBounds(QRectF(300, 300, 128, 96));
    photo->setShadowInfo(1, 4, 6, 90, 0.5, Qt::black);
    int index = 0;
    for (const GraphicPtr &g : GraphicList{text, shadowed, line, photo})
        document.insertGraphic(g, index++, 1, 0);
    // Building the page counts as editing. Emptying the undo stack and the change count makes the
    // zero checks at the end speak of the rendering alone.
    document.undoManager()->removeAllActions();
    document.resetChangeCount();
    // What the screen drew last: the photo's picture, rendered for a canvas at 170 %.
    (void)photo->transformedImage(false, 1.7);
    // QImage's cache key identifies the picture's data, so the same key later means that this very
    // image is still held, not merely one that looks alike.
    const qint64 screenPicture = photo->cachedImageOfType(ASGraphic::FillImage).cacheKey();

    // Whatever the renderer draws reaches the page's observers never: it must change nothing.
    struct Observer : ASPageObserver {
        int heard = 0;
        void graphicChanged(ASGraphic *, ASGraphicChange, const QRectF &, int) override { ++heard; }
    } observer;
    // Added once the page is complete, so the count holds nothing from setting it up.
    document.addPageObserver(&observer);
    QList<QString> before;
    for (const GraphicPtr &g : GraphicList{text, shadowed, line, photo})
        before.append(g->description());
    server.open = &document;
    {
        // The block destroys the view before the comparison, so anything changed or put back on
        // its release is included.
        auto view = renderer(QRectF(0, 0, 612, 792), &document.graphicsArray());
        view->preloadHiResImages();
        for (const GraphicPtr &g : GraphicList{text, shadowed, line, photo})
            view->createHiResImageFromGraphic(g, g);
        // Moving and scaling come before the bitmap and the print, so both outputs are made with a
        // changed placement that must stay inside the renderer.
        view->moveGraphicsBy(QPointF(-612, 0));
        view->scaleGraphicsByFactor(1.5);
        EXPECT_FALSE(view->bitmapForCurrentPageUsingDPI(150).isNull());
        QImage printed(612, 792, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&printed);
        view->printPages(&painter, 1, 1, {});
    }
    // The observer is declared after the document and so is destroyed before it; it has to be
    // taken off while both exist.
    document.removePageObserver(&observer);
    QList<QString> after;
    for (const GraphicPtr &g : GraphicList{text, shadowed, line, photo})
        after.append(g->description());
    EXPECT_EQ(after, before);
    EXPECT_EQ(observer.heard, 0);
    // The screen's picture of the photo is still the one it drew, not one made for the output.
    EXPECT_EQ(photo->cachedImageOfType(ASGraphic::FillImage).cacheKey(), screenPicture);
    EXPECT_EQ(document.undoManager()->undoCount(), 0);
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_DOUBLE_EQ(line->arrow1Size(), 1.5);
}

}  // namespace

namespace {

TEST(RenderingViewText, ATextBreaksIntoItsLinesWithTheirEndsAndJoinsBackWhole)
{
    struct Case {
        const char *name;
        QString text;
        QStringList lines;
    };
    // An end of line belongs to the line before it, carriage return and newline together form one
    // end, and a closing newline adds no empty line after it: "Sand\nShells\n" gives two lines,
    // not three.
    const Case cases[] = {
        {"empty", QString(), {}},
        {"one line", QStringLiteral("Sand"), {QStringLiteral("Sand")}},
        {"newlines", QStringLiteral("Sand\nShells\n"), {QStringLiteral("Sand\n"), QStringLiteral("Shells\n")}},
        {"carriage return and newline", QStringLiteral("a\r\nb"), {QStringLiteral("a\r\n"), QStringLiteral("b")}},
        {"lone carriage return", QStringLiteral("a\rb"), {QStringLiteral("a\r"), QStringLiteral("b")}},
        {"paragraph separator", QStringLiteral("a") + QChar(0x2029) + QStringLiteral("b"),
         {QStringLiteral("a") + QChar(0x2029), QStringLiteral("b")}},
        {"empty lines", QStringLiteral("\n\n"), {QStringLiteral("\n"), QStringLiteral("\n")}},
    };
    for (const Case &c : cases) {
        AttributedString text(c.text, {{TextAttributes::Kern, 1.5}});
        // The second run covers only the character at index 1, so the text must have at least two.
        // In "a\r\nb" it separates the carriage return from the newline, which must stay together
        // all the same.
        if (text.length() > 1)
            text.addAttribute(TextAttributes::Kern, 3.0, 1, 1);
        const QList<AttributedString> lines = ASRenderingView::breakStringIntoLines(text);
        QStringList strings;
        for (const AttributedString &line : lines)
            strings.append(line.string());
        EXPECT_EQ(strings, c.lines) << c.name;
        // Compared as attributed strings rather than plain ones, with the empty text giving no
        // lines and joining back to an empty text.
        EXPECT_EQ(ASRenderingView::joinLinesIntoString(lines), text) << c.name;
    }
}

TEST_F(RenderingViewTest, ScalingTheGraphicsDrawsThemLargerAndMovingThemDrawsThemElsewhere)
{
    // The page's graphics are drawn scaled and moved, and stay as they are.
    auto shape = filledRect(QRectF(10, 20, 30, 40), Qt::red);
    shape->setDrawsStroke(true);
    shape->setStrokeColor(Qt::blue);
    shape->setStrokeLineWidth(2.0);
    const ASDocument::GraphicsTree tree = onePage({shape});
    struct Case {
        const char *name;
        double scale;
        QPointF move;
        QRectF drawn;  // where the graphic lands on the page
    };
    // Scaling works from the page's origin, so position and size both grow: 2.5 turns (10, 20)
    // into (25, 50) and 30 by 40 into 75 by 100. A move after it counts in page points and is not
    // scaled: 10 x 2 - 10 = 10.
    const Case cases[] = {
        {"as it is", 1.0, {}, QRectF(10, 20, 30, 40)},
        {"scaled by 2.5", 2.5, {}, QRectF(25, 50, 75, 100)},
        {"moved", 1.0, {50, 5}, QRectF(60, 25, 30, 40)},
        {"scaled, then moved", 2.0, {-10, 0}, QRectF(10, 40, 60, 80)},
    };
    for (const Case &c : cases) {
        // A new renderer for each case, so that no scale or move carries over to the next one.
        auto view = renderer(QRectF(0, 0, 120, 200), &tree);
        if (c.scale != 1.0)
            view->scaleGraphicsByFactor(c.scale);
        if (!c.move.isNull())
            view->moveGraphicsBy(c.move);
        // 72 dots per inch make one pixel one point, so page coordinates can be used as pixel
        // positions.
        const QImage bitmap = view->bitmapForCurrentPageUsingDPI(72);
        // The stroke lies inside the bounds, 2 points wide at scale 1: it grows with the scale.
        const double stroke = 2.0 * c.scale;
        // One point further in than the stroke, to stay clear of blended pixels. At 2.5 the stroke
        // is 5 wide, so the red is sampled from (31, 56).
        const QRect inner = c.drawn.adjusted(stroke + 1, stroke + 1, -stroke - 1, -stroke - 1).toRect();
        EXPECT_TRUE(near(bitmap.pixelColor(inner.topLeft()), Qt::red)) << c.name;
        EXPECT_TRUE(near(bitmap.pixelColor(inner.bottomRight()), Qt::red)) << c.name;
        // The middle of the left stroke: at 2.5 that is 25 + 2.5, taken as pixel 27. A stroke that
        // kept its width of 2 would end at 27 and leave red there.
        const QPoint onStroke(int(c.drawn.left() + stroke / 2.0), int(c.drawn.center().y()));
        EXPECT_TRUE(near(bitmap.pixelColor(onStroke), Qt::blue)) << c.name;
        const QPoint outside(int(c.drawn.left()) - 2, int(c.drawn.center().y()));
        EXPECT_TRUE(near(bitmap.pixelColor(outside), Qt::white)) << c.name;
    }
    EXPECT_EQ(shape->bounds(), QRectF(10, 20, 30, 40));
    EXPECT_DOUBLE_EQ(shape->strokeLineWidth(), 2.0);
}

TEST_F(RenderingViewTest, CalibrationMarksSitOnTheRightAndBottomEdges)
{
    ASRenderingView view(QRectF(0, 0, 200, 100), nullptr);
    // The image is 40 pixels larger than the page both ways, which leaves room for the parts of
    // the marks that lie outside the page.
    QImage image(QSize(240, 140), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.printCalibrationMarksForRect(&painter, QRectF(0, 0, 200, 100));
    painter.end();
    // Ten pixels beyond the right edge at half the page's height; the next sample lies ten below
    // the bottom edge at half its width.
    EXPECT_LT(qGray(image.pixel(210, 50)), 128);  // the horizontal mark across the right edge
    EXPECT_LT(qGray(image.pixel(100, 110)), 128); // the vertical one across the bottom edge
    // A point inside the page and away from both marks must keep the untouched white.
    EXPECT_EQ(qGray(image.pixel(50, 50)), 255);
}

}  // namespace
