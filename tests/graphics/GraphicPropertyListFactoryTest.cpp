// The factory over the class table, the hooks through which subclasses add their keys, and a
// dictionary in the form older pages stored.
#include "GraphicPropertyListSupport.h"
#include "GraphicTestSupport.h"

#include "StringForms.h"

#include <typeinfo>

namespace {

// The dynamic class of a graphic (typeid on a dereferenced pointer warns about its side effects).
const std::type_info &typeOf(const ASGraphic &graphic)
{
    // Applied to a reference to a polymorphic object, typeid gives the class the object was made
    // as, so a subclass compares unequal to ASGraphic.
    return typeid(graphic);
}

// A subclass with one key of its own, registered the way every graphic class registers itself.
class PlistProbeGraphic : public ASGraphic
{
public:
    // This text is what ends up under "Class" in the written dictionary. It has to equal the name
    // registered below, or a saved probe could not be made again.
    QString className() const override { return QStringLiteral("ASPlistProbe"); }

    PlistDictionary propertyListRepresentation() const override
    {
        // The base goes first because the dictionary keeps its keys in insertion order, and a test
        // below compares that order with ProbeAngle last.
        PlistDictionary d = ASGraphic::propertyListRepresentation();
        d.insert(QStringLiteral("ProbeAngle"), formatInt(angle));
        return d;
    }

    void loadPropertyListRepresentation(const QVariantMap &dictionary) override
    {
        // The base must load before the two snapshots are taken. They record what a subclass can
        // already rely on when it reads its own keys.
        ASGraphic::loadPropertyListRepresentation(dictionary);
        boundsWhenOwnKeysWereRead = bounds();
        effectsWhenOwnKeysWereRead = numEffects();
        // Without the key the angle keeps its present value, which is 0 for a newly made probe.
        if (dictionary.contains(QStringLiteral("ProbeAngle")))
            angle = intValue(dictionary.value(QStringLiteral("ProbeAngle")));
    }

    qint64 angle = 0;
    QRectF boundsWhenOwnKeysWereRead;
    // Starts at -1, which is no possible count, so a load that never reached the override can be
    // told from one that found no effects.
    qint64 effectsWhenOwnKeysWereRead = -1;

protected:
    GraphicPtr newGraphicOfSameClass() const override { return std::make_shared<PlistProbeGraphic>(); }
};

// Constructing this namespace-scope constant enters the probe in the class table, so the tests
// below find it without any setup call.
const ASGraphic::ClassRegistration probeRegistration(QStringLiteral("ASPlistProbe"),
                                                     []() -> GraphicPtr { return std::make_shared<PlistProbeGraphic>(); });

}  // namespace

// Loads a small dictionary once for each class name and checks which class comes out, if any.
TEST(GraphicPropertyListFactory, MakesTheNamedClassTryingTheASPrefix)
{
    enum class Made { Nothing, Base, Probe };
    // A name is looked up as given and with AS in front: "PlistProbe" finds ASPlistProbe, while
    // "AS" matches neither way. Case matters, and a byte array is not taken as a name even though
    // its bytes spell a registered one.
    const std::pair<QVariant, Made> cases[] = {
        {QStringLiteral("ASGraphic"), Made::Base},
        {QStringLiteral("Graphic"), Made::Base},
        {QStringLiteral("ASPlistProbe"), Made::Probe},
        {QStringLiteral("PlistProbe"), Made::Probe},
        {QStringLiteral("NoSuchGraphic"), Made::Nothing},
        {QStringLiteral("ASNoSuchGraphic"), Made::Nothing},
        {QStringLiteral("AS"), Made::Nothing},
        {QStringLiteral("asgraphic"), Made::Nothing},
        {QStringLiteral(""), Made::Nothing},
        {QByteArray("ASGraphic"), Made::Nothing},
        {QVariant(), Made::Nothing},
    };
    for (const auto &[name, made] : cases) {
        SCOPED_TRACE(name.toString().toStdString());
        // The bounds text reads as origin (1, 2) and size 3 × 4. Finding them on the result shows
        // that the dictionary was loaded into the graphic, not just that an object was made.
        QVariantMap dictionary{{"Bounds", "{{1, 2}, {3, 4}}"}};
        // The invalid variant stands for a dictionary with no "Class" key at all, so nothing is
        // inserted for it.
        if (name.isValid())
            dictionary.insert(QStringLiteral("Class"), name);
        const GraphicPtr g = ASGraphic::graphicWithPropertyListRepresentation(dictionary);
        switch (made) {
        case Made::Nothing:
            EXPECT_FALSE(g);
            break;
        case Made::Base:
            ASSERT_TRUE(g);
            // The exact type is compared because a dynamic_cast to the base would also accept a
            // probe.
            EXPECT_EQ(typeOf(*g), typeid(ASGraphic));
            EXPECT_EQ(g->bounds(), QRectF(1, 2, 3, 4));
            break;
        case Made::Probe:
            ASSERT_TRUE(g);
            EXPECT_NE(dynamic_cast<PlistProbeGraphic *>(g.get()), nullptr);
            EXPECT_EQ(g->bounds(), QRectF(1, 2, 3, 4));
            break;
        }
    }
}

