// The page background as the main window draws it: the colour by the drawing and printing flags, the
// image by each of the four scalings and its opacity, clipping to the page, a PDF background, and the
// placeholder's label.
#include "DocumentFixture.h"

#include "ASExportController.h"
#include "ASAlbumLibraryController.h"
#include "ASPageBackgroundPainter.h"
#include "ASWindowController.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// Answers false to drawsToScreen(), so a test can reach the printing side of the background
// colour's rules by painting into an ordinary QImage, with no printer involved.
class PrintingWindowController : public ASWindowController
{
public:
    bool drawsToScreen() const override { return false; }
};

class BackgroundDrawingTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the controller is handed the bare pointer of the
        // document used from here on. TearDown() drops the controller first, while the fixture's
        // document still exists.
        DocumentFixture::SetUp();
        controller = std::make_unique<ASWindowController>();
        controller->setDocument(doc.get());
    }
    void TearDown() override { controller.reset(); }

    // 20 × 10: left half red, right half blue.
    static QImage halves()
    {
        QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        // The painter is a temporary that is gone at the end of this statement, so painting on the
        // image has ended before it is returned.
        QPainter(&image).fillRect(QRect(10, 0, 10, 10), Qt::blue);
        return image;
    }

    // QImage::save() picks the format from the ending of the name, so the name must carry one. The
    // check is EXPECT_TRUE because gtest's ASSERT macros return without a value and do not compile
    // in a function that returns a QString.
    QString writeImage(const QImage &image, const QString &name)
    {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(image.save(file));
        return file;
    }

    // The page (100 × 60 unless said, white) with the background image drawn over it.
    QImage drawPage(const QRectF &rect = QRectF(0, 0, 100, 60), const QSize &size = QSize(100, 60))
    {
        QImage page(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels. White is also what the probes read as "nothing
        // drawn here", so the fill has to come before the painter starts.
        page.fill(Qt::white);
        QPainter painter(&page);
        // The first rectangle is the part to redraw, the second the whole page. Passing a smaller
        // first one, as the clipping test does, leaves the image's place on the page unchanged.
        controller->drawBackgroundImage(&painter, rect, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        return page;
    }

    // Each test has its own folder, which is removed together with its files when the fixture is
    // destroyed.
    QTemporaryDir dir;
    std::unique_ptr<ASWindowController> controller;
};

enum class Seen { White, Red, Blue, Green, Other };

// Sorts a pixel into one of four pure colours. The gap between 60 and 200 is deliberate slack: a
// blend such as half red over white, (255, 128, 128), passes none of the tests and comes out as
// Other, so a wrongly mixed pixel can't pass for a plain one.
Seen seen(QRgb pixel)
{
    if (qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200)
        return Seen::White;
    if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60)
        return Seen::Red;
    if (qBlue(pixel) > 200 && qRed(pixel) < 60 && qGreen(pixel) < 60)
        return Seen::Blue;
    if (qGreen(pixel) > 200 && qRed(pixel) < 60 && qBlue(pixel) < 60)
        return Seen::Green;
    return Seen::Other;
}

// One point of the drawn page and the colour expected there. Points are chosen near edges and
// seams, where a wrong offset or scale changes the colour.
struct Probe {
    QPoint at;
    Seen expected;
};

struct ScalingCase {
    const char *name;
    qint64 scaling;
    std::vector<Probe> probes;
};

