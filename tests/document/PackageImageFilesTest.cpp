// The graphics' image files in the page package: the "D" copies of reduced fill images (one per
// shared file, JPEG for JPEG sources, LZW TIFF otherwise), their use on opening while the display
// resolution stays, the loading preview of a large page, the conversion of EPS and Photoshop
// pictures, and save, reopen and save again without copying a file twice or losing one.
#include "PackageFixture.h"

#include "ASImage.h"
#include "ASImageDownsampler.h"
#include "NotificationCenter.h"
#include "PathUtilities.h"
#include "PdfPicture.h"
#include "PostScriptConverter.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Runs each test against real package folders on disk: a helper writes pictures, graphics are
// placed on the document of the base fixture, the page is saved, and the package is then read back
// either as raw entries or as a newly opened document. Saves that a document owes after opening
// happen in the run loop, so tests call runLoopPass() before they look at the disk again. The
// display resolution and the converter path are shared by the whole process, which makes the
// set-up and tear-down here part of what the expected sizes rely on.
class PackageImageFilesTest : public PackageFixture
{
protected:
    // At 72 dpi one point is one pixel, so a photo shown at 100 by 75 points is expected at 100 by
    // 75 pixels. Tests that need another resolution change the setting themselves after this has
    // run.
    void SetUp() override
    {
        PackageFixture::SetUp();
        appContext().ASImageDisplayDPI = 72;
        // The callback writes into this fixture through the captured this, so the registration
        // must not outlive the test object; TearDown removes it. The order of arrival is kept,
        // since one test tells the showing of a preview from its hiding by position.
        NotificationCenter::defaultCenter().addObserver(this, ASDocument::ShowPagePreviewWhileLoadingNotification, nullptr,
                                                        [this](const Notification &n) { previews.append(n.userInfo()); });
    }
    // Undoes the process-wide changes before the base class takes its own apart. An empty program
    // path drops the path to a missing or endless converter that a conversion test may have set,
    // which would otherwise reach the next test.
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(this);
        PostScriptConverter::setProgramPath(QString());
        PackageFixture::TearDown();
    }

    // A photo with detail: a gradient, so JPEG and TIFF copies differ in size and kind.
    QString writePhoto(const QString &name, const QSize &size, const char *format = nullptr) const
    {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, size.width(), size.height());
        gradient.setColorAt(0, Qt::red);
        gradient.setColorAt(1, Qt::blue);
        painter.fillRect(image.rect(), gradient);
        // Painting has to end before the image is saved, so that no painter is still active on it.
        painter.end();
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        EXPECT_TRUE(image.save(file, format)) << file;
        return file;
    }

    // Places a picture graphic on the page and loads its fill picture. The bounds are set before
    // the file because the size on the page decides how far the picture is reduced: 400 by 300
    // pixels on 100 by 75 points at 72 dpi become 100 by 75.
    GraphicPtr photoAt(const QRectF &bounds, const QString &file)
    {
        auto graphic = std::make_shared<ASImage>();
        graphic->setBounds(bounds);
        addGraphic(graphic);
        graphic->setImageFilePath(file, true, false, ASGraphic::FillImage);
        return graphic;
    }

    static QByteArray head(const QByteArray &bytes, int n = 4) { return bytes.left(n); }

    // Goes by the first letter of the entry alone. That is enough here because the page's own
    // picture files start with a digit and the other entries the tests add, such as Preview.jpg
    // and Padding, start with other letters. The names come out sorted, as the map keeps its keys
    // in order.
    static QStringList downsampledCopies(const QMap<QString, QByteArray> &entries)
    {
        QStringList names;
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it.key().startsWith(QLatin1Char('D')))
                names << it.key();
        return names;
    }

    // Reads a package into a document of its own, separate from the fixture's. The file name and
    // type are set after reading, so that the save which follows a conversion or a fresh reduction
    // on the next run loop pass has a place to go. A failed read is reported but still returns a
    // document, which is why callers check the graphic they take from it.
    std::unique_ptr<ASDocument> open(const QString &package)
    {
        auto opened = std::make_unique<ASDocument>();
        opened->undoManager()->setGroupsByEvent(false);
        QString error;
        EXPECT_TRUE(opened->readFromFile(package, QStringLiteral("Albumora Format"), &error)) << error;
        opened->setFileName(package);
        opened->setFileType(QStringLiteral("Albumora Format"));
        return opened;
    }

    // Graphics lie in the second list of a page, hence index 1. value() gives an empty list or a
    // null pointer where an entry is absent, so a page that lost its graphic yields null here
    // instead of an access out of range.
    static GraphicPtr firstGraphic(ASDocument &document) { return document.graphicsOnPage(0).value(1).value(0); }

    // The user info of the preview notifications in order of arrival. A map with entries asks for
    // the preview to be shown, an empty one for it to be hidden.
    QList<QVariantMap> previews;
};

TEST_F(PackageImageFilesTest, AReducedPhotoGetsOneDownsampledCopyPerSharedFile)
{
    const QString photo = writePhoto("Pictures/beach.jpg", QSize(400, 300));
    const GraphicPtr a = photoAt(QRectF(0, 0, 100, 75), photo);
    const GraphicPtr b = photoAt(QRectF(120, 0, 100, 75), photo);
    ASSERT_TRUE(a->imageWasDownsampled());
    EXPECT_EQ(a->imageOfType(ASGraphic::FillImage).size(), QSize(100, 75));

    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    // Saving gives the picture a name of its own in the package, so the name has to be asked for
    // after the save. Both graphics must report the same one, as they were loaded from the same
    // file.
    const QString name = lastPathComponent(a->imageFilePathOfType(ASGraphic::FillImage));
    EXPECT_EQ(lastPathComponent(b->imageFilePathOfType(ASGraphic::FillImage)), name);
    const QMap<QString, QByteArray> entries = snapshot(package);
    // Comparing the whole list proves two things at once: the copy is named after the shared file,
    // and the second graphic did not add another.
    EXPECT_EQ(downsampledCopies(entries), QStringList{QLatin1Char('D') + name});
}

