// The page document's side of printing: its guarded print settings, the zoom of every graphic, and the
// TIFF images of graphics and of the page.
#include "ASRectangle.h"
#include "Alert.h"
#include "AppContext.h"
#include "DocumentFixture.h"
#include "FakeWindowHost.h"

#include <QImage>

namespace {

class DocumentPrintingTest : public DocumentFixture
{
protected:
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
    ASApplicationContext::Scope m_scope;
};

TEST_F(DocumentPrintingTest, AChangeOfPaperIsAskedAboutWhileThePageHasAWindow)
{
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
    const Case cases[] = {
        {"other paper, Save Changes", true, a4, Alert::FirstButton, true, true},
        {"other paper, Cancel", true, a4, Alert::SecondButton, true, false},
        {"turned, Cancel", true, turned, Alert::SecondButton, true, false},
        {"margins only", true, margins, Alert::SecondButton, false, true},
        {"no window", false, a4, Alert::SecondButton, false, true},
    };
    for (const Case &c : cases) {
        doc = std::make_unique<ASDocument>();
        doc->ourSetPrintInfo(letter);
        FakeWindowHost window;
        if (c.window)
            window.show(doc.get());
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
        EXPECT_EQ(doc->printInfo() == c.settings, c.stored) << c.name;
        EXPECT_EQ(window.setupCount > setups, c.stored && c.window) << c.name;
        // Settings set without asking never ask.
        doc->ourSetPrintInfo(a4);
        EXPECT_EQ(alerts.shown().size(), c.asked ? 1 : 0) << c.name;
        window.show(nullptr);
    }
}

TEST_F(DocumentPrintingTest, EveryGraphicTakesTheZoomAndTheLastOnesFormerZoomIsAnswered)
{
    EXPECT_DOUBLE_EQ(doc->setZoomFactorForAllGraphics(2.0), 1.0);  // no graphic
    auto back = addRect(QRectF(0, 0, 10, 10));
    auto front = addRect(QRectF(0, 0, 10, 10));
    back->setZoomFactor(0.5);
    front->setZoomFactor(3.0);
    // Layer 1 holds front (index 0) then back: back is the last in tree order.
    EXPECT_DOUBLE_EQ(doc->setZoomFactorForAllGraphics(1.0), 0.5);
    EXPECT_DOUBLE_EQ(front->zoomFactor(), 1.0);
    EXPECT_DOUBLE_EQ(back->zoomFactor(), 1.0);
}

TEST_F(DocumentPrintingTest, TheTIFFOfGraphicsIsExactlyTheSizeOfTheirDrawing)
{
    EXPECT_TRUE(doc->TIFFRepresentationForGraphics(GraphicList{}).isEmpty());
    auto red = addRect(QRectF(40, 30, 100, 50), Qt::red);
    QImage one = QImage::fromData(doc->TIFFRepresentationForGraphics(GraphicList{red}), "TIFF");
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(QSizeF(one.size()), red->drawingBounds().size());
    EXPECT_EQ(one.pixelColor(50, 25).red(), 255);
    auto blue = addRect(QRectF(200, 30, 20, 20), Qt::blue);
    const QImage layers = QImage::fromData(doc->TIFFRepresentationForGraphics(doc->graphicsOnPage(0)), "TIFF");
    EXPECT_EQ(QSizeF(layers.size()), red->drawingBounds().united(blue->drawingBounds()).size());
}

TEST_F(DocumentPrintingTest, ThePageThumbnailIsAtMost128PointsOnItsLongerSide)
{
    struct Case {
        QSizeF page;
        QSize thumbnail;
    };
    const Case cases[] = {{{612, 792}, {99, 128}}, {{100, 50}, {100, 50}}, {{864, 432}, {128, 64}}};
    for (const Case &c : cases) {
        doc = std::make_unique<ASDocument>();
        setPageSize(c.page.width(), c.page.height());
        addRect(QRectF(0, 0, c.page.width() / 2, c.page.height()), Qt::red);
        const QImage thumbnail = QImage::fromData(doc->TIFFRepresentationForPageWithGraphics(doc->graphicsArray()), "TIFF");
        ASSERT_FALSE(thumbnail.isNull()) << c.page.width();
        EXPECT_EQ(thumbnail.size(), c.thumbnail) << c.page.width();
        EXPECT_EQ(thumbnail.pixelColor(c.thumbnail.width() / 4, c.thumbnail.height() / 2).red(), 255);
        EXPECT_EQ(thumbnail.pixelColor(c.thumbnail.width() * 3 / 4, c.thumbnail.height() / 2), QColor(Qt::white));
    }
}

}  // namespace
