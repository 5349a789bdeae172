// The images a graphic carries with their masks, and the list of image effects, as the graphic base
// keeps them.
#include "GraphicTestSupport.h"

#include "ASImage.h"
#include "ASImageFilter.h"

#include "ASApplicationContext.h"
#include "Archiver.h"
#include "PostScriptConverter.h"
#include "PsdReader.h"
#include "TempHome.h"
#include "StringForms.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// A new QImage has undefined pixels, so it is filled before use. The format has straight alpha,
// which lets the mask tests see the conversion to premultiplied pixels.
QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

const QPointF Centre(0.5, 0.5);
// Passed as a location, this asks addEffect for the kind's own default: kind 16 then stores the
// centre, and kind 32 stores a different corner in each of its four locations.
const QPointF DefaultLocation(4294967295.0, 0);
constexpr qint64 D = 65535;  // the kind's default modifier

// Adds an effect with its six modifiers and four locations left to the kind's defaults. An invalid
// colour is treated likewise: kind 3 then stores red. Notification is off unless asked for, which
// keeps the logs of the tests clear.
void addDefaultEffect(ASGraphic &g, qint64 kind, const QColor &color = QColor(), bool notify = false)
{
    g.addEffect(kind, D, D, D, D, D, D, DefaultLocation, DefaultLocation, DefaultLocation, DefaultLocation, color, notify);
}

// Lists the kinds in the order the effects are held, so a test can compare content and order at
// once. The index stays below numEffects, where effectDictionaryAtIndex has an entry to point to.
QList<qint64> effectKinds(const ASGraphic &g)
{
    QList<qint64> kinds;
    for (qint64 i = 0; i < g.numEffects(); ++i)
        kinds << g.effectDictionaryAtIndex(i)->value(QStringLiteral("effect")).toLongLong();
    return kinds;
}

// ---- Images and masks ----

TEST(GraphicImageFill, TheSameImageAgainOnlyDropsThePicture)
{
    // Placing the graphic on a document gives its changes an undo manager to register with. The
    // document is declared first and so outlives the graphic.
    FakeDocumentHost document;
    auto g = std::make_shared<ProbeGraphic>();
    document.place(g);
    const QImage picture = filled(QSize(3, 3), Qt::blue);
    g->setImage(picture, ASGraphic::FillImage);
    // Clears the undo step of the first image, so that the counts below belong to the later calls
    // alone.
    document.undoManager()->removeAllActions();
    // The caches are filled first, so that finding no cached image afterwards shows that setImage
    // dropped it.
    g->primeCaches();
    // The same QImage, sharing its data and cache key, is not a change and leaves no undo step,
    // but the drawn picture is still thrown away.
    g->setImage(picture, ASGraphic::FillImage);
    EXPECT_EQ(document.undoManager()->undoCount(), 0);
    EXPECT_FALSE(g->hasCachedImage());
    // Sameness goes by the image object and not by its pixels: a separately built image has a new
    // cache key, so it counts as a change and can be undone.
    g->setImage(filled(QSize(3, 3), Qt::blue), ASGraphic::FillImage);  // equal pixels, another image
    EXPECT_EQ(document.undoManager()->undoCount(), 1);
    document.undoManager()->undo();
    EXPECT_EQ(g->imageOfType(ASGraphic::FillImage).cacheKey(), picture.cacheKey());
}

