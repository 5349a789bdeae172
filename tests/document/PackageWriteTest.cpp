// Writing a page package: its entries, the contents' keys and number forms, the author record and the
// comments, the image files, and a save, reopen and save again that gives the same contents.
#include "PackageFixture.h"

#include "ASTextArea.h"
#include "FakeWindowHost.h"
#include "Archiver.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "PlistDictionary.h"
#include "StringForms.h"

#include <QImageReader>
#include <QLocale>
#include <QRegularExpression>

namespace {

// Adds to the shared fixture the means to size a page, to write a package by hand without going
// through a save, and to measure an image file. Most checks work on what a save left on disk:
// snapshot() gives the package's entries by relative path, contentsOf() gives its parsed contents,
// and a second ASDocument reads the package back so that nothing held in memory can stand in for
// what was stored.
class PackageWriteTest : public PackageFixture
{
protected:
    // Starts from the default dimension info, so keys not named here keep their defaults. The
    // label gets the same size as the page, and isPageSpread is added only for a spread.
    void setPageSize(double width, double height, bool spread)
    {
        QVariantMap info = ASDocument::defaultDimensionInfo();
        info[QStringLiteral("pageWidth")] = width;
        info[QStringLiteral("pageHeight")] = height;
        info[QStringLiteral("labelWidth")] = width;
        info[QStringLiteral("labelHeight")] = height;
        if (spread)
            info[QStringLiteral("isPageSpread")] = true;
        doc->setDimensionInfo(info);
    }

    // A package written by hand, as an older version or another machine would have left it.
    QString writePackage(const QString &name, const QVariantMap &contents, const QStringList &pictures = {})
    {
        const QString package = path(name);
        // The checks in this helper are EXPECT and not ASSERT because it returns a value: a
        // failing ASSERT returns without one, which compiles only in a void function.
        EXPECT_TRUE(QDir().mkpath(package));
        QFile file(package + QStringLiteral("/Contents.zemrad"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PropertyList::writeOldStyle(contents));
        // Closing flushes the contents to disk before a test reads the package.
        file.close();
        for (const QString &picture : pictures)
            writePicture(name + QLatin1Char('/') + picture, Qt::green);
        return package;
    }

    // Asks the reader for the size without decoding the picture. A missing or unreadable file
    // gives an invalid size, which fails against the sizes expected here.
    static QSize imageSize(const QString &file) { return QImageReader(file).size(); }
};

struct PreviewCase {
    const char *name;
    double width, height;
    bool spread;
    QSize preview, thumbnail;
};

TEST_F(PackageWriteTest, ANewPageHoldsExactlyTheListedEntriesWithPreviewsAtTheirSizes)
{
    // The thumbnail is limited by its height of 120, and its width follows: 1728 x 864 is scaled
    // by 120/864 to 240 x 120, and 300 x 600 by 120/600 to 60 x 120. A page already lower than 120
    // is not enlarged, so 100 x 50 stays as it is.
    const PreviewCase cases[] = {
        {"square page", 864, 864, false, QSize(864, 864), QSize(120, 120)},
        {"spread", 1728, 864, true, QSize(1728, 864), QSize(240, 120)},
        {"tall page", 300, 600, false, QSize(300, 600), QSize(60, 120)},
        {"page smaller than the thumbnail", 100, 50, false, QSize(100, 50), QSize(100, 50)},
    };
    for (const PreviewCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so no size or spread flag carries over. The window is a
        // local of the loop body and is gone before the next round replaces the document it
        // showed.
        doc = std::make_unique<ASDocument>();
        FakeWindowHost window;  // previews are the page as its window shows it
        window.show(doc.get());
        setPageSize(c.width, c.height, c.spread);
        const QString package = path(QString::fromLatin1(c.name) + QStringLiteral(".albumora"));
        ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();

        const QMap<QString, QByteArray> entries = snapshot(package);
        // The keys of a QMap come sorted, so the expected list must be in ascending order;
        // Preview.jpg stands before Preview120.jpg because a point sorts before a digit. Comparing
        // the whole list also catches an entry too many. The QuickLook folder counts as an entry
        // of its own.
        EXPECT_EQ(entries.keys(), (QStringList{"Contents.zemrad", "Preview.jpg", "Preview120.jpg", "QuickLook",
                                               "QuickLook/Preview.jpg", "QuickLook/Thumbnail.jpg", "Spotlight"}));
        // snapshot() reports a link as "link:" and its target. The target is relative to the
        // QuickLook folder, so it still resolves after the package is moved. Both links lead to
        // the full preview, which is why Thumbnail.jpg is measured below at the preview's size and
        // not at the small one.
        EXPECT_EQ(entries.value("QuickLook/Preview.jpg"), QByteArray("link:../Preview.jpg"));
        EXPECT_EQ(entries.value("QuickLook/Thumbnail.jpg"), QByteArray("link:../Preview.jpg"));
        EXPECT_EQ(imageSize(package + "/Preview.jpg"), c.preview);
        EXPECT_EQ(imageSize(package + "/Preview120.jpg"), c.thumbnail);
        EXPECT_EQ(imageSize(package + "/QuickLook/Thumbnail.jpg"), c.preview);  // the link resolves
        // A page without text still gets its Spotlight entry, which reads as an empty dictionary.
        EXPECT_EQ(PropertyList::readXml(entries.value("Spotlight")).toMap(), QVariantMap());
        EXPECT_TRUE(leftovers(homePath()).isEmpty());
    }
}

TEST_F(PackageWriteTest, ThePreviewShowsThePageDrawnOnWhite)
{
    FakeWindowHost window;
    window.show(doc.get());
    setPageSize(200, 100, false);
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc));
    const QImage preview(package + "/Preview.jpg");
    // Stops here on a file that did not load, since a null image has no pixel to ask for.
    ASSERT_FALSE(preview.isNull());
    const QColor corner = preview.pixelColor(5, 5);
    // JPEG is lossy, so white may come back slightly off 255; the limit leaves room for that.
    EXPECT_GT(corner.red(), 245);
    EXPECT_GT(corner.green(), 245);
    EXPECT_GT(corner.blue(), 245);
}

