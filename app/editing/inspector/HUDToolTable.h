#pragma once
// The inspector's tools as the selection decides them: the selection kind of a list of graphics, the
// tools offered for a kind in menu order, the key equivalent of a tool item by its title, and which
// remembered tool a kind reads and writes. Pure functions of their arguments; the inspector turns the
// answers into its pop-up, its pull-down and the application's Tools menu.
//
// Kinds: 0 nothing, 1 images only, 2 text boxes only, 3 lines and open curves only, 7 a mixture,
// 8 plain shapes mixed with polygons, gears or stars (or polygons with stars), 9 plain shapes only
// (closed curves too), 10 polygons and gears only, or stars only.
//
// Key equivalents follow the item's title, not its tag: both items titled "Image" (8 and 21) carry
// Ctrl+4, and a title with the " (group)" suffix keeps the key of the title without it; a title the
// table gives no key (the shape-modifier item, "Group") gets none.
#include "GraphicPtr.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class ASGraphic;

namespace HUDToolTable {

enum Tag {
    NoTool = 0,
    Collapsed = 1,
    SizeTools = 2,
    RotateFlipTools = 4,
    TransparencyTools = 5,
    ShadowTools = 6,
    ImageMaskTools = 7,
    ImageAdjustTools = 8,
    ImageEffectsTools = 9,
    FontTools = 10,
    ShapeColorTools = 11,
    LineColorTools = 12,
    GradientTools = 13,
    ArrangeTools = 15,
    TypographyTools = 16,
    ModifiedShapeTools = 18,
    CropTools = 19,
    GroupTools = 20,
    PlaceholderTools = 21,
    CurvedTextTools = 22,
    FontPreviewTools = 23,
};

enum Kind { NothingKind = 0, ImageKind = 1, TextKind = 2, LineKind = 3, MixedKind = 7, MixedShapeKind = 8,
            ShapeKind = 9, PolygonKind = 10 };

// The strings table of the tools' titles, and the suffix's key in it.
QString stringsTable();
QString groupSuffixKey();  // " (group)"

// One graphic's own kind before folding: 1, 2, 3, 9, or 11 (polygon, gear) and 12 (star).
int graphicKind(const ASGraphic &graphic);
// The selection's kind: equal kinds stay, two of 8–13 fold to 8 and the scan goes on, anything else
// makes 7 and stops; 11–13 end as 10.
int selectionKind(const GraphicList &selection);

// The "HUD Tools" key of a tool's title; empty for the shape-modifier tool (its title is the shape's)
// and for tags that name no tool.
QString titleKey(int tag);
// The key equivalent of an item title (the suffix, if any, already appended), empty for none.
QKeySequence keyEquivalentForTitle(const QString &title);

struct ToolItem {
    int tag = 0;
    QString title;
    QKeySequence key;
};
struct ToolMenu {
    int kind = NothingKind;
    bool isCrop = false;  // one graphic selected, an image crop, of kind 2, 9 or 10
    QList<ToolItem> items;
};
struct ToolMenuRequest {
    GraphicList selection;    // unlocked, in selection order
    bool canvasCropping = false;
    bool standalone = false;
    bool showGroupTools = true;  // "Show Group HUD Window"
    // Whether a tool can be shown (its panel is built); tools that cannot are left out. Null: all can.
    std::function<bool(int tag)> available;
};
// The tools for the selection, in menu order, titled (with the suffix for more than one graphic) and
// with their key equivalents.
ToolMenu toolMenu(const ToolMenuRequest &request);

// The remembered tools, one slot per kind of selection.
enum PreferredSlot { NoSlot = -1, ImageSlot, TextSlot, TextCropSlot, ShapeSlot, ShapeCropSlot, LineSlot, MixedSlot,
                     SlotCount };
// The slot a kind shows when its panel is chosen for it (8 to 10 read the shape slots).
PreferredSlot slotToRead(int kind, bool isCrop);
// The slot a tool chosen by the user is remembered in: none for kinds 8 and 10 and for the crop tool
// chosen for a shape crop.
PreferredSlot slotToRemember(int kind, bool isCrop, int tag);
// The tools each slot starts with.
int initialPreferredTag(PreferredSlot slot);

}  // namespace HUDToolTable
