// The Favorites store on small libraries: a fresh file, the order of items as files and graphics are
// added, removed and moved, the files it refuses, the three kinds of item and how they come back as
// graphics, thumbnails, and a file that cannot be opened or saved.
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASImage.h"
#include "ASLibraryModel.h"
#include "ASRectangle.h"
#include "Alert.h"
#include "AlbumoraResources.h"
#include "FavoritesLibraryStore.h"
#include "PostScriptConverter.h"
#include "TempHome.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using namespace ASLibraryModel;

// The page size handed to graphicsForObject. The limits expected in FittingTest come from it:
// ninety percent of 600 × 800 is 540 × 720, so a change here changes those numbers too.
const QSizeF Page(600, 800);

// A file that cannot be opened gives an empty array, the same as a file with nothing in it.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives each test a support folder, where the store keeps its file, and a separate folder for the
// pictures it adds. Stores made one after the other in a test share that support folder, so a
// second store reads back what the first one saved.
class FavoritesLibraryStoreTest : public TempHomeTest
{
protected:
    // The base class comes first because homePath() is used below. The two context paths are set
    // once the Scope exists and before a test makes its store, whose file lies under
    // ASApplicationSupportPath.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        initAlbumoraResources();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        m_unexpectedAlerts = std::make_unique<ScriptedAlerts>();  // nothing here may wait for a person
        m_support = homePath() + QStringLiteral("/support");
        m_files = homePath() + QStringLiteral("/files");
        QDir().mkpath(m_support);
        QDir().mkpath(m_files);
        ASApplicationContext::current().ASApplicationSupportPath = m_support;
        ASApplicationContext::current().ASTemporaryFilesPath = homePath() + QStringLiteral("/tmp/");
    }
    // Undoes SetUp in reverse: the alerts and the context scope go before the base class takes its
    // own set-up down.
    void TearDown() override
    {
        m_unexpectedAlerts.reset();
        m_scope.reset();
        TempHomeTest::TearDown();
    }

    // A picture file of the given size in the files folder.
    QString picture(const QString &name, int w = 40, int h = 30, const QColor &colour = Qt::red)
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = m_files + QLatin1Char('/') + name;
        // Without a format argument QImage takes the format from the file's extension, so "b.jpg"
        // is written as a real JPEG and a name without a known image extension fails here. A
        // second picture of the same name overwrites the first.
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Writes the same few bytes whatever the extension, so it also serves for a file that is named
    // like a picture but cannot be read as one.
    QString textFile(const QString &name)
    {
        const QString path = m_files + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        return path;
    }
    // Loading the collections of a fresh store is what brings the default collection and its
    // category into being, so tests can start with this call. "First" follows the sorted order of
    // the collection names and may mean another collection once more have been added. With nothing
    // loaded, value(0) gives a null record.
    RecordPtr firstCategory(ASLibraryStore &store)
    {
        return ASLibraryStore::categoriesOfCollection(store.loadCollections().value(0)).value(0);
    }
    // Joins each name with its stored index, as in "o1@1", so one comparison checks the order of
    // the items and also that their indexes run from 0 without gaps or repeats.
    static QStringList namesInOrder(const RecordPtr &category)
    {
        QStringList names;
        for (const RecordPtr &object : ASLibraryStore::objectsOfCategory(category))
            names << QStringLiteral("%1@%2").arg(object->text(Object::name)).arg(object->integer(Object::index));
        return names;
    }
    // A category holding pictures named "o0" … "o<n-1>" at indexes 0 … n-1.
    RecordPtr categoryOf(ASLibraryStore &store, int n)
    {
        QStringList paths;
        for (int i = 0; i < n; ++i)
            paths << picture(QStringLiteral("o%1.png").arg(i));
        const RecordPtr category = firstCategory(store);
        // The third argument chooses between a copy of the file (true) and a link to its path
        // (false); the last is the index the first new item gets. The items here are links, named
        // after their files without the extension.
        store.addImageFiles(paths, category, false, 0);
        // Saved at once, so that a test starts with no pending changes and a later rollback comes
        // back to exactly these items.
        EXPECT_TRUE(store.saveChanges());
        return category;
    }

    std::unique_ptr<ASApplicationContext::Scope> m_scope;
    // Stays in place for the whole test. A test that expects alerts makes a ScriptedAlerts of its
    // own and counts on that one.
    std::unique_ptr<ScriptedAlerts> m_unexpectedAlerts;
    QString m_support;
    QString m_files;
};

