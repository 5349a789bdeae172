/*
 * Formats a fresh random UUID as upper-case text without braces.
 */
#include "UniqueIdentifier.h"

#include <QUuid>

QString UUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