TEST(GraphicImageFill, AMaskBecomesTheAlphaOfTheFillImage)
{
    // The mask's grey scales the picture's alpha, and the colour is stored times the result: 200 *
    // 128 / 255 is about 100. A full mask leaves an alpha of 128 at 128, so the mask multiplies
    // the existing alpha and does not replace it.
    struct Case {
        const char *name;
        QColor fill;
        int maskGrey;
        QRgb premultiplied;  // the stored pixel, colour times the new alpha
    } cases[] = {
        {"opaque picture, half mask", QColor(200, 100, 50), 128, qRgba(100, 50, 25, 128)},
        {"opaque picture, full mask", QColor(200, 100, 50), 255, qRgba(200, 100, 50, 255)},
        {"opaque picture, no mask", QColor(200, 100, 50), 0, qRgba(0, 0, 0, 0)},
        {"half-transparent picture", QColor(255, 255, 255, 128), 255, qRgba(128, 128, 128, 128)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProbeGraphic g;
        g.setImage(filled(QSize(2, 2), c.fill), ASGraphic::FillImage);
        g.setImage(filled(QSize(2, 2), QColor(c.maskGrey, c.maskGrey, c.maskGrey)), ASGraphic::ObjectMaskImage);
        const QImage image = g.imageOfType(ASGraphic::FillImage);
        // The raw scan line is read below because QImage::pixel would undo the premultiplication.
        // That reading makes sense only in this format, so another one ends the test.
        ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(reinterpret_cast<const QRgb *>(image.constScanLine(0))[0], c.premultiplied);
    }
}

TEST(GraphicImageFill, AMaskOfAnotherSizeIsScaledToThePicture)
{
    ProbeGraphic g;
    g.setImage(filled(QSize(8, 8), QColor(255, 0, 0)), ASGraphic::FillImage);
    // One white and one black pixel stretched over 8 columns: the left four turn opaque and the
    // right four transparent. The checks use the outermost columns, away from the seam where
    // scaling may blend.
    QImage mask(2, 1, QImage::Format_RGB32);
    mask.setPixel(0, 0, qRgb(255, 255, 255));
    mask.setPixel(1, 0, qRgb(0, 0, 0));
    g.setImage(mask, ASGraphic::ObjectMaskImage);
    const QImage image = g.imageOfType(ASGraphic::FillImage);
    EXPECT_EQ(qAlpha(image.pixel(0, 4)), 255);
    EXPECT_EQ(qAlpha(image.pixel(7, 4)), 0);
}

TEST(GraphicImageFill, EachExternalMaskIsLaidOverTheUnmaskedPicture)
{
    ProbeGraphic g;
    g.setImage(filled(QSize(2, 2), QColor(255, 255, 255)), ASGraphic::FillImage);
    g.setImage(filled(QSize(2, 2), QColor(100, 100, 100)), ASGraphic::ExternalMaskImage);
    EXPECT_EQ(qAlpha(g.imageOfType(ASGraphic::FillImage).pixel(0, 0)), 100);
    EXPECT_FALSE(g.origImage().isNull());
    // The second mask starts from the picture as it was before the first. Laid over the masked
    // result it would give 200 * 100 / 255, about 78, in place of 200.
    g.setImage(filled(QSize(2, 2), QColor(200, 200, 200)), ASGraphic::ExternalMaskImage);
    EXPECT_EQ(qAlpha(g.imageOfType(ASGraphic::FillImage).pixel(0, 0)), 200);
    // A null mask takes the external mask away: full alpha returns, and the kept original is
    // released because nothing needs it any more.
    g.setImage(QImage(), ASGraphic::ExternalMaskImage);
    EXPECT_EQ(qAlpha(g.imageOfType(ASGraphic::FillImage).pixel(0, 0)), 255);
    EXPECT_TRUE(g.origImage().isNull());
}

TEST(GraphicImageFill, AnExternalMaskCoversTheShownPartOfACroppedPicture)
{
    ProbeGraphic g;
    // A 100 × 100 pixel picture that was 100 × 100 points on the page; the shape showed its right half.
    g.setImage(filled(QSize(100, 100), QColor(0, 0, 255)), ASGraphic::FillImage);
    // The first rectangle is where the whole picture lay, the second the part that showed. The
    // mask is stretched over pixels 50 to 100 in x, and what lies outside is hidden; spread over
    // the whole picture it would have left pixel 25 opaque.
    g.setCropImageBounds(QRectF(0, 0, 100, 100), QRectF(50, 0, 50, 100));
    g.setImage(filled(QSize(10, 10), QColor(255, 255, 255)), ASGraphic::ExternalMaskImage);
    const QImage image = g.imageOfType(ASGraphic::FillImage);
    EXPECT_EQ(qAlpha(image.pixel(75, 50)), 255);
    EXPECT_EQ(qAlpha(image.pixel(25, 50)), 0);
}

TEST(GraphicImageFill, FilesAreFoundByNameInTheDocumentsFoldersOnly)
{
    QTemporaryDir package;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(package.isValid() && elsewhere.isValid());
    ASSERT_TRUE(filled(QSize(4, 2), Qt::red).save(package.filePath(QStringLiteral("leaf.png"))));
    ASSERT_TRUE(filled(QSize(3, 3), Qt::red).save(elsewhere.filePath(QStringLiteral("secret.png"))));

    FakeDocumentHost document;
    document.package = package.path();
    auto g = std::make_shared<ProbeGraphic>();
    g->setDocument(&document);
    // The stored folder does not exist in the package, where the file lies at the top. The file
    // name alone finds it, and the path the graphic reports is the one actually found.
    g->setImageFile(QStringLiteral("Images/leaf.png"), ASGraphic::FillImage);
    EXPECT_EQ(g->imageOfType(ASGraphic::FillImage).size(), QSize(4, 2));
    EXPECT_EQ(g->imageFilePathOfType(ASGraphic::FillImage), package.filePath(QStringLiteral("leaf.png")));
    // A stored name that climbs out of the package does not reach a file beside it.
    const QString climbing = QDir(package.path()).relativeFilePath(elsewhere.filePath(QStringLiteral("secret.png")));
    auto h = std::make_shared<ProbeGraphic>();
    h->setDocument(&document);
    h->setImageFile(QStringLiteral("nowhere/") + climbing, ASGraphic::FillImage);
    EXPECT_TRUE(h->imageOfType(ASGraphic::FillImage).isNull());
    g->setDocument(nullptr);
    h->setDocument(nullptr);
}

// A one-page PDF of 72 by 36 points, red on its left half.
QByteArray writePdf(const QString &path)
{
    {
        // The inner scope ends the painter and then the writer before the file is read back; until
        // then the PDF is not complete on disk. At 72 dots per inch and without margins, one
        // painter unit is one point from the page corner.
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(72, 36), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, 36, 36), Qt::red);
    }
    QFile file(path);
    // A file that cannot be opened gives empty bytes, which the caller's check for the PDF
    // signature catches.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(GraphicImageFill, APdfFileLoadsAsAPictureThatKeepsItsBytes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdfPath = folder.filePath(QStringLiteral("clip.pdf"));
    const QByteArray pdf = writePdf(pdfPath);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));

    QByteArray vector;
    const QImage read = ASGraphic::readImageFile(pdfPath, &vector);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(vector, pdf);
    // The device-independent size is compared because the page may be rendered with more than one
    // pixel per point. For the same reason the colour is sampled at a quarter of the width, inside
    // the red half at any scale.
    EXPECT_NEAR(read.deviceIndependentSize().width(), 72, 0.5);
    EXPECT_EQ(QColor(read.pixel(read.width() / 4, read.height() / 2)), QColor(Qt::red));

    // The picture graphic holds the PDF bytes: it goes to output as vector data, and a copy of it
    // through a print-resolution picture only when something keeps it from that.
    auto image = std::make_shared<ASImage>();
    image->setImageFile(pdfPath, ASGraphic::FillImage);
    ASSERT_FALSE(image->imageOfType(ASGraphic::FillImage).isNull());
    EXPECT_EQ(image->fillImageSourceData(), pdf);
    EXPECT_FALSE(image->shouldCreateHiResImageWhenPrinting());
    // Slight transparency is enough to rule out passing the PDF on as vector data, so printing now
    // asks for a high-resolution picture.
    image->setGraphicAlpha(0.9);
    EXPECT_TRUE(image->shouldCreateHiResImageWhenPrinting());
    // Without its file it is written as the PDF itself.
    image->setImageFilePath(QString(), false, false, ASGraphic::FillImage);
    EXPECT_EQ(image->propertyListRepresentation().value(QStringLiteral("FillImage")).toByteArray(), pdf);

    // A bitmap file afterwards drops the bytes; a file that only claims to be PDF gives nothing.
    const QString pngPath = folder.filePath(QStringLiteral("leaf.png"));
    ASSERT_TRUE(filled(QSize(4, 2), Qt::green).save(pngPath));
    image->setImageFile(pngPath, ASGraphic::FillImage);
    EXPECT_EQ(image->imageOfType(ASGraphic::FillImage).size(), QSize(4, 2));
    // Bytes left from the PDF would no longer match the shown picture, so loading a bitmap has to
    // clear them.
    EXPECT_TRUE(image->fillImageSourceData().isEmpty());
    const QString fakePath = folder.filePath(QStringLiteral("fake.pdf"));
    QFile fake(fakePath);
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("%PDF-1.4\nnot a document at all\n");
    // Closing flushes the text to disk before it is read by path.
    fake.close();
    EXPECT_TRUE(ASGraphic::readImageFile(fakePath, &vector).isNull());
    // The variable still held the bytes of the good PDF, so this shows that a failed read empties
    // it.
    EXPECT_TRUE(vector.isEmpty());
    // A file that cannot be read leaves the graphic untouched, with both the picture and the path
    // of the PNG still in place.
    image->setImageFile(fakePath, ASGraphic::FillImage);
    EXPECT_EQ(image->imageOfType(ASGraphic::FillImage).size(), QSize(4, 2));
    EXPECT_EQ(image->imageFilePathOfType(ASGraphic::FillImage), pngPath);
}

