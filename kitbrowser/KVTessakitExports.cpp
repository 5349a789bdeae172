/*
 * Defines the process-wide flags, picture and notification names once; the flags start as false
 * and the picture starts empty.
 */
#include "KVTessakitExports.h"

bool KVShiftKeyIsDown = false;
bool KVShowAuthorKits = false;
QByteArray KVAllKitsImageData;

const QString KVModeChangedNotification = QStringLiteral("Tessakit Mode Changed");
const QString KVGraphicSelectionChangedNotification = QStringLiteral("Tessakit Graphic Selection Changed");
const QString KVGraphicsWereDoubleClickedNotification = QStringLiteral("Tessakit Graphics Were Double Clicked");