// One source format and the first bytes its reduced copy must have. The format is passed to Qt's
// writer and also decides whether the copy is read again by path; the extension goes into the file
// name.
struct CopyKindCase {
    const char *name;
    const char *format;
    const char *extension;
    QByteArray expectedHead;
};

TEST_F(PackageImageFilesTest, TheDownsampledCopyIsJpegForAJpegSourceAndLzwTiffOtherwise)
{
    const CopyKindCase cases[] = {
        {"jpeg source", "JPEG", "jpg", QByteArray("\xFF\xD8\xFF", 3)},
        {"png source", "PNG", "png", QByteArray("II*\0", 4)},
        {"tiff source", "TIFF", "tif", QByteArray("II*\0", 4)},
    };
    int n = 0;
    for (const CopyKindCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case keeps the graphics of earlier cases out of the package. The
        // photo and the package share the number n, which goes up only once the package name is
        // built.
        doc = std::make_unique<ASDocument>();
        const QString photo = writePhoto(QStringLiteral("Pictures/p%1.%2").arg(n).arg(QLatin1String(c.extension)), QSize(400, 300), c.format);
        const GraphicPtr g = photoAt(QRectF(0, 0, 100, 75), photo);
        const QString package = path(QStringLiteral("page%1.albumora").arg(n++));
        ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
        const QString copy = QLatin1Char('D') + lastPathComponent(g->imageFilePathOfType(ASGraphic::FillImage));
        const QMap<QString, QByteArray> entries = snapshot(package);
        ASSERT_TRUE(entries.contains(copy));
        EXPECT_EQ(head(entries.value(copy), c.expectedHead.size()), c.expectedHead);
        const QImage read = QImage::fromData(entries.value(copy));
        EXPECT_EQ(read.size(), QSize(100, 75));
        if (QByteArray(c.format) != "JPEG") {
            // The copy takes over the name of its source, extension included, so a name ending in
            // png holds TIFF data. Reading it by path shows that Qt's reader finds the format from
            // the content when the extension misleads.
            QImageReader reader(package + QLatin1Char('/') + copy);
            EXPECT_EQ(reader.read().isNull(), false);
        }
    }
}

