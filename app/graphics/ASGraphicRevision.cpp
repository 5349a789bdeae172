/*
 * Keeps one process-wide count that current() copies out and advance() increments.
 */
#include "ASGraphicRevision.h"

namespace {

// Returns a reference so that advance() changes the stored number itself.
quint64 &revision()
{
    static quint64 number = 0;
    return number;
}

}  // namespace

quint64 ASGraphicRevision::current()
{
    return revision();
}

void ASGraphicRevision::advance()
{
    ++revision();
}