// The document is not shown in a window here, unlike in the two tests above. The save must still
// succeed and write the contents; it is only the pictures made from the window that are missing.
TEST_F(PackageWriteTest, APageWithNoWindowIsSavedWithoutPreviews)
{
    setPageSize(200, 100, false);
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc));
    const QMap<QString, QByteArray> entries = snapshot(package);
    EXPECT_TRUE(entries.contains("Contents.zemrad"));
    EXPECT_FALSE(entries.contains("Preview.jpg"));
    EXPECT_FALSE(entries.contains("Preview120.jpg"));
}

TEST_F(PackageWriteTest, EachGraphicsKeysComeInTheOrderTheGraphicWritesThem)
{
    GraphicPtr g = graphicAt(QRectF(10, 20, 30, 40));
    g->setImageFilePath(writePicture("Pictures/p.png"), false, false, ASGraphic::FillImage);
    addGraphic(g);
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc));
    // The order is looked for in the raw text because a parsed QVariantMap sorts its keys and
    // would hide it.
    QFile contents(package + "/Contents.zemrad");
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(contents.readAll());
    // indexOf gives -1 for a key that is not found. Starting from -1 with a strict comparison
    // makes a missing first key fail as well.
    qsizetype last = -1;
    const QStringList keys = g->propertyListRepresentation().keys();
    // Keeps the loop below from passing with few or no keys to look for.
    ASSERT_GT(keys.size(), 10);
    for (const QString &key : keys) {
        // The line break and tabs tie the match to the start of an entry, so a key that is the
        // tail of a longer one is not taken for it. The quotes are optional because the old-style
        // form puts them only around keys that need them.
        const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("\\n\\t+\"?") + QRegularExpression::escape(key) + QStringLiteral("\"? = ")));
        ASSERT_GT(at, last) << key.toStdString();
        last = at;
    }
}

