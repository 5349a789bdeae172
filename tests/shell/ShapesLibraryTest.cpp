// The Shapes library: every shape code against the shape it gives, the new shapes following the edit
// area's style at the moment of use, the library the build drew, and its files left as they were
// whatever the store is asked to do.
#include "ASAppController.h"
#include "ASApplicationContext.h"
#include "ASArrowHead.h"
#include "ASEditController.h"
#include "ASLibraryModel.h"
#include "ASLine.h"
#include "ASModifiedShape.h"
#include "ASPolygon.h"
#include "ASQuarterTurnTriangle.h"
#include "ASShapeCodeTable.h"
#include "Alert.h"
#include "AlbumoraResources.h"
#include "ObjectStore.h"
#include "ShapesLibraryStore.h"
#include "TempHome.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>

#include <ostream>
#include <sstream>

namespace {

using namespace ASLibraryModel;

// Checks the shapes store from three sides: the shape made for a code, the content of the built
// library, and the promise that its file is never changed. Shapes come from a maker function given
// to the store, which here calls the fixture's edit controller; the store then applies the set-up
// belonging to the code. Tests of codes use records that belong to no file and a store on a path
// that is never made, while tests of files work on a library in the temporary home and compare its
// bytes before and after use.
const QSizeF Page(600, 800);

// A file that cannot be opened gives an empty array, the same as an empty file, so a caller must
// rule out emptiness before comparing two results.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The angle of the classes that turn; -1 for any other.
qint64 angleOf(const ASGraphic &g)
{
    // The cast also matches classes derived from ASLine, which is why the curved line in the table
    // below has an angle to check.
    if (const auto *line = dynamic_cast<const ASLine *>(&g))
        return line->angle();
    if (const auto *triangle = dynamic_cast<const ASQuarterTurnTriangle *>(&g))
        return triangle->angle();
    if (const auto *head = dynamic_cast<const ASArrowHead *>(&g))
        return head->angle();
    return -1;
}

class ShapesLibraryFixture : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        initAlbumoraResources();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        m_unexpectedAlerts = std::make_unique<ScriptedAlerts>();  // nothing here may wait for a person
        ASApplicationContext::current().ASTemporaryFilesPath = homePath() + QStringLiteral("/tmp/");
        m_edit = std::make_unique<ASEditController>();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, so the edit controller is gone before the
        // context it was made in.
        m_edit.reset();
        m_unexpectedAlerts.reset();
        m_scope.reset();
        TempHomeTest::TearDown();
    }
    ASShapeCodeTable::ShapeMaker maker()
    {
        // The function keeps a pointer to the fixture and looks up m_edit at each call, so it must
        // not be used after TearDown has reset it.
        return [this](const QString &className, qint64 alternate) { return m_edit->createShapeOfClass(className, alternate); };
    }
    // An object of the given type, as a library item that belongs to no file.
    static RecordPtr itemOfType(qint64 type)
    {
        // The record has the library's schema but no store behind it, so a code can be tried
        // without writing a library first.
        const RecordPtr object = ObjectStore::makeTransientRecord(schema(), ObjectEntity);
        object->setValue(Object::type, type);
        return object;
    }

    std::unique_ptr<ASApplicationContext::Scope> m_scope;
    std::unique_ptr<ScriptedAlerts> m_unexpectedAlerts;
    std::unique_ptr<ASEditController> m_edit;
};

// ---- Every code

struct CodeCase {
    qint64 code;
    const char *className;  // "" when the code gives nothing
    qint64 alternate = 0;
    // -1 matches what angleOf gives for a class that does not turn, so such rows can leave it out.
    qint64 angle = -1;
    double sides = 0.0;        // the polygon's modifier 1; 0: the class's default
    double strokeWidth = 0.0;  // 0: the default style's
    qint64 arrow1 = 0;
    qint64 arrow2 = 0;
    double arrowSize = 1.0;
};

void PrintTo(const CodeCase &c, std::ostream *os)
{
    *os << c.code << ' ' << (*c.className ? c.className : "nothing");
}

