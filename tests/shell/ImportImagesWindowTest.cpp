// Page > Import Images… in the real, maximised main window at 200 %: the chosen photo is read, drawn
// and sized into the visible part of the page, the files that cannot be placed are named in one
// alert, the photo is copied into the page's package on save, and the page still shows it after the
// original is gone and the program started again. A PostScript picture is placed as a PDF copy made
// in the temporary-files folder.
#include "ASApplicationContext.h"
#include "ASImage.h"
#include "ASZoomScrollView.h"
#include "Alert.h"
#include "OpenPanel.h"
#include "PostScriptConverter.h"
#include "RealWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>

namespace {

const QColor Magenta(255, 0, 255), Cyan(0, 255, 255);

class ImportImagesWindowTest : public RealWindowTest
{
protected:
    // The menu command chosen, and what it set going run.
    void choose(const char *action)
    {
        RealWindowTest::choose(action);
        runPendingEvents();
    }
    // Launched maximised, zoomed in twice (200 %) with the keys of View > Zoom In.
    void launchZoomedIn()
    {
        launch();
        window()->showMaximized();
        runPendingEvents();
        QTest::keyClick(window(), Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(window(), Qt::Key_Plus, Qt::ControlModifier);
        runPendingEvents();
        ASSERT_NEAR(controller()->zoomFactor(), 2.0, 0.01);
    }
    QWidget *viewport() const { return controller()->editController()->scrollView()->viewport(); }
    // A rectangle in canvas units as the viewport shows it, in the viewport's pixels.
    QRect inViewport(const QRectF &canvasRect) const
    {
        const QRect pixels = canvas()->pageToViewTransform().mapRect(canvasRect).toRect();
        return QRect(canvas()->mapTo(viewport(), pixels.topLeft()), pixels.size());
    }
    QRect canvasPixels(const QRectF &canvasRect) const { return canvas()->pageToViewTransform().mapRect(canvasRect).toRect(); }
    // The new pictures of the page: its image graphics.
    GraphicList images() const
    {
        GraphicList found;
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            for (const GraphicPtr &g : layer)
                if (g->className() == QLatin1String("ASImage"))
                    found.append(g);
        return found;
    }
    // A photo twice as wide as high as big photos are, its left half magenta and its right half cyan.
    QString writePhoto(const QString &name, QSize size = QSize(2400, 1200))
    {
        QDir().mkpath(homePath() + "/Pictures");
        QImage photo(size, QImage::Format_RGB32);
        photo.fill(Magenta);
        QPainter(&photo).fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), Cyan);
        const QString path = homePath() + "/Pictures/" + name;
        EXPECT_TRUE(photo.save(path));
        return path;
    }
};

// Where the picture's edges are on the canvas, and what is on either side of each; a quarter along
// each edge, clear of the selection's knobs.
void expectPhotoDrawnIn(const QImage &shot, const QRect &frame)
{
    const int y = frame.top() + frame.height() / 4;
    EXPECT_TRUE(fixture::near(shot.pixelColor(frame.left() + 3, y), Magenta, 20)) << "left edge, inside";
    EXPECT_FALSE(fixture::near(shot.pixelColor(frame.left() - 3, y), Magenta, 60)) << "left edge, outside";
    EXPECT_TRUE(fixture::near(shot.pixelColor(frame.right() - 3, y), Cyan, 20)) << "right edge, inside";
    EXPECT_FALSE(fixture::near(shot.pixelColor(frame.right() + 3, y), Cyan, 60)) << "right edge, outside";
    const int x = frame.left() + frame.width() / 4;
    EXPECT_TRUE(fixture::near(shot.pixelColor(x, frame.top() + 3), Magenta, 20)) << "top edge, inside";
    EXPECT_FALSE(fixture::near(shot.pixelColor(x, frame.top() - 3), Magenta, 60)) << "top edge, outside";
    EXPECT_TRUE(fixture::near(shot.pixelColor(x, frame.bottom() - 3), Magenta, 20)) << "bottom edge, inside";
    EXPECT_FALSE(fixture::near(shot.pixelColor(x, frame.bottom() + 3), Magenta, 60)) << "bottom edge, outside";
}

