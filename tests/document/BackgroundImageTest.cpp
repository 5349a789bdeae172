// The background image of a page: files finer than printing needs are replaced by downsampled copies
// in the temporary-files folder, placeholder patterns, undo of image changes, PDF backgrounds, stored
// names that must not be read from the working folder, and a save and reopen that keeps every setting.
#include "PackageFixture.h"

#include "NamedImage.h"
#include "PathUtilities.h"
#include "PostScriptConverter.h"
#include "UserDefaults.h"

#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Each test drives one ASDocument through setBackgroundImagePath() or setPlaceholderPatternIndex()
// and then compares the path the page uses with the picture it holds in memory. SetUp() pins print
// and display resolution to 72 dpi and fresh() makes the page 72 points square, so the expected
// pixel sizes can be worked out by hand. The write helpers put source files in the test's own
// folder, isTemporaryFile() tells a generated copy from a user's file, and step() turns an edit
// into one undo step. Tests about storage go on to save a package and read it into a second
// document.
class BackgroundImageTest : public PackageFixture
{
protected:
    // The base fixture comes first, then the two resolutions, then the page. Both resolutions live
    // outside the document, so they hold for every page that fresh() makes later in the same test.
    void SetUp() override
    {
        PackageFixture::SetUp();
        appContext().ASImageDisplayDPI = 72;
        UserDefaults::standardUserDefaults().setInteger(72, QStringLiteral("Print Quality"));
        fresh();
    }
    // The print quality is a shared user default that would outlast the test, so it is removed
    // before the base fixture is torn down.
    void TearDown() override
    {
        UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("Print Quality"));
        PackageFixture::TearDown();
    }

    // A new one-inch page: at 72 dpi an image covering it needs 72 pixels across its shorter side.
    void fresh()
    {
        doc = std::make_unique<ASDocument>();
        // With grouping by event off, undo groups are the ones step() opens and closes, so two
        // edits in one test stay two separate undo steps.
        doc->undoManager()->setGroupsByEvent(false);
        QVariantMap info = doc->dimensionInfo();
        info.insert(QStringLiteral("pageWidth"), 72.0);
        info.insert(QStringLiteral("pageHeight"), 72.0);
        doc->setDimensionInfo(info);
        // Setting the dimensions is part of building the page. The change count is cleared
        // afterwards so that isDocumentEdited() reports what the test itself does.
        doc->resetChangeCount();
    }

    // Left half red, right half blue, so a copy shows whether it kept its orientation.
    QString writeImage(const QString &name, const QSize &size, const char *format = nullptr) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The painter is a temporary that ends with this statement, so the image is no longer
        // being painted on when it is saved. Subtracting the halved width lets the blue part reach
        // the right edge for odd widths too: for 5 pixels it starts at 2 and is 3 wide.
        QPainter(&image).fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), Qt::blue);
        const QString file = path(name);
        // A null format lets Qt choose the encoder from the file's suffix. The check is an EXPECT
        // because ASSERT returns without a value, which a function returning QString cannot do.
        EXPECT_TRUE(image.save(file, format)) << file;
        return file;
    }

    // Writes a one-page PDF of the given size in points, filled with one colour. The margins are
    // zero so that the fill, measured in the writer's own device pixels, covers the whole page.
    // Ending the painter finishes the document, so the file is complete when its name is returned.
    QString writePdf(const QString &name, const QSizeF &points, const QColor &color) const
    {
        const QString file = path(name);
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(points, QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), color);
        painter.end();
        return file;
    }

    // True only for an existing regular file directly inside the temporary-files folder, not in a
    // subfolder. The folder's path is cleaned because absolutePath() has no trailing slash, and a
    // configured path with one would otherwise never match.
    static bool isTemporaryFile(const QString &file)
    {
        return QFileInfo(file).absolutePath() == QDir::cleanPath(appContext().ASTemporaryFilesPath) && QFileInfo(file).isFile();
    }

    // Whatever the edit registers lands in one group, so a single undo() takes all of it back,
    // even when a setter changes several values.
    void step(const std::function<void()> &edit)
    {
        doc->undoManager()->beginUndoGrouping();
        edit();
        doc->undoManager()->endUndoGrouping();
    }
};