TEST_F(BackgroundDrawingTest, EachScalingPlacesTheImageOnThePage)
{
    doc->setBackgroundImagePath(writeImage(halves(), "halves.png"), true);
    // Tiles start at multiples of 19, ten red columns first. Point 94 is 18 into the tile at 76,
    // so blue, while 95 = 5 × 19 starts the next tile and is red; with steps of 20 it would be 15
    // into a tile and blue. For covering, the factor is the larger of 100/20 = 5 and 60/10 = 6, so
    // the image runs from -10 to 110 and the colours still meet at 50.
    const ScalingCase cases[] = {
        // At its own size in the middle: 40..60 × 25..35.
        {"centred", 0, {{{45, 30}, Seen::Red}, {{55, 30}, Seen::Blue}, {{35, 30}, Seen::White}, {{50, 22}, Seen::White}}},
        // From the top-left corner at steps of 19 across and 9 down: each tile's first column of
        // points lies over the last column of the tile before it.
        {"tiled", 1, {{{5, 5}, Seen::Red}, {{15, 5}, Seen::Blue}, {{25, 15}, Seen::Red}, {{94, 55}, Seen::Blue}, {{95, 55}, Seen::Red}, {{82, 55}, Seen::Red}}},
        // Over the whole page.
        {"stretched", 2, {{{2, 2}, Seen::Red}, {{48, 58}, Seen::Red}, {{52, 1}, Seen::Blue}, {{98, 58}, Seen::Blue}}},
        // Six times its size (120 × 60) to cover the page, centred: 10 points cut off left and right.
        {"covering", 3, {{{25, 2}, Seen::Red}, {{25, 57}, Seen::Red}, {{42, 30}, Seen::Red}, {{58, 30}, Seen::Blue}, {{98, 2}, Seen::Blue}}},
        // A value no page should hold draws no image.
        {"unknown", 9, {{{5, 5}, Seen::White}, {{15, 5}, Seen::White}}},
    };
    for (const ScalingCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The image is set once and only the scaling changes between rounds, so each case also
        // shows that drawing follows a scaling changed after the image was loaded.
        doc->setBackgroundImageScaling(c.scaling);
        const QImage page = drawPage();
        // The enum values are compared as ints so that a failure prints readable numbers.
        for (const Probe &probe : c.probes)
            EXPECT_EQ(int(seen(page.pixel(probe.at))), int(probe.expected)) << probe.at.x() << "," << probe.at.y();
    }
}

// The stored value acts as opacity in spite of its name: 1 would be solid and 0 draws nothing
// visible. At 0.5, red (255, 0, 0) over white gives 255 for red and 127.5 for green and blue,
// hence the tolerance for rounding.
TEST_F(BackgroundDrawingTest, TransparencyIsTheOpacityAndTheRectClips)
{
    doc->setBackgroundImagePath(writeImage(halves(), "halves.png"), true);
    doc->setBackgroundImageScaling(2);
    doc->setBackgroundImageTransparency(0.5);
    // The image is stretched over all 100 points, but only the left 50 are to be redrawn. Point 75
    // would be blue without the clipping.
    const QImage page = drawPage(QRectF(0, 0, 50, 60));
    const QRgb half = page.pixel(25, 30);
    EXPECT_EQ(qRed(half), 255);
    EXPECT_NEAR(qGreen(half), 128, 3);
    EXPECT_NEAR(qBlue(half), 128, 3);
    // Outside the rect to redraw nothing is drawn.
    EXPECT_EQ(page.pixel(75, 30), qRgb(255, 255, 255));

    doc->setBackgroundImageTransparency(0.0);
    EXPECT_EQ(drawPage().pixel(25, 30), qRgb(255, 255, 255));
}

TEST_F(BackgroundDrawingTest, PdfBackgroundIsDrawnFromItsPicture)
{
    const QString file = dir.filePath("paper.pdf");
    {
        // The writer lives in its own block, and the painter inside it is destroyed first. Both
        // must be finished before the path is given to the document, or the file would be read
        // while incomplete.
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QSizeF(40, 20), QPageSize::Point));
        // Without margins the writer's width and height span the whole paper, so the green fill
        // reaches every edge of the 40 × 20 page.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::green);
    }
    doc->setBackgroundImagePath(file, true);
    ASSERT_FALSE(doc->backgroundPdfPicture().isNull());
    // Point (50, 30) is the middle of the page, which every one of the four scalings covers. Only
    // the centred one leaves a border: 40 × 20 points on 100 × 60 take up 30..70 × 20..40, so (10,
    // 10) stays white.
    for (qint64 scaling : {0, 1, 2, 3}) {
        SCOPED_TRACE(scaling);
        doc->setBackgroundImageScaling(scaling);
        EXPECT_EQ(int(seen(drawPage().pixel(50, 30))), int(Seen::Green));
    }
    doc->setBackgroundImageScaling(0);
    EXPECT_EQ(int(seen(drawPage().pixel(10, 10))), int(Seen::White));
}

struct ColourCase {
    const char *name;
    bool draw;
    bool print;
    bool screen;
    QColor expected;
};

