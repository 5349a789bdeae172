// The page document's side of printing: its guarded print settings, a print run that draws the page
// as it is, and the TIFF images of graphics and of the page.
#include "ASPrintSystem.h"
#include "ASRectangle.h"
#include "ASRenderingView.h"
#include "Alert.h"
#include "AppContext.h"
#include "DocumentFixture.h"
#include "FakeWindowHost.h"

#include <QImage>
#include <QPainter>

namespace {

class DocumentPrintingTest : public DocumentFixture
{
protected:
    // Page and label get the same sides, on top of the default values for everything else.
    // Registration is off so that this setup is not an undo step.
    void setPageSize(double width, double height)
    {
        QVariantMap info = ASDocument::defaultDimensionInfo();
        for (const char *key : {"pageWidth", "labelWidth"})
            info[QString::fromLatin1(key)] = width;
        for (const char *key : {"pageHeight", "labelHeight"})
            info[QString::fromLatin1(key)] = height;
        undo()->disableUndoRegistration();
        doc->setDimensionInfo(info);
        undo()->enableUndoRegistration();
    }
    // Puts a filled rectangle without a stroke at the front of the list of layer 1 on the first
    // page. Without a stroke, the pixels up to its edges have the fill colour. The insertion is
    // kept out of the undo history, so a test can check that its own action added no step.
    std::shared_ptr<ASRectangle> addRect(const QRectF &bounds, const QColor &colour = Qt::red)
    {
        auto shape = std::make_shared<ASRectangle>();
        shape->setBounds(bounds);
        shape->setFillColor(colour);
        shape->setFillType(1);
        shape->setDrawsStroke(false);
        undo()->disableUndoRegistration();
        doc->insertGraphic(shape, 0, 1, 0);
        undo()->enableUndoRegistration();
        return shape;
    }
    // Being a member, it is in place before SetUp makes the document.
    ASApplicationContext::Scope m_scope;
};

TEST_F(DocumentPrintingTest, AChangeOfPaperIsAskedAboutWhileThePageHasAWindow)
{
    // The starting point of every case; each of the other settings differs from it in one respect,
    // so a case shows what that one difference leads to.
    PrintSettings letter;
    PrintSettings a4 = letter;
    a4.paperName = QStringLiteral("A4");
    a4.paperSize = QSizeF(595, 842);
    PrintSettings turned = letter;
    turned.orientation = PrintSettings::Landscape;
    PrintSettings margins = letter;
    margins.leftMargin = 36;
    struct Case {
        const char *name;
        bool window;
        PrintSettings settings;
        int answer;
        bool asked;
        bool stored;
    };
    // The cases that should not ask still have Cancel as their answer: if the question came up
    // after all, the settings would be refused and the check on what was stored would fail too.
    const Case cases[] = {
        {"other paper, Save Changes", true, a4, Alert::FirstButton, true, true},
        {"other paper, Cancel", true, a4, Alert::SecondButton, true, false},
        {"turned, Cancel", true, turned, Alert::SecondButton, true, false},
        {"margins only", true, margins, Alert::SecondButton, false, true},
        {"no window", false, a4, Alert::SecondButton, false, true},
    };
    for (const Case &c : cases) {
        doc = std::make_unique<ASDocument>();
        // Stored without a question, so the case starts from known settings whatever its window.
        doc->ourSetPrintInfo(letter);
        FakeWindowHost window;
        if (c.window)
            window.show(doc.get());
        // Read after show(), which itself counts one setup, so that only setups caused by the
        // change of settings are counted.
        const int setups = window.setupCount;
        ScriptedAlerts alerts;
        alerts.answer(c.answer);
        doc->setPrintInfo(c.settings);
        EXPECT_EQ(alerts.shown().size(), c.asked ? 1 : 0) << c.name;
        if (c.asked) {
            EXPECT_EQ(alerts.shown().at(0).messageText,
                      QStringLiteral("Are you sure you want to change the Paper Size/Orientation?"));
            EXPECT_EQ(alerts.shown().at(0).buttons, (QStringList{"Save Changes", "Cancel"}));
        }
        // When the change is refused the document still has the starting settings, which differ
        // from those of every case, so the comparison must come out false.
        EXPECT_EQ(doc->printInfo() == c.settings, c.stored) << c.name;
        // The window is set up again only when the new settings were taken; a refusal leaves it
        // alone.
        EXPECT_EQ(window.setupCount > setups, c.stored && c.window) << c.name;
        // Settings set without asking never ask.
        doc->ourSetPrintInfo(a4);
        EXPECT_EQ(alerts.shown().size(), c.asked ? 1 : 0) << c.name;
        // Detaches the window before the next case replaces the document.
        window.show(nullptr);
    }
}

// A print system that prints each page of a job into an image, one pixel a point.
class PrintedPages : public ASPrintSystem
{
public:
    QList<QImage> pages;
    // The view gives the range of pages, counted from 1 with both ends included. Each page is
    // drawn by a call of its own, so each gets its own image.
    bool runJob(const Job &job, ASRenderingView &view) override
    {
        int first = 1, last = 1;
        view.knowsPageRange(&first, &last, job.printerName);
        for (int page = first; page <= last; ++page) {
            QImage image(job.pageSize.toSize(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, so it has to be cleared before anything is
            // drawn on it.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            view.printPages(&painter, page, page, {});
            // Painting must be over before the image is copied into the list, as the copy shares
            // its pixels.
            painter.end();
            pages.append(image);
        }
        return true;
    }
};

TEST_F(DocumentPrintingTest, APrintDrawsThePageAtZoomOneAndChangesNothingOfItOrOfTheProcess)
{
    // A shadow is measured in device pixels, so it shows the zoom it was drawn at: 8 points down at
    // zoom 1 is 8 pixels on a page printed one pixel a point.
    auto shadowed = addRect(QRectF(20, 20, 40, 40), Qt::red);
    undo()->disableUndoRegistration();
    shadowed->setShadowInfo(1, 8, 0, 90, 0.0, Qt::blue);
    undo()->enableUndoRegistration();
    const QString before = shadowed->description();
    // The key changes when an image is altered or made anew, so an equal key afterwards shows that
    // printing used the graphic's picture without replacing it.
    const qint64 pictureBefore = shadowed->imageOfType(ASGraphic::FillImage).cacheKey();
    appContext().ASImageDisplayDPI = 96;
    PrintedPages printer;
    // The printer is a local object, so the previous system is put back right after the run and
    // before the first assertion that could leave the test.
    ASPrintSystem *previous = ASPrintSystem::setCurrent(&printer);
    doc->printShowingPrintPanel(false);
    ASPrintSystem::setCurrent(previous);

    ASSERT_EQ(printer.pages.size(), 1);
    const QImage &page = printer.pages.first();
    // The rectangle covers 20 to 60 downwards and its shadow 28 to 68. So 40 is red, 65 lies in
    // the strip where only the shadow shows, and 72 is past both. At zoom 2 the shadow would be 16
    // pixels down, reach 76 and colour 72.
    EXPECT_EQ(page.pixelColor(40, 40), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(40, 65), QColor(Qt::blue)) << "the shadow 8 points below, at zoom 1";
    EXPECT_NE(page.pixelColor(40, 72), QColor(Qt::blue)) << "and no further";
    EXPECT_EQ(shadowed->description(), before);
    EXPECT_EQ(shadowed->imageOfType(ASGraphic::FillImage).cacheKey(), pictureBefore);
    EXPECT_EQ(appContext().ASImageDisplayDPI, 96.0) << "the screen's resolution is never swapped";
    EXPECT_FALSE(doc->printing());
    EXPECT_EQ(undo()->undoCount(), 0);
    EXPECT_FALSE(doc->isDocumentEdited());
}

TEST_F(DocumentPrintingTest, TheTIFFOfGraphicsIsExactlyTheSizeOfTheirDrawing)
{
    // No graphics give no bytes at all, not a blank image.
    EXPECT_TRUE(doc->TIFFRepresentationForGraphics(GraphicList{}).isEmpty());
    auto red = addRect(QRectF(40, 30, 100, 50), Qt::red);
    QImage one = QImage::fromData(doc->TIFFRepresentationForGraphics(GraphicList{red}), "TIFF");
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(QSizeF(one.size()), red->drawingBounds().size());
    // The middle of a shape 100 by 50, so the drawing was moved to the image's origin and not left
    // at its place on the page.
    EXPECT_EQ(one.pixelColor(50, 25).red(), 255);
    auto blue = addRect(QRectF(200, 30, 20, 20), Qt::blue);
    // This call takes the page's layers instead of a flat list. The image spans both shapes and
    // the gap between them, from 140 to 200 across.
    const QImage layers = QImage::fromData(doc->TIFFRepresentationForGraphics(doc->graphicsOnPage(0)), "TIFF");
    EXPECT_EQ(QSizeF(layers.size()), red->drawingBounds().united(blue->drawingBounds()).size());
}

TEST_F(DocumentPrintingTest, ThePageThumbnailIsAtMost128PointsOnItsLongerSide)
{
    struct Case {
        QSizeF page;
        QSize thumbnail;
    };
    // The longer side is scaled down to 128 and the other follows, rounded: 612 by 792 gives 612 *
    // 128 / 792 = 98.9, so 99. A page of 100 by 50 is below the limit and is not enlarged.
    const Case cases[] = {{{612, 792}, {99, 128}}, {{100, 50}, {100, 50}}, {{864, 432}, {128, 64}}};
    for (const Case &c : cases) {
        doc = std::make_unique<ASDocument>();
        setPageSize(c.page.width(), c.page.height());
        // Only the left half is covered, so one sample at a quarter of the width and one at three
        // quarters tell the drawing from the bare page. At 99 pixels wide they fall on 24 and 74,
        // either side of the middle.
        addRect(QRectF(0, 0, c.page.width() / 2, c.page.height()), Qt::red);
        const QImage thumbnail = QImage::fromData(doc->TIFFRepresentationForPageWithGraphics(doc->graphicsArray()), "TIFF");
        ASSERT_FALSE(thumbnail.isNull()) << c.page.width();
        EXPECT_EQ(thumbnail.size(), c.thumbnail) << c.page.width();
        EXPECT_EQ(thumbnail.pixelColor(c.thumbnail.width() / 4, c.thumbnail.height() / 2).red(), 255);
        // The bare page comes out as opaque white, not transparent.
        EXPECT_EQ(thumbnail.pixelColor(c.thumbnail.width() * 3 / 4, c.thumbnail.height() / 2), QColor(Qt::white));
    }
}

}  // namespace