TEST(GraphicPropertyListFactory, TheClassTableHoldsTheBaseAndWhatRegistered)
{
    EXPECT_NE(ASGraphic::graphicClassNamed(QStringLiteral("ASGraphic")), nullptr);
    EXPECT_NE(ASGraphic::graphicClassNamed(QStringLiteral("ASPlistProbe")), nullptr);
    EXPECT_EQ(ASGraphic::graphicClassNamed(QStringLiteral("Graphic")), nullptr);  // exact names only

    // A later registration of a name takes its place.
    static int made = 0;
    // The lambda captures nothing and reaches the counter as a static, so it converts to a plain
    // factory value that can be compared with == below.
    const ASGraphic::GraphicFactory counting = []() -> GraphicPtr {
        ++made;
        return std::make_shared<PlistProbeGraphic>();
    };
    ASGraphic::registerGraphicClass(QStringLiteral("ASPlistProbeCounted"), counting);
    EXPECT_EQ(ASGraphic::graphicClassNamed(QStringLiteral("ASPlistProbeCounted")), counting);
    // The short name is not in the table, so this load gets to the counting factory through the AS
    // prefix. The count of 1 then shows that one load makes one object.
    EXPECT_TRUE(loadGraphic({{"Class", "PlistProbeCounted"}}));
    EXPECT_EQ(made, 1);
}

TEST(GraphicPropertyListFactory, SubclassKeysFollowTheBaseKeysAndAreReadAfterThem)
{
    PlistProbeGraphic probe;
    probe.setBounds(QRectF(5, 6, 70, 80));
    probe.angle = 45;
    const PlistDictionary d = probe.propertyListRepresentation();
    EXPECT_EQ(d.value("Class").toString(), "ASPlistProbe");
    // The keys left out belong to images, masks and placeholder settings that this probe was never
    // given. Comparing lists checks the order as well as the contents.
    EXPECT_EQ(d.keys(), baseKeysWithout({"FillImageFilePath", "FillImage", "ObjectMaskFilePath", "ObjectMask",
                                         "ImageMaskFilePath", "ImageMask", "MaskImage", "PlaceholderType",
                                         "PlaceholderLabel"}) +
                            QStringList{"ProbeAngle"});

    QVariantMap stored = throughText(d);
    // TintOn is a legacy key that the base reader turns into an effect. The probe had no effects
    // of its own, so the count of 1 below can come from nowhere else.
    stored.insert(QStringLiteral("TintOn"), QStringLiteral("YES"));
    const GraphicPtr g = loadGraphic(stored);
    auto *read = dynamic_cast<PlistProbeGraphic *>(g.get());
    // The cast gives null for any other class, so the test has to stop here before the pointer is
    // used.
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->angle, 45);
    // The base reader had finished, legacy keys included, before the subclass read its own.
    EXPECT_EQ(read->boundsWhenOwnKeysWereRead, QRectF(5, 6, 70, 80));
    EXPECT_EQ(read->effectsWhenOwnKeysWereRead, 1);
}

TEST(GraphicPropertyListFactory, ADictionaryOfAnOlderPageLoads)
{
    PropertyList::Error error;
    const QVariant stored =
        PropertyList::readFile(testDataPath(QStringLiteral("graphics/legacy-graphic.plist")), &error);
    // Everything after this depends on the file's contents, so a read error ends the test and
    // prints its text.
    ASSERT_FALSE(error.isError()) << error.toString().toStdString();
    const GraphicPtr g = loadGraphic(stored.toMap());
    ASSERT_TRUE(g);
    EXPECT_EQ(typeOf(*g), typeid(ASGraphic));  // "Graphic", named without its prefix

    EXPECT_EQ(g->bounds(), QRectF(20, 30, 200, 150));
    EXPECT_EQ(g->fillType(), 1);
    EXPECT_EQ(g->fillColor(), QColor(Qt::blue));
    EXPECT_EQ(g->strokeLineWidth(), 3.0);
    EXPECT_EQ(g->graphicAlpha(), 1.0);
    // These start at values the file does not give, so the zeros expected below prove that
    // shadowInfo wrote to each of them.
    qint64 height = -1, radius = -1, azimuth = -1;
    double alpha = -1;
    QColor shadowColor;
    EXPECT_EQ(g->shadowInfo(&height, &radius, &azimuth, &alpha, &shadowColor), 1);
    EXPECT_EQ(QList<qint64>({height, radius, azimuth}), QList<qint64>({0, 0, 0}));
    EXPECT_EQ(alpha, 0.0);
    EXPECT_EQ(shadowColor, QColor(Qt::black));
    EXPECT_EQ(g->fillImageScaling(), 1);
    double shapeRotation = 0;
    // Each flag starts as the opposite of what is expected, so a getter that left one untouched
    // would fail.
    bool shapeH = true, shapeV = false;
    g->getOrigShapeRotation(&shapeRotation, &shapeH, &shapeV);
    EXPECT_EQ(shapeRotation, 90.0);
    EXPECT_FALSE(shapeH);
    EXPECT_TRUE(shapeV);
    EXPECT_TRUE(g->isPlaceholder());
    // The ratio is width over height of the bounds above, 200 / 150 or about 1.333, compared with
    // a tolerance because it is a quotient.
    EXPECT_NEAR(g->placeholderSizeRatio(), 200.0 / 150.0, 1e-12);
    EXPECT_EQ(g->placeholderPatternIndex(), 3);
    EXPECT_EQ(g->brightness(), 10.0);

    // Must hold before index 0 is dereferenced below. The single entry is the old tint, with its
    // colour kept as archived bytes.
    ASSERT_EQ(g->numEffects(), 1);
    const QVariantMap tint = *g->effectDictionaryAtIndex(0);
    EXPECT_EQ(intValue(tint.value("effect")), 3);
    EXPECT_EQ(intValue(tint.value("modifier0")), 28);
    EXPECT_EQ(Archiver::unarchiveColor(tint.value("colorData").toByteArray()), QColor(Qt::red));

    // Saved again, it has the current form: every base key, the tint as an effect, no legacy keys.
    const PlistDictionary again = g->propertyListRepresentation();
    // The file said "Graphic", but saving writes className(), so the prefix is back.
    EXPECT_EQ(again.value("Class").toString(), "ASGraphic");
    for (const char *legacy : {"TintOn", "TintColor", "TintSaturation"})
        EXPECT_FALSE(again.contains(legacy)) << legacy;
    EXPECT_EQ(again.value("EffectsArray").toList().size(), 1);
    EXPECT_EQ(again.value("OrigShapeFlippedVertically").toString(), "YES");
    const GraphicPtr reopened = loadGraphic(throughText(again));
    ASSERT_TRUE(reopened);
    // Saving, loading and saving once more must change nothing, so an old page settles into the
    // current form after its first save.
    EXPECT_EQ(textForm(reopened->propertyListRepresentation()), textForm(again));
}