TEST_F(BackgroundDrawingTest, BackgroundColourFollowsTheDrawAndPrintFlags)
{
    doc->setBackgroundColor(Qt::blue);
    // A second controller on the same document stands for the print run; the screen field of each
    // case selects which of the two draws.
    PrintingWindowController printing;
    printing.setDocument(doc.get());
    const ColourCase cases[] = {
        {"not drawn", false, false, true, Qt::white},
        {"drawn on screen", true, false, true, Qt::blue},
        {"drawn, printed off", true, false, false, Qt::white},
        {"drawn and printed", true, true, false, Qt::blue},
        {"drawn and printed, on screen", true, true, true, Qt::blue},
        // The print flag alone colours neither the print nor the screen.
        {"printed, not drawn", false, true, false, Qt::white},
        {"printed, not drawn, on screen", false, true, true, Qt::white},
    };
    for (const ColourCase &c : cases) {
        SCOPED_TRACE(c.name);
        doc->setDrawBackgroundColor(c.draw);
        doc->setPrintBackgroundColor(c.print);
        QImage page(10, 10, QImage::Format_RGB32);
        // Black matches no expected colour. Where white is expected, the pixel must therefore have
        // been painted white and not merely left alone.
        page.fill(Qt::black);
        QPainter painter(&page);
        (c.screen ? static_cast<ASWindowController &>(*controller) : printing).drawBackgroundColor(&painter, QRectF(0, 0, 10, 10));
        painter.end();
        EXPECT_EQ(QColor(page.pixel(5, 5)), c.expected);
    }
}

TEST_F(BackgroundDrawingTest, PrintingDocumentIsDrawnInsteadOfTheOpenPage)
{
    ASDocument other;
    // Both flags are on, so the green is expected whether the drawing counts as screen or print.
    // What is tested is only which document supplies the colour.
    other.setBackgroundColor(Qt::green);
    other.setDrawBackgroundColor(true);
    other.setPrintBackgroundColor(true);
    controller->exportController().setPrintingDocument(&other);
    QImage page(10, 10, QImage::Format_RGB32);
    QPainter painter(&page);
    controller->drawBackgroundColor(&painter, QRectF(0, 0, 10, 10));
    painter.end();
    EXPECT_EQ(QColor(page.pixel(5, 5)), QColor(Qt::green));
    // The printing document is a local variable and is destroyed before the controller is, so its
    // address must be taken back here.
    controller->exportController().setPrintingDocument(nullptr);
}