// One source image and what the page should use in its place. The suffix in the file name and the
// encoder are given separately, so a capitalised suffix can be tested with the same JPEG data.
struct DownsampleCase {
    const char *file;
    QSize size;
    const char *format;
    bool replaced;          // a downsampled copy is made
    const char *extension;  // of the file in use afterwards
};

TEST_F(BackgroundImageTest, ImagesFinerThanPrintingNeedsAreReplacedByDownsampledCopies)
{
    const bool tiff = QImageWriter::supportedImageFormats().contains("tiff");
    // A 200 × 100 image has 100 pixels across the 72-point side, which is 100 dpi. That is above
    // 1.1 × 72 = 79.2, so it is reduced to 144 × 72, exactly 72 dpi. The 80 × 40 image gives only
    // 40 dpi and stays as it is.
    const DownsampleCase cases[] = {
        // The drawing size covering a square inch is 144 × 72 points for a 2:1 image.
        {"large.jpg", {200, 100}, "JPEG", true, "jpg"},
        {"large.JPEG", {200, 100}, "JPEG", true, "jpg"},
        {"large.png", {200, 100}, "PNG", true, "png"},
        {"large.tiff", {200, 100}, "TIFF", true, "png"},
        {"small.png", {80, 40}, "PNG", false, "png"},
        // 79 effective dpi is within 1.1 times 72; 80 is not.
        {"edge.png", {158, 79}, "PNG", false, "png"},
        {"over.png", {160, 80}, "PNG", true, "png"},
    };
    for (const DownsampleCase &c : cases) {
        SCOPED_TRACE(c.file);
        // Writing TIFF depends on an image plugin being installed, so that row is skipped where
        // the plugin is absent.
        if (qstrcmp(c.format, "TIFF") == 0 && !tiff)
            continue;
        const QString source = writeImage(QString::fromLatin1(c.file), c.size, c.format);
        doc->setBackgroundImagePath(source, true);
        const QString used = doc->backgroundImagePath();
        // The comparison is case-sensitive: a copy of large.JPEG must end in lower-case jpg, and a
        // copy of the TIFF must end in png because it changes format.
        EXPECT_EQ(pathExtension(used), QString::fromLatin1(c.extension));
        if (c.replaced) {
            EXPECT_TRUE(isTemporaryFile(used)) << used;
            EXPECT_EQ(doc->backgroundImage().size(), QSize(144, 72));
            // The file is measured as well as the picture in memory, since the file is what a
            // later save stores. The reader is asked for the size without decoding the image here.
            EXPECT_EQ(QImageReader(used).size(), QSize(144, 72));
            const QImage image = doc->backgroundImage();
            // Columns 10 and 134 each lie well inside one half of the 144-pixel copy, whose
            // colours meet at column 72. The threshold of 200 instead of 255 leaves room for JPEG
            // loss and for smoothing.
            EXPECT_GT(qRed(image.pixel(10, 36)), 200);
            EXPECT_GT(qBlue(image.pixel(134, 36)), 200);
        } else {
            // An image that is coarse enough is used in place: same path, no copy and its full
            // pixel size.
            EXPECT_EQ(used, source);
            EXPECT_EQ(doc->backgroundImage().size(), c.size);
        }
    }
}

TEST_F(BackgroundImageTest, TheFinerOfPrintAndDisplayResolutionDecides)
{
    // The 200 × 100 image gives 100 dpi on this page, below the 144 dpi now wanted for printing,
    // so it must be kept. Going by the display's 72 dpi alone would have replaced it.
    UserDefaults::standardUserDefaults().setInteger(144, QStringLiteral("Print Quality"));
    const QString source = writeImage("large.png", {200, 100});
    doc->setBackgroundImagePath(source, true);
    EXPECT_EQ(doc->backgroundImagePath(), source);
    // Confirms that the display value is still the lower one, so it was the print quality that
    // kept the file.
    EXPECT_EQ(appContext().ASImageDisplayDPI, 72.0);
}

