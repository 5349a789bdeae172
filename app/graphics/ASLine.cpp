// The straight line: end points from the orientation, the outline, knobs, hit test, bounds, flips and
// the property-list keys. The end decorations are in ASLineArrows.cpp.
#include "ASLine.h"

#include "Beep.h"
#include "PathGeometry.h"
#include "StoredValues.h"
#include "StringForms.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

namespace Key {
const QString Angle = QStringLiteral("LineAngle");
const QString StartsAtLowerLeft = QStringLiteral("LineStartsAtLowerLeft");
const QString Arrow1Type = QStringLiteral("LineArrow1Type");
const QString Arrow2Type = QStringLiteral("LineArrow2Type");
const QString Arrow1Size = QStringLiteral("LineArrow1Size");
const QString Arrow2Size = QStringLiteral("LineArrow2Size");
}  // namespace Key

// How close to the segment a point must come, beyond half the stroke width, to hit it.
constexpr double HitSlop = 2.0;
// Half the height (or width) a line's rotated bounds get at least across a flat box.
constexpr double MinimumFlatHalfExtent = 10.0;

QTransform rotationAbout(const QPointF &center, double degrees)
{
    QTransform transform;
    transform.translate(center.x(), center.y());
    transform.rotate(degrees);
    transform.translate(-center.x(), -center.y());
    return transform;
}

// The line and its arrows as they are drawn: turned with the line and its group.
void turnedLineAndArrows(const ASLine &line, BezierPath *path, BezierPath *arrow1, BezierPath *arrow2)
{
    *path = line.shapeBezierPath();
    line.arrow1Path(arrow1, arrow2);
    const double turn = line.rotation() + line.groupRotation();
    if (turn != 0.0) {
        const QTransform transform = rotationAbout(line.bounds().center(), turn);
        path->transform(transform);
        arrow1->transform(transform);
        arrow2->transform(transform);
    }
}

}  // namespace

ASLine::ASLine()
{
    m_arrow1Size = 1.0;
    m_arrow2Size = 1.0;
}

ASLine::~ASLine() = default;

GraphicPtr ASLine::newGraphicOfSameClass() const
{
    return std::make_shared<ASLine>();
}

GraphicPtr ASLine::copy() const
{
    GraphicPtr graphic = ASShape::copy();
    if (auto *line = dynamic_cast<ASLine *>(graphic.get())) {
        line->setStartsAtLowerLeft(m_startsAtLowerLeft);
        line->setAngle(m_angle);
        line->setArrow1Type(m_arrow1Type);
        line->setArrow2Type(m_arrow2Type);
        line->setArrow1Size(m_arrow1Size);
        line->setArrow2Size(m_arrow2Size);
    }
    return graphic;
}

// ---- Settings ----

void ASLine::setStartsAtLowerLeft(bool flag)
{
    if (flag == m_startsAtLowerLeft)
        return;
    m_startsAtLowerLeft = flag;
    didChange(ASGraphicChange::Geometry);
}

void ASLine::setArrow1Type(qint64 type)
{
    if (type == m_arrow1Type)
        return;
    const qint64 old = m_arrow1Type;
    registerUndo([old](ASGraphic &g) { static_cast<ASLine &>(g).setArrow1Type(old); });
    m_arrow1Type = type;
    didChange();
}

void ASLine::setArrow2Type(qint64 type)
{
    if (type == m_arrow2Type)
        return;
    const qint64 old = m_arrow2Type;
    registerUndo([old](ASGraphic &g) { static_cast<ASLine &>(g).setArrow2Type(old); });
    m_arrow2Type = type;
    didChange();
}

void ASLine::setArrow1Size(double size)
{
    if (size == m_arrow1Size)
        return;
    const double old = m_arrow1Size;
    registerUndo([old](ASGraphic &g) { static_cast<ASLine &>(g).setArrow1Size(old); });
    m_arrow1Size = size;
    didChange();
}

void ASLine::setArrow2Size(double size)
{
    if (size == m_arrow2Size)
        return;
    const double old = m_arrow2Size;
    registerUndo([old](ASGraphic &g) { static_cast<ASLine &>(g).setArrow2Size(old); });
    m_arrow2Size = size;
    didChange();
}

// ---- Geometry ----

bool ASLine::startPoint(QPointF *start, QPointF *end) const
{
    const QRectF b = bounds();
    const double x = b.x(), y = b.y(), X = b.x() + b.width(), Y = b.y() + b.height();
    const double cx = x + b.width() / 2.0, cy = y + b.height() / 2.0;
    QPointF from(cx, cy), to(cx, cy);
    bool known = true;
    switch (m_angle) {
    case 0:
        from = QPointF(x, cy);
        to = QPointF(X, cy);
        break;
    case 45:
        from = QPointF(x, Y);
        to = QPointF(X, y);
        break;
    case 90:
        from = QPointF(cx, y);
        to = QPointF(cx, Y);
        break;
    case 135:
        from = QPointF(x, y);
        to = QPointF(X, Y);
        break;
    default:
        // Only damaged data holds another angle; such a line has no ends rather than guessed ones.
        known = false;
        break;
    }
    if (!m_startsAtLowerLeft)
        std::swap(from, to);
    if (start)
        *start = from;
    if (end)
        *end = to;
    return known;
}

