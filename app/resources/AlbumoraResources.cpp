/*
 * Registers the embedded resources and then adds their strings folder to the search, once per
 * process however often it is called.
 */
#include "AlbumoraResources.h"

#include "LocalizedString.h"

#include <QtCore/QDir>

void initAlbumoraResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(Albumora);
    StringsTables::addSearchFolder(QStringLiteral(":/Albumora/strings"));
}
