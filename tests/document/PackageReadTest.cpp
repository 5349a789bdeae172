// Reading a page package: the older "GraphicsList" forms, the change count after reading, damaged
// packages, and stored paths that must not lead outside the package.
#include "PackageFixture.h"

#include "Archiver.h"

namespace {

// Each test puts a package on disk, or takes one from the test data, reads it into a document and
// looks at what came out. Page structure is compared as short strings of layer sizes, so a graphic
// that lands on the wrong layer shows up as a plain text difference.
class PackageReadTest : public PackageFixture
{
protected:
    // Makes a package that holds only its contents file, written straight from the given
    // dictionary, so a test can store states without going through a save. The checks are EXPECT,
    // not ASSERT, because ASSERT returns without a value and cannot be used in a function that
    // returns one. The file closes as it goes out of scope, so its bytes are on disk before the
    // caller reads the package.
    QString writePackage(const QString &name, const QVariantMap &contents)
    {
        const QString package = path(name);
        EXPECT_TRUE(QDir().mkpath(package));
        QFile file(package + QStringLiteral("/Contents.zemrad"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PropertyList::writeOldStyle(contents));
        return package;
    }

    static QVariantMap graphic(const QString &bounds)
    {
        return {{"Class", "ASGraphic"}, {"Bounds", bounds}};
    }

    // "0 2" for a page with an empty layer 0 and two graphics on layer 1.
    static QString layerSizes(const ASDocument::Layers &layers)
    {
        QStringList sizes;
        for (const GraphicList &layer : layers)
            sizes << QString::number(layer.size());
        return sizes.join(QLatin1Char(' '));
    }
};

// One row per stored fixture. The number of strings in the list is also the number of pages
// expected, so a page lost or added fails the comparison.
struct LegacyCase {
    const char *fixture;
    QStringList pages;  // layer sizes of each page
};

TEST_F(PackageReadTest, OlderGraphicsListFormsLoadAsPagesOfLayers)
{
    const LegacyCase cases[] = {
        // A flat list goes above an empty layer 0; entries without a known class are left out.
        {"packages/one-level.albumora", {"0 2"}},
        // Pages of graphics: an empty layer 0 and the page's graphics on layer 1, an empty first page too.
        {"packages/two-level.albumora", {"0 0", "0 2"}},
    };
    for (const LegacyCase &c : cases) {
        SCOPED_TRACE(c.fixture);
        ASDocument page;
        QString error;
        ASSERT_TRUE(page.readFromFile(testDataPath(QString::fromLatin1(c.fixture)), "Albumora Format", &error)) << error;
        QStringList pages;
        for (const ASDocument::Layers &layers : page.graphicsArray())
            pages << layerSizes(layers);
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(page.layerCount(), 2);
    }
}

TEST_F(PackageReadTest, TheOneLevelFixtureKeepsOrderBoundsAndFindsItsImageInsideThePackage)
{
    const QString package = testDataPath("packages/one-level.albumora");
    ASSERT_TRUE(doc->readFromFile(package, "Albumora Format", nullptr));
    // Taking the layer with value(1) gives an empty list if the page has no layer 1, so a wrong
    // structure fails the size check below instead of stopping the program on a bad index.
    const GraphicList graphics = doc->graphicsOnPage(0).value(1);
    ASSERT_EQ(graphics.size(), 2);
    EXPECT_EQ(graphics.at(0)->bounds(), QRectF(10, 20, 30, 40));
    EXPECT_EQ(graphics.at(1)->bounds(), QRectF(50, 60, 70, 80));
    EXPECT_EQ(graphics.at(1)->imageFilePathOfType(ASGraphic::FillImage), package + "/holiday.png");
    // The path alone would match even if the file were unreadable; the size of 4 by 3 shows that
    // the picture was really loaded.
    EXPECT_EQ(graphics.at(1)->imageOfType(ASGraphic::FillImage).size(), QSize(4, 3));
    EXPECT_EQ(doc->documentSize(), QSizeF(864, 864));
    EXPECT_TRUE(doc->drawBackgroundColor());
    for (const GraphicPtr &g : graphics)
        EXPECT_EQ(g->document(), doc.get());
}

// Lists of graphics and lists of layers nest alike, so an entry has to be looked at to tell them
// apart. Here the first page starts with a graphic, not a list, and its single graphic goes to
// layer 1, giving "0 1". The empty third page has no entry to tell by and still gets both layers.
TEST_F(PackageReadTest, PagesOfGraphicsAreToldByTheFirstEntries)
{
    const QString package = writePackage("two.albumora", {{"GraphicsList", QVariantList{
        QVariantList{graphic("{{0, 0}, {1, 1}}")},
        QVariantList{graphic("{{0, 0}, {2, 2}}"), graphic("{{0, 0}, {3, 3}}")},
        QVariantList{},
    }}});
    ASSERT_TRUE(doc->readFromFile(package, "Albumora Format", nullptr));
    ASSERT_EQ(doc->numPages(), 3);
    EXPECT_EQ(layerSizes(doc->graphicsOnPage(0)), QStringLiteral("0 1"));
    EXPECT_EQ(layerSizes(doc->graphicsOnPage(1)), QStringLiteral("0 2"));
    EXPECT_EQ(layerSizes(doc->graphicsOnPage(2)), QStringLiteral("0 0"));
}

TEST_F(PackageReadTest, AnEmptyGraphicsListGivesOneBlankPageWithEveryLayer)
{
    const QString package = writePackage("empty.albumora", {{"GraphicsList", QVariantList{}}});
    ASSERT_TRUE(doc->readFromFile(package, "Albumora Format", nullptr));
    ASSERT_EQ(doc->numPages(), 1);
    EXPECT_EQ(layerSizes(doc->graphicsOnPage(0)), QStringLiteral("0 0"));
    // New graphics go to the selected layer, which must exist on the page.
    doc->insertGraphic(graphicAt(QRectF(0, 0, 5, 5)), 0, int(doc->selectedLayerIndex()), 0);
    EXPECT_EQ(layerSizes(doc->graphicsOnPage(0)), QStringLiteral("0 1"));
}

TEST_F(PackageReadTest, LayerListsAreMadeToAgreeWithThePages)
{
    // The inner list is wrapped in QVariant by hand: a braced list whose one element is itself a
    // list can be taken as a copy of it, which would lose a level of nesting. The page stores two
    // layers, against three names, two visibility flags and a selected index of 99.
    const QString package = writePackage("layers.albumora", {
        {"GraphicsList", QVariantList{QVariant(QVariantList{QVariantList{}, QVariantList{graphic("{{0, 0}, {1, 1}}")}})}},
        {"LayerNameArray", Archiver::archive(QStringList{"Back", "Middle", "Front"})},
        {"LayerVisibilityArray", Archiver::archive(QVariantList{true, false})},
        {"SelectedLayerIndex", "99"},
    });
    ASSERT_TRUE(doc->readFromFile(package, "Albumora Format", nullptr));
    EXPECT_EQ(doc->layerCount(), 3);
    EXPECT_EQ(doc->layerNameAtIndex(2), QStringLiteral("Front"));
    // The longest list wins: the page grows from two layers to three to match the names. The third
    // layer has no stored flag and counts as visible, and the index 99 is brought down to the last
    // layer, 2.
    EXPECT_EQ(doc->graphicsOnPage(0).size(), 3);
    EXPECT_FALSE(doc->layerAtIndexIsVisible(1));
    EXPECT_TRUE(doc->layerAtIndexIsVisible(2));
    EXPECT_EQ(doc->layerCount(), 3);  // the visibility query found an entry for every layer
    EXPECT_EQ(doc->selectedLayerIndex(), 2);

    // Layer lists that do not unarchive keep the page's own.
    const QString damaged = writePackage("damaged-layers.albumora", {
        {"GraphicsList", QVariantList{}},
        {"LayerNameArray", QByteArray("not an archive")},
        {"LayerVisibilityArray", Archiver::archive(QVariantList{"YES"})},
    });
    ASDocument other;
    ASSERT_TRUE(other.readFromFile(damaged, "Albumora Format", nullptr));
    EXPECT_EQ(other.layerCount(), 2);
    EXPECT_TRUE(other.layerAtIndexIsVisible(0));
}

TEST_F(PackageReadTest, AReadPageIsUneditedOnceTheRunLoopHasPassed)
{
    // An edit first, so that the revert has a change and an undo step to clear.
    doc->insertGraphic(graphicAt(QRectF(0, 0, 5, 5)), 0, 1, 0);
    ASSERT_TRUE(doc->isDocumentEdited());
    ASSERT_TRUE(doc->revertToContentsOfFile(testDataPath("packages/two-level.albumora"), "Albumora Format", nullptr));
    runLoopPass();
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_FALSE(doc->undoManager()->canUndo());

    ASDocument page;
    // With undo grouping tied to the event loop, a group opened during the read would close only
    // when the loop runs, so the counts are checked after a pass.
    page.undoManager()->setGroupsByEvent(true);
    ASSERT_TRUE(page.readFromFile(testDataPath("packages/one-level.albumora"), "Albumora Format", nullptr));
    runLoopPass();
    EXPECT_FALSE(page.isDocumentEdited());
    EXPECT_FALSE(page.documentWasReallyChanged());
    EXPECT_EQ(page.changeCount(), 0);
    EXPECT_FALSE(page.undoManager()->canUndo());
}

struct DamagedCase {
    const char *name;
    QByteArray contents;  // null: no "Contents.zemrad" at all
};

TEST_F(PackageReadTest, ADamagedPackageIsRefusedAndTheOpenPageStaysAsItWas)
{
    // The binary case gives its length, 4, because its first byte is zero and a plain C string
    // would end there.
    const DamagedCase cases[] = {
        {"no contents", QByteArray()},
        {"not a property list", "this is not a page"},
        {"cut short", "{ GraphicsList = ( { Class = ASGraphic; "},
        {"an array at the top", "( a, b )"},
        {"binary bytes", QByteArray("\x00\x01\x02\xff", 4)},
        {"more pages than any page has", [] {
             // The lambda is called on the spot and gives 10001 empty pages. Its brackets are all
             // closed, unlike those of the case that is cut short.
             QByteArray text = "{ GraphicsList = (";
             for (int i = 0; i < 10001; ++i)
                 text += "(),";
             return text + "); }";
         }()},
    };
    // Gives the open page something to lose. The same document goes through every case, so harm
    // done by one refused read would also show in the next.
    doc->insertGraphic(graphicAt(QRectF(0, 0, 5, 5)), 0, 1, 0);
    doc->setPageCommentsStr(QStringLiteral("kept"));
    int n = 0;
    for (const DamagedCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString package = path(QStringLiteral("damaged%1.albumora").arg(++n));
        QDir().mkpath(package);
        if (!c.contents.isNull()) {
            QFile file(package + "/Contents.zemrad");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The file closes at the end of this block, before the revert below reads it.
            file.write(c.contents);
        }
        QString error;
        EXPECT_FALSE(doc->revertToContentsOfFile(package, "Albumora Format", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(layerSizes(doc->graphicsOnPage(0)), QStringLiteral("0 1"));
        EXPECT_EQ(doc->pageCommentsStr(), QStringLiteral("kept"));
    }
}

TEST_F(PackageReadTest, OnlyPageTypesAndFoldersAreRead)
{
    const QString file = path("page.albumora");
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("{ GraphicsList = (); }");
    // Closed first so that the text is on disk: the file is then refused although it has a page's
    // name and contents, because it is not a folder.
    plain.close();
    EXPECT_FALSE(doc->readFromFile(file, "Albumora Format", nullptr));
    // The same package is read successfully under another type in the next check, so the type name
    // alone is what refuses it here.
    EXPECT_FALSE(doc->readFromFile(testDataPath("packages/two-level.albumora"), "Albumora Album Format", nullptr));
    EXPECT_TRUE(doc->readFromFile(testDataPath("packages/two-level.albumora"), "Albumora Smart Page Template", nullptr));
}

TEST_F(PackageReadTest, StoredPathsNeverLeadOutsideThePackage)
{
    // Both pictures are real files outside the package, so an image that comes back null was not
    // read, rather than not there.
    const QString secret = writePicture("Private/secret.png", Qt::magenta);
    const QString background = writePicture("Private/wallpaper.png", Qt::cyan);
    const QString package = writePackage("hostile.albumora", {
        {"GraphicsList", QVariantList{QVariant(QVariantList{QVariantList{}, QVariantList{
            QVariantMap{{"Class", "ASGraphic"}, {"Bounds", "{{0, 0}, {10, 10}}"}, {"FillImageFilePath", secret}},
            QVariantMap{{"Class", "ASGraphic"}, {"Bounds", "{{0, 0}, {10, 10}}"}, {"FillImageFilePath", "../../Private/secret.png"}},
            QVariantMap{{"Class", "ASGraphic"}, {"Bounds", "{{0, 0}, {10, 10}}"}, {"ObjectMaskFilePath", "linked.png"}},
        }})}},
        {"BackgroundImageName", background},
    });
    // An entry of the package that is a link to a file elsewhere is not read either.
    ASSERT_TRUE(QFile::link(secret, package + "/linked.png"));
    ASSERT_TRUE(doc->readFromFile(package, "Albumora Format", nullptr));
    doc->setFileName(package);
    const GraphicList graphics = doc->graphicsOnPage(0).value(1);
    ASSERT_EQ(graphics.size(), 3);
    EXPECT_TRUE(graphics.at(0)->imageOfType(ASGraphic::FillImage).isNull());
    // An absolute path is cut down to its last component. The graphic still names a file, but one
    // looked for inside the package, where there is none.
    EXPECT_EQ(graphics.at(0)->imageFilePathOfType(ASGraphic::FillImage), QStringLiteral("secret.png"));
    EXPECT_TRUE(graphics.at(1)->imageOfType(ASGraphic::FillImage).isNull());
    // The stored name "linked.png" has no folder part to cut off, so the link itself has to be
    // noticed.
    EXPECT_TRUE(graphics.at(2)->imageOfType(ASGraphic::ObjectMaskImage).isNull());
    EXPECT_TRUE(doc->backgroundImage().isNull());
    EXPECT_EQ(doc->backgroundImagePath(), QStringLiteral("wallpaper.png"));

    // Nor does a save of the page copy the outside files in.
    const QString saved = path("saved.albumora");
    ASSERT_TRUE(saveAs(saved, *doc)) << doc->lastError();
    QFile secretFile(secret);
    ASSERT_TRUE(secretFile.open(QIODevice::ReadOnly));
    const QByteArray secretBytes = secretFile.readAll();
    // Comparing bytes finds the secret picture under whatever name it was copied; the check on
    // names after the loop also covers the wallpaper.
    const QMap<QString, QByteArray> entries = snapshot(saved);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        EXPECT_NE(it.value(), secretBytes) << it.key();
    EXPECT_EQ(entries.keys().filter(QStringLiteral(".png")), QStringList());
}

TEST_F(PackageReadTest, ADamagedAuthorRecordOrLargeCommentsAreSkipped)
{
    const QString package = writePackage("author.albumora", {{"GraphicsList", QVariantList{}}});
    QFile author(package + "/Author");
    ASSERT_TRUE(author.open(QIODevice::WriteOnly));
    // The space after the escape matters: without it the letters "da" would be read as more hex
    // digits.
    author.write("ALBA\x01 damaged");
    author.close();
    QFile comments(package + "/Comments");
    ASSERT_TRUE(comments.open(QIODevice::WriteOnly));
    // One byte over 16 MiB: 16 << 20 is 16777216, and one more makes 16777217.
    comments.write(QByteArray((16 << 20) + 1, 'x'));
    comments.close();
    ASSERT_TRUE(doc->readFromFile(package, "Albumora Format", nullptr));
    // The read succeeds without the two side files, and null, rather than just empty, shows that
    // neither of them supplied a value.
    EXPECT_TRUE(doc->authorName().isNull());
    EXPECT_TRUE(doc->pageCommentsStr().isNull());
}

} // namespace
