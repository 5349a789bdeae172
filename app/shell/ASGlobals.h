#pragma once
// Process-wide state that the application controller sets at start-up and the model reads.
#include <QString>

class ASAppController;
class ASWindowController;
class HUDWindowController;
class ASLayersController;

extern ASAppController *ASSharedAppController;          // the one application controller, once initialised
extern ASWindowController *ASSharedWindowController;    // the main window controller; null until launched
extern HUDWindowController *ASSmartInspector;           // the main inspector; null until launched
extern ASLayersController *ASSharedLayersController;    // the layers window; null until first used

extern QString ASTemporaryFilesPath;     // temporary-files folder, ending in a path separator
extern QString ASApplicationSupportPath; // the per-application support folder
extern double ASImageDisplayDPI;         // resolution images are prepared at for the screen
extern QString ASPendingOpenFilePath;    // a page file asked to open before the main window existed
extern bool ASCreatingFilePreview;       // true while a page preview is rendered
extern bool ASAllowPagePreviewWhileLoading;  // false while pages open off screen
extern bool ASPrintingCalibrationPage;   // the next print is the calibration page
