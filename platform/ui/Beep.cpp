/*
 * Counts each beep before sounding it, and sounds it only when not silenced and a QApplication
 * exists.
 */
#include "Beep.h"

#include <QApplication>

namespace {
int s_beepCount = 0;
bool s_silent = false;
}

void Beep()
{
    ++s_beepCount;
    if (!s_silent && qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

namespace BeepTesting {
int beepCount()
{
    return s_beepCount;
}

void resetBeepCount()
{
    s_beepCount = 0;
}

void setSilent(bool silent)
{
    s_silent = silent;
}
}
