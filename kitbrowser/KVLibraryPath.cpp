/*
 * Appends a fixed package path to the user's generic data folder.
 */
#include "KVLibraryPath.h"

#include <QStandardPaths>

QString KVLibraryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Veltrane/Tessakit Library.tessakitlib");
}