// A reduced photo from a PNG with an external mask of grey 128: its "D" copy holds the picture without
// the mask, so reopening masks it once; a change of the display resolution reloads it with the mask
// still on; the mask can still be taken off. A photo that keeps its mask through all of it.
TEST_F(PackageImageFilesTest, AnExternalMaskGoesOnOnceThroughSaveReopenAndQualityChanges)
{
    const QString photo = writePhoto("Pictures/wide.png", QSize(400, 300), "PNG");
    const QString mask = writePicture("Pictures/mask.png", QColor(128, 128, 128), QSize(40, 30));
    const GraphicPtr g = photoAt(QRectF(0, 0, 100, 75), photo);
    g->setImageFilePath(mask, true, false, ASGraphic::ExternalMaskImage);
    ASSERT_TRUE(g->imageWasDownsampled());
    // Samples the middle of the 100 by 75 picture. The conversion to ARGB32 gives a picture
    // without an alpha channel the alpha 255, so masked and unmasked pictures can be compared the
    // same way.
    const auto alphaOf = [](const GraphicPtr &graphic) {
        return qAlpha(graphic->imageOfType(ASGraphic::FillImage).convertToFormat(QImage::Format_ARGB32).pixel(50, 37));
    };
    // A mask of grey 128 applied once gives alpha 128. Applied twice it would give about 64, since
    // 128 * 128 / 255 is 64, so a tolerance of 2 tells the two apart with room for rounding.
    EXPECT_NEAR(alphaOf(g), 128, 2);

    const QString package = path("masked.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    const QString copy = QLatin1Char('D') + lastPathComponent(g->imageFilePathOfType(ASGraphic::FillImage));
    const QImage stored = QImage::fromData(snapshot(package).value(copy));
    ASSERT_FALSE(stored.isNull());
    // If the stored copy had the mask in it, opening would put the mask on a second time and the
    // alpha below would drop to about 64.
    EXPECT_EQ(qAlpha(stored.convertToFormat(QImage::Format_ARGB32).pixel(50, 37)), 255) << "the copy is unmasked";

    std::unique_ptr<ASDocument> opened = open(package);
    const GraphicPtr read = firstGraphic(*opened);
    ASSERT_TRUE(read);
    EXPECT_NEAR(alphaOf(read), 128, 2) << "masked once after reopening";

    // Another display resolution: every picture is read again and reduced anew, masks and all.
    for (const int dpi : {100, 72}) {
        SCOPED_TRACE(dpi);
        appContext().ASImageDisplayDPI = dpi;
        opened->imageQualityChanged(true);
        EXPECT_NEAR(alphaOf(read), 128, 2);
    }
    ASSERT_TRUE(saveAs(package, *opened)) << opened->lastError();
    std::unique_ptr<ASDocument> again = open(package);
    const GraphicPtr third = firstGraphic(*again);
    ASSERT_TRUE(third);
    EXPECT_NEAR(alphaOf(third), 128, 2) << "still once after another save and reopening";
    // A null image clears the mask. Alpha 255 can come back only if the picture is still to be had
    // without its mask; pixels that kept nothing but the masked result would stay at 128.
    third->setImage(QImage(), ASGraphic::ExternalMaskImage);
    EXPECT_EQ(alphaOf(third), 255) << "the mask comes off again";
}

TEST_F(PackageImageFilesTest, APictureWithinTheThresholdIsKeptWholeAndGetsNoCopy)
{
    // 110 pixels on 100 points at 72 dpi is q = 79 / 72 < 1.1; 80 pixels per 72 points is above.
    const QString fine = writePhoto("Pictures/fine.png", QSize(79, 79));
    const GraphicPtr g = photoAt(QRectF(0, 0, 72, 72), fine);
    EXPECT_FALSE(g->imageWasDownsampled());
    EXPECT_EQ(g->imageOfType(ASGraphic::FillImage).size(), QSize(79, 79));
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    EXPECT_TRUE(downsampledCopies(snapshot(package)).isEmpty());
}

TEST_F(PackageImageFilesTest, OpeningUsesTheDownsampledCopyOnlyAtTheResolutionItWasMadeFor)
{
    const QString photo = writePhoto("Pictures/beach.jpg", QSize(400, 300));
    photoAt(QRectF(0, 0, 100, 75), photo);
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    const QString name = lastPathComponent(firstGraphic(*doc)->imageFilePathOfType(ASGraphic::FillImage));

    // Mark the stored copy so that its use shows: a green copy of the right size.
    QImage green(100, 75, QImage::Format_RGB32);
    // The photo runs from red to blue and has hardly any green, so the green channel alone tells
    // whether the pixels came from the stored copy or from the photo. The replacement has the
    // expected size of 100 by 75, so that its size gives no reason to pass it over.
    green.fill(Qt::green);
    ASSERT_TRUE(QFile::remove(package + QStringLiteral("/D") + name));
    ASSERT_TRUE(green.save(package + QStringLiteral("/D") + name, "JPEG"));
    {
        std::unique_ptr<ASDocument> same = open(package);
        const GraphicPtr g = firstGraphic(*same);
        ASSERT_TRUE(g);
        EXPECT_TRUE(g->imageWasDownsampled());
        // This flag is what separates the two openings: the picture counts as reduced in both, but
        // it was made anew only when the stored copy did not suit the resolution.
        EXPECT_FALSE(g->downSampledImageWasResampled());
        const QColor pixel = g->imageOfType(ASGraphic::FillImage).pixelColor(50, 37);
        // JPEG loses a little, so the test asks for a strong green and not for exactly 255.
        EXPECT_GT(pixel.green(), 200);
        EXPECT_EQ(g->imageFilePathOfType(ASGraphic::FillImage), package + QLatin1Char('/') + name);
        EXPECT_EQ(same->downsampledImageDPI(), 72);
    }

    // At another resolution the copy is passed over: the file is reduced again, marked resampled, and
    // the page is saved with a fresh copy on the next pass.
    appContext().ASImageDisplayDPI = 36;
    std::unique_ptr<ASDocument> other = open(package);
    const GraphicPtr g = firstGraphic(*other);
    EXPECT_TRUE(g->imageWasDownsampled());
    EXPECT_TRUE(g->downSampledImageWasResampled());
    EXPECT_EQ(g->imageOfType(ASGraphic::FillImage).size(), QSize(50, 38));
    // Little green near the corner shows that the pixels come from the photo itself; shrinking the
    // marked copy would have kept it green.
    EXPECT_LT(g->imageOfType(ASGraphic::FillImage).pixelColor(2, 2).green(), 100);
    EXPECT_TRUE(other->isDocumentEdited());
    // The document is marked as edited by the fresh reduction, and this pass lets the pending save
    // run. It replaces the green copy with one of 50 by 38, after which the resampled mark is
    // cleared and the document records 36 as the resolution of its copies.
    runLoopPass();
    const QImage fresh(package + QStringLiteral("/D") + name);
    EXPECT_EQ(fresh.size(), QSize(50, 38));
    EXPECT_FALSE(g->downSampledImageWasResampled());
    EXPECT_EQ(other->downsampledImageDPI(), 36);
}

// Without their "D" copies the photos are read on opening at the size they are shown at (a JPEG at
// the decoder's reduction, all of them at once): each must come out as reading the whole file and
// reducing it gives, whatever its kind, its turn, or whether it needs reducing at all.
TEST_F(PackageImageFilesTest, PhotosWithoutCopiesOpenAsReadWholeAndReduced)
{
    // Draws a smooth gradient with a white ellipse over it. The gradient shows shifts in colour,
    // while the thin hard edge shows a picture that is offset, turned the wrong way or scaled to
    // the wrong size. The pen grows with the width, so the line is still visible after a strong
    // reduction.
    auto picture = [](const QSize &size) {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, size.width(), size.height());
        gradient.setColorAt(0, QColor(220, 120, 40));
        gradient.setColorAt(1, QColor(30, 60, 200));
        painter.fillRect(image.rect(), gradient);
        painter.setPen(QPen(Qt::white, size.width() / 60.0));
        painter.drawEllipse(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(size.width() / 5.0, size.height() / 5.0,
                                                                          -size.width() / 5.0, -size.height() / 5.0));
        return image;
    };
    // The bounds fit the picture as it is seen, not as it is stored. The turned JPEG holds 1200 by
    // 900 pixels but reads as 900 by 1200, and so gets 75 by 100 points. The reductions run from a
    // factor of 16 for the large JPEG, through an uneven one of about 11.1 for the odd size, down
    // to none for the small one.
    const struct {
        const char *name;
        const char *file;
        QSize pixels;
        QImageIOHandler::Transformation turn;
        QRectF bounds;
    } photos[] = {
        {"a large JPEG", "Pictures/large.jpg", QSize(1600, 1200), QImageIOHandler::TransformationNone, {0, 0, 100, 75}},
        {"a JPEG at an odd size", "Pictures/odd.jpg", QSize(1001, 777), QImageIOHandler::TransformationNone, {120, 0, 90, 70}},
        {"a JPEG turned by its orientation", "Pictures/turned.jpg", QSize(1200, 900), QImageIOHandler::TransformationRotate90,
         {0, 100, 75, 100}},
        {"a PNG", "Pictures/large.png", QSize(800, 600), QImageIOHandler::TransformationNone, {120, 100, 100, 75}},
        {"a JPEG needing no reduction", "Pictures/small.jpg", QSize(100, 75), QImageIOHandler::TransformationNone,
         {0, 220, 100, 75}},
    };
    for (const auto &p : photos) {
        const QString file = path(QString::fromLatin1(p.file));
        QDir().mkpath(QFileInfo(file).path());
        QImageWriter writer(file);
        // For a JPEG this records the turn as an orientation in the file and leaves the pixels as
        // they are, so the loader has to apply it when reading.
        writer.setTransformation(p.turn);
        ASSERT_TRUE(writer.write(picture(p.pixels))) << p.name;
        photoAt(p.bounds, file);
    }
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    // With the copies gone, opening has to go back to the picture files, although the resolution
    // has not changed since the save.
    for (const QString &copy : QDir(package).entryList({QStringLiteral("D*")}, QDir::Files))
        ASSERT_TRUE(QFile::remove(package + QLatin1Char('/') + copy));

    std::unique_ptr<ASDocument> opened = open(package);
    const GraphicList layer = opened->graphicsOnPage(0).value(1);
    ASSERT_EQ(layer.size(), qsizetype(std::size(photos)));
    for (const GraphicPtr &g : layer) {
        const QString file = g->imageFilePathOfType(ASGraphic::FillImage);
        const QImage whole = ASGraphic::readImageFile(file);
        ASSERT_FALSE(whole.isNull()) << qPrintable(file);
        // The reference result: the file read whole, then reduced to the size of the graphic. The
        // picture that came from opening is measured against it, so the test does not depend on
        // how the loader reads the files.
        const QImage expected = ASImageDownsampler::downsampleImage(whole, g->bounds().size());
        const QImage got = g->imageOfType(ASGraphic::FillImage);
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 (%2 x %3)").arg(file).arg(whole.width()).arg(whole.height())));
        ASSERT_EQ(got.size(), expected.size());
        // A QImage handed back unchanged shares its data and keeps its cache key, so a differing
        // key means that the downsampler made a new picture. The graphic's flag must agree, which
        // for the small JPEG means false.
        EXPECT_EQ(g->imageWasDownsampled(), expected.cacheKey() != whole.cacheKey());
        qint64 total = 0;
        int largest = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) {
                const QRgb a = got.pixel(x, y), b = expected.pixel(x, y);
                // The three colour channels are compared one by one. A picture of 100 by 75 has
                // 22500 channel values, so an average of 2 allows a total of 45000.
                for (const int d : {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) {
                    total += d;
                    largest = std::max(largest, d);
                }
            }
        EXPECT_LE(double(total) / (3.0 * got.width() * got.height()), 2.0) << "on average";
        // A decoder that reduces while reading rounds differently from a later reduction, most
        // visibly at the edge of the ellipse. Single pixels may therefore differ by up to 48 while
        // the average has to stay low.
        EXPECT_LE(largest, 48);
    }
}