// The box around the pixels that are not white; empty when there are none.
QRect inked(const QImage &page)
{
    // A default QRect is null, and uniting it with a pixel gives just that pixel, so the first hit
    // starts the box. Only grey values under 160 count, which leaves out the faint edges of
    // smoothed letters.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 160)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(BackgroundDrawingTest, PlaceholderLabelIsDrawnWhereAndHowThePageSays)
{
    const QRectF whole(0, 0, 300, 200);
    const QSize size(300, 200);
    // The label and its colour are set while the page has no placeholder, to show that the text
    // alone draws nothing.
    doc->setPlaceholderLabel(QStringLiteral("MMMM"));
    doc->setPlaceholderLabelColor(Qt::black);
    EXPECT_TRUE(inked(drawPage(whole, size)).isEmpty()) << "no label without a placeholder";

    doc->setHasBackgroundPlaceholder(true);
    const QRect centred = inked(drawPage(whole, size));
    ASSERT_FALSE(centred.isEmpty());
    // The tolerances are needed because the ink is measured, not the text box: capitals have no
    // descenders, so their middle lies a little off the middle of the line.
    EXPECT_NEAR(centred.center().x(), 150, 4);
    EXPECT_NEAR(centred.center().y(), 100, 6);
    EXPECT_GT(centred.width(), centred.height());

    doc->setPlaceholderLabelPosition(1);
    EXPECT_LT(inked(drawPage(whole, size)).bottom(), 100);
    doc->setPlaceholderLabelPosition(2);
    EXPECT_GT(inked(drawPage(whole, size)).top(), 100);
    // Back to the middle position, so that the vertical label is compared with the centred one and
    // differs only in direction.
    doc->setPlaceholderLabelPosition(0);

    doc->setPlaceholderLabelIsVertical(true);
    const QRect vertical = inked(drawPage(whole, size));
    ASSERT_FALSE(vertical.isEmpty());
    EXPECT_GT(vertical.height(), vertical.width());
    EXPECT_NEAR(vertical.center().x(), 150, 6);
}


// The counts match one tile more than the whole steps that fit: for an image 101 wide the step is
// 100, and 300/100 + 1 gives 4 columns; 200/50 + 1 gives 5 rows. An image 1 point wide would have
// a step of 0, and a narrower one a negative step, so the grid must be empty there.
TEST(BackgroundLayoutTest, TilesOverlapByOnePointAndATinyImageTilesNothing)
{
    struct Case {
        const char *name;
        QSizeF page, image;
        int rows, columns;
    } cases[] = {
        {"101 on 300: four columns at steps of 100", {300, 200}, {101, 51}, 5, 4},
        {"exactly one step across", {100, 100}, {101, 101}, 2, 2},
        {"larger than the page", {50, 50}, {200, 200}, 1, 1},
        {"1 point wide", {300, 200}, {1, 50}, 0, 0},
        {"1 point high", {300, 200}, {50, 1}, 0, 0},
        {"less than a point", {300, 200}, {0.5, 50}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ASPageBackgroundPainter::TileGrid grid = ASPageBackgroundPainter::tileGrid(c.page, c.image);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(grid.columns, c.columns);
        if (c.rows > 0) {
            EXPECT_EQ(grid.step, QSizeF(c.image.width() - 1, c.image.height() - 1));
        }
    }
}

// The larger of the two ratios decides. For 400 × 100 on 100 × 200 they are 0.25 and 2, so the
// image becomes 800 × 200 and starts at 10 + (100 - 800)/2 = -340. The page origins that are not
// zero show that the offset is added. No value comes back when there is no single rectangle to
// draw.
TEST(BackgroundLayoutTest, CoveringFillsOneSideAndCutsTheOther)
{
    struct Case {
        const char *name;
        int scaling;
        QRectF page;
        QSizeF image;
        std::optional<QRectF> drawn;
    } cases[] = {
        {"a wide image on a tall page fills the height, cut left and right", 3, {10, 20, 100, 200}, {400, 100},
         QRectF(10 + (100 - 800) / 2.0, 20, 800, 200)},
        {"a tall image on a wide page fills the width, cut top and bottom", 3, {0, 0, 300, 100}, {100, 200},
         QRectF(0, (100 - 600) / 2.0, 300, 600)},
        {"centred at its own size", 0, {0, 0, 100, 60}, {20, 10}, QRectF(40, 25, 20, 10)},
        {"stretched", 2, {5, 5, 100, 60}, {20, 10}, QRectF(5, 5, 100, 60)},
        {"tiling is drawn tile by tile", 1, {0, 0, 100, 60}, {20, 10}, std::nullopt},
        {"another value", 4, {0, 0, 100, 60}, {20, 10}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ASPageBackgroundPainter::imageRectForScaling(c.scaling, c.page, c.image), c.drawn);
    }
}

// At margin 6 the text has 288 points. Thirty-one letters need 31 × 9.6 = 297.6 at size 16 but
// 260.4 at 14, so 14 is taken. Forty-nine need 294 at size 10, too much, and fall to 8, where the
// margin shrinks to 3.
TEST(BackgroundLayoutTest, TheLabelStepsDownInSizesAndFallsBackToEightPoints)
{
    const QRectF page(0, 0, 300, 200);
    struct Case {
        const char *name;
        int length;
        double size, margin;
    } cases[] = {
        {"short: 16 points", 10, 16, 6},
        {"too long for 16", 31, 14, 6},
        {"too long for 10", 49, 8, 3},
        {"too long for anything: still 8", 200, 8, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString label(c.length, QLatin1Char('M'));
        const auto placed = ASPageBackgroundPainter::placeholderLabelPlacement(label, 0, false, page);
        EXPECT_EQ(placed.pointSize, c.size);
        EXPECT_EQ(placed.margin, c.margin);
        EXPECT_EQ(placed.textRect.x(), c.margin);
        EXPECT_EQ(placed.textRect.width(), 300 - 2 * c.margin);
        // The longest label needs about 200 × 4.8 = 960 points and cannot fit even at size 8, so
        // it is left out of the width check.
        if (c.length < 200) {
            EXPECT_LT(placed.measuredSize.width(), placed.textRect.width());
        }
    }
    // The monospaced face: each size is a fixed width per letter, 0.6 of the size.
    const auto at16 = ASPageBackgroundPainter::placeholderLabelPlacement(QStringLiteral("MMMMMMMMMM"), 0, false, page);
    EXPECT_NEAR(at16.measuredSize.width(), 10 * 16 * 0.6, 1.0);
}

TEST(BackgroundLayoutTest, TheLabelStandsAtItsPositionAndAVerticalOneAlongTheHeight)
{
    const QRectF page(0, 0, 300, 200);
    const QString label = QStringLiteral("Photo");
    const auto middle = ASPageBackgroundPainter::placeholderLabelPlacement(label, 0, false, page);
    // The line height depends on the installed font, so it is measured once and the expected tops
    // are computed from it. Position 12 has no meaning of its own and must land where 0 does.
    const double h = middle.measuredSize.height();
    struct Case {
        int position;
        double top;
        Qt::Alignment alignment;
    } cases[] = {
        {0, (200 - h) / 2, Qt::AlignHCenter}, {1, 6, Qt::AlignHCenter},          {2, 200 - 6 - h, Qt::AlignHCenter},
        {3, (200 - h) / 2, Qt::AlignLeft},    {4, (200 - h) / 2, Qt::AlignRight}, {5, 6, Qt::AlignLeft},
        {6, 6, Qt::AlignRight},               {7, 200 - 6 - h, Qt::AlignLeft},    {8, 200 - 6 - h, Qt::AlignRight},
        {12, (200 - h) / 2, Qt::AlignHCenter},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        const auto placed = ASPageBackgroundPainter::placeholderLabelPlacement(label, c.position, false, page);
        EXPECT_NEAR(placed.textRect.y(), c.top, 1e-9);
        EXPECT_EQ(placed.alignment, c.alignment);
    }
    // Vertical: the page turned about its centre (150, 100): 200 wide and 300 high.
    const auto vertical = ASPageBackgroundPainter::placeholderLabelPlacement(label, 1, true, page);
    EXPECT_EQ(vertical.textRect.x(), 150 - 100 + 6);
    EXPECT_EQ(vertical.textRect.width(), 200 - 12);
    EXPECT_EQ(vertical.textRect.y(), 100 - 150 + 6);
    EXPECT_EQ(vertical.textRect.height(), 300);
}

// The smaller ratio decides the result: to 120 × 120 they are 0.12 and 0.16, giving 120 × 90; to
// 500 × 100 they are 0.5 and about 0.133, giving 133 × 100 with the width cut to a whole number.
TEST(ImageScalingTest, ScalingFromDataByQuality)
{
    QImage picture(1000, 750, QImage::Format_RGB32);
    picture.fill(QColor(30, 160, 90));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    struct Case {
        int quality;
        double maxWidth, maxHeight;
        QSize pixels;
        QSizeF size;
    } cases[] = {
        {2, 120, 120, {120, 90}, {120, 90}},
        {1, 120, 120, {120, 90}, {120, 90}},
        // The height's excess is the larger: it decides.
        {2, 500, 100, {133, 100}, {133, 100}},
        {2, 2000, 1000, {1000, 750}, {1000, 750}},  // fits: its own size, unchanged
        {1, 1000, 750, {1000, 750}, {1000, 750}},
        // Quality 0 (and above 2) keeps the pixels and only says the smaller size.
        {0, 120, 120, {1000, 750}, {120, 90}},
        {3, 120, 120, {1000, 750}, {120, 90}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality << " to " << c.maxWidth << "x" << c.maxHeight);
        const QImage scaled = ASAlbumLibraryController::scaleImageFromData(png, c.maxWidth, c.maxHeight, c.quality);
        ASSERT_FALSE(scaled.isNull());
        EXPECT_EQ(scaled.size(), c.pixels);
        // The logical size is the pixel size divided by the device pixel ratio. At quality 0 the
        // 1000 pixels stay and the image reports 120 points, a ratio of about 8.33.
        EXPECT_NEAR(scaled.deviceIndependentSize().width(), c.size.width(), 1e-9);
        EXPECT_NEAR(scaled.deviceIndependentSize().height(), c.size.height(), 1e-9);
        const QColor middle = scaled.pixelColor(scaled.width() / 2, scaled.height() / 2);
        EXPECT_NEAR(middle.green(), 160, 3);
        EXPECT_EQ(middle.alpha(), 255);
    }
    // A negative quality and data that does not decode both give a null image. The length is
    // passed to QByteArray explicitly and counts the first byte, written as one escape: 1 + 3 + 1
    // + 6 = 11.
    EXPECT_TRUE(ASAlbumLibraryController::scaleImageFromData(png, 120, 120, -1).isNull());
    EXPECT_TRUE(ASAlbumLibraryController::scaleImageFromData(QByteArray("\x89PNG broken", 11), 120, 120, 2).isNull());
}

} // namespace
