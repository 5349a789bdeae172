/*
 * Builds an error's display text and the failure result of functions that answer a bool.
 */
#include "IoError.h"

QString IoError::toString() const
{
    if (line <= 0)
        return message;
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message);
}

bool IoError::fail(IoError *error, const QString &message, const QString &path)
{
    // Starting from a fresh IoError drops any offset, line and column left by an earlier failure.
    if (error) {
        *error = IoError();
        error->message = message;
        error->path = path;
    }
    return false;
}