BezierPath ASLine::shapeBezierPath() const
{
    BezierPath path;
    QPointF start, end;
    if (startPoint(&start, &end)) {
        path.moveTo(start);
        path.lineTo(end);
    }
    applyStrokeStyle(path);
    return path;
}

double ASLine::arrowPointSize(double sizeFactor) const
{
    return sizeFactor * (strokeLineWidth() + 6.0);
}

void ASLine::arrow1Path(BezierPath *arrow1, BezierPath *arrow2) const
{
    QPointF start, end;
    const bool known = startPoint(&start, &end);
    const auto decoration = [&](const QPointF &at, const QPointF &from, qint64 type, double size) {
        if (!known)
            return BezierPath();
        BezierPath path = arrowPathForPoint(at, from, type, arrowPointSize(size), false);
        if (!path.isEmpty())
            path.setLineWidth(strokeLineWidth());
        return path;
    };
    if (arrow1)
        *arrow1 = decoration(end, start, m_arrow1Type, m_arrow1Size);
    if (arrow2)
        *arrow2 = decoration(start, end, m_arrow2Type, m_arrow2Size);
}

// ---- Knobs and hit-testing ----

quint64 ASLine::knobMask() const
{
    if (isGrouped())
        return 0xFF;
    switch (m_angle) {
    case 0:
        return 0x18;  // middle left, middle right
    case 45:
        return 0x24;  // top right, bottom left
    case 90:
        return 0x42;  // top middle, bottom middle
    case 135:
        return 0x81;  // top left, bottom right
    default:
        Beep();
        return 0;
    }
}

bool ASLine::hitTest(const QPointF &point, bool isSelected, double zoom) const
{
    if (isSelected && knobUnderPoint(point, zoom) != 0)
        return true;
    // The line and its arrows, turned, are kept until the line changes; the key holds every setting of
    // the line they are made from, so a setter that announces nothing cannot leave them stale.
    const std::array<double, 8> detail = {double(m_angle),      double(m_startsAtLowerLeft), double(m_arrow1Type),
                                          double(m_arrow2Type), m_arrow1Size,                m_arrow2Size};
    const HitOutline *kept = keptHitOutline(detail);
    if (!kept) {
        BezierPath line, arrow1, arrow2;
        turnedLineAndArrows(*this, &line, &arrow1, &arrow2);
        kept = &keepHitOutline(std::move(line), std::move(arrow1), std::move(arrow2), detail);
    }
    const BezierPath &line = kept->outline;
    if (line.elementCount() < 2)
        return false;
    const BezierPath &arrow1 = kept->extra1, &arrow2 = kept->extra2;
    if ((!arrow1.isEmpty() && arrow1.containsPoint(point)) || (!arrow2.isEmpty() && arrow2.containsPoint(point)))
        return true;

    const QPointF a = line.elementAt(0).endPoint();
    const QPointF b = line.elementAt(1).endPoint();
    const double tolerance = strokeLineWidth() / 2.0 + HitSlop;
    const QPointF along = b - a;
    const double length = std::hypot(along.x(), along.y());
    if (!(length > 0.0)) {
        // A line squeezed to a point: near that point is on it.
        const QPointF off = point - a;
        return QPointF::dotProduct(off, off) < tolerance * tolerance;
    }
    const QPointF unit = along / length;
    const double k = QPointF::dotProduct(point - a, unit);
    const QPointF off = point - (a + k * unit);
    const double distanceSquared = QPointF::dotProduct(off, off);
    const double fraction = k / length;
    return distanceSquared < tolerance * tolerance && fraction >= 0.0 && fraction <= 1.0;
}

// ---- Bounds ----

double ASLine::decorationGrowth() const
{
    double growth = 0.0;
    if (m_arrow1Type != 0)
        growth = strokeLineWidth() * m_arrow1Size;
    if (m_arrow2Type != 0)
        growth = std::max(growth, strokeLineWidth() * m_arrow2Size);
    return growth;
}

QRectF ASLine::decorationPaintBounds() const
{
    if (arrow1Type() == 0 && arrow2Type() == 0)
        return QRectF();
    BezierPath arrow1, arrow2;
    arrow1Path(&arrow1, &arrow2);
    std::optional<QRectF> box;
    for (const BezierPath *path : {&arrow1, &arrow2}) {
        if (!path->isEmpty())
            includeInBox(box, path->bounds());
    }
    if (!box)
        return QRectF();
    // Room for the stroke and for the miter at a decoration's sharpest corner (the triangle tip, whose
    // miter reaches about 1.12 stroke widths beyond it).
    const double margin = 1.5 * std::abs(strokeLineWidth()) + 1.0;
    QRectF rect = box->adjusted(-margin, -margin, margin, margin);
    const double turn = rotation() + groupRotation();
    if (turn != 0.0)
        rect = rotationAbout(bounds().center(), turn).mapRect(rect);
    return rect;
}

