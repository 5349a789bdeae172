// GraphicsPasteboardData: graphics to bytes and back in order and nesting, and data from outside that
// is damaged, hostile or huge giving an empty list rather than a crash.
#include "PackageFixture.h"

#include "PlistDictionary.h"

namespace {

// Graphics go through ASDocument's pasteboard functions, either out and back or in from
// hand-written property lists. dataForGraphics takes a flat list or a tree of pages and layers;
// graphicsForData reads flat, while pagesFromDocumentDictionary keeps the nesting. Reading makes
// new objects, so results are matched by their bounds, which differ from graphic to graphic
// wherever order or nesting is checked.
class PasteboardTest : public PackageFixture
{
protected:
    static QList<QRectF> boundsOf(const GraphicList &graphics)
    {
        QList<QRectF> list;
        for (const GraphicPtr &g : graphics)
            list << g->bounds();
        return list;
    }
};

TEST_F(PasteboardTest, TypeNames)
{
    EXPECT_EQ(ASDocument::GraphicsPasteboardType, QStringLiteral("ZEMRA Print Line"));
    EXPECT_EQ(ASDocument::LibraryGraphicsPasteboardType, QStringLiteral("ZEMRA Print Line 1"));
}

TEST_F(PasteboardTest, AFlatListReadsBackInItsOrderFromAsciiText)
{
    const GraphicList graphics{graphicAt(QRectF(1, 2, 3, 4)), graphicAt(QRectF(5, 6, 7, 8)), graphicAt(QRectF(9, 10, 11, 12))};
    // Without a label outside ASCII the byte check below would pass for a writer that escapes
    // nothing.
    graphics.at(1)->setPlaceholderLabel(QStringLiteral("Été ☀"));
    const QByteArray data = ASDocument::dataForGraphics(graphics);
    ASSERT_FALSE(data.isEmpty());
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // as below 0x80.
    for (char c : data)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "ASCII only";

    const GraphicList back = ASDocument::graphicsForData(data);
    EXPECT_EQ(boundsOf(back), boundsOf(graphics));
    // Graphics read back belong to no document.
    for (const GraphicPtr &g : back)
        EXPECT_EQ(g->document(), nullptr);
}

TEST_F(PasteboardTest, PagesOfLayersKeepTheirNesting)
{
    // Widths 1 to 4 mark the graphics. The second page's empty first layer must survive as a place
    // of its own, or the graphic of width 4 would move from layer 1 to layer 0.
    const ASDocument::GraphicsTree pages{
        {GraphicList{graphicAt(QRectF(0, 0, 1, 1))}, GraphicList{graphicAt(QRectF(0, 0, 2, 2)), graphicAt(QRectF(0, 0, 3, 3))}},
        {GraphicList(), GraphicList{graphicAt(QRectF(0, 0, 4, 4))}},
    };
    const QVariantMap dict = PropertyList::readOldStyle(ASDocument::dataForGraphics(pages)).toMap();
    EXPECT_EQ(dict.keys(), QStringList{"GraphicsList"});
    const ASDocument::GraphicsTree back = ASDocument::pagesFromDocumentDictionary(dict);
    ASSERT_EQ(back.size(), 2);
    ASSERT_EQ(back.at(0).size(), 2);
    EXPECT_EQ(boundsOf(back.at(0).at(0)), QList<QRectF>{QRectF(0, 0, 1, 1)});
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // two rectangles; braces do not protect commas from the preprocessor.
    EXPECT_EQ(boundsOf(back.at(0).at(1)), (QList<QRectF>{QRectF(0, 0, 2, 2), QRectF(0, 0, 3, 3)}));
    EXPECT_EQ(boundsOf(back.at(1).at(1)), QList<QRectF>{QRectF(0, 0, 4, 4)});
    // The flat reading takes the graphics of every page and layer in tree order.
    EXPECT_EQ(ASDocument::graphicsFromDocumentDictionary(dict).size(), 4);
}

struct BadData {
    const char *name;
    QByteArray data;
};

TEST_F(PasteboardTest, DataThatIsNotGraphicsGivesAnEmptyList)
{
    // The inputs fail at different depths: no data, the wrong outermost type, a missing or
    // mistyped list, entries of no known class, and text that cannot be parsed. The 100000 open
    // brackets would exhaust the stack of a reader that recurses without a limit, and the last
    // case is one byte over the accepted size.
    const BadData cases[] = {
        {"nothing", QByteArray()},
        {"plain text", "hello there"},
        {"an array", "( { Class = ASGraphic; } )"},
        {"no graphics list", "{ Other = 1; }"},
        {"a list of strings", "{ GraphicsList = ( a, b ); }"},
        {"a string for the list", "{ GraphicsList = ASGraphic; }"},
        {"unknown classes", "{ GraphicsList = ( { Class = Sneaky; }, { Bounds = 1; } ); }"},
        {"cut short", "{ GraphicsList = ( { Class = ASGraphic; Bounds = \"{{0, 0"},
        {"invalid UTF-8", "{ GraphicsList = ( { Class = \"\xff\xfe\"; } ); }"},
        {"deep nesting", QByteArray(100000, '(')},
        {"too large", QByteArray(ASDocument::MaxPasteboardDataBytes + 1, ' ')},
    };
    for (const BadData &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ASDocument::graphicsForData(c.data).isEmpty());
    }
}

