// Graphics placed on the canvas from outside: where each lands, how kit papers and Quick Pages are
// asked about and placed, the pictures copied as they land, and batches kept in their order.
#include "CanvasFixture.h"

#include "ASCurvedLine.h"
#include "ASImage.h"
#include "Alert.h"
#include "EventLoop.h"
#include "NotificationCenter.h"
#include "RunLoop.h"

#include <QDir>
#include <QFile>

namespace {

// The tests insert graphics through the canvas and then read back the document's layers, the
// stored answers and the alerts shown. Files are real ones under the fixture's home folder,
// because landing a kit picture copies its file.
class InsertionTest : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        temporary = homePath() + QStringLiteral("/Temporary Files/");
        QDir().mkpath(temporary);
        // The fixture has to be set up first, as the folder is made under its home path. The path
        // goes into the shared application context and must exist before a picture is copied.
        ASApplicationContext::current().ASTemporaryFilesPath = temporary;
        picture = homePath() + QStringLiteral("/kit-picture.png");
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(QColor(20, 140, 60));
        ASSERT_TRUE(image.save(picture, "PNG"));
    }
    // Index -1 means the selected layer. An index past the end gives an empty list instead of
    // failing, so a missing layer shows up as a failed comparison.
    GraphicList layer(int index = -1, int page = 0) const
    {
        return doc->graphicsOnPage(page).value(index < 0 ? doc->selectedLayerIndex() : index);
    }
    // The image gets only the path of its file, so the picture still has to be fetched when it
    // lands. The special type decides whether the insertion asks a question and which one.
    std::shared_ptr<ASImage> kitImage(qint64 special, const QSizeF &size)
    {
        auto image = std::make_shared<ASImage>();
        image->setBoundsNoOtherChanges(QRectF(QPointF(0, 0), size));
        image->setLazyImagePath(picture);
        image->setSpecialImageType(special);
        return image;
    }
    static std::shared_ptr<ASRectangle> rectangle(const QSizeF &size)
    {
        auto shape = std::make_shared<ASRectangle>();
        shape->setBoundsNoOtherChanges(QRectF(QPointF(0, 0), size));
        return shape;
    }
    // A graphic's place on the page (the canvas's page is at 50, 40).
    static QPointF onPage(const GraphicPtr &g) { return g->bounds().topLeft() - g->visiblePageOrigin(); }
    bool defaultFor(const char *key) const { return UserDefaults::standardUserDefaults().boolForKey(QString::fromLatin1(key)); }

    QString temporary;
    QString picture;
};