TEST_F(PackageWriteTest, ThePrintSettingsSurviveASaveAndADamagedRecordKeepsThem)
{
    PrintSettings settings;
    settings.paperName = QStringLiteral("A4");
    settings.paperSize = QSizeF(595, 842);
    settings.orientation = PrintSettings::Landscape;
    // The four margins all differ, so two of them swapped on the way to disk or back would show.
    settings.leftMargin = 10;
    settings.topMargin = 20;
    settings.rightMargin = 30;
    settings.bottomMargin = 40;
    settings.resolution = 600;
    doc->ourSetPrintInfo(settings);
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc));
    ASDocument reopened;
    ASSERT_TRUE(reopened.readFromFile(package, "Albumora Format", nullptr));
    EXPECT_EQ(reopened.printInfo(), settings);

    // Values no printer could take are not taken; the others are.
    const QVariantMap damaged{{"PaperName", "Tabloid"}, {"PaperWidth", -5}, {"PaperHeight", 1e300},
                              {"Orientation", 7}, {"LeftMargin", 12}, {"Resolution", 0}};
    // The second argument supplies whatever the record lacks or has refused. Width -5, height
    // 1e300, orientation 7 and resolution 0 fall back to 595, 842, Landscape and 600. The three
    // margins not in the record stay 20, 30 and 40. Only the paper name and the left margin of 12
    // are taken.
    const PrintSettings read = PrintSettings::fromArchived(Archiver::archive(damaged), settings);
    PrintSettings expected = settings;
    expected.paperName = QStringLiteral("Tabloid");
    expected.leftMargin = 12;
    EXPECT_EQ(read, expected);
    // Bytes that cannot be unarchived give back the fallback settings whole.
    EXPECT_EQ(PrintSettings::fromArchived(QByteArray("not an archive"), settings), settings);
}

TEST_F(PackageWriteTest, ContentsThatAreNoDictionaryAreRefusedWithAReason)
{
    // An array, a string and a data value: each is a well-formed old-style property list, so it is
    // the kind of the outermost value that must be refused, not its syntax.
    for (const QByteArray &data : {QByteArray("(a, b)"), QByteArray("\"just a string\""), QByteArray("<00ff>")}) {
        QString error;
        EXPECT_FALSE(doc->loadDataRepresentation(data, "Albumora Format", &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("The page's contents are damaged: "))) << error.toStdString();
        // The message has to go on after the fixed opening, so an empty reason fails.
        EXPECT_GT(error.size(), QStringLiteral("The page's contents are damaged: ").size()) << error.toStdString();
    }
}