// Every graphic class that has registered so far comes back as itself, with the same dictionary.
TEST(GraphicPropertyListFactory, EveryRegisteredClassWritesReadsAndWritesTheSame)
{
    // Names to try, not a list of what must exist: a class that has not registered in this program
    // is skipped in the loop.
    const QStringList table = {
        "ASGraphic", "ASImage", "ASTextArea", "ASShape", "ASLine", "ASCurvedLine", "ASModifiedShape",
        "ASRoundedRect", "ASReverseRoundedRect", "ASOneRoundCorner", "ASTwoRoundCorner", "ASTwoRoundCorner2",
        "ASReverseTwoRoundCorner", "ASThreeRoundCorner", "ASPolygon", "ASCross", "ASStarPolygon", "ASArcEndRect",
        "ASGear", "ASWedge", "ASIsocelesTrapezoid", "ASArrowHead", "ASArrow", "ASCircle", "ASRectangle",
        "ASTriangle", "ASRightTriangle", "ASSemiCircle", "ASStar", "ASDiamond", "ASCloud", "ASFlowDocument",
        "ASSpeechBubble",
    };
    int registered = 0;
    for (const QString &name : table) {
        const ASGraphic::GraphicFactory factory = ASGraphic::graphicClassNamed(name);
        if (!factory)
            continue;
        ++registered;
        SCOPED_TRACE(name.toStdString());
        const GraphicPtr original = factory();
        ASSERT_TRUE(original);
        // The name written on saving comes from className(), so a class registered under a
        // different name would not come back as itself.
        EXPECT_EQ(original->className(), name);
        // Several properties are set first so that the dictionaries compared below carry more than
        // a new graphic's values.
        original->setBounds(QRectF(40, 50, 120, 80));
        original->setRotation(15);
        original->setFillType(1);
        original->setShadowInfo(1, 4, 4, 45, 0.5, QColor(Qt::gray));
        original->setPlaceholderLabel(QStringLiteral("Label"));
        const PlistDictionary first = original->propertyListRepresentation();
        EXPECT_EQ(first.value("Class").toString(), name);

        const GraphicPtr read = loadGraphic(throughText(first));
        ASSERT_TRUE(read);
        // The exact type is checked because a fallback to a parent class could still load the
        // shared keys.
        EXPECT_EQ(typeOf(*read), typeOf(*original));
        EXPECT_EQ(textForm(read->propertyListRepresentation()), textForm(first));
        // A dictionary naming the class without its prefix makes the same class.
        QVariantMap unprefixed = first.toMap();
        // Dropping two characters removes the prefix, so "ASStar" becomes "Star" and the factory
        // has to add it again.
        unprefixed.insert(QStringLiteral("Class"), name.mid(2));
        const GraphicPtr fromShortName = loadGraphic(unprefixed);
        ASSERT_TRUE(fromShortName);
        EXPECT_EQ(typeOf(*fromShortName), typeOf(*original));
    }
    // Since unregistered names are skipped, an empty class table would otherwise pass without
    // checking anything.
    EXPECT_GE(registered, 3);  // the classes the table names itself: ASGraphic, ASTextArea, ASShape
}