// Visible page centre (150, 115) less half of 20 x 10 gives (140, 110). A picture uses the stored
// drop point: (120, 100) less (10, 5) is (110, 95). Other graphics start at the point less their
// height, (100, 90), and each cascade step adds 10 both ways, so two give (120, 110).
TEST_F(InsertionTest, AGraphicLandsWhereItsKindAndTheCallerSay)
{
    // The canvas is 400 x 300 at zoom 1 with nothing scrolled, so the visible part of the page is the
    // page itself: (50, 40, 200, 150).
    const struct Case {
        const char *name;
        std::function<GraphicPtr()> make;
        QPointF point;
        bool fromShapes;
        qint64 cascade;
        bool snap;
        QPointF expectedOrigin;  // in canvas units
    } cases[] = {
        {"the centre request centres it in the visible page", [] { return rectangle({20, 10}); },
         ASGraphicView::CenterRequest, false, 1, false, {140, 110}},
        {"a picture is centred on the drop point, whatever the point",
         [] { auto i = std::make_shared<ASImage>(); i->setBoundsNoOtherChanges({0, 0, 20, 10}); return GraphicPtr(i); },
         {300, 300}, false, 0, false, {110, 95}},
        {"anything else has its bottom-left corner on the point, cascaded", [] { return rectangle({20, 10}); },
         {100, 100}, false, 2, false, {120, 110}},
        // Its handles reach 5 points beyond it: it moves right and up by that, then is rounded.
        {"from a library grid it lands on whole points from the page origin", [] { return rectangle({20, 10}); },
         {100.4, 100.3}, true, 0, false, {105, 85}},
        {"from a library grid with snapping, on the grid from the page origin", [] { return rectangle({20, 10}); },
         {100.4, 100.3}, true, 0, true, {104, 85}},
        {"a one-point curve from the library moves by 2, 6 before rounding",
         [] { auto c = std::make_shared<ASCurvedLine>(); c->addControlPointAndModifiersAtPoint({0, 0});
              c->setBoundsNoOtherChanges({0, 0, 20, 8}); return GraphicPtr(c); },
         {100, 100}, true, 0, false, {102, 98}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The drop point is set for every row but differs from every row's own point, so a graphic
        // that used the wrong one would land elsewhere.
        canvas->setDropPoint(QPointF(120, 100));
        canvas->setSnapsToGrid(c.snap);
        const GraphicPtr g = c.make();
        // Graphics from earlier rows stay on the layer, so the count is compared with the one just
        // before. The new graphic must come first, which is the front.
        const GraphicList before = layer();
        canvas->insertGraphic(g, c.point, c.fromShapes, c.cascade);
        ASSERT_EQ(layer().size(), before.size() + 1);
        EXPECT_EQ(layer().first(), g);
        EXPECT_EQ(g->bounds().topLeft(), c.expectedOrigin);
        EXPECT_EQ(g->visiblePageOrigin(), QPointF(50, 40));
        EXPECT_TRUE(canvas->selectedGraphics().isEmpty()) << "the single insertion never selects";
    }
}

TEST_F(InsertionTest, AKitPictureIsCopiedUnderANewNameAsItLandsOrNotAtAll)
{
    const auto image = kitImage(ASImage::OrdinaryImage, {8, 6});
    canvas->insertGraphic(image, ASGraphicView::CenterRequest, false, 1);
    ASSERT_EQ(layer(), GraphicList{image});
    // After landing, the image refers to its own copy and no longer to the kit's file. The copy's
    // name has 36 characters and no extension.
    const QString file = image->imageFilePathOfType(ASGraphic::FillImage);
    EXPECT_TRUE(QFileInfo(file).fileName().size() == 36 && !QFileInfo(file).fileName().contains('.')) << file.toStdString();
    EXPECT_TRUE(image->lazyImagePath().isEmpty());
    EXPECT_FALSE(image->imageOfType(ASGraphic::FillImage).isNull());
    EXPECT_TRUE(QFile::exists(picture)) << "the kit's own file stays";

    // A picture that cannot be copied shows why and stays off the page.
    ScriptedAlerts alerts;
    const auto missing = kitImage(ASImage::OrdinaryImage, {8, 6});
    // The path names a file that does not exist, so the copy fails before anything reaches the
    // layer; the earlier image stays the only one there.
    missing->setLazyImagePath(homePath() + QStringLiteral("/gone.png"));
    canvas->insertGraphic(missing, ASGraphicView::CenterRequest, false, 1);
    EXPECT_EQ(layer(), GraphicList{image});
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown().first().informativeText.startsWith(QStringLiteral("gone.png: ")));
    // Some reason must follow the file name, but its wording is left open.
    EXPECT_GT(alerts.shown().first().informativeText.size(), QStringLiteral("gone.png: ").size());
}