TEST_F(PackageWriteTest, ContentsKeysComeInTheirOrderWithTheirNumberFormsInAnyLocale)
{
    // A default-constructed QLocale takes the default in force at that moment, so this holds the
    // one to put back after the save.
    const QLocale previous;
    // German writes a decimal comma, so a number formatted through the default locale would come
    // out as 0,500000 and fail the check on the transparency below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // GraphicsList nests pages, then layers, then graphics: here one page with two empty layers.
    // The background is named by a path from elsewhere, while the picture itself lies in the
    // package under its last component; the save is expected to write the bare name.
    const QString source = writePackage("old.albumora", {
        {"GraphicsList", QVariantList{QVariant(QVariantList{QVariantList{}, QVariantList{}})}},
        {"BackgroundImageName", "/somewhere/else/bg.png"},
        {"BackgroundImageScaling", "3"},
        {"BackgroundImageTransparency", "0.5"},
        {"HasBackgroundPlaceholder", "YES"},
        {"BackgroundPlaceholderLabel", "Drop a paper here"},
        {"BackgroundPlaceholderLabelPosition", "4"},
        {"BackgroundPlaceholderPatternIndex", "2"},
    }, {"bg.png"});
    ASSERT_TRUE(doc->readFromFile(source, "Albumora Format", nullptr));
    doc->setFileName(source);
    doc->setProjectDescription({{"project", "Summer"}});
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    QLocale::setDefault(previous);

    QFile file(package + "/Contents.zemrad");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    const QStringList order{"GraphicsList", "DocumentVersion", "PrintInfo", "DimensionInfo", "BackgroundImageName",
                            "BackgroundImageScaling", "BackgroundImageTransparency", "BackgroundColor",
                            "DrawBackgroundColor", "PrintBackgroundColor", "HasBackgroundPlaceholder",
                            "BackgroundPlaceholderLabel", "BackgroundPlaceholderLabelPosition",
                            "BackgroundPlaceholderLabelIsVertical", "BackgroundPlaceholderColor",
                            "BackgroundPlaceholderPatternIndex", "BackgroundPlaceholderLabelColor",
                            "ProjectDescription", "Label Repeat Count", "LayerNameArray", "LayerVisibilityArray",
                            "SelectedLayerIndex", "ASDownsampledImageDPI"};
    qsizetype last = -1;
    for (const QString &key : order) {
        // Exactly one tab matches the entries of the outermost dictionary and not those nested
        // deeper, such as the ones inside DimensionInfo. A key with spaces, like Label Repeat
        // Count, needs the optional quotes.
        const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("\n\t\"?%1\"? = ").arg(QRegularExpression::escape(key))));
        EXPECT_GT(at, last) << key;
        last = at;
    }
    const QVariantMap contents = contentsOf(package);
    EXPECT_EQ(contents.value("DocumentVersion"), QVariant("5301"));
    EXPECT_EQ(contents.value("BackgroundImageName"), QVariant("bg.png"));
    EXPECT_EQ(contents.value("BackgroundImageScaling"), QVariant("3"));
    // The transparency is written with six decimals and a point, so 0.5 becomes 0.500000, while
    // the scaling and the positions stay whole numbers.
    EXPECT_EQ(contents.value("BackgroundImageTransparency"), QVariant("0.500000"));
    EXPECT_EQ(contents.value("BackgroundPlaceholderLabelPosition"), QVariant("4"));
    EXPECT_EQ(contents.value("Label Repeat Count"), QVariant("1"));
    EXPECT_EQ(contents.value("SelectedLayerIndex"), QVariant("1"));
    // The resolution is written as a whole number, with any fraction cut off by the cast.
    EXPECT_EQ(contents.value("ASDownsampledImageDPI"), QVariant(QString::number(qint64(appContext().ASImageDisplayDPI))));
    // The source package had no DimensionInfo, so this is the default page width, written without
    // decimals.
    EXPECT_EQ(contents.value("DimensionInfo").toMap().value("pageWidth"), QVariant("612"));
    // Layer names and visibility are stored as archived data and not as plain lists, so they are
    // unarchived before comparing. The source named no layers, so the names come from the document
    // itself and both layers are visible.
    EXPECT_EQ(Archiver::unarchive(contents.value("LayerNameArray").toByteArray()),
              QVariant(QVariantList{doc->layerNameAtIndex(0), doc->layerNameAtIndex(1)}));
    EXPECT_EQ(Archiver::unarchive(contents.value("LayerVisibilityArray").toByteArray()), QVariant(QVariantList{true, true}));
    // The background file was taken over from the package it was read from.
    EXPECT_TRUE(QFileInfo(package + "/bg.png").isFile());
}