// Fields are given by position, so earlier ones must be filled in to reach a later one. Code 10011
// passes alternate 0 and angle -1 just to reach its 8 sides; code 10027 reads as angle 135,
// default sides, stroke width 2, arrow types 3 and 0, and size 0.75 for both arrows. Codes 9998
// and 10038 lie one step outside the range and must give nothing.
const CodeCase CodeCases[] = {
    {9998, ""},
    {9999, "ASRectangle"},
    {10000, "ASCircle"},
    {10001, "ASLine", 0, 90},
    {10002, "ASLine", 0, 0},
    {10003, "ASLine", 0, 135},
    {10004, "ASLine", 0, 45},
    {10005, "ASTriangle", 0, 0},
    {10006, "ASTriangle", 0, 180},
    {10007, "ASTriangle", 0, 90},
    {10008, "ASTriangle", 0, 270},
    {10009, "ASDiamond"},
    {10010, "ASPolygon"},
    {10011, "ASPolygon", 0, -1, 8.0},
    {10012, "ASRoundedRect"},
    {10013, "ASRoundedRect", 1},
    {10014, "ASSemiCircle"},
    {10015, "ASWedge"},
    {10016, "ASStarPolygon", 1},
    {10017, "ASStar"},
    {10018, "ASStarPolygon"},
    {10019, "ASGear"},
    {10020, "ASCross"},
    {10021, "ASIsocelesTrapezoid"},
    {10022, "ASArcEndRect"},
    {10023, "ASFlowDocument"},
    {10024, "ASCloud"},
    {10025, "ASRightTriangle", 0, 180},
    {10026, "ASArrowHead", 0, 270},
    {10027, "ASLine", 0, 135, 0.0, 2.0, 3, 0, 0.75},
    {10028, "ASLine", 0, 135, 0.0, 2.0, 3, 3, 0.75},
    {10029, "ASArrow"},
    {10030, "ASArrow", 1},
    {10031, "ASCurvedLine", 0, 0},  // a line underneath, at its default angle
    {10032, "ASOneRoundCorner"},
    {10033, "ASTwoRoundCorner"},
    {10034, "ASTwoRoundCorner2"},
    {10035, "ASThreeRoundCorner"},
    {10036, "ASReverseTwoRoundCorner"},
    {10037, "ASReverseRoundedRect"},
    {10038, ""},
};

class ShapeCodeTest : public ShapesLibraryFixture, public ::testing::WithParamInterface<CodeCase>
{};

TEST_P(ShapeCodeTest, GivesItsShapeSetUpOrNothing)
{
    const CodeCase &c = GetParam();
    // No library exists at this path; the item's code and the maker are enough to make a shape.
    ShapesLibraryStore store(homePath() + QStringLiteral("/none"));
    store.setShapeMaker(maker());
    const GraphicList made = store.graphicsForObject(itemOfType(c.code), Page);
    if (!*c.className) {
        EXPECT_TRUE(made.isEmpty());
        return;
    }
    ASSERT_EQ(made.size(), 1);
    const ASGraphic &g = *made.first();
    EXPECT_EQ(g.className(), QLatin1String(c.className));
    const auto *modified = dynamic_cast<const ASModifiedShape *>(&g);
    // A class without modifiers counts as alternate 0, so a row asking for alternate 1 also
    // demands a modified shape.
    EXPECT_EQ(modified ? modified->alternateShape() : 0, c.alternate);
    EXPECT_EQ(angleOf(g), c.angle);
    if (c.sides > 0.0) {
        ASSERT_TRUE(modified);
        EXPECT_DOUBLE_EQ(modified->modifier1(), c.sides);
    } else if (g.className() == QLatin1String("ASPolygon")) {
        // Code 10010 names no number of sides, so it is compared with a newly built polygon and
        // follows the class if its default changes.
        EXPECT_DOUBLE_EQ(modified->modifier1(), ASPolygon().modifier1());
    }
    // The default width is read from a second shape made by the same edit controller, so the check
    // follows the current style instead of a fixed number. Code 10027 overrides it with 2.
    const double defaultWidth = m_edit->createShapeOfClass(g.className(), c.alternate)->strokeLineWidth();
    EXPECT_DOUBLE_EQ(g.strokeLineWidth(), c.strokeWidth > 0.0 ? c.strokeWidth : defaultWidth);
    // Runs for each line, with or without arrows: a plain one such as 10001 must have arrow types
    // 0 and sizes 1.
    if (const auto *line = dynamic_cast<const ASLine *>(&g)) {
        EXPECT_EQ(line->arrow1Type(), c.arrow1);
        EXPECT_EQ(line->arrow2Type(), c.arrow2);
        EXPECT_DOUBLE_EQ(line->arrow1Size(), c.arrowSize);
        EXPECT_DOUBLE_EQ(line->arrow2Size(), c.arrowSize);
    }
}

