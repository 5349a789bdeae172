/*
 * Defines the process-wide variables with their start values: the controller pointers null, the
 * path strings empty, and page previews allowed while pages load.
 */
#include "ASGlobals.h"

ASAppController *ASSharedAppController = nullptr;
ASWindowController *ASSharedWindowController = nullptr;
HUDWindowController *ASSmartInspector = nullptr;
ASLayersController *ASSharedLayersController = nullptr;

QString ASTemporaryFilesPath;
QString ASApplicationSupportPath;
double ASImageDisplayDPI = 150.0;  // the registered "Image Quality" until the defaults are read
QString ASPendingOpenFilePath;
bool ASCreatingFilePreview = false;
bool ASAllowPagePreviewWhileLoading = true;
bool ASPrintingCalibrationPage = false;