TEST_F(PackageWriteTest, BackgroundKeysAreLeftOutWithoutABackground)
{
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc));
    const QVariantMap contents = contentsOf(package);
    for (const char *key : {"BackgroundImageName", "BackgroundImageScaling", "BackgroundImageTransparency",
                            "HasBackgroundPlaceholder", "BackgroundPlaceholderLabel", "ProjectDescription"})
        EXPECT_FALSE(contents.contains(QLatin1String(key))) << key;
    // The background colour and its switch are written even when there is no background picture:
    // the switch as NO, and the colour as red for an untouched document.
    EXPECT_EQ(contents.value("DrawBackgroundColor"), QVariant("NO"));
    EXPECT_EQ(Archiver::unarchiveColor(contents.value("BackgroundColor").toByteArray()), QColor(Qt::red));
}

TEST_F(PackageWriteTest, SpotlightCarriesTheTextOfTextBoxesAndShapesInTreeOrder)
{
    // The graphics are made from a class name, as they are when a page is read. ASShape casts to
    // ASTextArea too, so a shape can carry text.
    auto box = std::dynamic_pointer_cast<ASTextArea>(ASGraphic::graphicWithPropertyListRepresentation({{"Class", "ASTextArea"}}));
    auto shape = std::dynamic_pointer_cast<ASTextArea>(ASGraphic::graphicWithPropertyListRepresentation({{"Class", "ASShape"}}));
    auto empty = std::dynamic_pointer_cast<ASTextArea>(ASGraphic::graphicWithPropertyListRepresentation({{"Class", "ASShape"}}));
    ASSERT_TRUE(box && shape && empty);
    // A vertical tab cannot stand in XML; the metadata goes without it rather than failing the save.
    box->setContents(QStringLiteral("Hello\vthere"));
    shape->setContents(QStringLiteral("Beach"));
    addGraphic(box, 0);
    addGraphic(shape, 1);
    addGraphic(empty, 1);
    addGraphic(graphicAt(QRectF(0, 0, 4, 4)), 1);
    const QString package = path("text.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    const QVariantMap metadata = PropertyList::readXml(snapshot(package).value("Spotlight")).toMap();
    // A space follows each text, including the last: "Hello\vthere" loses its vertical tab and
    // gives "Hellothere ", then "Beach " is added. The shape without text and the graphic from
    // graphicAt() add nothing, not even a space. The box comes first because it is on layer 0.
    EXPECT_EQ(metadata, (QVariantMap{{"kMDItemTextContent", "Hellothere Beach "}}));
}

struct AuthorCase {
    const char *name;
    QString author, url;
    // May hold zero bytes. The last case passes the length, 11, because a C string would end after
    // the first three characters.
    QByteArray picture;
    // Whether the package is expected to have an Author file.
    bool written;
};

TEST_F(PackageWriteTest, TheAuthorRecordIsWrittenWhenANameOrAddressIsGivenAndReadsBack)
{
    // QString() is null, while an empty literal is empty but not null, and the cases depend on the
    // difference. A name with a null address writes no record, the same name with an empty address
    // does, and two empty strings do not.
    const AuthorCase cases[] = {
        {"nothing set", QString(), QString(), {}, false},
        {"empty name and address", QStringLiteral(""), QStringLiteral(""), {}, false},
        {"name without an address", QStringLiteral("Ann"), QString(), {}, false},
        {"name, empty address", QStringLiteral("Ann"), QStringLiteral(""), {}, true},
        {"name, address and picture", QStringLiteral("Ann Other"), QStringLiteral("https://example.org/ann"),
         QByteArray("II*\0picture", 11), true},
    };
    int n = 0;
    for (const AuthorCase &c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<ASDocument>();
        doc->setAuthorName(c.author);
        doc->setAuthorURL(c.url);
        doc->setAuthorPictureData(c.picture);
        const QString package = path(QStringLiteral("author%1.albumora").arg(++n));
        ASSERT_TRUE(saveAs(package, *doc));
        ASSERT_EQ(QFileInfo(package + "/Author").isFile(), c.written);
        if (!c.written)
            continue;
        const QVariantMap record = Archiver::unarchive(snapshot(package).value("Author")).toMap();
        // The picture key is left out of the record when there is no picture, not stored empty.
        EXPECT_EQ(record.contains("AuthorPicture"), !c.picture.isEmpty());
        ASDocument reread;
        ASSERT_TRUE(reread.readFromFile(package, "Albumora Format", nullptr));
        EXPECT_EQ(reread.authorName(), c.author);
        EXPECT_EQ(reread.authorURL(), c.url);
        EXPECT_EQ(reread.authorPictureData(), c.picture);
    }
}

TEST_F(PackageWriteTest, CommentsAreStoredAsUtf8WhenThePageHasThem)
{
    // The curly apostrophe lies outside Latin-1, so only a Unicode encoding brings this text back
    // whole. The entry is compared as raw bytes: it is the plain text, with no archive or property
    // list around it.
    doc->setPageCommentsStr(QStringLiteral("Grandma’s garden, été 1998"));
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc));
    EXPECT_EQ(snapshot(package).value("Comments"), QStringLiteral("Grandma’s garden, été 1998").toUtf8());
    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(package, "Albumora Format", nullptr));
    EXPECT_EQ(reread.pageCommentsStr(), doc->pageCommentsStr());
}