TEST(GraphicImageFill, PhotoshopAndPostScriptFilesShowAsPictures)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASApplicationContext::Scope scope;
    // Conversions write their temporary files into the test's own folder, which lets the last
    // check look for leftovers there.
    scope.context().ASTemporaryFilesPath = folder.path() + QLatin1Char('/');
    struct Case {
        const char *name;
        const char *fixture;
        bool converter;
        bool shows;
        bool vector;
        QSize pointSize;  // the bounding box for PostScript, the pixels for a bitmap
        QPoint at;        // a pixel given as a fraction of the picture's size, in percent
        QColor color;
    };
    const Case cases[] = {
        // The composite the file stores (PsdReaderTest checks its pixels).
        {"Photoshop", "psd/good-rgb8-raw.psd", true, true, false, {6, 4}, {0, 0}, QColor()},
        {"Photoshop without Ghostscript", "psd/good-rgb8-packbits.psd", false, true, false, {6, 4}, {99, 99}, QColor()},
        {"PostScript", "eps/box.eps", true, true, true, {100, 50}, {25, 60}, QColor(Qt::red)},
        {"PostScript without Ghostscript", "eps/box.eps", false, false, false, {}, {}, QColor()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the default program before asking whether it is available. Otherwise the missing
        // program set by the case before would make the PostScript case skip itself.
        PostScriptConverter::setProgramPath(QString());
        // Only the case that needs a real conversion is skipped on a machine without the
        // converter; the Photoshop cases and the one with the converter missing still run.
        if (c.converter && QByteArray(c.fixture).endsWith(".eps") && !PostScriptConverter::isAvailable())
            continue;
        PostScriptConverter::setProgramPath(c.converter ? QString() : folder.filePath(QStringLiteral("no-such-gs")));
        const QString file = folder.filePath(QString::fromLatin1(c.fixture).section(QLatin1Char('/'), -1));
        // QFile::copy does not overwrite, and two cases use the same PostScript file, so an
        // earlier copy has to go first.
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(testDataPath(QString::fromLatin1(c.fixture)), file));

        auto image = std::make_shared<ASImage>();
        image->setImageFile(file, ASGraphic::FillImage);
        const QImage picture = image->imageOfType(ASGraphic::FillImage);
        EXPECT_EQ(!picture.isNull(), c.shows);
        if (!c.shows) {
            // Nothing to show: the graphic is left as it was.
            EXPECT_TRUE(image->imageFilePathOfType(ASGraphic::FillImage).isEmpty());
            continue;
        }
        // The graphic names the file it was given, not a converted one. For PostScript the source
        // data is nevertheless PDF, while a Photoshop picture carries no vector bytes.
        EXPECT_EQ(image->imageFilePathOfType(ASGraphic::FillImage), file);
        EXPECT_EQ(image->fillImageSourceData().startsWith("%PDF-"), c.vector);
        const QSizeF size = picture.deviceIndependentSize();
        EXPECT_NEAR(size.width(), c.pointSize.width(), 0.5);
        EXPECT_NEAR(size.height(), c.pointSize.height(), 0.5);
        // Turns a percentage into a pixel of the picture at whatever scale it was rendered: 99
        // percent of 6 pixels gives 5. The minimum keeps the position inside the picture.
        const int x = std::min(picture.width() - 1, picture.width() * c.at.x() / 100);
        const int y = std::min(picture.height() - 1, picture.height() * c.at.y() / 100);
        const QColor shown = picture.pixelColor(x, y);
        QColor expected = c.color;
        // An invalid colour in the table means that the expected pixel comes from reading the file
        // directly with PsdReader at the same position.
        if (!expected.isValid()) {
            QFile psd(file);
            ASSERT_TRUE(psd.open(QIODevice::ReadOnly));
            expected = PsdReader::read(psd.readAll()).pixelColor(x, y);
        }
        // Each channel may differ by up to 8 levels, which leaves room for rendering and colour
        // conversion.
        EXPECT_NEAR(shown.red(), expected.red(), 8);
        EXPECT_NEAR(shown.green(), expected.green(), 8);
        EXPECT_NEAR(shown.blue(), expected.blue(), 8);
    }
    // The program path is shared by the whole process, so the default is put back for later tests.
    PostScriptConverter::setProgramPath(QString());
    // Nothing of the conversions is left in the temporary folder.
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