TEST_F(PackageImageFilesTest, PdfPicturesAreNeverReducedNorTakenFromACopy)
{
    const QString pdf = path("Pictures/art.pdf");
    QDir().mkpath(QFileInfo(pdf).path());
    {
        // The block ends the painter first and the writer after it, which completes the PDF file
        // before it is loaded below. At 72 dpi one painter unit is one point, so the rectangle
        // fills the page.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QSizeF(400, 300), QPageSize::Point));
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, 400, 300), Qt::magenta);
    }
    const GraphicPtr g = photoAt(QRectF(0, 0, 100, 75), pdf);
    // Source data that is not empty shows that the PDF itself was kept and not just a picture
    // drawn from it. At 100 by 75 points a pixel picture of this size would have been reduced to a
    // quarter.
    ASSERT_FALSE(g->fillImageSourceData().isEmpty());
    EXPECT_FALSE(g->imageWasDownsampled());
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    EXPECT_TRUE(downsampledCopies(snapshot(package)).isEmpty());
    std::unique_ptr<ASDocument> opened = open(package);
    EXPECT_FALSE(firstGraphic(*opened)->fillImageSourceData().isEmpty());
}

TEST_F(PackageImageFilesTest, ALargePageShowsItsPreviewWhileLoadingAboveFourHundredThousandBytes)
{
    const QString photo = writePhoto("Pictures/beach.png", QSize(40, 30));
    photoAt(QRectF(0, 0, 100, 75), photo);
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    // A page saved without a window has no preview; it is put in by hand.
    QImage preview(20, 20, QImage::Format_RGB32);
    preview.fill(Qt::cyan);
    ASSERT_TRUE(preview.save(package + QStringLiteral("/Preview.jpg"), "JPEG"));

    // Adds up the files at all depths, hidden ones included, so that the padding below can bring
    // the package to an exact size.
    const auto packageBytes = [&package] {
        qint64 total = 0;
        QDirIterator it(package, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            total += it.fileInfo().size();
        }
        return total;
    };
    struct Case { qint64 total; bool shows; };
    // The two sizes stand on either side of the limit: at exactly 400000 bytes nothing is shown,
    // and one byte more brings the preview.
    for (const Case c : {Case{400000, false}, Case{400001, true}}) {
        SCOPED_TRACE(c.total);
        // The padding of the previous case has to go before the package is measured, or it would
        // be counted into the size that is still to be filled up.
        QFile::remove(package + QStringLiteral("/Padding"));
        const qint64 missing = c.total - packageBytes();
        // Padding can only add bytes. If the package alone reached the target, the case could not
        // be set up, so the test stops here.
        ASSERT_GT(missing, 0);
        QFile pad(package + QStringLiteral("/Padding"));
        ASSERT_TRUE(pad.open(QIODevice::WriteOnly));
        pad.write(QByteArray(missing, 'x'));
        // Closing writes out what is still buffered; the size measured next would otherwise fall
        // short.
        pad.close();
        ASSERT_EQ(packageBytes(), c.total);
        // Notifications of the previous case are dropped, so the counts below belong to this
        // opening alone.
        previews.clear();
        std::unique_ptr<ASDocument> opened = open(package);
        if (!c.shows) {
            EXPECT_TRUE(previews.isEmpty());
            continue;
        }
        ASSERT_EQ(previews.size(), 1);
        EXPECT_FALSE(previews.at(0).value(QStringLiteral("PagePreviewImageData")).toByteArray().isEmpty());
        EXPECT_TRUE(previews.at(0).contains(QStringLiteral("PageSizeString")));
        runLoopPass();
        ASSERT_EQ(previews.size(), 2);  // hidden again on the next pass
        EXPECT_TRUE(previews.at(1).isEmpty());
    }
}