TEST_F(FavoritesLibraryStoreTest, AFreshFileHoldsTheDefaultCollectionAndIsImportedOnce)
{
    {
        // The inner block destroys this store before the next one opens the same file, so what the
        // second store finds must have come from disk.
        FavoritesLibraryStore store;
        EXPECT_EQ(store.libraryPath(), m_support + QStringLiteral("/Favorites"));
        const QList<RecordPtr> collections = store.loadCollections();
        ASSERT_EQ(collections.size(), 1);
        EXPECT_EQ(collections.first()->text(Collection::name), QStringLiteral("My Favorites"));
        const QList<RecordPtr> categories = ASLibraryStore::categoriesOfCollection(collections.first());
        ASSERT_EQ(categories.size(), 1);
        EXPECT_EQ(categories.first()->text(Category::name), QStringLiteral("Standard"));
        EXPECT_TRUE(ASLibraryStore::objectsOfCategory(categories.first()).isEmpty());
        EXPECT_TRUE(store.importOldLibrariesPending());
        EXPECT_TRUE(store.importOldLibraries(1.0));  // no old library: the default collection is saved
    }
    FavoritesLibraryStore again;
    EXPECT_EQ(again.loadCollections().size(), 1);
    // The first store object is gone, so the finished import must be recorded in the file itself;
    // otherwise each start would import again.
    EXPECT_FALSE(again.importOldLibrariesPending());
}

TEST_F(FavoritesLibraryStoreTest, CollectionsSortIgnoringCaseAndTheLastOneRemovedIsReplacedByTheDefault)
{
    FavoritesLibraryStore store;
    store.loadCollections();
    store.addCollectionWithName(QStringLiteral("beach"));
    // A null name is replaced by "New Collection", which the sorted list below expects.
    store.addCollectionWithName(QString());
    ASSERT_TRUE(store.saveChanges());
    QStringList names;
    for (const RecordPtr &c : store.loadCollections())
        names << c->text(Collection::name);
    // The lower-case "beach" comes first because case is ignored. A plain comparison of character
    // codes would put it last, as capitals sort before small letters.
    EXPECT_EQ(names, (QStringList{QStringLiteral("beach"), QStringLiteral("My Favorites"), QStringLiteral("New Collection")}));

    // Puts two saved items into the first category, so that removing the collections has items to
    // take along and the count of zero below means something.
    const RecordPtr category = categoryOf(store, 2);
    for (const RecordPtr &c : store.loadCollections())
        store.removeCollection(c);
    ASSERT_TRUE(store.saveChanges());
    // Loading after the last collection is gone creates the default one again, as with a fresh
    // file.
    const QList<RecordPtr> left = store.loadCollections();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first()->text(Collection::name), QStringLiteral("My Favorites"));
    EXPECT_TRUE(ASLibraryStore::objectsOfCategory(firstCategory(store)).isEmpty());
    // The removed collections took their categories and items with them.
    EXPECT_EQ(store.store()->fetch(StoreFetchRequest(ObjectEntity)).records.size(), 0);
    // The one category left belongs to the new default collection; the old ones are gone with
    // their collections.
    EXPECT_EQ(store.store()->fetch(StoreFetchRequest(CategoryEntity)).records.size(), 1);
}

TEST_F(FavoritesLibraryStoreTest, FilesAddedAtACellMoveTheLaterItemsUpAndShowBeforeSaving)
{
    FavoritesLibraryStore store;
    const RecordPtr category = categoryOf(store, 5);
    const QStringList added{picture(QStringLiteral("a.png")), picture(QStringLiteral("b.jpg")), picture(QStringLiteral("c.png"))};
    // Three files at index 2 push the later items up by three: o2 goes from 2 to 5 and o4 from 4
    // to 7, while o0 and o1 stay.
    EXPECT_EQ(store.addImageFiles(added, category, true, 2).objects.size(), 3);
    // Not saved yet: the listing sees the pending items.
    const ASLibraryStore::LoadedObjects loaded = store.loadObjects(category);
    EXPECT_EQ(loaded.names, (QStringList{"o0", "o1", "a", "b", "c", "o2", "o3", "o4"}));
    EXPECT_EQ(loaded.thumbnails.size(), 8);
    EXPECT_EQ(namesInOrder(category),
              (QStringList{"o0@0", "o1@1", "a@2", "b@3", "c@4", "o2@5", "o3@6", "o4@7"}));
}

