// End to end through the real program: on a page holding one photo the user selects it, presses the
// toolbar's Crop, chooses 4 : 3 in the crop panel, drags the photo 20 points and presses Return; undo
// and redo take the crop back and give it again, and the page saved and the program started again
// hold one image crop with the crop's rectangles, which Uncrop turns back into the photo where it was
// dragged. Undo pressed in the middle of a crop finishes the crop first, so the page stays whole.
#include "RealWindowFixture.h"

#include "ASCropPanel.h"
#include "ASImage.h"
#include "HUDPopUpButton.h"
#include "HUDWindowController.h"
#include "Toolbar.h"
#include "ToolbarItem.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QDir>
#include <QImage>

namespace {

const QRectF Photo(200, 200, 300, 150);

class EndToEndCropTest : public RealWindowTest
{
protected:
    void writeLibrary() override
    {
        fixture::writeOnePhotoLibrary(ASAlbumLibraryController::scrapbooksPath(), Photo, {300, 150}, QColor(220, 30, 30));
    }
    GraphicList layer() const
    {
        const ASDocument *page = controller()->document();
        return page->graphicsOnPage(0).at(page->selectedLayerIndex());
    }
    UndoManager *undo() const { return controller()->document()->undoManager(); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(window(), k, modifiers);
        runPendingEvents();
    }
    // A click at a point of the page (page coordinates).
    void clickOnPage(const QPointF &onPage)
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(onPage + canvas()->visiblePageRect().topLeft()));
        runPendingEvents();
    }
    void dragOnPage(const QPointF &from, const QPointF &by)
    {
        const QPointF origin = canvas()->visiblePageRect().topLeft();
        const QPoint start = pixelsOf(from + origin);
        const QPoint end = pixelsOf(from + by + origin);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, start);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(canvas(), start + (end - start) * step / 4);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, end);
        runPendingEvents();
    }
    void pressToolbarCrop(const QString &label)
    {
        Toolbar *toolbar = controller()->editToolbar();
        ASSERT_NE(toolbar, nullptr);
        ToolbarItem *item = toolbar->itemWithIdentifier(QStringLiteral("ASCropID"));
        ASSERT_NE(item, nullptr);
        toolbar->validateVisibleItems();
        EXPECT_EQ(item->label(), label);
        QWidget *button = toolbar->widgetForItem(item);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        runPendingEvents();
    }
    ASCropPanel *cropPanel() const
    {
        HUDWindowController *inspector = m_app->smartInspector();
        return inspector && inspector->hasPanel(19) ? static_cast<ASCropPanel *>(inspector->panel(19)) : nullptr;
    }
};

TEST_F(EndToEndCropTest, ACropMadeInTheWindowIsOneStepAndSurvivesARestartAndUncropGivesThePhotoBack)
{
    launch();
    ASSERT_TRUE(pageShown());
    ASSERT_EQ(layer().size(), 1);
    const GraphicPtr photo = layer().first();
    clickOnPage(Photo.center());
    ASSERT_EQ(canvas()->selectedGraphics(), GraphicList{photo});

    // 1. The toolbar's Crop puts the photo behind a frame and the inspector on its crop panel.
    pressToolbarCrop(QStringLiteral("Crop"));
    ASSERT_TRUE(canvas()->isCropping());
    ASSERT_NE(cropPanel(), nullptr);
    EXPECT_EQ(m_app->smartInspector()->selectedToolsTag(), 19);

    // 2. 4 : 3 from the panel's pop-up, then the photo dragged 20 points by a part outside the frame.
    HUDPopUpButton *ratios = cropPanel()->cropPopup();
    ratios->setCurrentIndex(3);
    emit ratios->activated(3);
    const GraphicPtr frame = canvas()->croppingShape();
    ASSERT_TRUE(frame);
    EXPECT_EQ(pageBounds(*frame), QRectF(250, 200, 200, 150));
    dragOnPage(QPointF(Photo.x() + 20, Photo.center().y()), QPointF(20, 0));
    EXPECT_EQ(pageBounds(*photo), Photo.translated(20, 0));
    ASSERT_TRUE(canvas()->isCropping());

    // 3. Return commits the crop: one image crop left, one step "Crop".
    QTest::keyClick(canvas(), Qt::Key_Return);
    runPendingEvents();
    EXPECT_FALSE(canvas()->isCropping());
    ASSERT_EQ(layer(), GraphicList{frame});
    EXPECT_TRUE(frame->isImageCrop());
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Crop"));

    // 4. Undo brings the photo back where it stood before the crop; redo crops again.
    key(Qt::Key_Z);
    ASSERT_EQ(layer(), GraphicList{photo});
    EXPECT_EQ(pageBounds(*photo), Photo);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(layer(), GraphicList{frame});
    EXPECT_TRUE(frame->isImageCrop());
    key(Qt::Key_S);
    EXPECT_FALSE(controller()->document()->isDocumentEdited());

    restart();
    ASSERT_TRUE(pageShown());
    ASSERT_EQ(layer().size(), 1);
    const GraphicPtr saved = layer().first();
    EXPECT_EQ(saved->className(), QStringLiteral("ASRectangle"));
    ASSERT_TRUE(saved->isImageCrop());
    EXPECT_EQ(pageBounds(*saved), QRectF(250, 200, 200, 150));
    QRectF imageRect;
    QRectF shapeRect;
    saved->getCropImageBounds(&imageRect, &shapeRect);
    EXPECT_EQ(imageRect.size(), Photo.size());
    EXPECT_EQ(shapeRect.size(), QSizeF(200, 150));
    EXPECT_EQ(imageRect.topLeft() - shapeRect.topLeft(), QPointF(-30, 0));

    // Uncrop in the program started again: the photo where it was dragged.
    clickOnPage(QPointF(350, 275));
    ASSERT_EQ(canvas()->selectedGraphics(), GraphicList{saved});
    pressToolbarCrop(QStringLiteral("Uncrop"));
    ASSERT_EQ(layer().size(), 1);
    const auto back = std::dynamic_pointer_cast<ASImage>(layer().first());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(pageBounds(*back), Photo.translated(20, 0));
    EXPECT_EQ(back->imageOfType(ASGraphic::FillImage).size(), QSize(300, 150));
}