TEST_F(BackgroundImageTest, WithoutUpdateOnlyThePathChanges)
{
    const QString first = writeImage("first.png", {20, 10});
    doc->setBackgroundImagePath(first, true);
    const QString second = writeImage("second.png", {30, 10});
    // With false as the second argument the path moves on to the second file while the picture in
    // memory stays the first one, 20 pixels wide instead of 30.
    doc->setBackgroundImagePath(second, false);
    EXPECT_EQ(doc->backgroundImagePath(), second);
    EXPECT_EQ(doc->backgroundImage().size(), QSize(20, 10));
    // Setting the image is an edit its callers count (without undo no undo step counts it either).
    fresh();
    // Registering an undo step would mark the page edited by itself. With registration off, the
    // flag shows what the setter does on its own.
    doc->undoManager()->disableUndoRegistration();
    doc->setBackgroundImagePath(first, true);
    doc->undoManager()->enableUndoRegistration();
    EXPECT_FALSE(doc->isDocumentEdited());
}

TEST_F(BackgroundImageTest, UndoRestoresThePreviousPathAndRereadsItsImage)
{
    const QString first = writeImage("first.png", {20, 10});
    const QString second = writeImage("second.png", {30, 10});
    // The two images differ in width, 20 and 30 pixels, so the size of the picture shows whether
    // undo reread the file or only put the path back.
    step([&] { doc->setBackgroundImagePath(first, true); });
    step([&] { doc->setBackgroundImagePath(second, true); });
    doc->undoManager()->undo();
    EXPECT_EQ(doc->backgroundImagePath(), first);
    EXPECT_EQ(doc->backgroundImage().size(), QSize(20, 10));
    // The second undo goes back to the new page, which has no path. The picture must be dropped
    // along with it, not left over from the first file.
    doc->undoManager()->undo();
    EXPECT_TRUE(doc->backgroundImagePath().isEmpty());
    EXPECT_TRUE(doc->backgroundImage().isNull());
    doc->undoManager()->redo();
    doc->undoManager()->redo();
    EXPECT_EQ(doc->backgroundImagePath(), second);
    EXPECT_EQ(doc->backgroundImage().size(), QSize(30, 10));
}

TEST_F(BackgroundImageTest, UnreadableFilesKeepTheirPathAndGiveNoImage)
{
    // Without the PostScript converter an EPS file can be read by nothing.
    PostScriptConverter::setProgramPath(path(QStringLiteral("no-such-gs")));
    // Three ways to fail: a type that needs the converter, a file whose content does not match its
    // suffix, and a file that does not exist.
    for (const char *name : {"art.eps", "broken.png", "missing.jpg"}) {
        SCOPED_TRACE(name);
        const QString file = path(QString::fromLatin1(name));
        // missing.jpg is deliberately not created. The other two get the same PostScript header,
        // which is not valid PNG data.
        if (qstrcmp(name, "missing.jpg") != 0) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n");
        }
        doc->setBackgroundImagePath(file, true);
        // A failed read must not clear the path, so the page still knows which file it refers to
        // even though it has no picture.
        EXPECT_EQ(doc->backgroundImagePath(), file);
        EXPECT_TRUE(doc->backgroundImage().isNull());
    }
    // The program path is a static setting that outlives this document, so the unusable one set
    // above must not reach later tests.
    PostScriptConverter::setProgramPath(QString());
}

// One user file that the page cannot use directly, and the converted file expected in its place.
// When converter is false the program path points at a file that does not exist.
struct ConvertedBackgroundCase {
    const char *name;
    const char *fixture;
    const char *file;  // the name the user's file has
    bool converter;
    const char *extension;  // of the file in use afterwards; null: the file itself
    QSize size;             // of the picture in memory
};