struct SkippedCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // just letters, digits and underscores, as GoogleTest requires.
    const char *name;
    QStringList files;  // "*.txt" are not pictures
    QStringList added;
    QString message;    // empty: no alert
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of the
// struct. Without it a failing case would be printed as raw bytes rather than by name.
void PrintTo(const SkippedCase &c, std::ostream *os) { *os << c.name; }

class SkippedFilesTest : public FavoritesLibraryStoreTest, public ::testing::WithParamInterface<SkippedCase>
{
};

TEST_P(SkippedFilesTest, OnlyPicturesAreAddedAndTheRestAreReportedOnce)
{
    const SkippedCase &c = GetParam();
    FavoritesLibraryStore store;
    const RecordPtr category = categoryOf(store, 2);
    QStringList paths;
    // The comparison of extensions is case-sensitive, which the cases use: "b.jpg" becomes a real
    // picture, while "fake.JpG" gets the text bytes and has to be refused for its content.
    for (const QString &file : c.files)
        paths << (file.endsWith(QLatin1String(".txt")) || file.endsWith(QLatin1String(".JpG")) ? textFile(file) : picture(file));
    // Made after the category is filled, so it counts the alerts of the mixed batch alone.
    ScriptedAlerts alerts;
    const ASLibraryStore::AddedFiles result = store.addImageFiles(paths, category, true, 1);
    // Skipped files are counted even when others were added: in SeveralOfSeveral four files with
    // one picture give 3.
    EXPECT_EQ(result.skipped, c.files.size() - c.added.size());
    QStringList expected{"o0@0"};
    // The batch goes in at index 1, between o0 and o1, and refused files leave no hole. For
    // SeveralOfSeveral the list is o0@0, a@1, o1@2; with nothing added, o1 keeps index 1.
    for (qsizetype i = 0; i < c.added.size(); ++i)
        expected << QStringLiteral("%1@%2").arg(c.added.at(i)).arg(i + 1);
    expected << QStringLiteral("o1@%1").arg(c.added.size() + 1);
    EXPECT_EQ(namesInOrder(category), expected);
    if (c.message.isEmpty()) {
        EXPECT_TRUE(alerts.shown().isEmpty());
    } else {
        // An ASSERT rather than an EXPECT, because the next lines take the first alert of the list
        // and there must be one.
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("Skipped File(s)"));
        EXPECT_EQ(alerts.shown().first().informativeText, c.message);
    }
}

// The wording depends on two numbers, how many files were chosen and how many were refused: one
// file alone, one of several, or several with their count. Each form has a case, and a batch
// without refusals shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Files, SkippedFilesTest,
    ::testing::Values(
        SkippedCase{"OneNonImageAlone", {"notes.txt"}, {},
                    "The selected file couldn't be loaded because it doesn't appear to be a valid image file."},
        SkippedCase{"OneOfSeveral", {"a.png", "notes.txt", "b.png"}, {"a", "b"},
                    "One of the selected files was skipped because it doesn't appear to be a valid image file."},
        SkippedCase{"SeveralOfSeveral", {"x.txt", "a.png", "y.txt", "z.txt"}, {"a"},
                    "3 of the selected files were skipped because they don't appear to be valid image files."},
        // A picture's extension does not make a picture: bytes that do not read are skipped too.
        SkippedCase{"TextNamedLikeAPicture", {"a.png", "fake.JpG"}, {"a"},
                    "One of the selected files was skipped because it doesn't appear to be a valid image file."},
        SkippedCase{"AllPictures", {"a.png", "b.jpg"}, {"a", "b"}, {}}),
    [](const ::testing::TestParamInfo<SkippedCase> &info) { return std::string(info.param.name); });

