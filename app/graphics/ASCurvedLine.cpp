// The curve's points and handles: storage in units of the bounds, the undoable edits, the point
// selection, refitting the bounds, flips and the property-list keys. The path, the decorations, the
// knobs and the drawing are in ASCurvedLineDrawing.cpp.
#include "ASCurvedLine.h"

#include "Beep.h"
#include "RunLoop.h"
#include "StoredValues.h"
#include "StringForms.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>

namespace {

namespace Key {
const QString ControlPoints = QStringLiteral("ControlPoints");
const QString ModifierRects = QStringLiteral("ModifierRects");
const QString ClosedPath = QStringLiteral("ClosedPath");
}  // namespace Key

// The delay before a flip of a curve with selected points, so that the canvas redraws it without its
// point knobs first.
constexpr int DelayedFlipMilliseconds = 50;
// The extent an axis of the bounds gets when it has none; the same as the smallest refit.
constexpr double MinimumExtent = 8.0;

// Rectangles compare exactly: a refit by a fraction of a point is still a refit.
bool sameRect(const QRectF &a, const QRectF &b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

bool isFiniteRect(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

bool usableExtent(double extent)
{
    return extent != 0.0 && std::isfinite(extent);
}

QString handlesString(const QPointF &in, const QPointF &out)
{
    return stringFromRect(QRectF(in.x(), in.y(), out.x(), out.y()));
}

QStringList stringsOf(const QVariant &value)
{
    QStringList strings;
    const QVariantList list = value.toList();
    strings.reserve(list.size());
    for (const QVariant &entry : list)
        strings.append(entry.toString());
    return strings;
}

QVariantList variantsOf(const QStringList &strings)
{
    QVariantList list;
    list.reserve(strings.size());
    for (const QString &string : strings)
        list.append(string);
    return list;
}

}  // namespace

ASCurvedLine::ASCurvedLine()
{
    m_controlPoints.reserve(2);
    m_modifierRects.reserve(2);
    m_selectedPoints.reserve(1);
    m_includeModifierRectsInBounds = true;
    m_closedPath = false;
}

ASCurvedLine::~ASCurvedLine()
{
    // A flip waiting for the canvas to redraw must not run on a curve that is gone.
    RunLoop::cancelPreviousPerformRequests(static_cast<const void *>(this));
}

GraphicPtr ASCurvedLine::newGraphicOfSameClass() const
{
    return std::make_shared<ASCurvedLine>();
}

GraphicPtr ASCurvedLine::copy() const
{
    GraphicPtr graphic = ASLine::copy();
    if (auto *curve = dynamic_cast<ASCurvedLine *>(graphic.get())) {
        curve->setControlPoints(m_controlPoints);
        curve->setModifierRects(m_modifierRects);
        curve->setClosedPath(m_closedPath);
    }
    return graphic;
}

// ---- Units of the bounds ----

QPointF ASCurvedLine::pageFromUnits(const QPointF &units, const QRectF &rect)
{
    return QPointF(rect.x() + finiteOrZero(units.x()) * rect.width(),
                   rect.y() + finiteOrZero(units.y()) * rect.height());
}

QPointF ASCurvedLine::unitsFromPage(const QPointF &page, const QRectF &rect)
{
    const double u = usableExtent(rect.width()) ? (page.x() - rect.x()) / rect.width() : 0.0;
    const double v = usableExtent(rect.height()) ? (page.y() - rect.y()) / rect.height() : 0.0;
    return QPointF(u, v);
}

QPointF ASCurvedLine::controlPointAtIndex(qint64 index, bool convertToViewCoordinates) const
{
    if (!validIndex(index))
        return QPointF();
    const QPointF units = pointFromString(m_controlPoints.at(index));
    return convertToViewCoordinates ? pageFromUnits(units, bounds()) : units;
}

QRectF ASCurvedLine::modifierRectAtIndex(qint64 index, bool convertToViewCoordinates) const
{
    if (!validIndex(index))
        return QRectF();
    QRectF units;
    if (index < m_modifierRects.size()) {
        units = rectFromString(m_modifierRects.at(index));
    } else {
        const QPointF point = pointFromString(m_controlPoints.at(index));
        units = QRectF(point.x(), point.y(), point.x(), point.y());
    }
    if (!convertToViewCoordinates)
        return units;
    const QRectF b = bounds();
    const QPointF in = pageFromUnits(units.topLeft(), b);
    const QPointF out = pageFromUnits(QPointF(units.width(), units.height()), b);
    return QRectF(in.x(), in.y(), out.x(), out.y());
}

void ASCurvedLine::pageHandles(qint64 index, QPointF *in, QPointF *out) const
{
    const QRectF handles = modifierRectAtIndex(index, true);
    *in = handles.topLeft();
    *out = QPointF(handles.width(), handles.height());
}

void ASCurvedLine::storePoint(qint64 index, const QPointF &pagePoint)
{
    m_controlPoints[index] = stringFromPoint(unitsFromPage(pagePoint, bounds()));
    forgetHitOutline();
}

void ASCurvedLine::storeHandles(qint64 index, const QPointF &in, const QPointF &out)
{
    const QRectF b = bounds();
    // A handle placed on its point takes the point's own units, so that it lies on the point exactly
    // (converting a page position back need not give the same units again). "On the point" decides
    // which handle turns a decoration and whether a handle is drawn and hit.
    const QPointF pointUnits = pointFromString(m_controlPoints.at(index));
    const QPointF point = pageFromUnits(pointUnits, b);
    const auto units = [&](const QPointF &handle) { return handle == point ? pointUnits : unitsFromPage(handle, b); };
    m_modifierRects[index] = handlesString(units(in), units(out));
    forgetHitOutline();
}

void ASCurvedLine::matchModifierRectsToPoints()
{
    const qint64 count = m_controlPoints.size();
    if (m_modifierRects.size() > count)
        m_modifierRects.resize(count);
    while (m_modifierRects.size() < count) {
        const QPointF point = pointFromString(m_controlPoints.at(m_modifierRects.size()));
        m_modifierRects.append(handlesString(point, point));
    }
}

// ---- Refitting the bounds ----

void ASCurvedLine::updateAllPointsForNewBounds(const QRectF &newBounds)
{
    forgetHitOutline();
    matchModifierRectsToPoints();
    const QRectF old = bounds();
    for (qint64 i = 0; i < m_controlPoints.size(); ++i) {
        const QPointF point = pageFromUnits(pointFromString(m_controlPoints.at(i)), old);
        m_controlPoints[i] = stringFromPoint(unitsFromPage(point, newBounds));
        const QRectF handles = rectFromString(m_modifierRects.at(i));
        const QPointF in = pageFromUnits(handles.topLeft(), old);
        const QPointF out = pageFromUnits(QPointF(handles.width(), handles.height()), old);
        m_modifierRects[i] = handlesString(unitsFromPage(in, newBounds), unitsFromPage(out, newBounds));
    }
}

void ASCurvedLine::refitBounds(const QRectF &newBounds)
{
    updateAllPointsForNewBounds(newBounds);
    // With the manipulation flag up the bounds setter records no undo and posts nothing: the refit
    // belongs to the edit that caused it. A manipulation already under way keeps its flag.
    const unsigned wasManipulating = m_gFlags.manipulatingBounds;
    m_gFlags.manipulatingBounds = 1;
    setBounds(newBounds);
    m_gFlags.manipulatingBounds = wasManipulating;
}

void ASCurvedLine::updateBounds()
{
    if (m_controlPoints.isEmpty())
        return;
    const QRectF fitted = bezierPathBoundsWithModifierRects(false);
    if (!isFiniteRect(fitted) || sameRect(fitted, bounds()))
        return;
    refitBounds(fitted);
}

void ASCurvedLine::ensureUsableBounds()
{
    const QRectF b = bounds();
    if (usableExtent(b.width()) && usableExtent(b.height()))
        return;
    refitBounds(QRectF(finiteOrZero(b.x()), finiteOrZero(b.y()), usableExtent(b.width()) ? b.width() : MinimumExtent,
                       usableExtent(b.height()) ? b.height() : MinimumExtent));
}

// ---- Editing ----

void ASCurvedLine::insertControlPoint(const QPointF &point, const QRectF &modifierRect, qint64 index)
{
    if (index < 0 || index > numControlPoints()) {
        Beep();
        return;
    }
    matchModifierRectsToPoints();
    m_controlPoints.insert(index, stringFromPoint(point));
    m_modifierRects.insert(index, stringFromRect(modifierRect));
    registerUndo([index](ASGraphic &g) { static_cast<ASCurvedLine &>(g).removeControlPointAndModifiersAtIndex(index); });
    updateBounds();
    didChange(ASGraphicChange::Geometry);
}

void ASCurvedLine::addControlPointAndModifiersAtPoint(const QPointF &pagePoint)
{
    ensureUsableBounds();
    const QPointF units = unitsFromPage(pagePoint, bounds());
    insertControlPoint(units, QRectF(units.x(), units.y(), units.x(), units.y()), numControlPoints());
}

void ASCurvedLine::removeControlPointAndModifiersAtIndex(qint64 index)
{
    if (!validIndex(index))
        return;
    matchModifierRectsToPoints();
    didChange(ASGraphicChange::Geometry);  // the area the point leaves
    const QPointF point = controlPointAtIndex(index, true);
    QPointF in, out;
    pageHandles(index, &in, &out);
    m_controlPoints.removeAt(index);
    m_modifierRects.removeAt(index);
    updateBounds();
    didChange(ASGraphicChange::Geometry);

    // The undo inserts in stored units, so they must be those of the bounds in force when it runs:
    // the bounds this removal has just refitted.
    ensureUsableBounds();
    const QRectF b = bounds();
    const QPointF pointUnits = unitsFromPage(point, b);
    const QPointF inUnits = unitsFromPage(in, b);
    const QPointF outUnits = unitsFromPage(out, b);
    const QRectF handles(inUnits.x(), inUnits.y(), outUnits.x(), outUnits.y());
    registerUndo([pointUnits, handles, index](ASGraphic &g) {
        static_cast<ASCurvedLine &>(g).insertControlPoint(pointUnits, handles, index);
    });
}

void ASCurvedLine::moveControlPointAtIndex(qint64 index, const QPointF &pagePoint)
{
    if (!validIndex(index)) {
        Beep();
        return;
    }
    matchModifierRectsToPoints();
    ensureUsableBounds();
    const QPointF old = controlPointAtIndex(index, true);
    const QPointF delta = pagePoint - old;
    QPointF in, out;
    pageHandles(index, &in, &out);
    registerUndo([index, old](ASGraphic &g) { static_cast<ASCurvedLine &>(g).moveControlPointAtIndex(index, old); });
    storePoint(index, pagePoint);
    // A handle lying on its point stays on it: old + (new − old) need not be new again.
    storeHandles(index, in == old ? pagePoint : in + delta, out == old ? pagePoint : out + delta);
    updateBounds();
    didChange(ASGraphicChange::Geometry);
}

void ASCurvedLine::moveControlPointAtIndex(qint64 index, double byH, double byV)
{
    if (!validIndex(index)) {
        Beep();
        return;
    }
    moveControlPointAtIndex(index, controlPointAtIndex(index, true) + QPointF(byH, byV));
}

void ASCurvedLine::moveModifier(qint64 modifier, qint64 index, const QPointF &pagePoint, bool keepSameDistance)
{
    if (!validIndex(index)) {
        Beep();
        return;
    }
    matchModifierRectsToPoints();
    ensureUsableBounds();
    const QPointF point = controlPointAtIndex(index, true);
    QPointF in, out;
    pageHandles(index, &in, &out);
    const bool dragsIn = modifier == 0;
    const QPointF other = dragsIn ? out : in;
    // Both handles go back as they were, whether or not the other one lay opposite the dragged one.
    // They are kept relative to the point, so that a handle that lay on its point is put back exactly
    // on it, wherever later refits have put the point's units.
    const QPointF inOffset = in - point, outOffset = out - point;
    registerUndo([index, inOffset, outOffset](ASGraphic &g) {
        static_cast<ASCurvedLine &>(g).setHandleOffsetsAtIndex(index, inOffset, outOffset);
    });

    QPointF opposite = other;
    if (pagePoint != point) {
        const double dx = pagePoint.x() - point.x();
        const double dy = pagePoint.y() - point.y();
        // The angle against the horizontal, 0° to 90°; the signs come from the comparisons below.
        const double theta = std::atan2(std::abs(dy), std::abs(dx));
        const QPointF toOther = other - point;
        const double rho = keepSameDistance ? std::hypot(dx, dy) : std::hypot(toOther.x(), toOther.y());
        const double ox = pagePoint.x() > point.x() ? point.x() - rho * std::cos(theta) : point.x() + rho * std::cos(theta);
        const double oy = pagePoint.y() > point.y() ? point.y() - rho * std::sin(theta) : point.y() + rho * std::sin(theta);
        opposite = QPointF(ox, oy);
    }
    if (dragsIn)
        storeHandles(index, pagePoint, opposite);
    else
        storeHandles(index, opposite, pagePoint);
    updateBounds();
    didChange(ASGraphicChange::Geometry);
}

void ASCurvedLine::setHandleOffsetsAtIndex(qint64 index, const QPointF &inOffset, const QPointF &outOffset)
{
    if (!validIndex(index))
        return;
    matchModifierRectsToPoints();
    ensureUsableBounds();
    const QPointF point = controlPointAtIndex(index, true);
    QPointF in, out;
    pageHandles(index, &in, &out);
    const QPointF oldInOffset = in - point, oldOutOffset = out - point;
    registerUndo([index, oldInOffset, oldOutOffset](ASGraphic &g) {
        static_cast<ASCurvedLine &>(g).setHandleOffsetsAtIndex(index, oldInOffset, oldOutOffset);
    });
    storeHandles(index, point + inOffset, point + outOffset);
    updateBounds();
    didChange(ASGraphicChange::Geometry);
}

void ASCurvedLine::setClosedPath(bool closed)
{
    const bool old = m_closedPath;
    registerUndo([old](ASGraphic &g) { static_cast<ASCurvedLine &>(g).setClosedPath(old); });
    m_closedPath = closed;
    forgetHitOutline();  // announced by the caller, if at all
}

// ---- Selection ----

void ASCurvedLine::selectControlPointAtIndex(qint64 index, bool clearSelection)
{
    if (clearSelection)
        m_selectedPoints.clear();
    if (index < 0)
        return;
    const auto at = std::lower_bound(m_selectedPoints.begin(), m_selectedPoints.end(), index);
    if (at == m_selectedPoints.end() || *at != index)
        m_selectedPoints.insert(at, index);
}

bool ASCurvedLine::isControlPointSelected(qint64 index) const
{
    return std::binary_search(m_selectedPoints.cbegin(), m_selectedPoints.cend(), index);
}

// ---- Flips ----

void ASCurvedLine::flipHorizontally()
{
    if (m_selectedPoints.isEmpty()) {
        doFlipHorizontally();
        return;
    }
    m_selectedPoints.clear();
    RunLoop::performAfterDelay(static_cast<const void *>(this), [this] { doFlipHorizontally(); },
                               DelayedFlipMilliseconds);
}

void ASCurvedLine::flipVertically()
{
    if (m_selectedPoints.isEmpty()) {
        doFlipVertically();
        return;
    }
    m_selectedPoints.clear();
    RunLoop::performAfterDelay(static_cast<const void *>(this), [this] { doFlipVertically(); },
                               DelayedFlipMilliseconds);
}

void ASCurvedLine::doFlipHorizontally()
{
    for (QString &point : m_controlPoints) {
        const QPointF p = pointFromString(point);
        point = stringFromPoint(QPointF(1.0 - p.x(), p.y()));
    }
    for (QString &handles : m_modifierRects) {
        const QRectF r = rectFromString(handles);
        handles = handlesString(QPointF(1.0 - r.x(), r.y()), QPointF(1.0 - r.width(), r.height()));
    }
    didChange(ASGraphicChange::Geometry);
}

void ASCurvedLine::doFlipVertically()
{
    for (QString &point : m_controlPoints) {
        const QPointF p = pointFromString(point);
        point = stringFromPoint(QPointF(p.x(), 1.0 - p.y()));
    }
    for (QString &handles : m_modifierRects) {
        const QRectF r = rectFromString(handles);
        handles = handlesString(QPointF(r.x(), 1.0 - r.y()), QPointF(r.width(), 1.0 - r.height()));
    }
    didChange(ASGraphicChange::Geometry);
}

// ---- Property-list form ----

PlistDictionary ASCurvedLine::propertyListRepresentation() const
{
    PlistDictionary dictionary = ASLine::propertyListRepresentation();
    dictionary.insert(Key::ControlPoints, variantsOf(m_controlPoints));
    dictionary.insert(Key::ModifierRects, variantsOf(m_modifierRects));
    dictionary.insert(Key::ClosedPath, flagString(m_closedPath));
    return dictionary;
}

void ASCurvedLine::loadPropertyListRepresentation(const QVariantMap &dictionary)
{
    ASLine::loadPropertyListRepresentation(dictionary);
    forgetHitOutline();  // points and handles are stored below without a change announced
    const auto find = [&dictionary](const QString &key) -> const QVariant * {
        const auto it = dictionary.constFind(key);
        return it == dictionary.cend() ? nullptr : &*it;
    };
    const QVariant *value = nullptr;
    QStringList points = (value = find(Key::ControlPoints)) ? stringsOf(*value) : QStringList();
    QStringList handles = (value = find(Key::ModifierRects)) ? stringsOf(*value) : QStringList();
    // Points beyond any page (or not numbers at all) are damage: such a point is left out with its
    // handles, and damaged handles lie on their point, so the rest of the curve keeps its shape.
    for (qsizetype i = 0; i < points.size();) {
        const std::optional<QPointF> point = StoredValues::storedPoint(pointFromString(points.at(i)));
        if (!point) {
            points.removeAt(i);
            if (i < handles.size())
                handles.removeAt(i);
            continue;
        }
        if (i < handles.size() && !StoredValues::storedRect(rectFromString(handles.at(i))))
            handles[i] = handlesString(*point, *point);
        ++i;
    }
    m_controlPoints.append(points);
    m_modifierRects.append(handles);
    if ((value = find(Key::ClosedPath)))
        m_closedPath = flagValue(value->toString());
    // A file whose two lists differ in length gets one handle pair per point, so that every index
    // of a point is an index of its handles.
    matchModifierRectsToPoints();
}