// Two defaults stand behind each question: one says not to ask again and the other keeps the
// answer, true for the first button. Both are written only with the box ticked. The last row
// presses the first button without ticking, so its stored answer stays false although the Quick
// Page goes on a new layer.
TEST_F(InsertionTest, TheQuestionsAreAnsweredByTheUserOnceAndForAllOnlyWhenTheBoxIsTicked)
{
    const struct Case {
        const char *name;
        qint64 special;
        int button;
        bool ticked;
        qint64 placedAs;
        const char *disableKey;
        const char *autoKey;
        bool autoValue;
    } cases[] = {
        {"paper as background, box ticked", ASImage::PaperImage, Alert::FirstButton, true, ASImage::PaperAsBackgroundImage,
         "DisablePaperConfirmation", "AutoPaperConformation", true},
        {"paper as graphic, box not ticked", ASImage::PaperImage, Alert::SecondButton, false, ASImage::PaperAsGraphicImage,
         "DisablePaperConfirmation", "AutoPaperConformation", false},
        {"quick page on the current layer, ticked", ASImage::QuickPageImage, Alert::SecondButton, true,
         ASImage::QuickPageOnCurrentLayerImage, "DisableQuickPageConfirmation", "AutoQuickPageConformation", false},
        {"quick page on a new layer, not ticked", ASImage::QuickPageImage, Alert::FirstButton, false,
         ASImage::QuickPageOnOwnLayerImage, "DisableQuickPageConfirmation", "AutoQuickPageConformation", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The general pane's reset of dialogs, as a fresh start has them.
        for (const char *key : {"DisablePaperConfirmation", "AutoPaperConformation", "DisableQuickPageConfirmation",
                                "AutoQuickPageConformation"})
            UserDefaults::standardUserDefaults().setBool(false, QString::fromLatin1(key));
        // The alerts are made anew for each row, so the counts of one below cover that row only.
        ScriptedAlerts alerts;
        alerts.answer(c.button, c.ticked);
        const auto image = kitImage(c.special, {8, 6});
        canvas->insertGraphic(image, ASGraphicView::CenterRequest, false, 1);
        ASSERT_EQ(alerts.shown().size(), 1);
        const Alert &shown = alerts.shown().first();
        EXPECT_TRUE(shown.showsSuppressionButton);
        EXPECT_TRUE(alerts.shownAsSheet().first());
        if (c.special == ASImage::PaperImage) {
            EXPECT_EQ(shown.messageText, QStringLiteral("Do you want to use this paper as the background image?"));
            EXPECT_EQ(shown.buttons, (QStringList{QStringLiteral("Use As Background"), QStringLiteral("Insert As Graphic")}));
        } else {
            EXPECT_EQ(shown.messageText,
                      QStringLiteral("Do you want to insert the Quick Page on a new layer above all other graphics?"));
            EXPECT_TRUE(shown.informativeText.endsWith(QStringLiteral("added to the current layer. ")));
            EXPECT_EQ(shown.buttons, (QStringList{QStringLiteral("Insert On New Layer"), QStringLiteral("Add To Current Layer")}));
        }
        // The image's type is changed from the question to the answer, so a graphic already placed
        // says which way it went.
        EXPECT_EQ(image->specialImageType(), c.placedAs);
        EXPECT_EQ(defaultFor(c.disableKey), c.ticked);
        EXPECT_EQ(defaultFor(c.autoKey), c.ticked && c.autoValue);

        // Asked once and for all: the next one goes the same way without a question.
        if (c.ticked) {
            // A new image is needed, because the first one no longer has the type that asks. The
            // count staying at one shows that the stored answer was used.
            const auto next = kitImage(c.special, {8, 6});
            canvas->insertGraphic(next, ASGraphicView::CenterRequest, false, 1);
            EXPECT_EQ(alerts.shown().size(), 1);
            EXPECT_EQ(next->specialImageType(), c.placedAs);
        }
    }
}

// Opening the settings is put off by a timer, so the manual clock has to exist before the
// insertion. The count is 0 right after the insertion and 1 only once the clock moves by 100,
// without any real waiting.
TEST_F(InsertionTest, APaperBecomesTheBackgroundAndOpensItsSettingsSoonAfter)
{
    RunLoop::ManualClock clock;
    for (const bool placeholder : {false, true}) {
        SCOPED_TRACE(placeholder ? "with a background placeholder" : "without");
        // Each pass needs a new document, because the first one already has a background and an
        // edited state. The host is pointed at it before makeCanvas(), so the canvas is built on
        // the new one.
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        host.doc = doc.get();
        host.backgroundSheets = 0;
        makeCanvas();
        doc->setHasBackgroundPlaceholder(placeholder);
        doc->setDrawBackgroundColor(true);
        // Emptying the stack makes the undo name checked below come from the insertion and not
        // from this preparation.
        doc->undoManager()->removeAllActions();
        ScriptedAlerts alerts;
        // In the placeholder pass this answer is left unused, since no question is shown.
        alerts.answer(Alert::FirstButton);
        const auto paper = kitImage(ASImage::PaperImage, {8, 6});
        canvas->insertGraphic(paper, ASGraphicView::CenterRequest, false, 1);
        // A page whose background is a placeholder takes the paper without asking.
        EXPECT_EQ(alerts.shown().size(), placeholder ? 0 : 1);
        EXPECT_TRUE(layer().isEmpty()) << "no graphic is added";
        EXPECT_FALSE(doc->backgroundImagePath().isEmpty());
        EXPECT_EQ(doc->backgroundImageScaling(), ASDocument::BackgroundCovering);
        EXPECT_FALSE(doc->hasBackgroundPlaceholder());
        // Colour drawing was turned on above. Replacing a placeholder turns it off, while an
        // ordinary paper leaves it as it was.
        EXPECT_EQ(doc->drawBackgroundColor(), !placeholder);
        EXPECT_TRUE(doc->isDocumentEdited());
        EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Set Background Image"));
        EXPECT_EQ(host.backgroundSheets, 0);
        eventloop::advanceClock(100);
        EXPECT_EQ(host.backgroundSheets, 1);
    }
}

// Both defaults are stored in advance, so each Quick Page goes to its own layer without a
// question. The second page is there to show that replacing the old Quick Page touches only the
// page on the canvas, although the layer runs through all pages.
TEST_F(InsertionTest, AQuickPageGetsItsOwnLayerOnceAndReplacesOnlyTheShownPagesOldOne)
{
    doc->addPageWithGraphics(doc->graphicsOnPage(0));
    ASSERT_EQ(doc->numPages(), 2);
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("DisableQuickPageConfirmation"));
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("AutoQuickPageConformation"));
    int layerUpdates = 0;
    NotificationCenter::defaultCenter().addObserver(this, ASGraphicView::UpdateLayerControlsNotification, nullptr,
                                                    [&layerUpdates](const Notification &) { ++layerUpdates; });
    const int layersBefore = doc->layerCount();

    // Larger than the page: scaled down to fit, proportions kept, and centred on it.
    const auto first = kitImage(ASImage::QuickPageImage, {400, 300});
    canvas->insertGraphic(first, ASGraphicView::CenterRequest, false, 1);
    ASSERT_EQ(doc->layerCount(), layersBefore + 1);
    // The new layer is added on top, so its index equals the former number of layers.
    const int quickLayer = layersBefore;
    EXPECT_EQ(doc->layerNameAtIndex(quickLayer), QStringLiteral("Quick Page"));
    EXPECT_EQ(layerUpdates, 1);
    EXPECT_EQ(layer(quickLayer), GraphicList{first});
    EXPECT_EQ(first->bounds(), QRectF(50, 40, 200, 150));

    // The second page has a Quick Page of its own on that layer.
    const auto elsewhere = rectangle({10, 10});
    doc->insertGraphic(elsewhere, 0, quickLayer, 1);

    // Smaller than the page: kept as it is and centred.
    const auto second = kitImage(ASImage::QuickPageImage, {40, 30});
    // The 40 x 30 image is centred without scaling: 50 + (200 - 40) / 2 = 130 and 40 + (150 - 30)
    // / 2 = 100. It takes the place of the first one, leaving the layer with a single graphic on
    // this page.
    canvas->insertGraphic(second, ASGraphicView::CenterRequest, false, 1);
    EXPECT_EQ(doc->layerCount(), layersBefore + 1) << "the layer is made once";
    EXPECT_EQ(layerUpdates, 1);
    EXPECT_EQ(layer(quickLayer), GraphicList{second});
    EXPECT_EQ(second->bounds(), QRectF(130, 100, 40, 30));
    EXPECT_EQ(layer(quickLayer, 1), GraphicList{elsewhere}) << "another page keeps its own";
    // The observer's callback refers to the local counter, so it must be removed before the test
    // returns.
    NotificationCenter::defaultCenter().removeObserver(this);
}

