#pragma once
// What TessakitGUI publishes to its hosts besides its classes: the process-wide browsing flags, the
// All Kits picture, the notification names (posted on NotificationCenter::defaultCenter() with the
// posting KVTessakitController as object) and the layout constants.
//
// The two flags and the picture are shared by every controller of the process and written without
// locking from the main thread: the last writer wins (a second controller made to import kit files
// sees the flags of the drawer's). The library path is KVLibraryPath() (KVLibraryPath.h).
#include <QByteArray>
#include <QString>

// Shift is held while browsing: author pictures in the kits grid, detailed thumbnails in the graphics
// grid. Set by KVTessakitController::setShiftKeyDown in the modes that show it.
extern bool KVShiftKeyIsDown;
// The kits grid lists authors (mode 4).
extern bool KVShowAuthorKits;
// The picture of the All Kits item (TIFF), set by every controller's initializer.
extern QByteArray KVAllKitsImageData;

extern const QString KVModeChangedNotification;               // "Tessakit Mode Changed"
extern const QString KVGraphicSelectionChangedNotification;   // "Tessakit Graphic Selection Changed"
extern const QString KVGraphicsWereDoubleClickedNotification; // "Tessakit Graphics Were Double Clicked"

// Published for hosts that lay out around the browser; the browser's own code uses the same values.
inline constexpr double kStandardSearchFieldWidth = 250;
inline constexpr double kActionButtonWidth = 42;
inline constexpr double kActionButtonGap = 8;
inline constexpr double kMaxKitsCellSize = 512;
inline constexpr double kMaxGraphicsCellSize = 256;
inline constexpr double kMinCellSize = 40;
inline constexpr double kImageBrowserMargins = 6;