TEST_F(PackageImageFilesTest, NoPreviewWhileLoadingWhenTheProgramOpensPagesOffScreen)
{
    const QString photo = writePhoto("Pictures/big.png", QSize(40, 30));
    photoAt(QRectF(0, 0, 100, 75), photo);
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    QImage(20, 20, QImage::Format_RGB32).save(package + QStringLiteral("/Preview.jpg"), "JPEG");
    QFile pad(package + QStringLiteral("/Padding"));
    ASSERT_TRUE(pad.open(QIODevice::WriteOnly));
    // The padding alone is over 400000 bytes, so the size of the package cannot be the reason why
    // no preview comes; that leaves the setting below.
    pad.write(QByteArray(500000, 'x'));
    pad.close();
    appContext().ASAllowPagePreviewWhileLoading = false;
    open(package);
    EXPECT_TRUE(previews.isEmpty());
}

TEST_F(PackageImageFilesTest, TwoImagesAddedInOneTickGetNamesOfTheirOwn)
{
    // Many new files in one save: the clock cannot tell them apart, the names must.
    QStringList sources;
    // Each picture is a file of its own with its own shade of red, from 0 to 220 in steps of 20,
    // so none of them can share a package file the way two graphics with one source do.
    for (int i = 0; i < 12; ++i) {
        const GraphicPtr g = graphicAt(QRectF(i * 10, 0, 8, 8));
        const QString file = writePicture(QStringLiteral("Pictures/p%1.png").arg(i), QColor(i * 20, 0, 0));
        g->setImageFilePath(file, false, false, ASGraphic::FillImage);
        addGraphic(g);
    }
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    QSet<QString> names;
    for (const GraphicPtr &g : doc->graphicsOnPage(0).value(1))
        names.insert(g->imageFilePathOfType(ASGraphic::FillImage));
    // A set drops duplicates, so twelve entries mean that no two graphics were given the same
    // name. The loop after it checks that each of these names is really in the package, since a
    // name without a file would be a lost picture.
    EXPECT_EQ(names.size(), 12);
    const QMap<QString, QByteArray> entries = snapshot(package);
    for (const QString &name : names)
        EXPECT_TRUE(entries.contains(name)) << name;
}

}  // namespace

