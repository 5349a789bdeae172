// The preview a save writes into the page package shows the page as its main window draws it: the
// window controller's background and the placeholders.
#include "PackageFixture.h"

#include "ASWindowController.h"

namespace {

class PagePreviewWindowTest : public PackageFixture
{
protected:
    void setPageSize(double width, double height)
    {
        QVariantMap info = ASDocument::defaultDimensionInfo();
        info[QStringLiteral("pageWidth")] = width;
        info[QStringLiteral("pageHeight")] = height;
        info[QStringLiteral("labelWidth")] = width;
        info[QStringLiteral("labelHeight")] = height;
        doc->setDimensionInfo(info);
    }
};

TEST_F(PagePreviewWindowTest, ThePreviewShowsTheBackgroundPictureAndPlaceholdersAsTheWindowDoes)
{
    ASWindowController window;
    window.setDocument(doc.get());
    setPageSize(200, 100);
    doc->setBackgroundImagePath(writePicture("Pictures/bg.png", Qt::red, QSize(20, 10)), true);
    doc->setBackgroundImageScaling(ASDocument::BackgroundStretched);
    GraphicPtr placeholder = graphicAt(QRectF(110, 10, 85, 80));
    placeholder->setIsPlaceholder(true);
    placeholder->setDrawPlaceholderText(true);
    placeholder->setPlaceholderColor(QColor(0, 0, 255));
    addGraphic(placeholder);
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc));
    const QImage preview(package + "/Preview.jpg");
    ASSERT_FALSE(preview.isNull());
    const QColor background = preview.pixelColor(20, 50);
    EXPECT_GT(background.red(), 200);  // the stretched red picture, not white
    EXPECT_LT(background.green(), 60);
    // The placeholder in its colour, with what only a view shows over it (its silhouette, highlight
    // and prompt): drawn as output, the square would be plain blue.
    int blue = 0, marked = 0;
    for (int y = 15; y < 85; ++y)
        for (int x = 115; x < 190; ++x) {
            const QColor c = preview.pixelColor(x, y);
            if (c.red() < 60 && c.green() < 60 && c.blue() > 190)
                ++blue;
            else if (c.red() > 60 || c.green() > 60)
                ++marked;
        }
    EXPECT_GT(blue, 100);
    EXPECT_GT(marked, 100);
}

}  // namespace