TEST_F(ImportImagesWindowTest, APhotoIsDrawnInTheVisiblePageKeptInThePackageAndTheUnreadableFilesAreNamed)
{
    launchZoomedIn();
    const QString photo = writePhoto("Lighthouse.png");
    const QString damaged = homePath() + "/Pictures/Damaged.png";
    const QString pict = homePath() + "/Pictures/Old Scan.pict";
    for (const QString &path : {damaged, pict}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("hello");
    }
    const qsizetype before = images().size();

    ScriptedOpenPanels panels;
    panels.answer({damaged, photo, pict});
    ScriptedAlerts alerts;
    choose("importAction:");

    // The readable photo is placed, frontmost and selected alone; the other two are named in one alert.
    const GraphicList placed = images();
    ASSERT_EQ(placed.size(), before + 1);
    const GraphicPtr image = placed.first();
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1u);
    EXPECT_EQ(canvas()->selectedGraphics().first(), image);
    ASSERT_EQ(alerts.shown().size(), 1);
    const QString listed = alerts.shown().first().informativeText;
    EXPECT_TRUE(listed.contains("Damaged.png")) << listed.toStdString();
    EXPECT_TRUE(listed.contains("Old Scan.pict")) << listed.toStdString();
    EXPECT_TRUE(listed.contains("PICT")) << listed.toStdString();
    EXPECT_FALSE(listed.contains("Lighthouse.png")) << listed.toStdString();

    // Sized to 0.8 of the part of the page the maximised window shows at 200 %, with the photo's
    // proportions, and centred in that part: the viewport meeting the page, in pixels.
    const QRect visiblePage = viewport()->rect().intersected(inViewport(canvas()->visiblePageRect()));
    const QRect frame = inViewport(image->bounds());
    EXPECT_NEAR(double(frame.width()) / frame.height(), 2.0, 0.01);
    EXPECT_LE(frame.width(), 0.8 * visiblePage.width() + 2);
    EXPECT_LE(frame.height(), 0.8 * visiblePage.height() + 2);
    EXPECT_TRUE(std::abs(frame.width() - 0.8 * visiblePage.width()) <= 2
                || std::abs(frame.height() - 0.8 * visiblePage.height()) <= 2);
    EXPECT_LE((frame.center() - visiblePage.center()).manhattanLength(), 3);
    {
        SCOPED_TRACE("placed");
        runPendingEvents();
        expectPhotoDrawnIn(canvas()->grab().toImage(), canvasPixels(image->bounds()));
    }

    // Saved with File > Save: the package holds the photo's bytes, and the page names no file outside
    // its package.
    ASSERT_TRUE(controller()->document()->isDocumentEdited());
    choose("saveDocument:");
    ASSERT_FALSE(controller()->document()->isDocumentEdited());
    const QString package = controller()->document()->fileName();
    QFile original(photo);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray photoBytes = original.readAll();
    bool copied = false;
    for (QDirIterator it(package, QDir::Files); it.hasNext();) {
        QFile entry(it.next());
        copied = copied || (entry.open(QIODevice::ReadOnly) && entry.readAll() == photoBytes);
    }
    EXPECT_TRUE(copied) << "no copy of the photo in " << package.toStdString();
    QFile contents(package + "/Contents.zemrad");
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    EXPECT_FALSE(contents.readAll().contains(QFile::encodeName(homePath() + "/Pictures")));

    // The original moved away, the program started again: the page still shows the photo.
    ASSERT_TRUE(QFile::remove(photo));
    const QRectF pageBoundsBefore = pageBounds(*image);
    restart();
    window()->showMaximized();
    runPendingEvents();
    const GraphicList reopened = images();
    ASSERT_EQ(reopened.size(), before + 1);
    EXPECT_EQ(pageBounds(*reopened.first()), pageBoundsBefore);
    EXPECT_FALSE(reopened.first()->imageOfType(ASGraphic::FillImage).isNull());
    {
        // At 100 % (View > Actual Size) the photo is drawn from the package.
        SCOPED_TRACE("after a restart, at 100 %");
        QTest::keyClick(window(), Qt::Key_0, Qt::ControlModifier);
        runPendingEvents();
        ASSERT_DOUBLE_EQ(controller()->zoomFactor(), 1.0);
        expectPhotoDrawnIn(canvas()->grab().toImage(), canvasPixels(reopened.first()->bounds()));
    }
}

TEST_F(ImportImagesWindowTest, APostScriptPictureIsPlacedAsAPdfCopyUnderANewUniqueName)
{
    if (!PostScriptConverter::isAvailable())
        GTEST_SKIP() << "Ghostscript is not installed";
    launchZoomedIn();
    const QString eps = homePath() + "/Pictures/box.eps";
    QDir().mkpath(homePath() + "/Pictures");
    ASSERT_TRUE(QFile::copy(testDataPath("eps/box.eps"), eps));
    ScriptedOpenPanels panels;
    panels.answer({eps, eps});
    ScriptedAlerts alerts;
    choose("importAction:");
    EXPECT_TRUE(alerts.shown().isEmpty());

    // Each import made its own PDF in the temporary-files folder, named by a new unique id.
    const GraphicList placed = images();
    ASSERT_EQ(placed.size(), 2);
    for (const GraphicPtr &g : placed) {
        EXPECT_FALSE(g->imageOfType(ASGraphic::FillImage).isNull());
        EXPECT_FALSE(g->fillImageSourceData().isEmpty()) << "drawn from the PDF's vectors";
        // The box is 100 × 50 points, well inside the visible page: its natural size.
        EXPECT_EQ(g->bounds().size(), QSizeF(100, 50));
    }
    const QRegularExpression uniqueName(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.pdf$"));
    QStringList copies;
    for (const QFileInfo &file : QDir(ASApplicationContext::current().ASTemporaryFilesPath).entryInfoList(QDir::Files)) {
        QFile pdf(file.filePath());
        if (uniqueName.match(file.fileName()).hasMatch() && pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-")
            copies.append(file.fileName());
    }
    EXPECT_EQ(copies.size(), 2) << copies.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