namespace {

// Takes over the set-up, tear-down and helpers of the image tests without running those tests a
// second time, as each of them belongs to its own class. It adds a way to build a package by hand,
// so that a page can hold a picture file which still has to be converted on opening.
class PackageConversionTest : public PackageImageFilesTest
{
protected:
    // A package holding one picture graphic whose fill file is the fixture, as another version left it.
    QString packageWith(const QString &fixture, const QString &name)
    {
        // The folder name is fixed, and QFile::copy does not overwrite, so a test that needs a
        // second package with the same picture name has to remove the first one before it calls
        // this again.
        const QString package = path(QStringLiteral("conv.albumora"));
        QDir().mkpath(package);
        EXPECT_TRUE(QFile::copy(testDataPath(fixture), package + QLatin1Char('/') + name));
        QVariantMap graphic{{"Class", "ASImage"}, {"Bounds", "{{0, 0}, {50, 50}}"}, {"FillImageFilePath", name}};
        // The nesting is pages, then the lists of a page, then graphics, with the picture in the
        // second list, where firstGraphic looks for it. The page is wrapped in a QVariant
        // explicitly because braces around a lone QVariantList can be taken as a copy of that
        // list, which would lose the page level. The stored resolution of 72 matches the one from
        // SetUp.
        QVariantMap contents{{"GraphicsList", QVariantList{QVariant(QVariantList{QVariantList{}, QVariantList{graphic}})}},
                             {"ASDownsampledImageDPI", "72"}};
        QFile file(package + QStringLiteral("/Contents.zemrad"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PropertyList::writeOldStyle(contents));
        return package;
    }
};

// A whole page: two photos sharing one JPEG file, a photo with an object mask and an external mask, a
// PDF picture, an EPS picture, a Photoshop picture and a background image. It saves, reopens (the EPS
// and Photoshop files are converted beside themselves and the page saved) and saves again: every file
// is in the package once, none is lost, and the last save copies nothing. Without Ghostscript the EPS
// stays as it was.
TEST_F(PackageConversionTest, AWholePageSavesReopensAndSavesAgainWithoutCopyingOrLosingAFile)
{
    struct Case { const char *name; bool converter; };
    int run = 0;
    for (const Case c : {Case{"with Ghostscript", true}, Case{"without Ghostscript", false}}) {
        SCOPED_TRACE(c.name);
        // The run with the converter comes first, so its presence is asked for while the program
        // path is still the default one. On a machine without Ghostscript this run is passed over
        // and the other still takes place.
        if (c.converter && !PostScriptConverter::isAvailable())
            continue;
        PostScriptConverter::setProgramPath(c.converter ? QString() : path(QStringLiteral("no-such-gs")));
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        // Each run gets its own folder, because copying the EPS and Photoshop files would fail
        // where they already exist.
        const QString folder = QStringLiteral("Run%1/").arg(run++);

        const QString jpeg = writePhoto(folder + QStringLiteral("beach.jpg"), QSize(400, 300), "JPEG");
        const QString png = writePhoto(folder + QStringLiteral("dunes.png"), QSize(400, 300), "PNG");
        // This mask has the same file name as the photo it belongs to, in another folder. A
        // package that named its files after their sources would lose one of the two.
        const QString objectMask = writePicture(folder + QStringLiteral("Masks/dunes.png"), Qt::white, QSize(40, 30));
        const QString externalMask = writePicture(folder + QStringLiteral("frame.png"), Qt::gray, QSize(40, 30));
        const QString pdf = path(folder + QStringLiteral("art.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setPageSize(QPageSize(QSizeF(200, 100), QPageSize::Point));
            writer.setResolution(72);
            QPainter painter(&writer);
            painter.fillRect(QRectF(0, 0, 200, 100), Qt::magenta);
        }
        const QString eps = path(folder + QStringLiteral("box.eps"));
        const QString psd = path(folder + QStringLiteral("layers.psd"));
        ASSERT_TRUE(QFile::copy(testDataPath(QStringLiteral("eps/box.eps")), eps));
        ASSERT_TRUE(QFile::copy(testDataPath(QStringLiteral("psd/good-rgb8-packbits.psd")), psd));
        const QString background = writePhoto(folder + QStringLiteral("paper.png"), QSize(60, 60), "PNG");

        photoAt(QRectF(0, 0, 100, 75), jpeg);
        photoAt(QRectF(120, 0, 100, 75), jpeg);
        const GraphicPtr masked = photoAt(QRectF(0, 100, 100, 75), png);
        masked->setImageFilePath(objectMask, true, false, ASGraphic::ObjectMaskImage);
        masked->setImageFilePath(externalMask, true, false, ASGraphic::ExternalMaskImage);
        photoAt(QRectF(120, 100, 100, 50), pdf);
        // The EPS as a page made elsewhere holds it: by its file, whether or not it can be shown here.
        auto postScript = std::make_shared<ASImage>();
        postScript->setBounds(QRectF(0, 200, 100, 50));
        addGraphic(postScript);
        postScript->setImageFilePath(eps, false, false, ASGraphic::FillImage);
        photoAt(QRectF(120, 200, 60, 40), psd);
        doc->setBackgroundImagePath(background, true);
        ASSERT_FALSE(masked->imageOfType(ASGraphic::ObjectMaskImage).isNull());
        ASSERT_FALSE(masked->imageOfType(ASGraphic::ExternalMaskImage).isNull());

        const QString package = path(folder + QStringLiteral("page.albumora"));
        ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();

        // The image files of a package: those the page names by clock, and their "D" copies.
        const auto imageEntries = [](const QString &pkg) {
            QMap<QString, QByteArray> images;
            const QMap<QString, QByteArray> all = snapshot(pkg);
            for (auto it = all.begin(); it != all.end(); ++it) {
                const QString name = it.key();
                const QString bare = name.startsWith(QLatin1Char('D')) ? name.mid(1) : name;
                if (!bare.isEmpty() && bare.at(0).isDigit() && !name.contains(QLatin1Char('/')))
                    images.insert(name, it.value());
            }
            return images;
        };
        // Every file the page names, with the kind of each.
        const auto namedFiles = [](ASDocument &document) {
            QMap<QString, QString> names;  // name → what it is
            int n = 0;
            for (const GraphicPtr &g : document.graphicsOnPage(0).value(1)) {
                for (qint64 type = ASGraphic::FillImage; type <= ASGraphic::ExternalMaskImage; ++type) {
                    const QString p = g->imageFilePathOfType(type);
                    if (!p.isEmpty())
                        names.insert(lastPathComponent(p), QStringLiteral("graphic %1 type %2").arg(n).arg(type));
                }
                ++n;
            }
            names.insert(lastPathComponent(document.backgroundImagePath()), QStringLiteral("background"));
            return names;
        };

        const QMap<QString, QByteArray> first = imageEntries(package);
        const QMap<QString, QString> firstNames = namedFiles(*doc);
        // Seven picture files (the shared JPEG once) and the background; "D" copies for the two reduced photos.
        EXPECT_EQ(firstNames.size(), 8) << firstNames.keys().join(QLatin1Char(' '));
        QStringList copies;
        for (auto it = first.begin(); it != first.end(); ++it)
            if (it.key().startsWith(QLatin1Char('D'))) {
                copies << it.key();
            } else {
                EXPECT_TRUE(firstNames.contains(it.key())) << "a file no graphic names: " << it.key();
            }
        EXPECT_EQ(copies.size(), 2) << copies.join(QLatin1Char(' '));
        for (auto it = firstNames.begin(); it != firstNames.end(); ++it)
            EXPECT_TRUE(first.contains(it.key())) << it.value() << " lost: " << it.key();
        const QString epsName = lastPathComponent(postScript->imageFilePathOfType(ASGraphic::FillImage));
        ASSERT_TRUE(epsName.endsWith(QLatin1String(".eps")));
        // Saving must carry the EPS over byte for byte, whether or not it can be shown on this
        // machine.
        EXPECT_EQ(first.value(epsName), snapshot(path(folder)).value(QStringLiteral("box.eps")));

        // Reopened: the Photoshop file (and with Ghostscript the EPS) turned into files beside them,
        // and the page saved on the next pass.
        std::unique_ptr<ASDocument> opened = open(package);
        // Conversion happens while the package is read, but the new files reach the disk with the
        // save that this pass lets run. Looking at the package earlier would still show the
        // originals.
        runLoopPass();
        const QMap<QString, QByteArray> second = imageEntries(package);
        const QMap<QString, QString> secondNames = namedFiles(*opened);
        // A conversion replaces a file name and does not add one, so the count stays at eight with
        // or without the converter.
        EXPECT_EQ(secondNames.size(), 8);
        for (auto it = secondNames.begin(); it != secondNames.end(); ++it)
            EXPECT_TRUE(second.contains(it.key())) << it.value() << " lost: " << it.key();
        int shown = 0;
        for (const GraphicPtr &g : opened->graphicsOnPage(0).value(1))
            shown += !g->imageOfType(ASGraphic::FillImage).isNull();
        // All six graphics show a picture when the EPS can be converted. Without the converter the
        // EPS has none, and the other five remain.
        EXPECT_EQ(shown, c.converter ? 6 : 5);
        EXPECT_FALSE(opened->backgroundImage().isNull());
        // Index 2 is the masked photo, as the graphics come back in the order in which they were
        // added.
        const GraphicPtr reopenedMasked = opened->graphicsOnPage(0).value(1).value(2);
        ASSERT_TRUE(reopenedMasked);
        EXPECT_FALSE(reopenedMasked->imageOfType(ASGraphic::ObjectMaskImage).isNull());
        EXPECT_FALSE(reopenedMasked->imageOfType(ASGraphic::ExternalMaskImage).isNull());
        QStringList kinds;
        for (auto it = second.begin(); it != second.end(); ++it)
            if (!it.key().startsWith(QLatin1Char('D')))
                kinds << pathExtension(it.key());
        kinds.sort();
        // The five PNG files are the photo, its two masks, the background and the converted
        // Photoshop picture. With the converter the EPS turns into the second PDF; without it the
        // EPS stands in the list itself. Both lists have eight entries and are in sorted order to
        // match kinds.
        const QStringList expected = c.converter
            ? QStringList{"jpg", "pdf", "pdf", "png", "png", "png", "png", "png"}
            : QStringList{"eps", "jpg", "pdf", "png", "png", "png", "png", "png"};
        EXPECT_EQ(kinds, expected);
        if (!c.converter) {
            EXPECT_EQ(second.value(epsName), first.value(epsName));
        }
        // Files that were not converted kept their names and bytes.
        for (auto it = first.begin(); it != first.end(); ++it) {
            const QString extension = pathExtension(it.key());
            // The Photoshop file goes in both runs, the EPS only when it could be converted. The
            // remaining entries, the reduced copies among them, must have the same bytes as after
            // the first save.
            if (extension == QLatin1String("psd") || (c.converter && extension == QLatin1String("eps"))) {
                EXPECT_FALSE(second.contains(it.key())) << it.key();
            } else {
                EXPECT_EQ(second.value(it.key()), it.value()) << it.key();
            }
        }

        // Saved once more: everything is taken over; nothing new, nothing gone, nothing changed.
        ASSERT_TRUE(saveAs(package, *opened)) << opened->lastError();
        const QMap<QString, QByteArray> third = imageEntries(package);
        EXPECT_EQ(third.keys(), second.keys());
        // Compares names and bytes together. The comparison of the keys before it is there for its
        // message, which lists the names when a file was added or lost.
        EXPECT_TRUE(third == second);
        EXPECT_EQ(namedFiles(*opened), secondNames);
    }
}

TEST_F(PackageConversionTest, APhotoshopPictureBecomesAPngBesideItAndThePageIsSaved)
{
    const QString package = packageWith(QStringLiteral("psd/good-rgb8-raw.psd"), QStringLiteral("100.000000.psd"));
    std::unique_ptr<ASDocument> opened = open(package);
    const GraphicPtr g = firstGraphic(*opened);
    ASSERT_TRUE(g);
    // The graphic already has the path of the converted picture although no such file exists yet.
    // Until the save the picture lives in memory, which is why it can be shown while the disk is
    // unchanged.
    EXPECT_EQ(g->imageFilePathOfType(ASGraphic::FillImage), package + QStringLiteral("/100.000000.png"));
    EXPECT_FALSE(g->imageOfType(ASGraphic::FillImage).isNull());
    // Opening changed nothing on disk: the contents still name the original, which is still there.
    EXPECT_TRUE(QFileInfo::exists(package + QStringLiteral("/100.000000.psd")));
    EXPECT_FALSE(QFileInfo::exists(package + QStringLiteral("/100.000000.png")));
    runLoopPass();
    // The save wrote the converted picture and left the original out.
    EXPECT_FALSE(QFileInfo::exists(package + QStringLiteral("/100.000000.psd")));
    EXPECT_FALSE(QImage(package + QStringLiteral("/100.000000.png")).isNull());
    // The path leads through the first page and its second list to the first graphic. The contents
    // hold the bare file name and not the full path that the graphic reports, so the package does
    // not depend on the folder it lies in.
    EXPECT_EQ(contentsOf(package).value("GraphicsList").toList().value(0).toList().value(1).toList().value(0).toMap().value("FillImageFilePath"),
              QStringLiteral("100.000000.png"));
}

TEST_F(PackageConversionTest, AnEpsPictureBecomesAPdfAndStaysAsItWasWithoutTheConverter)
{
    struct Case { const char *name; bool converter; };
    for (const Case c : {Case{"without Ghostscript", false}, Case{"with Ghostscript", true}}) {
        SCOPED_TRACE(c.name);
        if (c.converter && !PostScriptConverter::isAvailable())
            continue;
        // Clears the package of the previous case. Without the converter the EPS is left in place
        // there, and copying it again under the same name would fail.
        QDir(path(QStringLiteral("conv.albumora"))).removeRecursively();
        PostScriptConverter::setProgramPath(c.converter ? QString() : path(QStringLiteral("no-such-gs")));
        const QString package = packageWith(QStringLiteral("eps/box.eps"), QStringLiteral("200.000000.eps"));
        // The stored bytes are taken before opening, as they are the measure for both checks: that
        // reading alone leaves the file untouched, and that a picture which cannot be converted is
        // still the same after the run loop pass.
        const QByteArray before = snapshot(package).value(QStringLiteral("200.000000.eps"));
        std::unique_ptr<ASDocument> opened = open(package);
        const GraphicPtr g = firstGraphic(*opened);
        ASSERT_TRUE(g);
        // Until the save, the package is as it was stored.
        EXPECT_EQ(snapshot(package).value(QStringLiteral("200.000000.eps")), before);
        EXPECT_FALSE(QFileInfo::exists(package + QStringLiteral("/200.000000.pdf")));
        runLoopPass();
        if (!c.converter) {
            EXPECT_EQ(g->imageFilePathOfType(ASGraphic::FillImage), package + QStringLiteral("/200.000000.eps"));
            EXPECT_EQ(snapshot(package).value(QStringLiteral("200.000000.eps")), before);
            EXPECT_FALSE(QFileInfo::exists(package + QStringLiteral("/200.000000.pdf")));
            continue;
        }
        EXPECT_EQ(lastPathComponent(g->imageFilePathOfType(ASGraphic::FillImage)), QStringLiteral("200.000000.pdf"));
        EXPECT_FALSE(QFileInfo::exists(package + QStringLiteral("/200.000000.eps")));
        // Parsing the stored file shows that a readable PDF was written, which its name alone
        // would not prove. The two checks after it ask the same of the graphic in memory: it has
        // PDF source data and a picture to show.
        EXPECT_FALSE(PdfPicture::fromData(snapshot(package).value(QStringLiteral("200.000000.pdf"))).isNull());
        EXPECT_FALSE(g->fillImageSourceData().isEmpty());
        EXPECT_FALSE(g->imageOfType(ASGraphic::FillImage).isNull());
    }
}

// A Photoshop picture with an object mask and an external mask keeps both through its conversion.
TEST_F(PackageConversionTest, AConvertedPhotoshopPictureKeepsItsMasks)
{
    const QString package = packageWith(QStringLiteral("psd/good-rgb8-raw.psd"), QStringLiteral("100.000000.psd"));
    QImage grey(8, 8, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    ASSERT_TRUE(grey.save(package + QStringLiteral("/mask.png")));
    QVariantMap contents = contentsOf(package);
    QVariantList list = contents.value("GraphicsList").toList();
    QVariantList page = list.value(0).toList();
    QVariantList layer = page.value(1).toList();
    QVariantMap graphic = layer.value(0).toMap();
    // This key is read as the external mask, the picture type checked after opening. It has to be
    // in the contents before the package is opened, so that the mask is there when the conversion
    // takes place.
    graphic.insert(QStringLiteral("ImageMaskFilePath"), QStringLiteral("mask.png"));
    // The lists and maps taken out of a QVariant are copies, so a change has to be put back level
    // by level from the inside out: graphic into list, list into page, page into the pages, and
    // those into the contents.
    layer[0] = graphic;
    page[1] = layer;
    list[0] = page;
    contents.insert(QStringLiteral("GraphicsList"), list);
    QFile file(package + QStringLiteral("/Contents.zemrad"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(PropertyList::writeOldStyle(contents));
    // The contents must be fully on disk before the package is opened below.
    file.close();

    std::unique_ptr<ASDocument> opened = open(package);
    const GraphicPtr g = firstGraphic(*opened);
    ASSERT_TRUE(g);
    ASSERT_FALSE(g->imageOfType(ASGraphic::ExternalMaskImage).isNull());
    const QImage picture = g->imageOfType(ASGraphic::FillImage).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull());
    // The grey of 128 has to come through as alpha 128 in the middle of the converted picture. An
    // alpha of 255 would mean that the conversion dropped the mask, and about 64 that it was
    // applied twice.
    EXPECT_NEAR(qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2)), 128, 2);
}

// Three EPS pictures whose conversion never ends share one time budget for the page: the opening
// takes that long at most, not the converter's limit once per picture, and the pictures stay EPS.
TEST_F(PackageConversionTest, EndlessEpsPicturesShareOneTimeBudgetPerPage)
{
    const QString package = path(QStringLiteral("endless.albumora"));
    QDir().mkpath(package);
    QVariantList graphics;
    for (int i = 0; i < 3; ++i) {
        // The names run from 300.000000.eps to 302.000000.eps. The contents are equal, but as
        // three files under three names they give the page three pictures to convert.
        const QString name = QStringLiteral("30%1.000000.eps").arg(i);
        EXPECT_TRUE(QFile::copy(testDataPath(QStringLiteral("eps/box.eps")), package + QLatin1Char('/') + name));
        graphics << QVariantMap{{"Class", "ASImage"}, {"Bounds", "{{0, 0}, {50, 50}}"}, {"FillImageFilePath", name}};
    }
    QVariantMap contents{{"GraphicsList", QVariantList{QVariant(QVariantList{QVariantList{}, graphics})}},
                         {"ASDownsampledImageDPI", "72"}};
    QFile file(package + QStringLiteral("/Contents.zemrad"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PropertyList::writeOldStyle(contents));
    file.close();
    const QString standIn = path(QStringLiteral("gs-endless"));
    QFile script(standIn);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Takes the place of Ghostscript and does nothing for a minute. With exec the sleep replaces
    // the shell, so ending the started process ends the sleep too and leaves no child behind.
    script.write("#!/bin/sh\nexec sleep 60\n");
    // The script has to be closed before it is used: its text must be on disk, and Linux refuses
    // to start a file that is still open for writing. The permission to execute it is added right
    // after.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    PostScriptConverter::setProgramPath(standIn);

    auto opened = std::make_unique<ASDocument>();
    // The budget is in milliseconds and must be set before reading, since the conversions run
    // inside readFromFile. That is why the document is built here and not by open().
    opened->setImageConversionTimeBudget(1500);
    QElapsedTimer clock;
    clock.start();
    QString error;
    ASSERT_TRUE(opened->readFromFile(package, QStringLiteral("Albumora Format"), &error)) << error;
    // The bound is generous towards slow machines, being four times the budget, yet far below the
    // 60 seconds that a single conversion would take if it were waited for.
    EXPECT_LT(clock.elapsed(), 6000);
    // Running out of time counts as a picture that could not be converted: the page still opens,
    // and its graphics go on naming their EPS files.
    for (const GraphicPtr &g : opened->graphicsOnPage(0).value(1))
        EXPECT_EQ(pathExtension(g->imageFilePathOfType(ASGraphic::FillImage)), QStringLiteral("eps"));
}

}  // namespace