TEST_F(PackageWriteTest, ImageFilesAreCopiedInUnderTimeStampNamesOnceAndTakenOverLater)
{
    const QString picture = writePicture("Pictures/beach.png", Qt::yellow);
    const QString mask = writePicture("Pictures/mask.png", Qt::white);
    GraphicPtr first = graphicAt(QRectF(10, 10, 50, 40));
    GraphicPtr second = graphicAt(QRectF(80, 10, 50, 40));
    GraphicPtr lost = graphicAt(QRectF(10, 80, 50, 40));
    first->setImageFilePath(picture, false, false, ASGraphic::FillImage);
    first->setImageFilePath(mask, false, false, ASGraphic::ObjectMaskImage);
    second->setImageFilePath(picture, false, false, ASGraphic::FillImage);
    lost->setImageFilePath(path("Pictures/gone.jpg"), false, false, ASGraphic::FillImage);
    for (const GraphicPtr &g : {first, second, lost})
        addGraphic(g);

    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    // Digits, a point, exactly six digits and the extension of the source. The pattern is anchored
    // at both ends, so a path with a folder in it does not match.
    const QRegularExpression stamp(QStringLiteral("^\\d+\\.\\d{6}\\.(png|jpg)$"));
    // The save changes the live graphics as well: the path that pointed to the source picture is
    // now the bare name inside the package.
    const QString fill = first->imageFilePathOfType(ASGraphic::FillImage);
    EXPECT_TRUE(stamp.match(fill).hasMatch()) << fill;
    EXPECT_EQ(second->imageFilePathOfType(ASGraphic::FillImage), fill);  // one copy for one source
    const QString maskName = first->imageFilePathOfType(ASGraphic::ObjectMaskImage);
    EXPECT_TRUE(stamp.match(maskName).hasMatch()) << maskName;
    // The unreadable file gets a name of its own all the same, and no file.
    const QString lostName = lost->imageFilePathOfType(ASGraphic::FillImage);
    EXPECT_TRUE(stamp.match(lostName).hasMatch()) << lostName;
    EXPECT_NE(lostName, fill);

    QMap<QString, QByteArray> entries = snapshot(package);
    QFile source(picture);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The same bytes as the source, so the picture is copied and not encoded again.
    EXPECT_EQ(entries.value(fill), source.readAll());
    EXPECT_TRUE(entries.contains(maskName));
    EXPECT_FALSE(entries.contains(lostName));

    // The second save finds the files in the package it replaces and keeps their names.
    QFile::remove(picture);
    doc->setPageCommentsStr(QStringLiteral("again"));
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();
    // Only the last component is compared, so a folder in front of the name makes no difference.
    EXPECT_EQ(lastPathComponent(first->imageFilePathOfType(ASGraphic::FillImage)), fill);
    // entries still holds the first save, so this compares the picture's bytes across the two
    // saves.
    EXPECT_EQ(snapshot(package).value(fill), entries.value(fill));
}