// The code becomes the end of the test's name, such as 10011. GoogleTest wants these names unique
// and made of letters, digits and underscores, so a code may stand in the table only once.
INSTANTIATE_TEST_SUITE_P(EveryCode, ShapeCodeTest, ::testing::ValuesIn(CodeCases),
                         [](const ::testing::TestParamInfo<CodeCase> &info) { return std::to_string(info.param.code); });

TEST_F(ShapesLibraryFixture, TheTableHasARowForEveryCodeFrom9999To10037AndNoneOutside)
{
    EXPECT_EQ(ASShapeCodeTable::rowForCode(9998), nullptr);
    EXPECT_EQ(ASShapeCodeTable::rowForCode(10038), nullptr);
    EXPECT_EQ(ASShapeCodeTable::rowForCode(-1), nullptr);
    for (qint64 code = 9999; code <= 10037; ++code) {
        const ASShapeCodeRow *row = ASShapeCodeTable::rowForCode(code);
        ASSERT_TRUE(row) << code;
        // Comparing the code catches a lookup that lands on a neighbour, such as the row of 10006
        // answering for 10005, which a check for null would let pass.
        EXPECT_EQ(row->code, code);
        EXPECT_TRUE(ASGraphic::graphicClassNamed(QString::fromLatin1(row->className))) << row->className;
    }
}

TEST_F(ShapesLibraryFixture, AShapeIsMadeAnewAtEachUseInTheStyleInForceThen)
{
    // The style in force changes between two uses of one item: the second shape shows the change.
    QColor current(200, 0, 0);
    ShapesLibraryStore store(homePath() + QStringLiteral("/none"));
    // The colour is captured by reference, so the change made between the two uses reaches the
    // second call without a new maker being set.
    store.setShapeMaker([&](const QString &className, qint64 alternate) {
        GraphicPtr shape = m_edit->createShapeOfClass(className, alternate);
        shape->setStrokeColor(current);
        return shape;
    });
    // This code sets a stroke width of its own but no colour, so one item can show both the style
    // and the set-up.
    const RecordPtr line = itemOfType(10027);
    const GraphicList first = store.graphicsForObject(line, Page);
    current = QColor(0, 0, 200);
    const GraphicList second = store.graphicsForObject(line, Page);

    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_NE(first.first(), second.first());
    EXPECT_EQ(first.first()->strokeColor(), QColor(200, 0, 0));
    EXPECT_EQ(second.first()->strokeColor(), QColor(0, 0, 200));
    // The set-up is applied on top of the style, each time.
    EXPECT_DOUBLE_EQ(second.first()->strokeLineWidth(), 2.0);
}

TEST_F(ShapesLibraryFixture, WithoutAShapeMakerAShapeCodeGivesNothing)
{
    ShapesLibraryStore store(homePath() + QStringLiteral("/none"));
    // The code is a known one, so the empty answer comes from the lack of a maker alone.
    EXPECT_TRUE(store.graphicsForObject(itemOfType(10011), Page).isEmpty());
}

// ---- The library the build drew

