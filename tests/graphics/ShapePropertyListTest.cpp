// The shape classes as stored and copied: their type answers, their place in the class table, the
// trip through the page's text form and back, the angle keys of the triangles, and copies.
#include "ShapeTestSupport.h"

#include "GraphicPropertyListSupport.h"

#include <typeinfo>

namespace {

// The same dynamic class (the class name alone could be answered by a wrong class).
bool sameClass(const ASGraphic &a, const ASGraphic &b)
{
    return typeid(a) == typeid(b);
}

// A shape with settings that reach its outline and most of the base keys.
void dressUp(ASShape &shape)
{
    shape.setBounds(QRectF(12.5, 30.25, 140, 70));
    shape.setStrokeLineWidth(2.5);
    shape.setDrawsStroke(true);
    shape.setStrokeColor(QColor(10, 20, 30));
    shape.setFillType(1);
    shape.setFillColor(QColor(200, 100, 50));
    shape.setLineDash({3, 1, 0, 0}, 2);
    shape.setRotation(30);
    shape.setShadowInfo(1, 4, 5, 135, 0.5, QColor(0, 0, 0));
    if (auto *t = dynamic_cast<ASTriangle *>(&shape))
        t->setAngle(270);
    if (auto *t = dynamic_cast<ASRightTriangle *>(&shape))
        t->setAngle(180);
}

TEST(ShapePropertyList, TypeAnswers)
{
    for (const ShapeClass &c : plainShapeClasses()) {
        SCOPED_TRACE(c.name);
        const auto shape = c.make();
        EXPECT_EQ(shape->className(), QString::fromLatin1(c.name));
        EXPECT_EQ(shape->graphicType(), QString::fromLatin1(c.name));
        EXPECT_TRUE(shape->isShape());
        EXPECT_FALSE(shape->isTextBox());
        EXPECT_TRUE(shape->canDrawFill());
        EXPECT_TRUE(shape->hasNaturalSize());
        // A shape holds text as soon as its own storage exists, even an empty one.
        EXPECT_FALSE(shape->isShapeWithText());
        shape->setContents(QString());
        EXPECT_TRUE(shape->isShapeWithText());
    }
    ASShape base;
    EXPECT_TRUE(base.isShape());
    EXPECT_FALSE(base.isTextBox());
    EXPECT_EQ(base.className(), QStringLiteral("ASShape"));
}

TEST(ShapePropertyList, EveryClassIsInTheClassTable)
{
    QList<ShapeClass> classes = plainShapeClasses();
    classes.append({"ASShape", []() -> std::shared_ptr<ASShape> { return std::make_shared<ASShape>(); }});
    for (const ShapeClass &c : classes) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const ASGraphic::GraphicFactory factory = ASGraphic::graphicClassNamed(name);
        ASSERT_NE(factory, nullptr);
        const GraphicPtr made = factory();
        ASSERT_TRUE(made);
        const auto direct = c.make();
        EXPECT_TRUE(sameClass(*made, *direct));
        // The old spelling without the prefix finds the same class.
        const GraphicPtr unprefixed = loadGraphic({{"Class", name.mid(2)}});
        ASSERT_TRUE(unprefixed);
        EXPECT_TRUE(sameClass(*unprefixed, *direct));
    }
}

TEST(ShapePropertyList, SaveAndReopenEveryClass)
{
    for (const ShapeClass &c : plainShapeClasses()) {
        SCOPED_TRACE(c.name);
        const auto original = c.make();
        dressUp(*original);
        const PlistDictionary written = original->propertyListRepresentation();
        EXPECT_EQ(written.value("Class").toString(), QString::fromLatin1(c.name));

        const GraphicPtr reopened = loadGraphic(throughText(written));
        ASSERT_TRUE(reopened);
        ASSERT_TRUE(sameClass(*reopened, *original));
        const auto &shape = static_cast<const ASShape &>(*reopened);
        EXPECT_EQ(shape.bounds(), original->bounds());
        EXPECT_EQ(shape.rotation(), original->rotation());
        EXPECT_EQ(shape.shadowType(), 1);
        // The outline comes back the same: same corners, same stroke width and dash.
        EXPECT_EQ(shape.shapeBezierPath(), original->shapeBezierPath());
        // And saving again gives the same text.
        EXPECT_EQ(textForm(reopened->propertyListRepresentation()), textForm(written));
    }
}