TEST_F(PackageWriteTest, SavingReopeningAndSavingAgainGivesTheSameContents)
{
    FakeWindowHost window;
    window.show(doc.get());
    // A page read from a package that has a background, then given graphics of every kind so far.
    const QString original = writePackage("original.albumora", {
        {"GraphicsList", QVariantList{QVariant(QVariantList{QVariantList{}, QVariantList{}})}},
        {"BackgroundImageName", "bg.png"},
        {"BackgroundImageScaling", "2"},
        {"BackgroundImageTransparency", "0.75"},
        {"DrawBackgroundColor", "YES"},
    }, {"bg.png"});
    ASSERT_TRUE(doc->readFromFile(original, "Albumora Format", nullptr));
    doc->setFileName(original);
    const QString picture = writePicture("Pictures/beach.png", Qt::yellow);
    GraphicPtr filled = graphicAt(QRectF(10, 20, 100, 80));
    filled->setFillColor(QColor(10, 200, 30));
    // Fractions such as this one pass through the written number forms. If writing rounds a value,
    // reading it and writing it again must give the same text.
    filled->setStrokeLineWidth(2.346);
    filled->setRotation(12.5);
    filled->setImageFilePath(picture, false, false, ASGraphic::FillImage);
    GraphicPtr plain = graphicAt(QRectF(200, 40, 30, 30));
    plain->setPlaceholderPatternIndex(3);
    addGraphic(filled, 1);
    addGraphic(plain, 0);
    // The third layer, at index 2. The page added below therefore brings three lists, one for each
    // layer.
    doc->insertLayerWithName(QStringLiteral("Captions"), 2);
    // One graphic of every class there is, on a page of its own.
    GraphicList everyKind;
    int made = 0;
    for (const char *name : {"ASGraphic", "ASImage", "ASTextArea", "ASShape", "ASLine", "ASCurvedLine",
                             "ASModifiedShape", "ASRoundedRect", "ASReverseRoundedRect", "ASOneRoundCorner",
                             "ASTwoRoundCorner", "ASTwoRoundCorner2", "ASReverseTwoRoundCorner", "ASThreeRoundCorner",
                             "ASPolygon", "ASCross", "ASStarPolygon", "ASArcEndRect", "ASGear", "ASWedge",
                             "ASIsocelesTrapezoid", "ASArrowHead", "ASArrow", "ASCircle", "ASRectangle", "ASTriangle",
                             "ASRightTriangle", "ASSemiCircle", "ASStar", "ASDiamond", "ASCloud", "ASFlowDocument",
                             "ASSpeechBubble"}) {
        // The bounds shift by 5 for each graphic made: the third one built starts at x = 10 + 5 *
        // 2 = 20.
        const GraphicPtr graphic = ASGraphic::graphicWithPropertyListRepresentation(
            {{"Class", QString::fromLatin1(name)}, {"Bounds", stringFromRect(QRectF(10 + 5 * made, 20, 40, 30))}});
        if (!graphic)
            continue;  // not built yet
        // Counts only the graphics that were built, so the later check on the layer's size holds
        // however many classes are skipped.
        ++made;
        // Each graphic gets its own red value. With the 33 names listed it reaches at most 231;
        // from 37 on, made * 7 would pass 255 and the colour would be invalid.
        graphic->setFillColor(QColor(made * 7, 100, 200));
        graphic->setStrokeLineWidth(0.5 * made);
        graphic->setRotation(3.3 * made);
        // Words and pictures held only in memory: what a dictionary is made from beyond plain numbers.
        if (auto *text = dynamic_cast<ASTextArea *>(graphic.get()); text && made % 3 == 0)
            text->setContents(QStringLiteral("Words of box %1, été").arg(made));
        if (made % 5 == 0) {
            QImage picture(6, 4, QImage::Format_RGB32);
            picture.fill(QColor(made, 2 * made, 3 * made));
            // This picture has no file path. The count of entries at the end shows that such
            // pictures add no file to the package.
            graphic->setImage(picture, ASGraphic::FillImage);
        }
        everyKind.append(graphic);
    }
    // More than one piece of a large page, which is put into words on several threads.
    ASSERT_GT(made, 16);
    // One list for each layer of the new second page: nothing on layer 0, every kind on layer 1
    // and a single graphic on layer 2. That is why the size is checked further down at page 1,
    // layer 1.
    doc->addPageWithGraphics({GraphicList(), everyKind, GraphicList{graphicAt(QRectF(1, 2, 3, 4))}});
    doc->showLayerAtIndex(0, false);
    // The selected layer and the repeat count of 4 differ from the 1 that a page without these
    // settings saves, so a value lost on the way would show.
    doc->setSelectedLayerIndex(2);
    doc->setLabelRepeatCount(4);
    doc->setProjectDescription({{"theme", "Beach"}, {"pages", "12"}});
    doc->setAuthorName(QStringLiteral("Ann"));
    doc->setAuthorURL(QStringLiteral("https://example.org"));
    doc->setPageCommentsStr(QStringLiteral("Summer"));

    const QString first = path("first.albumora");
    ASSERT_TRUE(saveAs(first, *doc)) << doc->lastError();
    ASDocument reopened;
    ASSERT_TRUE(reopened.readFromFile(first, "Albumora Format", nullptr));
    reopened.setFileName(first);
    const QString second = path("second.albumora");
    ASSERT_TRUE(saveAs(second, reopened)) << reopened.lastError();

    const QVariantMap before = contentsOf(first);
    const QVariantMap after = contentsOf(second);
    // Two empty dictionaries would be equal too, so the comparison below means something only once
    // this holds.
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(before, after);
    ASSERT_EQ(before.value("GraphicsList").toList().size(), 2);
    EXPECT_EQ(before.value("GraphicsList").toList().at(1).toList().at(1).toList().size(), made);
    EXPECT_EQ(reopened.layerCount(), 3);
    EXPECT_EQ(reopened.selectedLayerIndex(), 2);
    EXPECT_FALSE(reopened.layerAtIndexIsVisible(0));
    EXPECT_EQ(reopened.labelRepeatCount(), 4);
    EXPECT_EQ(reopened.projectDescription(), doc->projectDescription());

    // The same files under the same names, the images and the background taken over unchanged.
    QMap<QString, QByteArray> a = snapshot(first);
    QMap<QString, QByteArray> b = snapshot(second);
    // The first document has a window and the reopened one has none, so only the first package
    // holds previews. They are taken out of both maps before the two are compared.
    for (const char *derived : {"Preview.jpg", "Preview120.jpg"}) {
        EXPECT_TRUE(a.contains(QLatin1String(derived)));
        a.remove(QLatin1String(derived));
        b.remove(QLatin1String(derived));
    }
    // Compares names and raw bytes of every remaining entry, so the contents must match in key
    // order and number forms too, which the comparison of parsed dictionaries above cannot show.
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.contains("bg.png"));
    EXPECT_EQ(a.size(), 9);  // contents, bg.png, the picture, author, comments, QuickLook ×3, Spotlight

    // The save makes each graphic's dictionary only as it writes it: the contents are, byte for byte,
    // what the whole dictionary of the page, every graphic's made first, is written as.
    PlistDictionary whole{{QStringLiteral("GraphicsList"), PagePackageFormat::graphicsListForPages(reopened.graphicsArray(), true)}};
    reopened.addAuxiliaryDocumentInfoToDict(whole);
    ASSERT_TRUE(b.contains("Contents.zemrad"));
    EXPECT_EQ(b.value("Contents.zemrad").toStdString(), PropertyList::writeOldStyle(QVariant::fromValue(whole)).toStdString());
}

} // namespace