TEST_F(FavoritesLibraryStoreTest, ACopiedEpsIsStoredAsPdfAndALinkedOneAsItsPathOnly)
{
    // Storing an EPS as PDF needs the converter, so without it the test is skipped rather than
    // failed.
    if (!PostScriptConverter::isAvailable())
        GTEST_SKIP() << "Ghostscript is not installed";
    const QString eps = m_files + QStringLiteral("/box.eps");
    ASSERT_TRUE(QFile::copy(testDataPath(QStringLiteral("eps/box.eps")), eps));
    ScriptedAlerts alerts;
    FavoritesLibraryStore store;
    const RecordPtr category = firstCategory(store);
    // The same file is added twice, first as a copy and then as a link, so the differences checked
    // below come from the copy argument alone.
    const RecordPtr copied = store.addImageFiles({eps}, category, true, 0).objects.value(0);
    const RecordPtr linked = store.addImageFiles({eps}, category, false, 1).objects.value(0);
    ASSERT_TRUE(copied && linked);
    ASSERT_TRUE(store.saveChanges());
    EXPECT_TRUE(alerts.shown().isEmpty());

    EXPECT_EQ(copied->integer(Object::type), CopiedImageFile);
    EXPECT_EQ(copied->text(Object::name), QStringLiteral("box"));
    ASSERT_TRUE(copied->related(Object::objectData));
    EXPECT_TRUE(copied->related(Object::objectData)->bytes(ObjectData::imageData).startsWith("%PDF-"));
    EXPECT_FALSE(copied->bytes(Object::thumbnail).isEmpty());

    // The link keeps the path of the EPS itself: nothing is converted, and there is no data record
    // beside the item.
    EXPECT_EQ(linked->integer(Object::type), LinkedImageFile);
    EXPECT_EQ(linked->text(Object::filePath), eps);
    EXPECT_FALSE(linked->related(Object::objectData));

    // The copy comes back as a PDF file of its own in the temporary folder.
    const GraphicList back = store.graphicsForObject(copied, Page);
    ASSERT_EQ(back.size(), 1);
    const QString rebuilt = back.first()->imageFilePathOfType(ASGraphic::FillImage);
    EXPECT_TRUE(rebuilt.startsWith(ASApplicationContext::current().ASTemporaryFilesPath));
    EXPECT_TRUE(rebuilt.endsWith(QLatin1String(".pdf")));
}

TEST_F(FavoritesLibraryStoreTest, RebuiltImageFilesGetNewNamesAndNeverReplaceAFile)
{
    FavoritesLibraryStore store;
    const RecordPtr object = store.addImageFiles({picture(QStringLiteral("a.png"))}, firstCategory(store), true, 0).objects.value(0);
    ASSERT_TRUE(object);
    const QString first = store.graphicsForObject(object, Page).value(0)->imageFilePathOfType(ASGraphic::FillImage);
    const QString second = store.graphicsForObject(object, Page).value(0)->imageFilePathOfType(ASGraphic::FillImage);
    // Each call writes a file of its own. Two graphics made from one item therefore never share a
    // file, and changing or deleting one leaves the other as it was.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.endsWith(QLatin1String(".png"))) << first.toStdString();
    EXPECT_EQ(fileBytes(first), fileBytes(second));
    // Equal to the source byte for byte: the copy holds the file as it was, not a picture decoded
    // and encoded again.
    EXPECT_EQ(fileBytes(first), fileBytes(m_files + QStringLiteral("/a.png")));
}

TEST_F(FavoritesLibraryStoreTest, ALinkedFileThatIsGoneGivesNoGraphics)
{
    FavoritesLibraryStore store;
    const QString path = picture(QStringLiteral("gone.png"));
    const RecordPtr object = store.addImageFiles({path}, firstCategory(store), false, 0).objects.value(0);
    ASSERT_TRUE(object);
    // Shows that the link works while the file is there, so the empty result further down can be
    // put down to its removal.
    EXPECT_EQ(store.graphicsForObject(object, Page).size(), 1);
    QFile::remove(path);
    EXPECT_TRUE(store.graphicsForObject(object, Page).isEmpty());
}

struct FitCase {
    const char *name;
    int w, h;
    QSizeF expected;
};
void PrintTo(const FitCase &c, std::ostream *os) { *os << c.name; }

class FittingTest : public FavoritesLibraryStoreTest, public ::testing::WithParamInterface<FitCase>
{
};

