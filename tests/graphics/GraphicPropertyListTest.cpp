// The property-list form of the base graphic: which keys are written in which order and form, what
// the reader makes of each (including what it assumes when a key is missing), and that a graphic
// written, read and written again gives the same dictionary.
#include "GraphicPropertyListSupport.h"
#include "GraphicTestSupport.h"

#include "StringForms.h"

#include <QFile>
#include <QLocale>

#include <cmath>
#include <functional>

namespace {

// The point the reader is expected to put in place of a corner missing from a stored perspective
// effect.
const QPointF Centre(0.5, 0.5);

// Rounds to single precision and back. The reader parses stored decimals at that precision, so a
// number such as 2.35 comes back as 2.3499999046325684, and exact comparisons need the same
// rounding on the expected side.
double single(double value)
{
    return double(float(value));
}

// A graphic with every base setting away from its default, paths for its images.
void configureEverything(ASGraphic &g)
{
    // Most values set here are spelled out as text in EachValueHasTheFormOfItsKind, so a change
    // here needs the matching row there. These bounds are stored relative to the page origin which
    // that test sets.
    g.setBounds(QRectF(12.5, 30, 200, 120));
    g.setFillType(2);
    g.setFillColor(QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.8f));
    g.setFillColor1(QColor(Qt::yellow));
    g.setStrokeColor(QColor(Qt::blue));
    // This number and the next have a third decimal, so that rounding shows: 2.346 is stored as
    // 2.35 and 33.333 as 33.33.
    g.setStrokeLineWidth(2.346);
    g.setRotation(33.333);
    // Only one of the two directions is flipped, here and for the picture and the recorded shape
    // below, so that exchanging horizontal and vertical cannot go unnoticed.
    g.setFlippedHorizontally(true);
    g.setGroupRotation(-12.5);
    // The count is lower than the number of entries on purpose: the two are stored under separate
    // keys, and all four entries are written whatever the count.
    g.setLineDash({3, 1, 0.5, 2}, 3);
    // The order is type, height, radius, azimuth, alpha and colour, as the stored keys further
    // down show.
    g.setShadowInfo(1, 5, 7, 135, 0.4, QColor(Qt::darkGreen));
    g.setGraphicAlpha(0.75);
    // These files need not exist, because reading a dictionary records the paths without opening
    // them. The mask image set after them has no path form and is stored as data.
    g.setImageFilePath(QStringLiteral("/pages/One.albumora/1.png"), false, false, ASGraphic::FillImage);
    g.setImageFilePath(QStringLiteral("/pages/One.albumora/2.png"), false, false, ASGraphic::ObjectMaskImage);
    g.setImageFilePath(QStringLiteral("/pages/One.albumora/3.png"), false, false, ASGraphic::ExternalMaskImage);
    g.setMaskImage(filledImage(QSize(4, 3), QColor(128, 128, 128)));
    // The first rectangle is stored as OrigCropImageBounds, the second as OrigCropGraphicBounds.
    g.setCropImageBounds(QRectF(0, 0, 400, 300), QRectF(50, 60, 200, 120));
    g.setFillImageScaling(3);
    g.setFillImageTransparency(0.5);
    g.setFillImageRotation(45, true, false);
    g.setOrigShapeRotation(15, false, true);
    g.setGradientAngle(30);
    g.setGradientCenter(0.25);
    g.setGradientCenterSize(0.3);
    g.setLocked(true);
    g.setConstrainProportions(true);
    g.setIsPlaceholder(true);
    g.setDrawPlaceholderText(true);
    g.setPlaceholderSizeRatio(1.666667);
    g.setPlaceholderTypeString(QStringLiteral("Photo"));
    // The quotes and the line break have to be escaped in the old-style text, so the round trips
    // test that as well.
    g.setPlaceholderLabel(QStringLiteral("Your picture \"here\"\n(landscape)"));
    g.setPlaceholderLabelPosition(6);
    g.setPlaceholderLabelIsVertical(true);
    g.setHidePlaceholderOutline(true);
    g.setPlaceholderColor(QColor(Qt::cyan));
    g.setPlaceholderPatternIndex(4);
    g.setPlaceholderLabelColor(QColor(Qt::magenta));
    g.setBrightness(12.5);
    g.setContrast(-20);
    g.setHue(33.25);
    g.setSaturation(-1);
    g.setSharpness(7);
    g.setExposure(0.125);
    const QPointF none(4294967295.0, 0);
    // The kinds come in the order 3, 32, 29, which is not sorted, so a writer or reader that
    // rearranged the effects would fail. They also differ in what they use: one has a colour, one
    // four points, and one modifiers with a single point.
    g.addEffect(3, 40, 0, 0, 0, 0, 0, none, none, none, none, QColor(Qt::green), false);
    g.addEffect(32, 65535, 65535, 65535, 65535, 65535, 65535, QPointF(0.1, 0.9), QPointF(0.8, 0.95),
                QPointF(0, 0), QPointF(1, 0.2), QColor(), false);
    g.addEffect(29, 15, 15, 0, 50, 25, 65535, QPointF(0.25, 0.75), none, none, none, QColor(), false);
    // The arguments are type, size, softness, opacity, offset and angle, each with a value of its
    // own so that no two can be exchanged unseen.
    g.setColorMaskType(2, 80, 5, 90, 3, 45);
}

}  // namespace