TEST_F(ShapesLibraryFixture, TheShippedLibraryHoldsBasicShapesFirstAndOnlyItemsWithShapesAndThumbnails)
{
    ShapesLibraryStore store(QStringLiteral(ALBUMORA_SHAPES_LIBRARY));
    store.setShapeMaker(maker());
    const QList<RecordPtr> collections = store.loadCollections();
    ASSERT_GE(collections.size(), 1);
    EXPECT_EQ(collections.first()->text(Collection::name), QStringLiteral("Basic Shapes"));
    // Gathers the codes of all collections, since a shape may be offered in any of them.
    QSet<qint64> codes;
    for (const RecordPtr &collection : collections) {
        const ASLibraryStore::LoadedObjects loaded = store.loadObjects(collection);
        EXPECT_FALSE(loaded.objects.isEmpty()) << collection->text(Collection::name).toStdString();
        // Objects and thumbnails are parallel lists: the picture at an index belongs to the object
        // at the same index.
        for (qsizetype i = 0; i < loaded.objects.size(); ++i) {
            const qint64 code = loaded.objects.at(i)->integer(Object::type);
            codes.insert(code);
            EXPECT_TRUE(ASShapeCodeTable::rowForCode(code)) << code;
            EXPECT_FALSE(loaded.thumbnails.at(i).isNull()) << code;
            // The limit is on the longer side: 120 by 80 passes, 80 by 121 does not.
            EXPECT_LE(std::max(loaded.thumbnails.at(i).width(), loaded.thumbnails.at(i).height()), 120) << code;
            EXPECT_EQ(store.graphicsForObject(loaded.objects.at(i), Page).size(), 1) << code;
        }
    }
    // Every shape is offered somewhere.
    for (qint64 code = ASShapeCodeTable::FirstCode; code <= ASShapeCodeTable::LastCode; ++code)
        EXPECT_TRUE(codes.contains(code)) << code;
}

// ---- Nothing is ever written

// Small stores of the library's records, written with a store of their own.
enum class Fixture { Shipped, ItemWithoutThumbnail, NoCollection };

// Serves failure messages and also the names of the tests below, so each word must be valid in a
// test name.
void PrintTo(Fixture f, std::ostream *os)
{
    *os << (f == Fixture::Shipped ? "Shipped" : f == Fixture::ItemWithoutThumbnail ? "ItemWithoutThumbnail" : "NoCollection");
}

class ShapesFileUntouchedTest : public ShapesLibraryFixture, public ::testing::WithParamInterface<Fixture>
{
protected:
    // Makes the library in a folder of its own and gives its path. The shipped one is copied, so
    // that any write would reach the copy; the others are written by a separate store, which is
    // closed before the file is read. NoCollection skips the filling and saves a store without
    // records.
    QString makeLibrary(Fixture f)
    {
        const QString folder = homePath() + QStringLiteral("/share");
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/Shapes Library");
        if (f == Fixture::Shipped) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(ALBUMORA_SHAPES_LIBRARY), path));
            return path;
        }
        ObjectStore writer;
        EXPECT_TRUE(writer.open(path, schema()).ok());
        if (f == Fixture::ItemWithoutThumbnail) {
            const RecordPtr collection = writer.insert(CollectionEntity);
            const RecordPtr category = writer.insert(CategoryEntity);
            collection->setValue(Collection::name, QStringLiteral("Basic Shapes"));
            category->setValue(Category::name, QStringLiteral("Standard"));
            category->setRelated(Category::collection, collection);
            QImage dot(4, 4, QImage::Format_ARGB32);
            dot.fill(Qt::black);
            QByteArray png;
            {
                // The buffer ends with this block, so the PNG bytes are complete before they are
                // stored in the items.
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                dot.save(&buffer, "PNG");
            }
            for (int i = 0; i < 3; ++i) {
                const RecordPtr object = writer.insert(ObjectEntity);
                // The three items get codes 10009, 10010 and 10011. The middle one has no
                // thumbnail, so two are left to be shown.
                object->setValue(Object::type, qint64(10009 + i));
                object->setValue(Object::index, qint64(i));
                if (i != 1)
                    object->setValue(Object::thumbnail, png);
                object->setRelated(Object::category, category);
            }
        }
        EXPECT_TRUE(writer.save().ok());
        writer.close();
        return path;
    }
};