// The scale is the smaller of 540 / width and 720 / height, applied to both sides so the shape is
// kept. 1200 × 600 gives 0.45 and so 540 × 270; 300 × 1600 also gives 0.45 and so 135 × 720. An
// image that fits the page, such as 100 × 50, is not enlarged.
TEST_P(FittingTest, ImagesLargerThanThePageComeBackAtNinetyPercentOfIt)
{
    const FitCase &c = GetParam();
    FavoritesLibraryStore store;
    const RecordPtr category = firstCategory(store);
    const QString path = picture(QStringLiteral("p.png"), c.w, c.h);
    // A copied item is rebuilt from stored bytes and a linked one from its path, so both ways have
    // to arrive at the same size. The flag is printed on failure to tell which of them did not.
    for (bool copy : {true, false}) {
        const RecordPtr object = store.addImageFiles({path}, category, copy, 0).objects.value(0);
        ASSERT_TRUE(object);
        const GraphicList graphics = store.graphicsForObject(object, Page);
        ASSERT_EQ(graphics.size(), 1);
        const QRectF bounds = graphics.first()->bounds();
        EXPECT_EQ(bounds.topLeft(), QPointF(0, 0));
        EXPECT_NEAR(bounds.width(), c.expected.width(), 1e-6) << copy;
        EXPECT_NEAR(bounds.height(), c.expected.height(), 1e-6) << copy;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FittingTest,
                         ::testing::Values(FitCase{"WiderThanThePage", 1200, 600, QSizeF(540, 270)},
                                           FitCase{"TallerThanThePage", 300, 1600, QSizeF(135, 720)},
                                           FitCase{"SmallerKeepsItsSize", 100, 50, QSizeF(100, 50)}),
                         [](const ::testing::TestParamInfo<FitCase> &info) { return std::string(info.param.name); });

TEST(LibraryThumbnailTest, LargePicturesAreCentredInOneHundredTwentySquareAndSmallOnesAreTheirOwn)
{
    // The longer side decides the scale: 120 / 300 is 0.4, which makes the picture 120 × 60 and
    // leaves 30 transparent rows above and below. The sampled rows 28 and 31, and 88 and 91, lie
    // just either side of the two edges, so a picture placed a few rows off is noticed.
    QImage wide(300, 150, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::blue);
    const QImage thumbnail = ASLibraryStore::thumbnailFromImage(wide);
    ASSERT_EQ(thumbnail.size(), QSize(120, 120));
    // Drawn at 120 × 60 from (0, 30): transparent above and below, the picture between.
    for (const auto &[x, y, alpha] : {std::tuple{60, 10, 0}, {60, 28, 0}, {60, 31, 255}, {1, 60, 255}, {118, 88, 255},
                                      {60, 91, 0}, {60, 110, 0}})
        EXPECT_EQ(qAlpha(thumbnail.pixel(x, y)), alpha) << x << "," << y;

    // Both sides are under 120, so the image comes back as it is, neither enlarged nor padded to a
    // square. The comparison is of size and pixels.
    QImage small(100, 50, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::green);
    EXPECT_EQ(ASLibraryStore::thumbnailFromImage(small), small);
}

struct MoveCase {
    const char *name;
    // Both are indexes in the list as it stands before the move. The target names the item to be
    // put before, so it may equal the number of items, which means after the last.
    qsizetype from, to;
    QStringList order;
};
void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.name; }

class RemovingAndMovingTest : public FavoritesLibraryStoreTest, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(RemovingAndMovingTest, ItemsMoveBeforeTheItemThatWasAtTheTarget)
{
    const MoveCase &c = GetParam();
    FavoritesLibraryStore store;
    const RecordPtr category = categoryOf(store, 5);
    // Changes the stored indexes of the records in the list it is given; the category is read
    // afresh below to see the outcome.
    EXPECT_TRUE(ASLibraryStore::moveObject(store.loadObjects(category).objects, c.from, c.to));
    ASSERT_TRUE(store.saveChanges());
    EXPECT_EQ(namesInOrder(category), c.order);
}

// A move towards the end lands one below its target, because taking the item out shifts the rest
// down: 0 to 3 ends at index 2. A move towards the start lands on the target itself, as 4 to 1
// does.
INSTANTIATE_TEST_SUITE_P(Moves, RemovingAndMovingTest,
                         ::testing::Values(MoveCase{"FirstToThree", 0, 3, {"o1@0", "o2@1", "o0@2", "o3@3", "o4@4"}},
                                           MoveCase{"LastToOne", 4, 1, {"o0@0", "o4@1", "o1@2", "o2@3", "o3@4"}},
                                           MoveCase{"FirstAfterTheLast", 0, 5, {"o1@0", "o2@1", "o3@2", "o4@3", "o0@4"}}),
                         [](const ::testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.name); });

TEST_F(FavoritesLibraryStoreTest, MovingOntoItselfOrJustBeforeTheNextChangesNothing)
{
    FavoritesLibraryStore store;
    const RecordPtr category = categoryOf(store, 3);
    const QList<RecordPtr> objects = store.loadObjects(category).objects;
    EXPECT_FALSE(ASLibraryStore::moveObject(objects, 1, 1));
    EXPECT_FALSE(ASLibraryStore::moveObject(objects, 1, 2));
    // An index beyond the end of the three items is refused, not cut down to the end. Like the two
    // moves that would leave the order as it is, it returns false and leaves nothing to save.
    EXPECT_FALSE(ASLibraryStore::moveObject(objects, 1, 7));
    EXPECT_FALSE(store.store()->hasChanges());
}

