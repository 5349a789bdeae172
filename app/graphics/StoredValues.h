#pragma once
// Reading the values of a graphic's dictionary form. Files hold strings and data; a dictionary built in
// memory (pasteboard, libraries) may hold numbers instead. Anything of the wrong kind reads as empty.
#include "StringForms.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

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

}  // namespace StoredValues
