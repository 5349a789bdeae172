#include "ASModifiedShape.h"

#include "LocalizedString.h"
#include "StringForms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

namespace Key {
const QString ShapeModifier1 = QStringLiteral("ShapeModifier1");
const QString ShapeModifier2 = QStringLiteral("ShapeModifier2");
const QString AlternateShape = QStringLiteral("AlternateShape");
}

// The setters' rule: the lower limit first, then the upper one. A NaN falls to the minimum.
double clampModifier(double value, double minimum, double maximum)
{
    const double raised = std::max(minimum, value);
    return std::min(raised, maximum);
}

}  // namespace

const QString ASModifiedShape::SlidersTable = QStringLiteral("ShapeSliders");

ASModifiedShape::ASModifiedShape() = default;
ASModifiedShape::~ASModifiedShape() = default;

GraphicPtr ASModifiedShape::newGraphicOfSameClass() const
{
    return std::make_shared<ASModifiedShape>();
}

GraphicPtr ASModifiedShape::copy() const
{
    GraphicPtr graphic = ASShape::copy();
    auto *shape = dynamic_cast<ASModifiedShape *>(graphic.get());
    if (shape) {
        shape->setAlternateShape(m_alternateShape);
        shape->setModifier1(m_modifier1);
        shape->setModifier2(m_modifier2);
    }
    return graphic;
}

void ASModifiedShape::setAlternateShape(qint64 alternateShape)
{
    m_alternateShape = alternateShape;
    forgetHitOutline();  // another outline, announced by no change
}

void ASModifiedShape::setModifier1(double value)
{
    const double old = m_modifier1;
    registerUndo([old](ASGraphic &g) { static_cast<ASModifiedShape &>(g).setModifier1(old); });
    m_modifier1 = clampModifier(value, minModifier1(), maxModifier1());
    didChange(ASGraphicChange::Geometry);
}

void ASModifiedShape::setModifier2(double value)
{
    const double old = m_modifier2;
    registerUndo([old](ASGraphic &g) { static_cast<ASModifiedShape &>(g).setModifier2(old); });
    m_modifier2 = clampModifier(value, minModifier2(), maxModifier2());
    didChange(ASGraphicChange::Geometry);
}

PlistDictionary ASModifiedShape::propertyListRepresentation() const
{
    PlistDictionary dictionary = ASShape::propertyListRepresentation();
    dictionary.insert(Key::ShapeModifier1, format6f(m_modifier1));
    dictionary.insert(Key::ShapeModifier2, format6f(m_modifier2));
    dictionary.insert(Key::AlternateShape, formatInt(m_alternateShape));
    return dictionary;
}

void ASModifiedShape::loadPropertyListRepresentation(const QVariantMap &dictionary)
{
    ASShape::loadPropertyListRepresentation(dictionary);
    // The variant first: its default modifiers are then replaced by the saved ones, and the saved ones
    // are limited by the variant's range.
    auto found = dictionary.constFind(Key::AlternateShape);
    if (found != dictionary.cend())
        setAlternateShape(intValue(*found));
    // The modifiers are read at full precision, unlike the other stored numbers: a wedge's angles
    // (up to 450 with six decimals) have more digits than single precision holds, and reading them
    // that way would change the shape's numbers each time a page is reopened and saved.
    found = dictionary.constFind(Key::ShapeModifier1);
    if (found != dictionary.cend())
        setModifier1(doubleValue(*found));
    found = dictionary.constFind(Key::ShapeModifier2);
    if (found != dictionary.cend())
        setModifier2(doubleValue(*found));
}

QPointF ASModifiedShape::pointOnCircle(const QPointF &centre, double radius, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    return {centre.x() + radius * std::cos(radians), centre.y() + radius * std::sin(radians)};
}

QPointF ASModifiedShape::pointOnEllipse(const QRectF &rect, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180.0;
    const double cx = rect.x() + rect.width() / 2.0;
    const double cy = rect.y() + rect.height() / 2.0;
    return {cx + rect.width() / 2.0 * std::cos(radians), cy + rect.height() / 2.0 * std::sin(radians)};
}

double ASModifiedShape::dragFraction(double numerator, double denominator)
{
    return denominator == 0.0 ? 0.0 : numerator / denominator;
}

double ASModifiedShape::xInFromRight(double fraction) const
{
    const QRectF b = bounds();
    return b.x() + b.width() - fraction * b.width();
}

double ASModifiedShape::fractionInFromRight(double x) const
{
    const QRectF b = bounds();
    return dragFraction(b.x() + b.width() - x, b.width());
}

QString ASModifiedShape::sliderTitle(const QString &key)
{
    return LocalizedString(key, SlidersTable);
}