TEST_F(PasteboardTest, EntriesThatAreNotGraphicsAreLeftOutAndTheRestKept)
{
    // A wrong entry inside a layer is dropped, but a string in place of a layer or page becomes an
    // empty one, so the indexes of its neighbours hold. Here page 0 keeps two layers, the first
    // with its one real graphic, and notAPage becomes an empty page 1.
    const QByteArray data = "{ GraphicsList = ( ( ( { Class = ASGraphic; Bounds = \"{{1, 1}, {2, 2}}\"; }, text, ( ),"
                            " { Class = Nothing; } ), notALayer ), notAPage ); }";
    const ASDocument::GraphicsTree pages = ASDocument::pagesFromDocumentDictionary(ASDocument::dictionaryFromDocumentData(data));
    ASSERT_EQ(pages.size(), 2);
    ASSERT_EQ(pages.at(0).size(), 2);
    EXPECT_EQ(boundsOf(pages.at(0).at(0)), QList<QRectF>{QRectF(1, 1, 2, 2)});
    EXPECT_TRUE(pages.at(0).at(1).isEmpty());
    EXPECT_TRUE(pages.at(1).isEmpty());
}

TEST_F(PasteboardTest, ImagePathsFromOutsideComeDownToTheirFileNames)
{
    const QString library = path("Library");
    const QString inLibrary = writePicture("Library/star.png");
    const QString elsewhere = writePicture("Private/secret.png");
    // Each entry carries one path key only, so its result depends on that path alone.
    auto withPath = [](const QString &key, const QString &value) {
        return QVariantMap{{"Class", "ASGraphic"}, {key, value}};
    };
    // In order: a file outside the allowed folder, one inside it, a path that begins with the
    // folder's name but climbs out through "..", and a bare ".." that has no file name to keep.
    // The third shows that comparing the start of the text is not enough.
    const QByteArray data = PropertyList::writeOldStyle(QVariantMap{{"GraphicsList", QVariantList{
        withPath("FillImageFilePath", elsewhere),
        withPath("FillImageFilePath", inLibrary),
        withPath("ObjectMaskFilePath", library + "/../Private/secret.png"),
        withPath("ImageMaskFilePath", ".."),
    }}});
    // Only paths within the folders listed here stay whole.
    const GraphicList graphics = ASDocument::graphicsForData(data, {library});
    ASSERT_EQ(graphics.size(), 4);
    EXPECT_EQ(graphics.at(0)->imageFilePathOfType(ASGraphic::FillImage), QStringLiteral("secret.png"));
    EXPECT_EQ(graphics.at(1)->imageFilePathOfType(ASGraphic::FillImage), inLibrary);
    EXPECT_EQ(graphics.at(2)->imageFilePathOfType(ASGraphic::ObjectMaskImage), QStringLiteral("secret.png"));
    EXPECT_TRUE(graphics.at(3)->imageFilePathOfType(ASGraphic::ExternalMaskImage).isEmpty());
    // With no folder allowed every path is cut down.
    EXPECT_EQ(ASDocument::graphicsForData(data).at(1)->imageFilePathOfType(ASGraphic::FillImage), QStringLiteral("star.png"));
}

TEST_F(PasteboardTest, CopiedGraphicsCarryTheFullPathOfTheirFileInTheOpenPage)
{
    const QString package = path("page.albumora");
    GraphicPtr filled = graphicAt(QRectF(0, 0, 10, 10));
    filled->setImageFilePath(writePicture("Pictures/p.png"), false, false, ASGraphic::FillImage);
    addGraphic(filled);
    // Saving comes first because it leaves the graphic with a bare file name, as the next check
    // confirms. That name means something only within the package, so the copied data has to carry
    // the package's path in front of it.
    ASSERT_TRUE(saveAs(package, *doc));
    const QString name = filled->imageFilePathOfType(ASGraphic::FillImage);
    ASSERT_FALSE(name.contains(QLatin1Char('/')));
    const QVariantMap dict = PropertyList::readOldStyle(ASDocument::dataForGraphics(GraphicList{filled})).toMap();
    // value(0) and toMap() turn a missing entry into an empty map, so a failure shows up in the
    // comparison below and not as a crash.
    const QVariantMap entry = dict.value("GraphicsList").toList().value(0).toMap();
    EXPECT_EQ(entry.value("FillImageFilePath").toString(), package + QLatin1Char('/') + name);
}

} // namespace
