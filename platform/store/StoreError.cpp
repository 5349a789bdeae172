/*
 * Words a store error for people, by putting context in front of its message and by naming its
 * kind.
 */
#include "StoreError.h"

StoreError StoreError::within(const QString &context) const
{
    if (ok() || context.isEmpty())
        return *this;
    // The kind is kept, so callers can still decide on it. Nested calls read outermost first, as
    // in "saving (path): adding a record: (cause)".
    return StoreError{kind, context + QStringLiteral(": ") + message};
}

QString StoreError::kindName(Kind kind)
{
    switch (kind) {
    case None: return QStringLiteral("None");
    case Damaged: return QStringLiteral("Damaged");
    case Busy: return QStringLiteral("Busy");
    case NewerVersion: return QStringLiteral("NewerVersion");
    case ReadOnly: return QStringLiteral("ReadOnly");
    case NotOpen: return QStringLiteral("NotOpen");
    case CannotOpen: return QStringLiteral("CannotOpen");
    case Schema: return QStringLiteral("Schema");
    case Invalid: return QStringLiteral("Invalid");
    case Constraint: return QStringLiteral("Constraint");
    case Other: return QStringLiteral("Other");
    }
    // Only a value outside the enum gets here.
    return QStringLiteral("Other");
}