TEST(GraphicImageFill, AKitMaskIsFoundBesideTheImagesFolder)
{
    QTemporaryDir kit;
    ASSERT_TRUE(QDir(kit.path()).mkpath(QStringLiteral("Images")) && QDir(kit.path()).mkpath(QStringLiteral("Masks")));
    // The name has two dots on purpose. Only the last extension is exchanged when the mask is
    // looked up, so a.b.jpg leads to a.b.png and not to a.png.
    const QString image = kit.filePath(QStringLiteral("Images/a.b.jpg"));
    ASSERT_TRUE(filled(QSize(4, 4), Qt::red).save(image, "JPEG"));
    ASSERT_TRUE(filled(QSize(4, 4), Qt::white).save(kit.filePath(QStringLiteral("Masks/a.b.png"))));
    ProbeGraphic g;
    g.setImageFilePath(image, true, true, ASGraphic::FillImage);
    // Both paths are cleaned before comparing, since a path built by stepping from one folder to
    // its neighbour may still contain parent steps.
    EXPECT_EQ(QDir::cleanPath(g.imageFilePathOfType(ASGraphic::ObjectMaskImage)),
              QDir::cleanPath(kit.filePath(QStringLiteral("Masks/a.b.png"))));
    EXPECT_FALSE(g.imageOfType(ASGraphic::ObjectMaskImage).isNull());
}

