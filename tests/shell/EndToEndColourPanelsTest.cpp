// The colour and picture panels at work in the real program: a shadow switched on for the page's
// square with Ctrl+9 and its box, a photo brightened with Ctrl+4 and a drag of the brightness slider,
// each one named undo step that undo and redo take back and bring again, and both kept in the page
// file across a save and a restart. Every panel opens by its key on the graphics it is for, and Mask
// Image masks the photo with a picture of the installed masks library.
#include "ASCompImageButton.h"
#include "ASEffectDictionary.h"
#include "ASImage.h"
#include "ASImageAdjustPanel.h"
#include "ASImageEffectsPanel.h"
#include "ASLine.h"
#include "ASRectangle.h"
#include "ASShadowPanel.h"
#include "HUDCheckbox.h"
#include "HUDPopUpButton.h"
#include "HUDSlider.h"
#include "HUDWindowController.h"
#include "RealWindowFixture.h"
#include "UndoManager.h"

#include <QEventLoop>
#include <QTimer>

namespace {

const QColor PageGrey(200, 200, 200), PhotoGrey(100, 100, 100);

// The edit area brings the inspectors up to date when the event loop is about to wait, as after a
// click in the program.
void letTheWindowUpdate()
{
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

class EndToEndColourPanelsTest : public RealWindowTest
{
protected:
    // One page: a white square on the left half, a grey photo on the right, a line above them.
    void writeLibrary() override
    {
        const QString scrapbooks = ASAlbumLibraryController::scrapbooksPath();
        ASSERT_TRUE(QDir().mkpath(scrapbooks));
        QImage photo(120, 120, QImage::Format_RGB32);
        photo.fill(PhotoGrey);
        const QString photoFile = scrapbooks + QStringLiteral("/photo.png");
        ASSERT_TRUE(photo.save(photoFile));
        fixture::writeOnePageLibrary(scrapbooks, QStringLiteral("Colours"), [&](ASDocument &page) {
            page.setBackgroundColor(PageGrey);
            page.setDrawBackgroundColor(true);
            // Inserted first, so that it lies behind the square and the photo.
            auto line = std::make_shared<ASLine>();
            line->setBounds(QRectF(400, 60, 200, 40));
            page.insertGraphic(line, 0, page.layerCount() - 1, 0);
            auto square = std::make_shared<ASRectangle>();
            square->setBounds(QRectF(100, 300, 240, 240));
            square->setFillColor(Qt::white);
            square->setFillType(1);
            square->setDrawsStroke(false);
            page.insertGraphic(square, 0, page.layerCount() - 1, 0);
            auto image = std::make_shared<ASImage>();
            image->setBounds(QRectF(500, 300, 240, 240));
            page.insertGraphic(image, 0, page.layerCount() - 1, 0);
            image->setImageFilePath(photoFile, true, false, ASGraphic::FillImage);
        });
        ASSERT_TRUE(QFile::remove(photoFile));
    }
    GraphicPtr graphicOf(bool wantImage) const
    {
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            for (const GraphicPtr &g : layer)
                if ((dynamic_cast<ASImage *>(g.get()) != nullptr) == wantImage)
                    return g;
        return nullptr;
    }
    GraphicPtr lineOf() const
    {
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            for (const GraphicPtr &g : layer)
                if (dynamic_cast<ASLine *>(g.get()))
                    return g;
        return nullptr;
    }

    // The canvas as drawn now, at a point of the page.
    QColor drawnAt(const QPointF &pagePoint) const
    {
        const QImage drawn = canvas()->grab().toImage();
        return drawn.pixelColor(pixelsOf(pagePoint + canvas()->visiblePageRect().topLeft()));
    }
    void clickOn(const GraphicPtr &g)
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(g->bounds().center()));
        letTheWindowUpdate();
        advanceClock(600);
    }
    // Whether the page is darker than its own grey anywhere just outside the square (whichever way
    // the shadow falls).
    bool shadowBesideSquare(const QRectF &square) const
    {
        const QImage drawn = canvas()->grab().toImage();
        const QPointF origin = canvas()->visiblePageRect().topLeft();
        for (double d : {2.0, 4.0}) {
            const QRectF ring = square.adjusted(-d, -d, d, d);
            for (const QPointF &p : {ring.topLeft(), ring.topRight(), ring.bottomLeft(), ring.bottomRight(),
                                     QPointF(ring.center().x(), ring.top()), QPointF(ring.center().x(), ring.bottom()),
                                     QPointF(ring.left(), ring.center().y()), QPointF(ring.right(), ring.center().y())}) {
                if (drawn.pixelColor(pixelsOf(p + origin)).red() < PageGrey.red() - 15)
                    return true;
            }
        }
        return false;
    }
    UndoManager *undo() const { return controller()->document()->undoManager(); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(window(), Qt::Key(key), modifiers);
        runPendingEvents();
    }
};