TEST_F(FavoritesLibraryStoreTest, RemovingTheSecondOfFourClosesTheGap)
{
    FavoritesLibraryStore store;
    const RecordPtr category = categoryOf(store, 4);
    store.removeObject(store.loadObjects(category).objects.at(1));
    ASSERT_TRUE(store.saveChanges());
    // The items after the removed one move down by one: o2 from 2 to 1 and o3 from 3 to 2.
    EXPECT_EQ(namesInOrder(category), (QStringList{"o0@0", "o2@1", "o3@2"}));
}

TEST_F(FavoritesLibraryStoreTest, ItemsWithoutAThumbnailAreRemovedWhenTheirCategoryIsLoaded)
{
    FavoritesLibraryStore store;
    const RecordPtr category = categoryOf(store, 5);
    const QList<RecordPtr> objects = ASLibraryStore::objectsOfCategory(category);
    // Two kinds of unusable thumbnail: none at all here, and bytes that are no image on the next
    // line.
    objects.at(1)->setValue(Object::thumbnail, QByteArray());
    objects.at(3)->setValue(Object::thumbnail, QByteArray("not a png"));
    ASSERT_TRUE(store.saveChanges());
    EXPECT_EQ(store.loadObjects(category).names, (QStringList{"o0", "o2", "o4"}));
    // Loading a category saves the removals it makes, so nothing is left pending although the test
    // has not called saveChanges again.
    EXPECT_FALSE(store.store()->hasChanges());
    EXPECT_EQ(namesInOrder(category), (QStringList{"o0@0", "o2@1", "o4@2"}));

    // Listed for a grid, which decodes only what it shows, the thumbnails' headers decide: data that
    // is no PNG, or a PNG cut short before its size, goes the same way.
    const QList<RecordPtr> left = ASLibraryStore::objectsOfCategory(category);
    left.at(1)->setValue(Object::thumbnail, QByteArray("not a png"));
    // The length is given because the literal contains zero bytes; without it the array would end
    // at the first of them, after the eight bytes of the PNG signature, and the start of the
    // header would be lost.
    left.at(2)->setValue(Object::thumbnail, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    ASSERT_TRUE(store.saveChanges());
    // With false the thumbnails are not decoded: the list of images stays empty and the raw data
    // is handed over instead, to be decoded one by one with thumbnailFromData.
    const ASLibraryStore::LoadedObjects listed = store.loadObjects(category, false);
    EXPECT_EQ(listed.names, QStringList{"o0"});
    EXPECT_TRUE(listed.thumbnails.isEmpty());
    ASSERT_EQ(listed.thumbnailData.size(), 1);
    EXPECT_FALSE(ASLibraryStore::thumbnailFromData(listed.thumbnailData.first()).isNull());
    EXPECT_EQ(namesInOrder(category), QStringList{"o0@0"});
}

// The store file as a read-only library opens it: the items it has and nothing changed.
class ReadOnlyFavorites : public FavoritesLibraryStore
{
public:
    // Takes effect because the file is opened after construction; a virtual call from the base
    // class's constructor would not reach this override.
    ObjectStore::Options storeOptions() const override
    {
        ObjectStore::Options options;
        options.readOnly = true;
        return options;
    }
};

TEST_F(FavoritesLibraryStoreTest, AReadOnlyLibraryShowsItemsWithThumbnailsAndRemovesNothing)
{
    {
        FavoritesLibraryStore store;
        const RecordPtr category = categoryOf(store, 3);
        // Emptied and saved without calling loadObjects afterwards, since on a writable store that
        // would already remove the item.
        ASLibraryStore::objectsOfCategory(category).at(1)->setValue(Object::thumbnail, QByteArray());
        ASSERT_TRUE(store.saveChanges());
    }
    const QByteArray before = fileBytes(m_support + QStringLiteral("/Favorites"));
    ReadOnlyFavorites store;
    EXPECT_EQ(store.loadObjects(firstCategory(store)).names, (QStringList{"o0", "o2"}));
    // The item without a thumbnail is left out of the listing but remains in the file, which has
    // not changed by a byte.
    EXPECT_EQ(fileBytes(m_support + QStringLiteral("/Favorites")), before);
}

TEST_F(FavoritesLibraryStoreTest, AFileThatCannotBeOpenedIsLeftUntouchedAndReportedOnce)
{
    const QString path = m_support + QStringLiteral("/Favorites");
    {
        // The block closes the file, so the bytes are written out before they are read for
        // comparison and before the store tries to open it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const QByteArray before = fileBytes(path);
    ScriptedAlerts alerts;
    FavoritesLibraryStore store;
    // The first use fails and shows the alert. The calls after it fail quietly with false or an
    // empty result, which is why one alert is expected in the end.
    EXPECT_TRUE(store.loadCollections().isEmpty());
    EXPECT_FALSE(store.addCollectionWithName(QStringLiteral("x")));
    EXPECT_FALSE(store.saveChanges());
    EXPECT_TRUE(store.loadObjects(RecordPtr()).objects.isEmpty());
    EXPECT_EQ(alerts.shown().size(), 1);
    // Nothing is offered for import when the file could not be opened, and the file is not
    // replaced by a fresh one either.
    EXPECT_FALSE(store.importOldLibrariesPending());
    EXPECT_EQ(fileBytes(path), before);
}

// A store that gives up quickly on a lock another connection holds.
class ImpatientFavorites : public FavoritesLibraryStore
{
public:
    ObjectStore::Options storeOptions() const override
    {
        ObjectStore::Options options;
        // Keeps the test short: the save below meets a lock that is not released until it has
        // returned, so it would wait out the full timeout whatever its length.
        options.busyTimeoutMs = 20;
        return options;
    }
};

TEST_F(FavoritesLibraryStoreTest, AFailedSaveRollsBackAndIsReported)
{
    ImpatientFavorites store;
    const RecordPtr category = categoryOf(store, 2);
    // Left unsaved, with o0 and o1 moved up to make room at index 0, so the rollback has both a
    // new item and changed indexes to undo.
    store.addImageFiles({picture(QStringLiteral("new.png"))}, category, true, 0);
    {
        // A second connection to the same file, under a name of its own so that it does not
        // replace another. It lives in this block because Qt wants the database and query objects
        // gone before removeDatabase is called.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("favorites-lock"));
        other.setDatabaseName(store.libraryPath());
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        // Holds the file against other connections until the ROLLBACK, so the save cannot get its
        // write lock.
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ScriptedAlerts alerts;
        EXPECT_FALSE(store.saveChanges());
        EXPECT_EQ(alerts.shown().size(), 1);
        lock.exec(QStringLiteral("ROLLBACK"));
        lock.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("favorites-lock"));
    // The pending item is gone and the other two have their old indexes again: memory agrees with
    // the file, and the failed changes are not tried again with the next save.
    EXPECT_EQ(namesInOrder(category), (QStringList{"o0@0", "o1@1"}));
    EXPECT_FALSE(store.store()->hasChanges());
}

TEST_F(FavoritesLibraryStoreTest, GraphicsAreOneItemEachOrOneForAGroupWithNoFileForMembersWithout)
{
    FavoritesLibraryStore store;
    const RecordPtr category = categoryOf(store, 1);
    auto photo = std::make_shared<ASImage>();
    photo->setImageFilePath(picture(QStringLiteral("photo.png"), 20, 10), true, false, ASGraphic::FillImage);
    photo->setBounds(QRectF(10, 10, 20, 10));
    auto square = std::make_shared<ASRectangle>();
    square->setBounds(QRectF(40, 10, 30, 30));

    // One item per graphic, each at the insertion point in turn.
    const QList<RecordPtr> single = store.addGraphics({photo, square}, category, false, 0, 1.0);
    ASSERT_EQ(single.size(), 2);
    EXPECT_EQ(single.at(0)->related(Object::objectData)->bytes(ObjectData::imageData), fileBytes(m_files + "/photo.png"));
    // A graphic without an image file has a data record all the same, with its image bytes left
    // empty.
    EXPECT_TRUE(single.at(1)->related(Object::objectData)->bytes(ObjectData::imageData).isEmpty());

    // A group: its first graphic is a group member.
    square->setIsGrouped(true);
    // The square is put first because the first graphic decides; the photo is not marked as
    // grouped and still goes into the same item.
    const QList<RecordPtr> grouped = store.addGraphics({square, photo}, category, false, 3, 1.0);
    ASSERT_EQ(grouped.size(), 1);
    ASSERT_TRUE(store.saveChanges());
    // Items made from graphics have empty names. The photo and the square went in at index 0 and
    // pushed o0 to 2, and the group followed at 3.
    EXPECT_EQ(namesInOrder(category), (QStringList{"@0", "@1", "o0@2", "@3"}));
    const RecordPtr group = grouped.first();
    EXPECT_EQ(group->integer(Object::type), Graphics);
    const QImage thumbnail = QImage::fromData(group->bytes(Object::thumbnail), "PNG");
    EXPECT_FALSE(thumbnail.isNull());
    const QVariantList entries = ASLibraryStore::imageFileArrayForData(group->related(Object::objectData)->bytes(ObjectData::imageData));
    // One entry for each member, in the order of the group. The text "No File" holds the place of
    // a member without a file, so the bytes that follow still belong to the right graphic.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).toString(), QStringLiteral("No File"));
    EXPECT_EQ(entries.at(1).toByteArray(), fileBytes(m_files + "/photo.png"));

    // Back as graphics: the member with a file gets a copy of it of its own, the other none.
    QFile::remove(m_files + "/photo.png");
    const GraphicList back = store.graphicsForObject(group, Page);
    ASSERT_EQ(back.size(), 2);
    EXPECT_TRUE(back.at(0)->imageFilePathOfType(ASGraphic::FillImage).isEmpty());
    const QString restored = back.at(1)->imageFilePathOfType(ASGraphic::FillImage);
    EXPECT_TRUE(restored.startsWith(ASApplicationContext::current().ASTemporaryFilesPath));
    EXPECT_EQ(back.at(1)->imageOfType(ASGraphic::FillImage).size(), QSize(20, 10));
    EXPECT_EQ(back.at(1)->bounds(), QRectF(10, 10, 20, 10));
}

TEST_F(FavoritesLibraryStoreTest, KitPaperIsStoredAsGraphicsAndComesBackWithItsImageType)
{
    FavoritesLibraryStore store;
    auto paper = std::make_shared<ASImage>();
    paper->setImageFilePath(picture(QStringLiteral("paper.png"), 30, 30), true, false, ASGraphic::FillImage);
    paper->setBounds(QRectF(0, 0, 30, 30));
    // Has to be set before the graphic is added, as the item keeps the state of that moment.
    paper->setSpecialImageType(9);
    const RecordPtr object = store.addGraphics({paper}, firstCategory(store), false, 0, 1.0).value(0);
    ASSERT_TRUE(object);
    // Although it is a single image, it is stored in the form used for groups, which brings back
    // the graphic with its properties and not just its picture.
    EXPECT_EQ(object->integer(Object::type), Graphics);
    const GraphicList back = store.graphicsForObject(object, Page);
    ASSERT_EQ(back.size(), 1);
    auto *image = dynamic_cast<ASImage *>(back.first().get());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->specialImageType(), 9);
    EXPECT_FALSE(image->imageOfType(ASGraphic::FillImage).isNull());
}

TEST_F(FavoritesLibraryStoreTest, TheOldLibrarysFirstPageBecomesItemsOfTheFirstCategory)
{
    {
        ASDocument old;
        auto a = std::make_shared<ASRectangle>();
        a->setBounds(QRectF(10, 10, 50, 40));
        auto b = std::make_shared<ASRectangle>();
        b->setBounds(QRectF(100, 10, 20, 20));
        old.insertGraphic(a, 0, 0, 0);
        // Inserted at index 1, after the first rectangle, which fixes the order in which the two
        // items are expected.
        old.insertGraphic(b, 1, 0, 0);
        QDir().mkpath(m_support + QStringLiteral("/Shapes"));
        QString error;
        ASSERT_TRUE(old.saveToFile(FavoritesLibraryStore::oldLibraryPath(), QStringLiteral("Albumora Format"), &error)) << error.toStdString();
    }
    {
        FavoritesLibraryStore store;
        // Loading first creates the default collection, so the import has a category to put the
        // items in.
        store.loadCollections();
        ASSERT_TRUE(store.importOldLibrariesPending());
        ASSERT_TRUE(store.importOldLibraries(1.0));
    }
    // A new store on the same file: the import has saved its items itself, without a call to
    // saveChanges.
    FavoritesLibraryStore store;
    const QList<RecordPtr> objects = store.loadObjects(firstCategory(store)).objects;
    ASSERT_EQ(objects.size(), 2);
    // The rectangles come back where they stood on the old page, whereas items made from picture
    // files are placed at (0, 0).
    EXPECT_EQ(store.graphicsForObject(objects.at(0), Page).value(0)->bounds(), QRectF(10, 10, 50, 40));
    EXPECT_EQ(store.graphicsForObject(objects.at(1), Page).value(0)->bounds(), QRectF(100, 10, 20, 20));
}

}  // namespace