TEST_P(ShapesFileUntouchedTest, UseLeavesTheFileByteForByteAndMakesNoOtherFile)
{
    const QString path = makeLibrary(GetParam());
    const QByteArray before = fileBytes(path);
    // Without this, a library that could not be read would compare equal to itself as two empty
    // arrays.
    ASSERT_FALSE(before.isEmpty());
    const QStringList filesBefore = QDir(homePath() + QStringLiteral("/share")).entryList(QDir::Files);
    {
        // The store lives only in this inner block, so the comparison at the end also covers
        // anything done while it is being destroyed.
        ShapesLibraryStore store(path);
        store.setShapeMaker(maker());
        const QList<RecordPtr> collections = store.loadCollections();
        EXPECT_EQ(collections.isEmpty(), GetParam() == Fixture::NoCollection);  // no default collection is made
        for (const RecordPtr &collection : collections) {
            const ASLibraryStore::LoadedObjects loaded = store.loadObjects(collection);
            if (GetParam() == Fixture::ItemWithoutThumbnail) {
                EXPECT_EQ(loaded.objects.size(), 2);  // the one without is not shown, nor deleted
            }
            for (const RecordPtr &object : loaded.objects)
                store.graphicsForObject(object, Page);
            // Every write the library's commands would make is refused.
            collection->setValue(Collection::name, QStringLiteral("Renamed"));
            // Taking the first object of an empty list is not allowed, so removing and moving are
            // tried only when there is one.
            if (!loaded.objects.isEmpty()) {
                store.removeObject(loaded.objects.first());
                ASLibraryStore::moveObject(loaded.objects, 0, loaded.objects.size());
            }
            store.removeCollection(collection);
        }
        EXPECT_FALSE(store.addCollectionWithName(QStringLiteral("New")));
        // Saving comes after the refused changes, when any of them still pending would reach the
        // file.
        store.saveChanges();
        // Asked again, it holds what it held.
        EXPECT_EQ(store.loadCollections().size(), collections.size());
        if (!collections.isEmpty()) {
            // This is the record from the first load, the very one given the new name above, so
            // the name must not have stayed in memory either.
            EXPECT_NE(collections.first()->text(Collection::name), QStringLiteral("Renamed"));
        }
    }
    EXPECT_EQ(fileBytes(path), before);
    // The names in the folder are compared too, as a side file made next to the library would
    // leave the library's own bytes alone.
    EXPECT_EQ(QDir(homePath() + QStringLiteral("/share")).entryList(QDir::Files), filesBefore);
    EXPECT_TRUE(m_unexpectedAlerts->shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Libraries, ShapesFileUntouchedTest,
                         ::testing::Values(Fixture::Shipped, Fixture::ItemWithoutThumbnail, Fixture::NoCollection),
                         [](const ::testing::TestParamInfo<Fixture> &info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

TEST_F(ShapesLibraryFixture, AMissingLibraryIsReportedOnceAndIsEmpty)
{
    // The alert is expected here, so it is caught by an object of this test and not by the
    // fixture's, which stands for unexpected ones.
    ScriptedAlerts alerts;
    const QString path = homePath() + QStringLiteral("/share/Shapes Library");
    ShapesLibraryStore store(path);
    EXPECT_TRUE(store.loadCollections().isEmpty());
    // The second load and the save must fail without a word: three failed calls, one alert.
    EXPECT_TRUE(store.loadCollections().isEmpty());
    EXPECT_FALSE(store.saveChanges());
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown().first().informativeText.contains(path));
    EXPECT_FALSE(QFile::exists(path));  // not made
}

TEST_F(ShapesLibraryFixture, TheInstalledLibraryIsLookedForAmongTheProgramsDataFiles)
{
    ASAppController::setBundleResourceFolder(homePath() + QStringLiteral("/bundle"));
    EXPECT_EQ(ShapesLibraryStore().libraryPath(), homePath() + QStringLiteral("/bundle/Shapes Library"));
    // The folder is set for the whole program, not for this fixture, so it is cleared before the
    // temporary home it points into goes away.
    ASAppController::setBundleResourceFolder(QString());
}

}  // namespace