// ---- Effects ----

TEST(GraphicEffects, DefaultsFillOnlyTheKeysTheKindUses)
{
    ProbeGraphic g;
    addDefaultEffect(g, 16);
    // A copy of the map, so effects added later cannot change or invalidate what is checked here.
    const QVariantMap twirl = *g.effectDictionaryAtIndex(0);
    // QVariantMap keeps its keys sorted, so the list can be compared directly. The four modifiers
    // and three locations that this kind does not use are not stored at all.
    EXPECT_EQ(twirl.keys(), (QStringList{"effect", "location0", "modifier0", "modifier1"}));
    EXPECT_EQ(twirl.value("modifier0").toLongLong(), 50);
    EXPECT_EQ(twirl.value("modifier1").toLongLong(), 63);
    EXPECT_EQ(pointFromString(twirl.value("location0").toString()), Centre);

    addDefaultEffect(g, 32);
    const QVariantMap perspective = *g.effectDictionaryAtIndex(1);
    const QList<QPointF> corners{QPointF(0, 1), QPointF(1, 1), QPointF(0, 0), QPointF(1, 0)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pointFromString(perspective.value(QStringLiteral("location%1").arg(i)).toString()), corners[i]);
    // Defaults are filled in one location at a time: the given location1 is kept while the others
    // still get their corners. The zero modifiers are dropped, since this kind has none.
    g.addEffect(32, 0, 0, 0, 0, 0, 0, DefaultLocation, QPointF(0.9, 0.8), DefaultLocation, DefaultLocation, QColor(), false);
    const QVariantMap second = *g.effectDictionaryAtIndex(2);
    EXPECT_EQ(pointFromString(second.value("location1").toString()), QPointF(0.9, 0.8));
    EXPECT_EQ(pointFromString(second.value("location0").toString()), QPointF(0, 1));
    EXPECT_FALSE(second.contains("modifier0"));

    addDefaultEffect(g, 3);
    const QVariantMap tint = *g.effectDictionaryAtIndex(3);
    EXPECT_EQ(tint.value("modifier0").toLongLong(), 30);
    EXPECT_EQ(Archiver::unarchiveColor(tint.value("colorData").toByteArray()), QColor::fromRgbF(1, 0, 0));
}