TEST_F(BackgroundImageTest, PhotoshopAndEpsBackgroundsBecomePngAndPdfFilesInTheTemporaryFolder)
{
    // The grey Photoshop row has no converter and still expects a PNG, because only PostScript
    // depends on the external program. The last row shows the EPS side of that: no converter, so
    // no conversion.
    const ConvertedBackgroundCase cases[] = {
        {"Photoshop", "psd/good-rgb8-raw.psd", "paper.psd", true, "png", {6, 4}},
        {"Photoshop in capitals", "psd/good-rgba8-packbits.psd", "PAPER.PSD", true, "png", {6, 4}},
        {"Photoshop without Ghostscript", "psd/good-grey16-raw.psd", "grey.psd", false, "png", {6, 4}},
        // The bounding box of box.eps is 100 × 50 points.
        {"EPS", "eps/box.eps", "box.eps", true, "pdf", {100, 50}},
        {"EPS in capitals", "eps/box.eps", "BOX.EPS", true, "pdf", {100, 50}},
        {"EPS without Ghostscript", "eps/box.eps", "kept.eps", false, nullptr, {}},
    };
    int n = 0;
    for (const ConvertedBackgroundCase &c : cases) {
        SCOPED_TRACE(c.name);
        PostScriptConverter::setProgramPath(QString());
        // Availability is asked with the default path, which is put back just above because an
        // earlier row may have left the unusable one. EPS rows that need the converter are skipped
        // on machines without it.
        if (c.converter && pathExtension(QString::fromLatin1(c.file)).toLower() == QLatin1String("eps")
            && !PostScriptConverter::isAvailable())
            continue;
        PostScriptConverter::setProgramPath(c.converter ? QString() : path(QStringLiteral("no-such-gs")));
        fresh();
        const QString source = path(QString::fromLatin1(c.file));
        // QFile::copy() refuses to overwrite. On file systems that ignore case, paper.psd and
        // PAPER.PSD are the same file, so the copy from an earlier row has to go first.
        QFile::remove(source);
        ASSERT_TRUE(QFile::copy(testDataPath(QString::fromLatin1(c.fixture)), source));
        const QByteArray before = snapshot(homePath()).value(QString::fromLatin1(c.file));

        doc->setBackgroundImagePath(source, true);
        const QString used = doc->backgroundImagePath();
        if (!c.extension) {
            // Nothing can read PostScript here: the file stays in use as it is, with no picture.
            EXPECT_EQ(used, source);
            EXPECT_TRUE(doc->backgroundImage().isNull());
        } else {
            EXPECT_TRUE(isTemporaryFile(used)) << used;
            // Whoever empties the temporary-files folder as this page opens must leave it there.
            EXPECT_EQ(doc->temporaryFilesInUse(), QStringList{QDir::cleanPath(used)});
            EXPECT_EQ(pathExtension(used), QString::fromLatin1(c.extension));
            // The size is taken in device-independent units, so a picture rendered at a higher
            // pixel density still measures 100 × 50 for the EPS rows.
            EXPECT_EQ(doc->backgroundImage().deviceIndependentSize().toSize(), c.size);
            // A PDF picture must exist exactly when the file in use is a PDF; a PNG made from a
            // Photoshop file has none. Wrapping the extension in QByteArray compares its text and
            // not its address.
            EXPECT_EQ(!doc->backgroundPdfPicture().isNull(), QByteArray(c.extension) == "pdf");
        }
        // The user's own file is never touched.
        EXPECT_EQ(snapshot(homePath()).value(QString::fromLatin1(c.file)), before);

        // Stored in the package as the converted file and read back from it.
        const QString package = path(QStringLiteral("converted%1.albumora").arg(n++));
        // The counter gives each row its own package name, so a row never saves over the package
        // of the one before.
        ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
        ASDocument reopened;
        ASSERT_TRUE(reopened.readFromFile(package, "Albumora Format", nullptr));
        EXPECT_TRUE(reopened.backgroundImagePath().startsWith(package + "/")) << reopened.backgroundImagePath();
        // Without a conversion the package holds the original EPS, so the expected suffix falls
        // back to that of the user's file.
        EXPECT_EQ(pathExtension(reopened.backgroundImagePath()),
                  c.extension ? QString::fromLatin1(c.extension) : pathExtension(QString::fromLatin1(c.file)));
        EXPECT_EQ(reopened.backgroundImage().isNull(), c.extension == nullptr);
    }
    PostScriptConverter::setProgramPath(QString());
}

TEST_F(BackgroundImageTest, BareNamesAreNeverReadFromTheWorkingFolder)
{
    writeImage("stray.png", {20, 10});
    const QString previous = QDir::currentPath();
    // The image really exists in the folder made current here, so an ordinary relative open would
    // succeed. A null picture therefore means the name was refused, not that the file was absent.
    ASSERT_TRUE(QDir::setCurrent(homePath()));
    doc->setBackgroundImagePath(QStringLiteral("stray.png"), true);
    const QImage bare = doc->backgroundImage();
    // Goes up one level and back down into the same folder, so a name that contains slashes but is
    // still relative is covered as well as a bare one.
    doc->setBackgroundImagePath(QStringLiteral("../") + QFileInfo(homePath()).fileName() + QStringLiteral("/stray.png"), true);
    const QImage relative = doc->backgroundImage();
    // The working folder belongs to the whole process. It is restored before the results are
    // checked, which is why both pictures were fetched beforehand.
    QDir::setCurrent(previous);
    EXPECT_TRUE(bare.isNull());
    EXPECT_TRUE(relative.isNull());
}