// ---- Writing ----

TEST(GraphicPropertyListWriter, KeysComeInWriteOrderAndOnlyWhenTheirConditionHolds)
{
    struct Case {
        const char *name;
        std::function<void(ASGraphic &)> configure;
        // The keys the configuration should not write. Everything else in the base list must be
        // there, so a new key in the writer has to be added to baseKeysInWriteOrder too.
        QStringList absent;
    };
    const QStringList imageKeys = {"FillImageFilePath", "FillImage", "ObjectMaskFilePath", "ObjectMask",
                                   "ImageMaskFilePath", "ImageMask", "MaskImage"};
    const Case cases[] = {
        {"defaults", [](ASGraphic &) {}, imageKeys + QStringList{"PlaceholderType", "PlaceholderLabel"}},
        {"everything with paths", configureEverything, {"FillImage", "ObjectMask", "ImageMask"}},
        {"images held in memory",
         [](ASGraphic &g) {
             g.setImage(gradientImage(QSize(6, 4)), ASGraphic::FillImage);
             g.setImage(filledImage(QSize(6, 4), Qt::white), ASGraphic::ObjectMaskImage);
             g.setImage(filledImage(QSize(6, 4), Qt::gray), ASGraphic::ExternalMaskImage);
             // An empty label that is not null still counts as a label and is written, so
             // PlaceholderLabel is missing from the list below while PlaceholderType is in it.
             g.setPlaceholderLabel(QStringLiteral(""));
         },
         {"FillImageFilePath", "ObjectMaskFilePath", "ImageMaskFilePath", "MaskImage", "PlaceholderType"}},
        {"no colours",
         [](ASGraphic &g) {
             // An invalid colour leaves out its own key only; DrawsStroke, for one, is still
             // written.
             g.setFillColor(QColor());
             g.setFillColor1(QColor());
             g.setStrokeColor(QColor());
         },
         imageKeys + QStringList{"PlaceholderType", "PlaceholderLabel", "FillColor", "FillColor2", "StrokeColor"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASGraphic g;
        c.configure(g);
        const PlistDictionary d = g.propertyListRepresentation();
        // Comparing the whole lists catches a missing key, an extra key and a wrong order at once.
        EXPECT_EQ(d.keys(), baseKeysWithout(c.absent));
    }
}

TEST(GraphicPropertyListWriter, EachValueHasTheFormOfItsKind)
{
    // Whatever the user's locale, the stored numbers use a point.
    const QLocale previous;
    // German writes a decimal comma, so a number formatted by the default locale would come out as
    // 2,35.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASGraphic g;
    configureEverything(g);
    // The origin is taken off the bounds when writing: (12.5, 30) less (2.5, 10) gives the (10,
    // 20) expected below. The crop rectangles are written as they were set.
    g.setVisiblePageOrigin(QPointF(2.5, 10));
    const PlistDictionary d = g.propertyListRepresentation();
    // The default locale belongs to the whole process, so it is put back as soon as the dictionary
    // exists. No assertion stands between the two calls that could return early and leave German
    // behind.
    QLocale::setDefault(previous);

    const std::pair<const char *, const char *> texts[] = {
        {"Class", "ASGraphic"},
        {"Bounds", "{{10, 20}, {200, 120}}"},
        {"FillType", "2"},
        {"DrawsStroke", "YES"},
        {"StrokeLineWidth", "2.35"},
        {"Rotation", "33.33"},
        {"FlippedHorizontally", "YES"},
        {"FlippedVertically", "NO"},
        {"GroupRotation", "-12.50"},
        {"LineDashCount", "3"},
        {"LineDashPattern", "{{3, 1}, {0.5, 2}}"},
        {"ShadowOn", "YES"},
        {"ShadowHeight", "5"},
        {"ShadowRadius", "7"},
        {"ShadowAzimuth", "135"},
        {"ShadowAlpha", "0.40"},
        {"GraphicAlpha", "0.75"},
        {"FillImageFilePath", "/pages/One.albumora/1.png"},
        {"ObjectMaskFilePath", "/pages/One.albumora/2.png"},
        {"ImageMaskFilePath", "/pages/One.albumora/3.png"},
        {"OrigCropImageBounds", "{{0, 0}, {400, 300}}"},
        {"OrigCropGraphicBounds", "{{50, 60}, {200, 120}}"},
        {"FillImageScaling", "3"},
        {"FillImageTransparency", "0.50"},
        {"FillImageRotation", "45.00"},
        {"FillImageFlippedHorizontally", "YES"},
        {"FillImageFlippedVertically", "NO"},
        {"OrigShapeRotation", "15.00"},
        {"OrigShapeFlippedHorizontally", "NO"},
        {"OrigShapeFlippedVertically", "YES"},
        {"GradientAngle", "30.00"},
        {"GradientCenter", "0.25"},
        {"GradientCenterSize", "0.30"},
        {"Locked", "YES"},
        {"IsGrouped", "NO"},
        {"GroupedChildrenCount", "0"},
        {"GroupBounds", "{{0, 0}, {0, 0}}"},
        {"ConstrainProportions", "YES"},
        {"IsPlaceholder", "YES"},
        {"DrawsPlaceholderText", "YES"},
        {"PlaceholderSizeRatio", "1.666667"},
        {"PlaceholderType", "Photo"},
        {"PlaceholderLabel", "Your picture \"here\"\n(landscape)"},
        {"PlaceholderLabelPosition", "6"},
        {"PlaceholderLabelIsVertical", "YES"},
        {"HidePlaceholderOutline", "YES"},
        {"Brightness", "12.500000"},
        {"Contrast", "-20.000000"},
        {"Hue", "33.250000"},
        {"Saturation", "-1.000000"},
        {"Sharpness", "7.000000"},
        {"Exposure", "0.125000"},
        {"ASColorMaskType", "2"},
        {"ASColorMaskSize", "80"},
        {"ASColorMaskSoftness", "5"},
        {"ASColorMaskOpacity", "90"},
        {"ASColorMaskOffset", "3"},
        {"ASColorMaskAngle", "45"},
    };
    for (const auto &[key, text] : texts) {
        SCOPED_TRACE(key);
        const QVariant value = d.value(QString::fromLatin1(key));
        // The kind is checked separately because a number would also convert to the expected text.
        EXPECT_EQ(value.metaType().id(), QMetaType::QString);
        EXPECT_EQ(value.toString(), QString::fromUtf8(text));
    }

    // Colours as stored, without the graphic alpha; archived data.
    const std::pair<const char *, QColor> colours[] = {
        {"FillColor", QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.8f)}, {"FillColor2", QColor(Qt::yellow)},
        {"StrokeColor", QColor(Qt::blue)}, {"ShadowColor", QColor(Qt::darkGreen)},
        {"PlaceholderColor", QColor(Qt::cyan)}, {"PlaceholderLabelColor", QColor(Qt::magenta)},
    };
    for (const auto &[key, colour] : colours) {
        SCOPED_TRACE(key);
        const QVariant value = d.value(QString::fromLatin1(key));
        ASSERT_EQ(value.metaType().id(), QMetaType::QByteArray);
        // The graphic alpha of 0.75 must not be worked in: the fill colour keeps its own alpha of
        // 0.8, where a multiplied one would be 0.6.
        EXPECT_EQ(Archiver::unarchiveColor(value.toByteArray()), colour);
    }

    // The one number object.
    EXPECT_EQ(d.value("PlaceholderPatternIndex").metaType().id(), QMetaType::LongLong);
    // A string "4" would pass this line too, which is why the kind is checked first.
    EXPECT_EQ(d.value("PlaceholderPatternIndex").toLongLong(), 4);

    // The graphic's effect dictionaries, in order.
    const QVariantList effects = d.value("EffectsArray").toList();
    // An assertion, because the loop below indexes both lists and dereferences what it gets.
    ASSERT_EQ(effects.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(effects.at(i).toMap(), *g.effectDictionaryAtIndex(i));
}

TEST(GraphicPropertyListWriter, ShadowOnMeansShadowTypeOne)
{
    // Type 2 is written as NO just like type 0, so the stored flag cannot tell these two apart.
    const std::pair<qint64, const char *> cases[] = {{0, "NO"}, {1, "YES"}, {2, "NO"}};
    for (const auto &[type, text] : cases) {
        ASGraphic g;
        g.setShadowInfo(type, -1, -1, -1, -1.0, QColor());
        EXPECT_EQ(g.propertyListRepresentation().value("ShadowOn").toString(), QString::fromLatin1(text)) << type;
    }
}

TEST(GraphicPropertyListWriter, BoundsAreRelativeToTheVisiblePageAndGroupBoundsOnlyWhenGrouped)
{
    struct Case {
        bool grouped;
        const char *groupBounds;
    };
    // The origin is (100, 200). Grouped, the group's corner (50, 200) becomes (-50, 0); not
    // grouped, the rectangle is written as it was set.
    const Case cases[] = {{true, "{{-50, 0}, {300, 400}}"}, {false, "{{50, 200}, {300, 400}}"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grouped);
        ASGraphic g;
        g.setBounds(QRectF(110, 220, 30, 40));
        g.setGroupBounds(QRectF(50, 200, 300, 400));
        g.setIsGrouped(c.grouped);
        g.setVisiblePageOrigin(QPointF(100, 200));
        const PlistDictionary d = g.propertyListRepresentation();
        // The graphic's own bounds are made relative in both cases: (110, 220) less (100, 200) is
        // (10, 20).
        EXPECT_EQ(d.value("Bounds").toString(), "{{10, 20}, {30, 40}}");
        EXPECT_EQ(d.value("GroupBounds").toString(), QString::fromLatin1(c.groupBounds));

        // Read back, the graphic stands at the stored place until the canvas gives it an origin.
        const GraphicPtr read = loadGraphic(throughText(d));
        ASSERT_TRUE(read);
        // The origin is not part of the dictionary, so the place read back is (10, 20) and not the
        // original (110, 220).
        EXPECT_EQ(read->bounds(), QRectF(10, 20, 30, 40));
        EXPECT_EQ(read->visiblePageOrigin(), QPointF(0, 0));
    }
}

TEST(GraphicPropertyListWriter, DescriptionIsTheOldStyleTextInWriteOrder)
{
    ASGraphic g;
    const QString text = g.description();
    EXPECT_EQ(text.toLatin1(), textForm(g.propertyListRepresentation()));
    // indexOf gives -1 for a key that is not found, which is not greater than this start value or
    // any later position, so a missing key fails the same check as a misplaced one.
    qsizetype last = -1;
    const PlistDictionary d = g.propertyListRepresentation();
    for (const QString &key : d.keys()) {
        // The tab before and the equals sign after the key keep it from matching inside a longer
        // one: FillColor must not be found in FillColor2, nor Rotation in GroupRotation.
        const qsizetype at = text.indexOf(QLatin1Char('\t') + key + QStringLiteral(" = "));
        EXPECT_GT(at, last) << key.toStdString();
        last = at;
    }
}

// The text of a fresh graphic, kept as a fixture: any change to a key, its form, or to the archived
// colours changes what every stored page looks like and must be deliberate.
TEST(GraphicPropertyListWriter, ADefaultGraphicWritesTheRecordedText)
{
    QFile fixture(testDataPath(QStringLiteral("graphics/default-graphic.plist")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // Only the fixture is trimmed, so the file may end with a line break but the description may
    // not.
    EXPECT_EQ(ASGraphic().description().toLatin1(), fixture.readAll().trimmed());
}

// ---- Reading ----

namespace {

// Holds the six shadow values together so that a test can compare them in one go. The comparison
// is exact, alpha included, so an alpha without an exact single-precision form has to be expected
// through single().
struct ShadowSettings {
    qint64 type, height, radius, azimuth;
    double alpha;
    QColor color;
    bool operator==(const ShadowSettings &) const = default;
};

ShadowSettings shadowOf(const ASGraphic &g)
{
    ShadowSettings s{};
    // The type is the return value, while the other five come back through the pointers.
    s.type = g.shadowInfo(&s.height, &s.radius, &s.azimuth, &s.alpha, &s.color);
    return s;
}

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as ShadowSettings. Without it a failed comparison would print raw bytes in place of
// the values.
void PrintTo(const ShadowSettings &s, std::ostream *os)
{
    *os << s.type << "/" << s.height << "/" << s.radius << "/" << s.azimuth << "/" << s.alpha << "/"
        << s.color.name(QColor::HexArgb).toStdString();
}

}  // namespace

TEST(GraphicPropertyListReader, ValuesAndDefaults)
{
    struct Case {
        const char *name;
        // These go to the reader without the trip through text, so a case can also hand over a
        // value of the wrong kind. The Class key is added by baseDictionary.
        QVariantMap keys;
        std::function<void(const ASGraphic &)> check;
    };
    // The shadow cases share one rule: ShadowOn with YES, or an alpha of 0.30 alone, makes the
    // reader set all six values, with absent numbers as 0 and an absent colour as black. If the
    // flag is NO and the numbers are zero, the default shadow stays, and even a stored red is
    // passed over.
    const Case cases[] = {
        {"absent keys keep the defaults", {},
         [](const ASGraphic &g) {
             EXPECT_EQ(g.bounds(), QRectF(0, 0, 1, 1));
             EXPECT_TRUE(g.drawsStroke());
             EXPECT_EQ(g.graphicAlpha(), 1.0);
             EXPECT_EQ(g.fillImageScaling(), 2);
             EXPECT_EQ(shadowOf(g), (ShadowSettings{0, 3, 3, 90, 0.25, QColor(Qt::black)}));
             EXPECT_EQ(g.placeholderLabelColor(), QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3));
             EXPECT_EQ(g.numEffects(), 0);
         }},
        {"two decimals read at single precision", {{"StrokeLineWidth", "2.35"}, {"Rotation", "0.10"}},
         [](const ASGraphic &g) {
             // The second check spells the number out, so that the expected value does not rest on
             // single() alone.
             EXPECT_EQ(g.strokeLineWidth(), single(2.35));
             EXPECT_EQ(g.strokeLineWidth(), 2.3499999046325684);
             EXPECT_EQ(g.rotation(), single(0.1));
         }},
        {"graphic alpha 0 is ignored", {{"GraphicAlpha", "0.00"}},
         [](const ASGraphic &g) { EXPECT_EQ(g.graphicAlpha(), 1.0); }},
        {"graphic alpha read", {{"GraphicAlpha", "0.50"}}, [](const ASGraphic &g) { EXPECT_EQ(g.graphicAlpha(), 0.5); }},
        {"only ShadowOn sets all six", {{"ShadowOn", "YES"}},
         [](const ASGraphic &g) { EXPECT_EQ(shadowOf(g), (ShadowSettings{1, 0, 0, 0, 0.0, QColor(Qt::black)})); }},
        {"only a shadow alpha sets all six", {{"ShadowAlpha", "0.30"}},
         [](const ASGraphic &g) { EXPECT_EQ(shadowOf(g), (ShadowSettings{0, 0, 0, 0, single(0.3), QColor(Qt::black)})); }},
        {"an all-zero shadow keeps the defaults",
         {{"ShadowOn", "NO"}, {"ShadowHeight", "0"}, {"ShadowAlpha", "0.00"}, {"ShadowColor", archived(Qt::red)}},
         [](const ASGraphic &g) { EXPECT_EQ(shadowOf(g), (ShadowSettings{0, 3, 3, 90, 0.25, QColor(Qt::black)})); }},
        {"a full shadow",
         {{"ShadowOn", "YES"}, {"ShadowHeight", "4"}, {"ShadowRadius", "6"}, {"ShadowAzimuth", "45"},
          {"ShadowAlpha", "0.50"}, {"ShadowColor", archived(Qt::red)}},
         [](const ASGraphic &g) { EXPECT_EQ(shadowOf(g), (ShadowSettings{1, 4, 6, 45, 0.5, QColor(Qt::red)})); }},
        {"recorded shape rotation defaults to the picture's",
         {{"FillImageRotation", "30.00"}, {"FillImageFlippedHorizontally", "YES"}},
         [](const ASGraphic &g) {
             // The variables start out opposite to what is expected, so a getter that wrote
             // nothing would fail. The vertical flip is stored nowhere, so it reads as NO for the
             // picture and the recorded shape follows.
             double rotation = 0;
             bool h = false, v = true;
             g.getOrigShapeRotation(&rotation, &h, &v);
             EXPECT_EQ(rotation, 30.0);
             EXPECT_TRUE(h);
             EXPECT_FALSE(v);
         }},
        {"recorded shape rotation of its own",
         {{"FillImageRotation", "30.00"}, {"FillImageFlippedHorizontally", "YES"}, {"OrigShapeRotation", "10.00"},
          {"OrigShapeFlippedHorizontally", "NO"}, {"OrigShapeFlippedVertically", "YES"}},
         [](const ASGraphic &g) {
             // The stored shape flips are the reverse of the picture's, so taking either from the
             // wrong place shows.
             double rotation = 0, fillRotation = 0;
             bool h = true, v = false, fillH = false, fillV = true;
             g.getOrigShapeRotation(&rotation, &h, &v);
             g.getFillImageRotation(&fillRotation, &fillH, &fillV);
             EXPECT_EQ(rotation, 10.0);
             EXPECT_FALSE(h);
             EXPECT_TRUE(v);
             EXPECT_EQ(fillRotation, 30.0);
             EXPECT_TRUE(fillH);
             EXPECT_FALSE(fillV);
         }},
        {"scaling 1.00", {{"FillImageScaling", "1.00"}}, [](const ASGraphic &g) { EXPECT_EQ(g.fillImageScaling(), 1); }},
        {"scaling 1", {{"FillImageScaling", "1"}}, [](const ASGraphic &g) { EXPECT_EQ(g.fillImageScaling(), 1); }},
        {"scaling truncated", {{"FillImageScaling", "2.90"}}, [](const ASGraphic &g) { EXPECT_EQ(g.fillImageScaling(), 2); }},
        {"scaling beyond any integer", {{"FillImageScaling", "1e30"}},
         [](const ASGraphic &g) { EXPECT_GT(g.fillImageScaling(), 0); }},
        {"numbers that do not parse read 0", {{"Rotation", "abc"}, {"FillType", "x"}, {"FillImageScaling", "-"}},
         [](const ASGraphic &g) {
             // A key that is present but unreadable does not count as absent: the scaling becomes
             // 0 here and not its default of 2.
             EXPECT_EQ(g.rotation(), 0.0);
             EXPECT_EQ(g.fillType(), 0);
             EXPECT_EQ(g.fillImageScaling(), 0);
         }},
        {"a flag is YES only for YES", {{"FlippedHorizontally", "yes"}, {"Locked", "1"}, {"FlippedVertically", "YES"}},
         [](const ASGraphic &g) {
             // The comparison is exact, including upper case, so neither "yes" nor "1" switches a
             // flag on.
             EXPECT_FALSE(g.flippedHorizontally());
             EXPECT_FALSE(g.locked());
             EXPECT_TRUE(g.flippedVertically());
         }},
        {"an explicit DrawsStroke wins over the stroke colour", {{"StrokeColor", archived(Qt::red)}, {"DrawsStroke", "NO"}},
         [](const ASGraphic &g) {
             // Switching the stroke off does not discard its colour, which is still read and kept.
             EXPECT_FALSE(g.drawsStroke());
             EXPECT_EQ(g.strokeColor(), QColor(Qt::red));
         }},
        {"a negative width switches the stroke off", {{"StrokeLineWidth", "-1.00"}},
         [](const ASGraphic &g) {
             // The negative width itself is not kept: the line width ends at 0.
             EXPECT_FALSE(g.drawsStroke());
             EXPECT_EQ(g.strokeLineWidth(), 0.0);
         }},
        {"an explicit DrawsStroke wins over a negative width", {{"StrokeLineWidth", "-1.00"}, {"DrawsStroke", "YES"}},
         [](const ASGraphic &g) { EXPECT_TRUE(g.drawsStroke()); }},
        {"dash count and pattern", {{"LineDashCount", "2"}, {"LineDashPattern", "{{4, 2}, {1, 0}}"}},
         [](const ASGraphic &g) {
             // The pattern has room for four entries whatever the count, so the unused second pair
             // is read as well.
             EXPECT_EQ(g.lineDashCount(), 2);
             EXPECT_EQ(g.getLineDashPattern(), (std::array<double, 4>{4, 2, 1, 0}));
         }},
        {"a dash count beyond the four entries is held to four", {{"LineDashCount", "9"}, {"LineDashPattern", "{{4, 2}, {1, 3}}"}},
         [](const ASGraphic &g) { EXPECT_EQ(g.lineDashCount(), 4); }},
        {"a negative dash count is no dash", {{"LineDashCount", "-3"}},
         [](const ASGraphic &g) { EXPECT_EQ(g.lineDashCount(), 0); }},
        {"the gradient centre size is at least 0.01", {{"GradientCenterSize", "0.00"}},
         [](const ASGraphic &g) { EXPECT_EQ(g.gradientCenterSize(), 0.01); }},
        {"the stored size ratio replaces the one IsPlaceholder records",
         {{"Bounds", "{{0, 0}, {100, 50}}"}, {"IsPlaceholder", "YES"}, {"PlaceholderSizeRatio", "0.750000"}},
         [](const ASGraphic &g) {
             // From bounds of 100 x 50, IsPlaceholder alone would record a ratio of 2, as the next
             // case shows. The stored 0.75 can only win if it is applied after the flag.
             EXPECT_TRUE(g.isPlaceholder());
             EXPECT_EQ(g.placeholderSizeRatio(), 0.75);
         }},
        {"without a stored ratio IsPlaceholder's stays", {{"Bounds", "{{0, 0}, {100, 50}}"}, {"IsPlaceholder", "YES"}},
         [](const ASGraphic &g) { EXPECT_EQ(g.placeholderSizeRatio(), 2.0); }},
        {"pattern index as a decimal string", {{"PlaceholderPatternIndex", "7"}},
         [](const ASGraphic &g) { EXPECT_EQ(g.placeholderPatternIndex(), 7); }},
        {"pattern index as a number object", {{"PlaceholderPatternIndex", QVariant::fromValue<qint64>(7)}},
         [](const ASGraphic &g) { EXPECT_EQ(g.placeholderPatternIndex(), 7); }},
        {"colour mask stored directly", {{"ASColorMaskType", "1"}, {"ASColorMaskSize", "0"}, {"ASColorMaskAngle", "12"}},
         [](const ASGraphic &g) {
             // Each variable starts at a value other than the expected one, so that an output the
             // getter left alone would be noticed.
             qint64 type = 0, size = -1, softness = -1, opacity = -1, offset = -1, angle = 0;
             g.colorMaskType(&type, &size, &softness, &opacity, &offset, &angle);
             // Not the starting values the setter gives a colour mask switched on.
             EXPECT_EQ(QList<qint64>({type, size, softness, opacity, offset, angle}), QList<qint64>({1, 0, 0, 0, 0, 12}));
         }},
        {"a colour that does not unarchive keeps the default", {{"FillColor", QByteArray("not a colour")}, {"StrokeColor", "red"}},
         [](const ASGraphic &g) {
             // One value is data that holds no colour, the other a plain string. Both leave the
             // default black, and the stroke stays on as if the key were absent.
             EXPECT_EQ(g.fillColor(), QColor(Qt::black));
             EXPECT_EQ(g.strokeColor(), QColor(Qt::black));
             EXPECT_TRUE(g.drawsStroke());
         }},
        {"adjustments", {{"Saturation", "-30.500000"}, {"Hue", "12.000000"}, {"Exposure", "0.100000"}},
         [](const ASGraphic &g) {
             // -30.5 and 12 have exact single-precision forms and can be compared directly; 0.1
             // has none and needs single().
             EXPECT_EQ(g.saturation(), -30.5);
             EXPECT_EQ(g.hue(), 12.0);
             EXPECT_EQ(g.exposure(), single(0.1));
         }},
        {"placeholder strings", {{"PlaceholderLabel", "Name"}, {"PlaceholderType", "Paper"}, {"PlaceholderLabelPosition", "8"}},
         [](const ASGraphic &g) {
             EXPECT_EQ(g.placeholderLabel(), "Name");
             EXPECT_EQ(g.placeholderTypeString(), "Paper");
             EXPECT_EQ(g.placeholderLabelPosition(), 8);
         }},
        {"a label that is no string is no label", {{"PlaceholderLabel", QByteArray("Name")}},
         [](const ASGraphic &g) { EXPECT_TRUE(g.placeholderLabel().isNull()); }},
        {"group settings",
         {{"IsGrouped", "YES"}, {"GroupedChildrenCount", "3"}, {"GroupBounds", "{{5, 6}, {70, 80}}"}, {"GroupRotation", "15.00"}},
         [](const ASGraphic &g) {
             EXPECT_TRUE(g.isGrouped());
             EXPECT_EQ(g.groupedChildrenCount(), 3);
             EXPECT_EQ(g.groupBounds(), QRectF(5, 6, 70, 80));
             EXPECT_EQ(g.groupRotation(), 15.0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const GraphicPtr g = loadGraphic(baseDictionary(c.keys));
        // The check dereferences the graphic, so a failed load ends the test at once and the
        // remaining cases do not run.
        ASSERT_TRUE(g);
        c.check(*g);
    }
}

TEST(GraphicPropertyListReader, LegacyTintBecomesATintEffect)
{
    struct Case {
        QVariantMap keys;
        qint64 effects;
        // The tint's strength as a whole number of hundredths: a stored saturation of 0.5 becomes
        // 50, and a missing one 0.
        qint64 modifier0;
        // Not compared in the rows that expect no effect, where it is just a filler.
        QColor color;
    };
    const Case cases[] = {
        {{{"TintOn", "YES"}, {"TintSaturation", "0.5"}, {"TintColor", archived(Qt::blue)}}, 1, 50, QColor(Qt::blue)},
        // 0.29 at single precision is 0.28999999…, so the hundredfold is truncated to 28.
        {{{"TintOn", "YES"}, {"TintSaturation", "0.29"}, {"TintColor", archived(Qt::blue)}}, 1, 28, QColor(Qt::blue)},
        // Without a colour the tint's own default colour (red) is used.
        {{{"TintOn", "YES"}}, 1, 0, QColor::fromRgbF(1, 0, 0)},
        {{{"TintOn", "NO"}, {"TintSaturation", "0.5"}}, 0, 0, QColor()},
        {{{"TintSaturation", "0.5"}}, 0, 0, QColor()},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case &c = cases[i];
        const GraphicPtr g = loadGraphic(baseDictionary(c.keys));
        ASSERT_TRUE(g);
        ASSERT_EQ(g->numEffects(), c.effects);
        if (!c.effects)
            continue;
        const QVariantMap effect = *g->effectDictionaryAtIndex(0);
        // A tint is effect kind 3, the same kind that configureEverything adds with a green
        // colour.
        EXPECT_EQ(intValue(effect.value("effect")), 3);
        EXPECT_EQ(intValue(effect.value("modifier0")), c.modifier0);
        EXPECT_EQ(Archiver::unarchiveColor(effect.value("colorData").toByteArray()), c.color);
    }
}

TEST(GraphicPropertyListReader, EffectsAreAddedAgainInOrderWithWhatTheyLack)
{
    // Four entries go in and three effects come out, since the string is skipped without leaving a
    // gap. The kind of effect may be stored as a string or as a number object, and both forms
    // appear here.
    const QVariantList effects = {
        // A perspective without its third corner: the centre stands in for it.
        QVariantMap{{"effect", "32"}, {"location0", "{0, 1}"}, {"location1", "{1, 1}"}, {"location3", "{1, 0}"}},
        // A star shine without modifiers and colour: modifiers 0, the kind's colour.
        QVariantMap{{"effect", "29"}, {"location0", "{0.2, 0.3}"}},
        QVariantMap{{"effect", QVariant::fromValue<qint64>(3)}, {"modifier0", "45"},
                    {"colorData", archived(Qt::green)}},
        QStringLiteral("not an effect"),
    };
    const GraphicPtr g = loadGraphic(baseDictionary({{"EffectsArray", effects}}));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->numEffects(), 3);

    const QVariantMap perspective = *g->effectDictionaryAtIndex(0);
    EXPECT_EQ(intValue(perspective.value("effect")), 32);
    // The point is parsed before it is compared, so the check does not depend on how its numbers
    // are written.
    EXPECT_EQ(pointFromString(perspective.value("location2").toString()), Centre);
    // The fourth corner keeps its own place: filling in the third must not shift the ones after
    // it.
    EXPECT_EQ(pointFromString(perspective.value("location3").toString()), QPointF(1, 0));

    const QVariantMap shine = *g->effectDictionaryAtIndex(1);
    EXPECT_EQ(intValue(shine.value("effect")), 29);
    for (const char *key : {"modifier0", "modifier1", "modifier2", "modifier3", "modifier4"})
        EXPECT_EQ(intValue(shine.value(key)), 0) << key;
    // No colour was stored for this effect, so this is the one its kind brings along.
    EXPECT_EQ(Archiver::unarchiveColor(shine.value("colorData").toByteArray()), QColor::fromRgbF(1.0f, 0.8f, 0.6f));

    const QVariantMap tint = *g->effectDictionaryAtIndex(2);
    EXPECT_EQ(intValue(tint.value("modifier0")), 45);
    EXPECT_EQ(Archiver::unarchiveColor(tint.value("colorData").toByteArray()), QColor(Qt::green));
}

TEST(GraphicPropertyListReader, TheTintComesBeforeTheStoredEffects)
{
    // EffectsArray sorts before TintOn in the map, so the order checked below is the reader's own
    // and not that of the keys. The second effect has nothing but its kind, which is enough for it
    // to be added.
    const GraphicPtr g = loadGraphic(baseDictionary(
        {{"TintOn", "YES"}, {"TintSaturation", "0.2"}, {"EffectsArray", QVariantList{QVariantMap{{"effect", "24"}}}}}));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->numEffects(), 2);
    EXPECT_EQ(intValue(g->effectDictionaryAtIndex(0)->value("effect")), 3);
    EXPECT_EQ(intValue(g->effectDictionaryAtIndex(1)->value("effect")), 24);
}

TEST(GraphicPropertyListReader, RecordsNoUndoAndLeavesNoRenderedPicture)
{
    // A graphic being read has no document; the reader still ends with an empty cache.
    auto g = std::make_shared<ProbeGraphic>();
    // Priming the caches beforehand makes the check below mean something: a fresh graphic might
    // have no cached picture in any case.
    g->primeCaches();
    // Called on the prepared object itself, because loadGraphic would create a new one without
    // primed caches.
    g->loadPropertyListRepresentation(baseDictionary({{"Bounds", "{{1, 2}, {3, 4}}"}}));
    EXPECT_FALSE(g->hasCachedImage());
    EXPECT_EQ(g->undoManager(), nullptr);
}

// ---- Writing, reading and writing again ----

TEST(GraphicPropertyListRoundTrip, WriteReadWriteGivesTheSameDictionary)
{
    struct Case {
        const char *name;
        std::function<void(ASGraphic &)> configure;
    };
    const Case cases[] = {
        {"defaults", [](ASGraphic &) {}},
        {"everything", configureEverything},
        {"on a page with an origin, grouped",
         [](ASGraphic &g) {
             // The x coordinate is stored as 110.25 - 100 = 10.25. The graphic read back has its
             // origin at (0, 0), so the second writing takes nothing off and gives the same text.
             g.setBounds(QRectF(110.25, 220, 30, 40));
             g.setIsGrouped(true);
             g.setGroupedChildrenCount(2);
             g.setGroupBounds(QRectF(100, 200, 300, 400));
             g.setGroupRotation(10);
             g.setVisiblePageOrigin(QPointF(100, 200));
         }},
        {"images held in memory",
         [](ASGraphic &g) {
             g.setImage(gradientImage(QSize(9, 7)), ASGraphic::FillImage);
             g.setImage(filledImage(QSize(9, 7), QColor(200, 200, 200)), ASGraphic::ObjectMaskImage);
             // This mask differs in size from the 9 x 7 picture, and the picture data still has to
             // come out the same the second time.
             g.setImage(gradientImage(QSize(5, 5)), ASGraphic::ExternalMaskImage);
             g.setMaskImage(gradientImage(QSize(3, 2)));
         }},
        {"negative numbers, an empty label",
         [](ASGraphic &g) {
             g.setRotation(-0.25);
             // At this size single precision is off by only about 0.00001, far too little to
             // change the second decimal, so the number is written as -359.99 again.
             g.setGroupRotation(-359.99);
             g.setBrightness(-100);
             g.setPlaceholderLabel(QStringLiteral(""));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASGraphic original;
        c.configure(original);
        const PlistDictionary first = original.propertyListRepresentation();

        // Through the text form a page is stored in…
        const GraphicPtr fromText = loadGraphic(throughText(first));
        ASSERT_TRUE(fromText);
        // In old-style text a number object turns into a string, so the two dictionaries are
        // compared in text form, where both look alike.
        EXPECT_EQ(textForm(fromText->propertyListRepresentation()), textForm(first));

        // …and in memory, as the pasteboard carries it, where the number object stays a number.
        const GraphicPtr fromMemory = loadGraphic(first.toMap());
        ASSERT_TRUE(fromMemory);
        const PlistDictionary second = fromMemory->propertyListRepresentation();
        // The map handed to the reader is sorted by key and has lost the write order, so the
        // writer has to produce that order afresh.
        EXPECT_EQ(second.keys(), first.keys());
        for (const QString &key : first.keys())
            EXPECT_EQ(second.value(key), first.value(key)) << key.toStdString();
    }
}

TEST(GraphicPropertyListRoundTrip, TheReadGraphicHasTheSettingsOfTheOriginal)
{
    ASGraphic original;
    configureEverything(original);
    const GraphicPtr read = loadGraphic(throughText(original.propertyListRepresentation()));
    ASSERT_TRUE(read);
    // Both snapshots are reduced step by step: settings that cannot match exactly are checked on
    // their own and removed, and whatever is left must be equal at the end.
    QVariantMap expected = graphicSnapshot(original);
    QVariantMap actual = graphicSnapshot(*read);
    // Stored at two or six decimals and read at single precision.
    for (const char *key : {"lineWidth", "rotation", "groupRotation", "shadowAlpha", "alpha", "transparency",
                            "fillRotation", "shapeRotation", "gradientAngle", "gradientCenter", "gradientCenterSize",
                            "sizeRatio", "brightness", "contrast", "hue", "saturation", "sharpness", "exposure"}) {
        // Rounding to two decimals moves a number by at most half a hundredth. The line width goes
        // from 2.346 to 2.35, which is off by 0.004.
        EXPECT_NEAR(actual.value(key).toDouble(), expected.value(key).toDouble(), 0.005) << key;
        actual.remove(key);
        expected.remove(key);
    }
    // The colours with the graphic alpha applied follow the alpha read back.
    for (const char *key : {"fillColor", "fillColor1", "strokeColor"}) {
        // The fill colour's alpha here is its own times the graphic's, about 0.8 x 0.75 = 0.6.
        // Only the alpha is compared at this point; the stored colours are checked in the writer's
        // test of value forms.
        EXPECT_NEAR(actual.value(key).value<QColor>().alphaF(), expected.value(key).value<QColor>().alphaF(), 0.01) << key;
        actual.remove(key);
        expected.remove(key);
    }
    // A new image object holding the same pixels.
    EXPECT_TRUE(samePixels(read->maskImage(), original.maskImage()));
    // The image is taken out after its pixels have been compared, so that the final check does not
    // trip over the new object.
    actual.remove("maskImage");
    expected.remove("maskImage");
    // Comparing the list of changed keys with an empty one makes a failure name the settings that
    // differ.
    EXPECT_EQ(changedKeys(expected, actual), QStringList());
    EXPECT_EQ(read->imageFilePathOfType(ASGraphic::FillImage), original.imageFilePathOfType(ASGraphic::FillImage));
    EXPECT_EQ(read->imageFilePathOfType(ASGraphic::ObjectMaskImage), original.imageFilePathOfType(ASGraphic::ObjectMaskImage));
    EXPECT_EQ(read->imageFilePathOfType(ASGraphic::ExternalMaskImage),
              original.imageFilePathOfType(ASGraphic::ExternalMaskImage));
}