TEST_F(EndToEndColourPanelsTest, AShadowAndABrighterPhotoAreOneStepEachAndKeptInThePageFile)
{
    launch();
    const QString path = controller()->document()->fileName();
    const GraphicPtr square = graphicOf(false);
    const GraphicPtr photo = graphicOf(true);
    ASSERT_NE(square, nullptr);
    ASSERT_NE(photo, nullptr);
    HUDWindowController *inspector = m_app->smartInspector();
    ASSERT_NE(inspector, nullptr);

    const QRectF squareOnPage(100, 300, 240, 240);
    const QPointF photoMiddle(620, 420);
    ASSERT_FALSE(shadowBesideSquare(squareOnPage));
    const QColor photoBefore = drawnAt(photoMiddle);
    ASSERT_TRUE(fixture::near(photoBefore, PhotoGrey, 8));

    // 1. The square, Ctrl+9, the shadow box.
    clickOn(square);
    press(Qt::Key_9);
    ASSERT_EQ(inspector->selectedToolsTag(), 6);
    auto *shadow = static_cast<ASShadowPanel *>(inspector->panel(6));
    ASSERT_EQ(shadow->shadowCheckbox()->checkState(), Qt::Unchecked);
    QTest::mouseClick(shadow->shadowCheckbox(), Qt::LeftButton, {}, QPoint(8, 9));
    runPendingEvents();
    qint64 height = 0, radius = 0, azimuth = 0;
    double alpha = 0;
    EXPECT_EQ(square->shadowInfo(&height, &radius, &azimuth, &alpha), 1);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Shadow On"));
    EXPECT_TRUE(shadowBesideSquare(squareOnPage)) << "the shadow is on the page";

    // 2. The photo, Ctrl+4, the brightness slider dragged to 30.
    clickOn(photo);
    press(Qt::Key_4);
    ASSERT_EQ(inspector->selectedToolsTag(), 8);
    auto *adjust = static_cast<ASImageAdjustPanel *>(inspector->panel(8));
    HUDSlider *brightness = adjust->slider(ASImageAdjustPanel::Brightness);
    const int steps = undo()->undoCount();
    const double bar = brightness->barWidth();
    const auto knobAt = [&](double value) {
        return QPoint(int(std::lround(HUDSlider::knobX(0, value, -100, 100, bar))) + 4, brightness->height() / 2);
    };
    QTest::mousePress(brightness, Qt::LeftButton, {}, knobAt(0));
    for (int v = 5; v <= 30; v += 5)
        QTest::mouseMove(brightness, knobAt(v));
    QTest::mouseRelease(brightness, Qt::LeftButton, {}, knobAt(30));
    runPendingEvents();
    EXPECT_NEAR(photo->brightness(), 30, 2);
    undo()->closeEventGroup();
    EXPECT_EQ(undo()->undoCount(), steps + 1) << "the drag is one step";
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Brightness"));
    const QColor brighter = drawnAt(photoMiddle);
    EXPECT_GT(brighter.red(), photoBefore.red() + 30) << "the photo's pixels are brighter";
    const double stored = photo->brightness();

    // 3. Undo and redo from the Edit menu's keys.
    window()->activateWindow();
    press(Qt::Key_Z);
    EXPECT_EQ(photo->brightness(), 0);
    EXPECT_TRUE(fixture::near(drawnAt(photoMiddle), photoBefore, 4));
    EXPECT_EQ(square->shadowInfo(nullptr, nullptr, nullptr, nullptr), 1) << "the shadow was a step of its own";
    const QKeyCombination redoKey = QKeySequence(QKeySequence::Redo)[0];
    press(redoKey.key(), redoKey.keyboardModifiers());
    EXPECT_EQ(photo->brightness(), stored);

    // 4. Saved, and the program started again.
    press(Qt::Key_S);
    EXPECT_FALSE(controller()->document()->isDocumentEdited());
    restart();
    ASSERT_EQ(controller()->document()->fileName(), path);
    const GraphicPtr square2 = graphicOf(false);
    const GraphicPtr photo2 = graphicOf(true);
    ASSERT_NE(square2, nullptr);
    ASSERT_NE(photo2, nullptr);
    EXPECT_EQ(square2->shadowInfo(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_NEAR(photo2->brightness(), stored, 1e-4) << "the file keeps single precision";
    EXPECT_TRUE(shadowBesideSquare(squareOnPage));
    EXPECT_GT(drawnAt(photoMiddle).red(), photoBefore.red() + 30);
}

TEST_F(EndToEndColourPanelsTest, EachPanelOpensByItsKeyAndMaskImageMasksThePhoto)
{
    launch();
    const GraphicPtr square = graphicOf(false);
    const GraphicPtr photo = graphicOf(true);
    const GraphicPtr line = lineOf();
    ASSERT_NE(photo, nullptr);
    ASSERT_NE(line, nullptr);
    HUDWindowController *inspector = m_app->smartInspector();
    ASSERT_NE(inspector, nullptr);

    const struct {
        const char *name;
        GraphicPtr graphic;
        int key;
        int tool;
    } keys[] = {
        {"the square's colour", square, Qt::Key_3, 11},   {"the square's gradient", square, Qt::Key_7, 13},
        {"the square's transparency", square, Qt::Key_8, 5}, {"the square's shadow", square, Qt::Key_9, 6},
        {"the photo's tint", photo, Qt::Key_3, 11},       {"the photo's adjustments", photo, Qt::Key_4, 8},
        {"the photo's effects", photo, Qt::Key_5, 9},     {"the photo's shadow", photo, Qt::Key_9, 6},
        {"the line's colour", line, Qt::Key_3, 12},        {"the line's transparency", line, Qt::Key_8, 5},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.name);
        clickOn(k.graphic);
        press(k.key);
        EXPECT_EQ(inspector->selectedToolsTag(), k.tool);
        EXPECT_TRUE(inspector->panel(k.tool)->view()->isVisible());
        EXPECT_EQ(inspector->panel(k.tool)->selectedGraphics(), GraphicList{k.graphic});
    }

    // Mask Image (Arrange menu): the effects panel opens on the mask effect, which the photo takes.
    const QPointF photoCorner(504, 304);
    ASSERT_TRUE(fixture::near(drawnAt(photoCorner), PhotoGrey, 8));
    clickOn(photo);
    press(Qt::Key_1);  // another panel first: the command must bring the effects panel itself
    choose("maskImage:");
    runPendingEvents();
    ASSERT_EQ(inspector->selectedToolsTag(), 9);
    auto *effects = static_cast<ASImageEffectsPanel *>(inspector->panel(9));
    EXPECT_EQ(effects->selectedKind(), EffectDictionary::TransparentMaskKind);
    EXPECT_GE(photo->indexOfEffect(EffectDictionary::TransparentMaskKind), 0);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Image Effect"));

    // The installed library's masks follow the eight shapes; the next-shape button reaches the first.
    HUDPopUpButton *shapes = effects->maskPopup();
    EXPECT_GT(effects->libraryMaskCount(), 0) << "the masks library beside the program was read";
    EXPECT_EQ(shapes->count(), 8 + 3 + effects->libraryMaskCount());
    for (int i = 0; i < 12 && shapes->currentData().toInt() < 8; ++i)
        QTest::mouseClick(effects->maskRightButton(), Qt::LeftButton);
    ASSERT_EQ(shapes->currentData().toInt(), 8);
    runPendingEvents();
    EXPECT_FALSE(photo->maskImage().isNull());
    const QVariantMap *mask = photo->effectDictionaryAtIndex(photo->indexOfEffect(EffectDictionary::TransparentMaskKind));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(EffectDictionary::modifiersOf(*mask)[0], 100);
    EXPECT_EQ(EffectDictionary::modifiersOf(*mask)[5], 8);
    // Every generated mask hides the picture at its corner: the page shows through there.
    EXPECT_TRUE(fixture::near(drawnAt(photoCorner), PageGrey, 12)) << "the photo is masked on the page";
    // Below the middle, clear of the effect's centre knob, the picture still shows.
    EXPECT_TRUE(fixture::near(drawnAt(QPointF(620, 440)), PhotoGrey, 8)) << "the photo shows within the mask";
}

}  // namespace