TEST_F(EndToEndCropTest, UndoInTheMiddleOfACropFinishesItFirstAndTakesItBackWhole)
{
    launch();
    ASSERT_TRUE(pageShown());
    const GraphicPtr photo = layer().first();
    clickOnPage(Photo.center());
    pressToolbarCrop(QStringLiteral("Crop"));
    ASSERT_TRUE(canvas()->isCropping());
    canvas()->zoomCroppedImageToWidth(400);

    key(Qt::Key_Z);
    EXPECT_FALSE(canvas()->isCropping());
    EXPECT_EQ(undo()->groupingLevel(), 0);
    ASSERT_EQ(layer(), GraphicList{photo});
    EXPECT_EQ(pageBounds(*photo), Photo);
    EXPECT_FALSE(std::dynamic_pointer_cast<ASImage>(photo)->cropGraphic());
    EXPECT_FALSE(m_app->smartInspector()->forcesCropTools());
    // Redo gives the crop as Return would have made it.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(layer().size(), 1);
    EXPECT_TRUE(layer().first()->isImageCrop());
}

// On the fixture's library, a photo put on the first page: a crop under way when the page is saved,
// left for another page or the program quits is finished first and kept, not lost with its open group.
class CropLeavingThePageTest : public RealWindowTest
{
protected:
    // Launches, puts a photo on the open page and starts cropping it with the toolbar's Crop.
    void startCropOnFirstPage()
    {
        launch();
        ASSERT_TRUE(pageShown());
        UserDefaults::standardUserDefaults().setBool(false, QStringLiteral("Page Save Prompt"));
        pagePath = controller()->document()->fileName();
        auto photo = std::make_shared<ASImage>();
        QImage picture(300, 150, QImage::Format_RGB32);
        picture.fill(QColor(220, 30, 30));
        photo->setImage(picture, ASGraphic::FillImage);
        photo->setBounds(Photo.translated(canvas()->visiblePageRect().topLeft()));
        photo->setVisiblePageOrigin(canvas()->visiblePageRect().topLeft());
        ASDocument *page = controller()->document();
        page->insertGraphic(photo, 0, page->selectedLayerIndex(), 0);
        runPendingEvents();
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(photo->bounds().center()));
        runPendingEvents();
        ASSERT_EQ(canvas()->selectedGraphics(), GraphicList{photo});
        Toolbar *toolbar = controller()->editToolbar();
        ToolbarItem *item = toolbar->itemWithIdentifier(QStringLiteral("ASCropID"));
        toolbar->validateVisibleItems();
        QTest::mouseClick(toolbar->widgetForItem(item), Qt::LeftButton);
        runPendingEvents();
        ASSERT_TRUE(canvas()->isCropping());
    }
    // What the page's file holds: how many image crops and how many pictures.
    std::pair<int, int> cropsAndPicturesOnDisk() const
    {
        ASDocument reread;
        if (!reread.readFromFile(pagePath, QStringLiteral("Albumora Format"), nullptr))
            return {-1, -1};
        int crops = 0;
        int pictures = 0;
        for (const GraphicList &layer : reread.graphicsOnPage(0))
            for (const GraphicPtr &g : layer) {
                crops += g->isImageCrop();
                pictures += std::dynamic_pointer_cast<ASImage>(g) != nullptr;
            }
        return {crops, pictures};
    }
    QString pagePath;
};

TEST_F(CropLeavingThePageTest, SaveFinishesTheCropAndKeepsIt)
{
    startCropOnFirstPage();
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(canvas()->isCropping());
    EXPECT_EQ(controller()->document()->undoManager()->groupingLevel(), 0);
    EXPECT_EQ(cropsAndPicturesOnDisk(), std::make_pair(1, 0));
}

TEST_F(CropLeavingThePageTest, GoingToAnotherPageFinishesTheCropAndSavesIt)
{
    startCropOnFirstPage();
    openPageInGrid(int(controller()->library().pageNamesArray().indexOf(QStringLiteral("Harbour"))), "Harbour.albumora");
    EXPECT_FALSE(canvas()->isCropping());
    EXPECT_EQ(controller()->document()->undoManager()->groupingLevel(), 0);
    EXPECT_EQ(cropsAndPicturesOnDisk(), std::make_pair(1, 0));
}

TEST_F(CropLeavingThePageTest, QuittingFinishesTheCropAndSavesIt)
{
    startCropOnFirstPage();
    quit();
    EXPECT_EQ(cropsAndPicturesOnDisk(), std::make_pair(1, 0));
}

}  // namespace
