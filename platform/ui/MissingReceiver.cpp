/*
 * Routes an unreceived command to the installed handler or, without one, to the build's own
 * reaction.
 */
#include "MissingReceiver.h"

#include "Beep.h"

#include <QtGlobal>

#include <utility>

namespace {
MissingReceiver::Handler &installed()
{
    static MissingReceiver::Handler handler;
    return handler;
}
}  // namespace

namespace MissingReceiver {

void report(const QString &action)
{
    if (const Handler &handler = installed()) {
        handler(action);
        return;
    }
#ifdef NDEBUG
    qWarning("No receiver carries out the command %s", qPrintable(action));
    Beep();
#else
    qFatal("No receiver carries out the command %s", qPrintable(action));
#endif
}

Handler setHandler(Handler handler)
{
    // Handing back the old handler lets a scope put it in place again when it ends.
    return std::exchange(installed(), std::move(handler));
}

}  // namespace MissingReceiver
