// A page whose shape is filled with a photo, opened in the real main window: the design area shows the
// photo as the shape's scaling mode places it, checked in a grab at chosen pixels.
#include "ASAppController.h"
#include "ASDesignPageView.h"
#include "ASDocument.h"
#include "ASMainWindow.h"
#include "ASRectangle.h"
#include "ASWindowController.h"
#include "AppContext.h"
#include "FixtureLibrary.h"
#include "PathUtilities.h"
#include "PropertyList.h"
#include "TempHome.h"

#include <QImage>
#include <QTest>

namespace {

using fixture::runEventsFor;
using fixture::runEventsUntil;

const QColor Grey(128, 128, 128), Red(220, 30, 30), Blue(30, 60, 220);
constexpr double Side = fixture::PageSide;

bool near(QColor a, QColor b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// One album of one page: grey, with a square over the middle half of the page filled with a photo
// (left half red, right half blue) half the square's side, in the given scaling mode.
void writePhotoLibrary(const QString &scrapbooks, qint64 scaling)
{
    ASSERT_TRUE(QDir().mkpath(scrapbooks));
    const QString folder = stringByAppendingPathComponent(scrapbooks, QStringLiteral("Photos"));
    ASSERT_TRUE(QDir().mkpath(folder));

    const int half = int(Side / 4);
    QImage photo(half, half, QImage::Format_RGB32);
    photo.fill(Red);
    for (int y = 0; y < half; ++y)
        for (int x = half / 2; x < half; ++x)
            photo.setPixelColor(x, y, Blue);
    const QString photoFile = stringByAppendingPathComponent(scrapbooks, QStringLiteral("photo.png"));
    ASSERT_TRUE(photo.save(photoFile));

    ASDocument document;
    QVariantMap info = ASDocument::defaultDimensionInfo();
    for (const char *key : {"pageWidth", "pageHeight", "labelWidth", "labelHeight"})
        info[QString::fromLatin1(key)] = Side;
    document.setDimensionInfo(info);
    document.setBackgroundColor(Grey);
    document.setDrawBackgroundColor(true);
    auto shape = std::make_shared<ASRectangle>();
    shape->setBounds(QRectF(Side / 4, Side / 4, Side / 2, Side / 2));
    shape->setDrawsStroke(false);
    document.insertGraphic(shape, 0, document.layerCount() - 1, 0);
    shape->setImageFilePath(photoFile, true, false, ASGraphic::FillImage);
    ASSERT_FALSE(shape->imageOfType(ASGraphic::FillImage).isNull());
    shape->setFillImageScaling(scaling);

    const QString page = stringByAppendingPathComponent(folder, QStringLiteral("Tiles.albumora"));
    QString error;
    ASSERT_TRUE(document.saveToFile(page, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
    // The photo now lives in the page's package only.
    ASSERT_TRUE(QFile::remove(photoFile));

    const QVariantMap dict{{QStringLiteral("PagePaths"), QVariantList{page}},
                           {QStringLiteral("PageNames"), QVariantList{QStringLiteral("Tiles")}},
                           {QStringLiteral("PageSpreads"), QVariantList{false}},
                           {QStringLiteral("SelectedPageIndex"), qint64(0)},
                           {QStringLiteral("PageWidth"), Side},
                           {QStringLiteral("PageHeight"), Side}};
    ASSERT_TRUE(PropertyList::writeXmlFile(stringByAppendingPathComponent(folder, QStringLiteral("Photos.albumoraad")), dict));
    const QVariantMap library{{QStringLiteral("AlbumPaths"), QVariantList{folder}},
                              {QStringLiteral("AlbumNames"), QVariantList{QStringLiteral("Photos")}},
                              {QStringLiteral("SelectedAlbumIndex"), qint64(0)}};
    ASSERT_TRUE(PropertyList::writeXmlFile(stringByAppendingPathComponent(scrapbooks, QStringLiteral("Library.xml")), library));
}

class PhotoPageWindowTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        ASSERT_TRUE(ASAppController::initialize());
    }
    void TearDown() override
    {
        if (m_app && !m_app->isTerminating())
            m_app->myTerminateAction(nullptr);
        m_app.reset();
        runEventsFor(20);
        m_scope.reset();
        TempHomeTest::TearDown();
    }

    void launch()
    {
        m_app = std::make_unique<ASAppController>();
        m_app->setTerminator([](QObject *) {});
        m_app->applicationDidFinishLaunching(nullptr);
        ASSERT_NE(controller(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        ASSERT_TRUE(runEventsUntil([this] { return controller()->document() && window()->pageView->document(); }));
        runEventsFor(50);
    }
    ASWindowController *controller() const { return m_app ? m_app->windowController() : nullptr; }
    ASMainWindow *window() const { return controller() ? controller()->mainWindow() : nullptr; }
    // The colour of the design area's page at a point given as a fraction of the page.
    QColor pageColorAt(const QImage &grab, double fx, double fy) const
    {
        const QRectF page = window()->pageView->pageRect();
        const QPoint at = window()->pageView->mapTo(window(), QPointF(page.x() + page.width() * fx, page.y() + page.height() * fy).toPoint());
        return grab.pixelColor(at);
    }

    std::unique_ptr<ASApplicationContext::Scope> m_scope;
    std::unique_ptr<ASAppController> m_app;
};

struct ShownCase {
    const char *name;
    qint64 scaling;
    // Along the square's middle row, at five, seven, nine and eleven sixteenths of the page (the square
    // spans a quarter to three quarters).
    QColor colors[4];
};

class PhotoPageWindowModes : public PhotoPageWindowTest, public ::testing::WithParamInterface<ShownCase>
{
};

TEST_P(PhotoPageWindowModes, OpeningThePageShowsThePhotoAsItsScalingModePlacesIt)
{
    const ShownCase &c = GetParam();
    writePhotoLibrary(ASWindowController::scrapbooksPath(), c.scaling);
    launch();
    ASSERT_TRUE(controller()->document());
    const GraphicPtr shape = controller()->document()->graphicsOnPage(0).value(controller()->document()->layerCount() - 1).value(0);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->fillImageScaling(), c.scaling);
    EXPECT_FALSE(shape->imageOfType(ASGraphic::FillImage).isNull());

    const QImage grab = window()->grab().toImage();
    EXPECT_TRUE(near(pageColorAt(grab, 0.1, 0.5), Grey));
    const double xs[] = {0.3125, 0.4375, 0.5625, 0.6875};
    for (int i = 0; i < 4; ++i) {
        const QColor shown = pageColorAt(grab, xs[i], 0.5);
        EXPECT_TRUE(near(shown, c.colors[i])) << "at " << xs[i] << ": " << shown.name().toStdString();
    }
}

const ShownCase shownCases[] = {
    // Tiles of half the square's side: red and blue twice across it.
    {"Tiled", 1, {Red, Blue, Red, Blue}},
    // The photo at its own size in the square's middle; around it the fill is transparent and the
    // grey page shows.
    {"Centred", 0, {Grey, Red, Blue, Grey}},
    // Never cut by a shape: the photo covers the whole square, one half each.
    {"ByCropRectangles", 2, {Red, Red, Blue, Blue}},
};

INSTANTIATE_TEST_SUITE_P(Modes, PhotoPageWindowModes, ::testing::ValuesIn(shownCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