TEST_F(BackgroundImageTest, PatternBecomesTheTiledBackgroundAndLeavesThePlaceholderFlag)
{
    // QImage treats images of different pixel formats as unequal, so both sides of the later
    // comparisons are converted to ARGB32.
    const QImage pattern = NamedImage::image(QStringLiteral("PlaceholderPattern2")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(pattern.isNull());
    for (bool placeholder : {false, true}) {
        SCOPED_TRACE(placeholder);
        fresh();
        doc->setHasBackgroundPlaceholder(placeholder);
        // A scaling other than 1 is set first, so that the pattern's switch to 1 and the undo back
        // to 2 can both be seen.
        doc->setBackgroundImageScaling(2);
        // Forgets the set-up changes, leaving just the two steps below for undo to walk through.
        doc->undoManager()->removeAllActions();

        step([&] { doc->setPlaceholderPatternIndex(2); });
        EXPECT_EQ(doc->placeholderPatternIndex(), 2);
        EXPECT_EQ(doc->backgroundImageScaling(), 1);
        EXPECT_EQ(doc->hasBackgroundPlaceholder(), placeholder);
        EXPECT_TRUE(isTemporaryFile(doc->backgroundImagePath())) << doc->backgroundImagePath();
        EXPECT_EQ(pathExtension(doc->backgroundImagePath()), QStringLiteral("png"));
        EXPECT_EQ(doc->backgroundImage().convertToFormat(QImage::Format_ARGB32), pattern);

        // Index 0 means no pattern: it removes the picture and its path but leaves the placeholder
        // flag alone.
        step([&] { doc->setPlaceholderPatternIndex(0); });
        EXPECT_TRUE(doc->backgroundImage().isNull());
        EXPECT_TRUE(doc->backgroundImagePath().isEmpty());
        EXPECT_EQ(doc->hasBackgroundPlaceholder(), placeholder);

        doc->undoManager()->undo();
        EXPECT_EQ(doc->placeholderPatternIndex(), 2);
        EXPECT_EQ(doc->backgroundImage().convertToFormat(QImage::Format_ARGB32), pattern);
        // One undo takes back the index, the picture and the scaling together, because the setter
        // made all three changes inside one step.
        doc->undoManager()->undo();
        EXPECT_EQ(doc->placeholderPatternIndex(), 0);
        EXPECT_EQ(doc->backgroundImageScaling(), 2);
        EXPECT_TRUE(doc->backgroundImage().isNull());
    }
}

TEST_F(BackgroundImageTest, PdfBackgroundKeepsItsPictureThroughSaveAndReopen)
{
    const QString pdf = writePdf("paper.pdf", QSizeF(40, 20), Qt::green);
    doc->setBackgroundImagePath(pdf, true);
    ASSERT_FALSE(doc->backgroundPdfPicture().isNull());
    EXPECT_EQ(doc->backgroundPdfPicture().pageSize(0).toSize(), QSize(40, 20));
    EXPECT_EQ(doc->backgroundImage().size(), QSize(40, 20));
    // Unlike an EPS file, a PDF is used where it lies, without a copy in the temporary-files
    // folder.
    EXPECT_EQ(doc->backgroundImagePath(), pdf);

    const QString package = path("pdf.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    ASDocument reopened;
    ASSERT_TRUE(reopened.readFromFile(package, "Albumora Format", nullptr));
    // The second document has only the package to read from, so a PDF picture here shows that the
    // vector page was stored and not just its 40 × 20 rendering.
    ASSERT_FALSE(reopened.backgroundPdfPicture().isNull());
    EXPECT_EQ(reopened.backgroundImage().size(), QSize(40, 20));
    EXPECT_TRUE(reopened.backgroundImagePath().startsWith(package + "/"));
    EXPECT_EQ(pathExtension(reopened.backgroundImagePath()), QStringLiteral("pdf"));
}

TEST_F(BackgroundImageTest, SaveAndReopenKeepsEverySettingAndTheFileName)
{
    const QString source = writeImage("paper.png", {20, 10});
    doc->setBackgroundImagePath(source, true);
    // The settings below are given values that differ from those of a new page, so one lost in the
    // package would show up after reopening.
    doc->setDrawBackgroundColor(true);
    doc->setPrintBackgroundColor(true);
    doc->setBackgroundImageScaling(3);
    doc->setBackgroundImageTransparency(0.4);
    doc->setHasBackgroundPlaceholder(true);
    doc->setPlaceholderLabel(QStringLiteral("Drop a paper here"));
    doc->setPlaceholderLabelPosition(4);
    doc->setPlaceholderLabelIsVertical(true);
    doc->setPlaceholderLabelColor(Qt::darkGreen);
    // A placeholder colour and no pattern, with a background colour chosen since: reopening must not
    // run the placeholder's effects again (pattern 0 would drop the image, the colour would replace
    // the background colour).
    doc->setPlaceholderColor(Qt::yellow);
    // Has to come after setPlaceholderColor(), which also writes its own colour into the
    // background colour.
    doc->setBackgroundColor(QColor(10, 20, 30));

    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    // Saving changes the page's path to a bare name inside the package. Reopening turns it back
    // into a full path, so the name is kept here to compare both forms.
    const QString name = doc->backgroundImagePath();
    EXPECT_FALSE(name.contains(QLatin1Char('/'))) << name;
    EXPECT_TRUE(QFileInfo(package + "/" + name).isFile());

    ASDocument reopened;
    ASSERT_TRUE(reopened.readFromFile(package, "Albumora Format", nullptr));
    EXPECT_EQ(reopened.backgroundImagePath(), package + "/" + name);
    EXPECT_EQ(reopened.backgroundImage().size(), QSize(20, 10));
    EXPECT_EQ(reopened.backgroundColor(), QColor(10, 20, 30));
    EXPECT_TRUE(reopened.drawBackgroundColor());
    EXPECT_TRUE(reopened.printBackgroundColor());
    EXPECT_EQ(reopened.backgroundImageScaling(), 3);
    // Stored numbers are read back in single precision.
    EXPECT_FLOAT_EQ(float(reopened.backgroundImageTransparency()), 0.4f);
    EXPECT_TRUE(reopened.hasBackgroundPlaceholder());
    EXPECT_EQ(reopened.placeholderLabel(), QStringLiteral("Drop a paper here"));
    EXPECT_EQ(reopened.placeholderLabelPosition(), 4);
    EXPECT_TRUE(reopened.placeholderLabelIsVertical());
    EXPECT_EQ(reopened.placeholderLabelColor(), QColor(Qt::darkGreen));
    EXPECT_EQ(reopened.placeholderColor(), QColor(Qt::yellow));
    EXPECT_EQ(reopened.placeholderPatternIndex(), 0);

    // The second save takes the file over from the first under the same name.
    reopened.setFileName(package);
    reopened.setFileType(QStringLiteral("Albumora Format"));
    // The image being saved now lies inside the very package that is being replaced. It must be
    // carried over before the old contents go, and its name must not change.
    ASSERT_TRUE(saveAs(package, reopened)) << reopened.lastError();
    EXPECT_EQ(contentsOf(package).value("BackgroundImageName"), QVariant(name));
    EXPECT_TRUE(QFileInfo(package + "/" + name).isFile());
}

TEST_F(BackgroundImageTest, DownsampledCopyIsWhatTheSaveStores)
{
    const QString source = writeImage("large.jpg", {200, 100}, "JPEG");
    doc->setBackgroundImagePath(source, true);
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    // After the save the page's path is only a name, so it is joined to the package to find the
    // stored file. That file must be the 144 × 72 copy, not the 200 × 100 original.
    const QString stored = package + "/" + doc->backgroundImagePath();
    EXPECT_EQ(pathExtension(stored), QStringLiteral("jpg"));
    EXPECT_EQ(QImageReader(stored).size(), QSize(144, 72));
}

} // namespace