// Inserting one by one at the front would turn the batch round; the first graphic given must end
// up frontmost, with what was there before behind the whole batch. Unlike the single insertion, a
// batch is selected afterwards.
TEST_F(InsertionTest, ABatchKeepsItsOrderInFrontAndIsSelected)
{
    const GraphicPtr existing = addRectangle(QRectF(60, 50, 20, 10), Qt::black);
    canvas->setDropPoint(QPointF(150, 100));
    auto a = std::make_shared<ASImage>();
    a->setBoundsNoOtherChanges(QRectF(0, 0, 20, 10));
    auto b = std::make_shared<ASImage>();
    b->setBoundsNoOtherChanges(QRectF(30, 0, 10, 10));
    // The point passed differs from the drop point on purpose: pictures must follow the latter,
    // and lose their places relative to each other.
    canvas->insertGraphics({a, b}, QPointF(120, 120), false);
    EXPECT_EQ(layer(), (GraphicList{a, b, existing}));
    // Pictures are centred on the drop point, both of them.
    EXPECT_EQ(a->bounds().center(), QPointF(150, 100));
    EXPECT_EQ(b->bounds().center(), QPointF(150, 100));
    EXPECT_EQ(canvas->selectedGraphics().size(), 2u);

    // Shapes keep their layout with the batch's bottom-left corner on the point.
    canvas->clearSelection();
    auto c = rectangle({20, 10});
    auto d = rectangle({10, 10});
    d->setBoundsNoOtherChanges(QRectF(30, 20, 10, 10));
    // The two shapes together span 40 x 30, so with the bottom-left corner at (100, 150) the first
    // starts near (100, 120) and the second near (130, 140). Where the pair lands is allowed 2
    // points of play, but the distance between the two must be exactly (30, 20).
    canvas->insertGraphics({c, d}, QPointF(100, 150), false);
    EXPECT_EQ(layer().mid(0, 2), (GraphicList{c, d}));
    const QRectF u = c->bounds().united(d->bounds());
    EXPECT_NEAR(u.left(), 100.0, 2.0);
    EXPECT_NEAR(u.bottom(), 150.0, 2.0);
    EXPECT_EQ(d->bounds().topLeft() - c->bounds().topLeft(), QPointF(30, 20));

    // A one-point curve opens point editing instead of being selected.
    canvas->clearSelection();
    auto curve = std::make_shared<ASCurvedLine>();
    curve->addControlPointAndModifiersAtPoint({0, 0});
    canvas->insertGraphics({curve}, ASGraphicView::CenterRequest, false);
    EXPECT_TRUE(host.bezier);
    // The canvas and its host must agree: the host is told of the point editing, and the canvas
    // names this curve as the one being edited.
    EXPECT_EQ(canvas->editingBezierGraphic(), curve.get());
    EXPECT_TRUE(canvas->selectedGraphics().isEmpty());
}

} // namespace