QRectF ASLine::drawingBounds() const
{
    const double g = decorationGrowth();
    QRectF rect = ASShape::drawingBounds().adjusted(-g, -g, g, g);
    const QRectF decorations = decorationPaintBounds();
    if (!decorations.isNull() && std::isfinite(decorations.width()) && std::isfinite(decorations.height()))
        rect = rect.united(decorations);
    return rect;
}

QRectF ASLine::shadowDrawingBoundsWithHandles(bool withHandles) const
{
    const double g = decorationGrowth();
    QRectF rect = ASShape::shadowDrawingBoundsWithHandles(withHandles).adjusted(-g, -g, g, g);
    QRectF decorations = decorationPaintBounds();
    if (!decorations.isNull() && std::isfinite(decorations.width()) && std::isfinite(decorations.height())) {
        if (shadowType() == 1) {
            qint64 height = 0, radius = 0;
            shadowInfo(&height, &radius, nullptr, nullptr);
            const double spread = double(radius / 2) + double(height) + 0.5;
            decorations.adjust(-spread, -spread, spread, spread);
        }
        rect = rect.united(decorations);
    }
    return rect;
}

QRectF ASLine::rotatedBounds() const
{
    BezierPath line, arrow1, arrow2;
    turnedLineAndArrows(*this, &line, &arrow1, &arrow2);
    std::optional<QRectF> box;
    for (const BezierPath *path : {&line, &arrow1, &arrow2}) {
        if (!path->isEmpty())
            includeInBox(box, path->bounds());
    }
    if (!box)
        return ASShape::rotatedBounds();

    QRectF rect = *box;
    // A flat box would give a horizontal or vertical line nothing to grab and nothing to redraw.
    const double grow = std::max(strokeLineWidth() / 2.0, MinimumFlatHalfExtent);
    if (rect.width() == 0.0)
        rect.adjust(-grow, 0.0, grow, 0.0);
    if (rect.height() == 0.0)
        rect.adjust(0.0, -grow, 0.0, grow);
    return rect;
}

void ASLine::scaleOtherSettingsByFactor(double factor)
{
    ASShape::scaleOtherSettingsByFactor(factor);
    // Only graphics that stand on no page are scaled (rendering at another size): nothing to undo.
    m_arrow1Size *= factor;
    m_arrow2Size *= factor;
}

// ---- Flips ----

void ASLine::flipHorizontally()
{
    setStartsAtLowerLeft(!m_startsAtLowerLeft);
    if (m_angle == 45)
        m_angle = 135;
    else if (m_angle == 135)
        m_angle = 45;
}

void ASLine::flipVertically()
{
    if (m_angle == 45)
        m_angle = 135;
    else if (m_angle == 135)
        m_angle = 45;
}

// ---- Property-list form ----

PlistDictionary ASLine::propertyListRepresentation() const
{
    PlistDictionary dictionary = ASShape::propertyListRepresentation();
    dictionary.insert(Key::Angle, formatInt(m_angle));
    dictionary.insert(Key::StartsAtLowerLeft, flagString(m_startsAtLowerLeft));
    dictionary.insert(Key::Arrow1Type, formatInt(m_arrow1Type));
    dictionary.insert(Key::Arrow2Type, formatInt(m_arrow2Type));
    dictionary.insert(Key::Arrow1Size, format6f(m_arrow1Size));
    dictionary.insert(Key::Arrow2Size, format6f(m_arrow2Size));
    return dictionary;
}

void ASLine::loadPropertyListRepresentation(const QVariantMap &dictionary)
{
    ASShape::loadPropertyListRepresentation(dictionary);
    const auto find = [&dictionary](const QString &key) -> const QVariant * {
        const auto it = dictionary.constFind(key);
        return it == dictionary.cend() ? nullptr : &*it;
    };
    const QVariant *value = nullptr;
    if ((value = find(Key::Angle)))
        setAngle(intValue(*value));
    if ((value = find(Key::StartsAtLowerLeft)))
        setStartsAtLowerLeft(flagValue(value->toString()));
    if ((value = find(Key::Arrow1Type)))
        setArrow1Type(intValue(*value));
    if ((value = find(Key::Arrow2Type)))
        setArrow2Type(intValue(*value));
    // Six-decimal numbers read back at single precision, as every stored number does.
    // A size beyond any page is damage and keeps the default.
    if ((value = find(Key::Arrow1Size)))
        if (const double size = double(floatValue(*value)); StoredValues::isStorableCoordinate(size))
            setArrow1Size(size);
    if ((value = find(Key::Arrow2Size)))
        if (const double size = double(floatValue(*value)); StoredValues::isStorableCoordinate(size))
            setArrow2Size(size);
}
