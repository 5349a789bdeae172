#pragma once
// Reading the values of a graphic's dictionary form. Files hold strings and data; a dictionary built in
// memory (pasteboard, libraries) may hold numbers instead. Anything of the wrong kind reads as empty.
#include "StringForms.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <cmath>
#include <optional>

namespace StoredValues {

inline QString stringOf(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QString ? value.toString() : QString();
}

inline QByteArray dataOf(const QVariant &value)
{
    return value.metaType().id() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

// Integers are "%d" strings in files; an in-memory dictionary may hold a number instead.
inline qint64 integerOf(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QString)
        return longLongValue(value.toString());
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? number : 0;
}

// Stored geometry is refused beyond this many points: ten million points is some 3.5 km, far beyond
// any page or pasteboard graphic, while drawing still turns it into pixel rectangles without
// overflowing an integer. An overflowing number ("1e400") reads as infinity and is refused the same.
constexpr double MaxStoredCoordinate = 1.0e7;

inline bool isStorableCoordinate(double value)
{
    return std::isfinite(value) && std::abs(value) <= MaxStoredCoordinate;
}

// A stored rectangle or point whose every number is a storable coordinate; none otherwise, so the
// reader keeps what it had instead of a rectangle that no page geometry can work with.
inline std::optional<QRectF> storedRect(const QRectF &rect)
{
    for (const double v : {rect.x(), rect.y(), rect.width(), rect.height()})
        if (!isStorableCoordinate(v))
            return std::nullopt;
    return rect;
}

inline std::optional<QPointF> storedPoint(const QPointF &point)
{
    if (!isStorableCoordinate(point.x()) || !isStorableCoordinate(point.y()))
        return std::nullopt;
    return point;
}

inline std::optional<QRectF> rectValueOf(const QVariant &value)
{
    return storedRect(rectFromString(stringOf(value)));
}

inline std::optional<QPointF> pointValueOf(const QVariant &value)
{
    return storedPoint(pointFromString(stringOf(value)));
}

}  // namespace StoredValues
