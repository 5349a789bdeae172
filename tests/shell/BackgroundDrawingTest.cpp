// The page background as the main window draws it: the colour by the drawing and printing flags, the
// image by each of the four scalings and its opacity, clipping to the page, a PDF background, and the
// placeholder's label.
#include "DocumentFixture.h"

#include "ASExportController.h"
#include "ASWindowController.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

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
        QPainter(&image).fillRect(QRect(10, 0, 10, 10), Qt::blue);
        return image;
    }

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
        page.fill(Qt::white);
        QPainter painter(&page);
        controller->drawBackgroundImage(&painter, rect, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        return page;
    }

    QTemporaryDir dir;
    std::unique_ptr<ASWindowController> controller;
};

enum class Seen { White, Red, Blue, Green, Other };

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
    const ScalingCase cases[] = {
        // At its own size in the middle: 40..60 × 25..35.
        {"centred", 0, {{{45, 30}, Seen::Red}, {{55, 30}, Seen::Blue}, {{35, 30}, Seen::White}, {{50, 22}, Seen::White}}},
        // From the top-left corner, five across and six down, the last column and row whole.
        {"tiled", 1, {{{5, 5}, Seen::Red}, {{15, 5}, Seen::Blue}, {{25, 15}, Seen::Red}, {{95, 55}, Seen::Blue}, {{82, 55}, Seen::Red}}},
        // Over the whole page.
        {"stretched", 2, {{{2, 2}, Seen::Red}, {{48, 58}, Seen::Red}, {{52, 1}, Seen::Blue}, {{98, 58}, Seen::Blue}}},
        // Five times its size (100 × 50), centred with 5 points above and below.
        {"fitted", 3, {{{25, 2}, Seen::White}, {{25, 30}, Seen::Red}, {{75, 30}, Seen::Blue}, {{75, 57}, Seen::White}}},
        // A value no page should hold tiles, as a new page does.
        {"unknown", 9, {{{5, 5}, Seen::Red}, {{15, 5}, Seen::Blue}}},
    };
    for (const ScalingCase &c : cases) {
        SCOPED_TRACE(c.name);
        doc->setBackgroundImageScaling(c.scaling);
        const QImage page = drawPage();
        for (const Probe &probe : c.probes)
            EXPECT_EQ(int(seen(page.pixel(probe.at))), int(probe.expected)) << probe.at.x() << "," << probe.at.y();
    }
}

TEST_F(BackgroundDrawingTest, TransparencyIsTheOpacityAndTheRectClips)
{
    doc->setBackgroundImagePath(writeImage(halves(), "halves.png"), true);
    doc->setBackgroundImageScaling(2);
    doc->setBackgroundImageTransparency(0.5);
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
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QSizeF(40, 20), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::green);
    }
    doc->setBackgroundImagePath(file, true);
    ASSERT_FALSE(doc->backgroundPdfPicture().isNull());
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
    PrintingWindowController printing;
    printing.setDocument(doc.get());
    const ColourCase cases[] = {
        {"not drawn", false, false, true, Qt::white},
        {"drawn on screen", true, false, true, Qt::blue},
        {"drawn, printed off", true, false, false, Qt::white},
        {"printed", false, true, false, Qt::blue},
        {"printed, on screen", false, true, true, Qt::blue},
    };
    for (const ColourCase &c : cases) {
        SCOPED_TRACE(c.name);
        doc->setDrawBackgroundColor(c.draw);
        doc->setPrintBackgroundColor(c.print);
        QImage page(10, 10, QImage::Format_RGB32);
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
    other.setBackgroundColor(Qt::green);
    other.setPrintBackgroundColor(true);
    controller->exportController().setPrintingDocument(&other);
    QImage page(10, 10, QImage::Format_RGB32);
    QPainter painter(&page);
    controller->drawBackgroundColor(&painter, QRectF(0, 0, 10, 10));
    painter.end();
    EXPECT_EQ(QColor(page.pixel(5, 5)), QColor(Qt::green));
    controller->exportController().setPrintingDocument(nullptr);
}

// The box around the pixels that are not white; empty when there are none.
QRect inked(const QImage &page)
{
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
    doc->setPlaceholderLabel(QStringLiteral("MMMM"));
    doc->setPlaceholderLabelColor(Qt::black);
    EXPECT_TRUE(inked(drawPage(whole, size)).isEmpty()) << "no label without a placeholder";

    doc->setHasBackgroundPlaceholder(true);
    const QRect centred = inked(drawPage(whole, size));
    ASSERT_FALSE(centred.isEmpty());
    EXPECT_NEAR(centred.center().x(), 150, 4);
    EXPECT_NEAR(centred.center().y(), 100, 6);
    EXPECT_GT(centred.width(), centred.height());

    doc->setPlaceholderLabelPosition(1);
    EXPECT_LT(inked(drawPage(whole, size)).bottom(), 100);
    doc->setPlaceholderLabelPosition(2);
    EXPECT_GT(inked(drawPage(whole, size)).top(), 100);
    doc->setPlaceholderLabelPosition(0);

    doc->setPlaceholderLabelIsVertical(true);
    const QRect vertical = inked(drawPage(whole, size));
    ASSERT_FALSE(vertical.isEmpty());
    EXPECT_GT(vertical.height(), vertical.width());
    EXPECT_NEAR(vertical.center().x(), 150, 6);
}

} // namespace