TEST(GraphicEffects, TheCutOutMasksReplaceAnExternalMask)
{
    // Kinds 33 and 34 remove the external mask when they are added, while 35 leaves it alone. A
    // fresh graphic for each kind keeps one result from affecting the next.
    for (qint64 kind : {33, 34, 35}) {
        ProbeGraphic g;
        g.setImage(filled(QSize(2, 2), Qt::white), ASGraphic::FillImage);
        g.setImage(filled(QSize(2, 2), Qt::gray), ASGraphic::ExternalMaskImage);
        addDefaultEffect(g, kind);
        EXPECT_EQ(g.imageOfType(ASGraphic::ExternalMaskImage).isNull(), kind != 35) << kind;
    }
}

// Adds nothing of its own; it gives these tests a suite name, while the placed graphic and its
// undo manager come from the base.
class GraphicEffectsOnPage : public GraphicOnPageTest
{
};

TEST_F(GraphicEffectsOnPage, UndoingAnAddRemovesItAndTellsTheInspector)
{
    // The effect is added without notifying and before the log is attached, so the single
    // notification counted below comes from the undo itself.
    addDefaultEffect(*graphic, 2, QColor(), false);
    GraphicNotificationLog log(graphic.get());
    undo->undo();
    EXPECT_EQ(graphic->numEffects(), 0);
    EXPECT_EQ(log.count(QStringLiteral("ASUpdateUtilityWindowsForSelection")), 1);
}

TEST_F(GraphicEffectsOnPage, UndoingARemovalPutsTheEffectBackWhereItWas)
{
    for (qint64 kind : {2, 16, 7})
        addDefaultEffect(*graphic, kind);
    const QVariantMap twirl = *graphic->effectDictionaryAtIndex(1);
    // Forgets the three additions, so that the one undo below reverses the removal and nothing
    // else.
    undo->removeAllActions();
    // Takes out the middle effect, because one put back at the end of the list would then show up
    // as a wrong order.
    graphic->removeEffectAtIndex(1, false);
    EXPECT_EQ(effectKinds(*graphic), (QList<qint64>{2, 7}));
    undo->undo();
    EXPECT_EQ(effectKinds(*graphic), (QList<qint64>{2, 16, 7}));
    EXPECT_EQ(*graphic->effectDictionaryAtIndex(1), twirl);
    // The filters come back beside their effects.
    EXPECT_EQ(graphic->effectFilterSubarrayAtIndex(1)->first()->name(), "TwirlDistortion");
    // The filter groups run parallel to the effects. If only the dictionary came back, index 2
    // would no longer lead to the filter of kind 7.
    EXPECT_EQ(graphic->effectFilterSubarrayAtIndex(2)->first()->name(), "EdgeWork");
    undo->redo();
    EXPECT_EQ(effectKinds(*graphic), (QList<qint64>{2, 7}));
}

TEST(GraphicEffects, FindingAndCopyingEffects)
{
    ProbeGraphic source;
    for (qint64 kind : {2, 7, 16, 7, 16})
        addDefaultEffect(source, kind);
    // The search gives the last match: kind 7 stands at 1 and 3, and the answer is 3. A kind that
    // is absent gives -1, and an index past the end gives a null pointer.
    EXPECT_EQ(source.indexOfEffect(7), 3);
    EXPECT_EQ(source.indexOfEffect(9), -1);
    EXPECT_EQ(source.effectDictionaryAtIndex(5), nullptr);

    ProbeGraphic target;
    addDefaultEffect(target, 2);
    addDefaultEffect(target, 7);
    // Kinds the target held before the call are skipped, so 2 and both 7s stay out. The check is
    // not repeated against effects just copied, which is why both 16s arrive.
    target.copyImageEffectsFromGraphic(source);
    EXPECT_EQ(effectKinds(target), (QList<qint64>{2, 7, 16, 16}));
    // Copying from itself must neither double the effects nor run on over a list that grows as it
    // is read.
    target.copyImageEffectsFromGraphic(target);  // nothing new in itself
    EXPECT_EQ(target.numEffects(), 4);
}

}  // namespace