struct AngleKeyCase
{
    const char *className;
    const char *key;
    qint64 angle;
};

qint64 angleOf(const ASGraphic &graphic)
{
    if (const auto *t = dynamic_cast<const ASTriangle *>(&graphic))
        return t->angle();
    if (const auto *t = dynamic_cast<const ASRightTriangle *>(&graphic))
        return t->angle();
    ADD_FAILURE() << "not a triangle";
    return -1;
}

TEST(ShapePropertyList, TriangleAngleKeys)
{
    const AngleKeyCase cases[] = {
        {"ASTriangle", "TriangleAngle", 90},
        {"ASTriangle", "TriangleAngle", 0},
        {"ASRightTriangle", "RightTriangleAngle", 270},
        {"ASRightTriangle", "RightTriangleAngle", 0},
        // An angle outside the four is stored and read back as it is; only the outline refuses it.
        {"ASRightTriangle", "RightTriangleAngle", 45},
    };
    for (const AngleKeyCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.className << " " << c.angle);
        const auto shape = makeShape(QString::fromLatin1(c.className));
        if (auto *t = dynamic_cast<ASTriangle *>(shape.get()))
            t->setAngle(c.angle);
        else
            static_cast<ASRightTriangle &>(*shape).setAngle(c.angle);

        const PlistDictionary written = shape->propertyListRepresentation();
        // Written always, as an integer string, after the keys of the base classes.
        EXPECT_EQ(written.value(c.key), QVariant(QString::number(c.angle)));
        EXPECT_EQ(written.keys().constLast(), QString::fromLatin1(c.key));
        // The other triangle's key is not written.
        const QString other = QString::fromLatin1(c.key) == "TriangleAngle" ? "RightTriangleAngle" : "TriangleAngle";
        EXPECT_FALSE(written.contains(other));

        const GraphicPtr reopened = loadGraphic(throughText(written));
        ASSERT_TRUE(reopened);
        EXPECT_EQ(angleOf(*reopened), c.angle);
    }
}

TEST(ShapePropertyList, TriangleAngleReading)
{
    struct Case
    {
        QVariant value;  // invalid: key absent
        qint64 angle;
    } cases[] = {
        {QVariant(), 0},                   // absent: the default
        {QVariant(QStringLiteral("180")), 180},
        {QVariant(qint64(90)), 90},        // a number object, as an in-memory dictionary holds it
        {QVariant(QStringLiteral("270 degrees")), 270},  // the leading number
        {QVariant(QStringLiteral("up")), 0},             // no number reads 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        QVariantMap dictionary{{"Class", "ASTriangle"}};
        if (c.value.isValid())
            dictionary.insert("TriangleAngle", c.value);
        const GraphicPtr triangle = loadGraphic(dictionary);
        ASSERT_TRUE(triangle);
        EXPECT_EQ(angleOf(*triangle), c.angle);
    }
    // Each triangle reads only its own key.
    const GraphicPtr right = loadGraphic({{"Class", "ASRightTriangle"}, {"TriangleAngle", "90"}});
    ASSERT_TRUE(right);
    EXPECT_EQ(angleOf(*right), 0);
}

TEST(ShapePropertyList, CopiesKeepClassSettingsAndAngle)
{
    for (const ShapeClass &c : plainShapeClasses()) {
        SCOPED_TRACE(c.name);
        const auto original = c.make();
        dressUp(*original);
        const GraphicPtr copy = original->copy();
        ASSERT_TRUE(copy);
        ASSERT_TRUE(sameClass(*copy, *original));
        EXPECT_NE(copy.get(), original.get());
        EXPECT_EQ(copy->shapeBezierPath(), original->shapeBezierPath());
        if (dynamic_cast<ASTriangle *>(original.get()) || dynamic_cast<ASRightTriangle *>(original.get())) {
            EXPECT_EQ(angleOf(*copy), angleOf(*original));
        }
    }
}

}  // namespace
