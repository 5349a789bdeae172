#pragma once
// The preferences that the program's layers read, each written once as a typed entry: its key (the
// spaced words the preferences file holds) and the default the application controller registers for
// it. A reader asks the entry, never a key literal of its own, and the controller's table of
// registered defaults takes these entries in place of its own literals, so a key and its default
// cannot drift apart between the layers. Keys that only the shell reads stay in its table.
//
//     const int dpi = ASSettings::PrintQuality.resolution();
//     ASSettings::ShowGrid.setValue(true);
#include <QPair>
#include <QString>
#include <QVariant>

template <typename T>
struct ASSetting {
    const char *key;
    T defaultValue;

    QString name() const { return QString::fromLatin1(key); }
    // The stored value, else the registered one (the defaults are registered at start-up).
    T value() const;
    void setValue(const T &value) const;
    // The key with its default, as the table of registered defaults holds it.
    QPair<QString, QVariant> registration() const { return {name(), QVariant::fromValue(defaultValue)}; }
};

// A resolution in dots per inch: a stored value that is not above 0 counts as the default.
struct ASResolutionSetting : ASSetting<qint64> {
    int resolution() const;
};

namespace ASSettings {
// Pictures: the resolution images are prepared at for the screen, and for printing and export.
inline constexpr ASResolutionSetting ImageQuality{{"Image Quality", 150}};
inline constexpr ASResolutionSetting PrintQuality{{"Print Quality", 300}};
// Printing: 0 the system's default printer, n the n-th printer name.
inline constexpr ASSetting<qint64> PreferredPrinter{"Preferred Printer", 0};
// Minutes between auto-recover copies of the open page; 0 turns them off.
inline constexpr ASSetting<qint64> AutoRecoverSaveInterval{"AutoRecover Save Interval", 5};
// Display units: 0 inches, 1 centimetres, 2 points.
inline constexpr ASSetting<qint64> UnitsType{"Units Type", 0};
// The canvas's grid (spacing in points) and guides.
inline constexpr ASSetting<double> GridSpacing{"Grid Spacing", 9.0};
inline constexpr ASSetting<qint64> GridGuideSpacing{"Grid Guide Spacing", 8};
inline constexpr ASSetting<bool> ShowGrid{"Show Grid", false};
inline constexpr ASSetting<bool> ShowGridBelow{"Show Grid Below", false};
inline constexpr ASSetting<bool> SnapToGrid{"Snap To Grid", false};
inline constexpr ASSetting<bool> DrawDynamicGuides{"Draw Dynamic Guides", true};
// The widths of the edit area's drawers.
inline constexpr ASSetting<double> GraphicsDrawerWidth{"Graphics Drawer Width", 211.0};
inline constexpr ASSetting<double> ScrapbookDrawerWidth{"Scrapbook Drawer Width", 211.0};
inline constexpr ASSetting<double> TextDrawerWidth{"Text Drawer Width", 211.0};
// Whether the inspector offers its group panel for a grouped selection.
inline constexpr ASSetting<bool> ShowGroupHUDWindow{"Show Group HUD Window", true};
}  // namespace ASSettings
