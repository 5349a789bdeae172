#pragma once
// The kit browser's 19 modes as data: which view each shows, which list it loads on entry, which
// mode choosing an entry leads to, which breadcrumb labels it shows, and what entering it clears and
// releases. Five paths lead from the home list (mode 0) to graphics:
//
//   by kit         1 kits → 2 image types of the kit → 3 graphics
//   by artist      4 authors → 5 kits of the author → 6 image types → 7 graphics
//   by kit type    8 kit types → 9 kits of the type → 10 image types → 11 graphics
//   by image type  12 image types → 13 kits holding the type → 14 graphics
//   by colour      15 colours → 16 kits with the colour → 17 image types → 18 graphics
//
// Going back (the breadcrumb) relies on the clear and release sets: each mode clears only what it
// replaces, so the selections an earlier mode needs are still set when it is shown again.
// Pure data and functions; the controller (KVTessakitController) acts on them.
#include <QList>

namespace KVBrowserModes {

inline constexpr int ModeCount = 19;

enum class View { Home, Kits, Intermediate, Colors, Graphics };

// What a mode's list holds when it is entered.
enum class List {
    HomeRows,            // 0: the seven fixed rows
    Kits,                // 1: every kit, or the last import's
    Authors,             // 4: one kit per author
    KitsOfAuthor,        // 5
    KitTypes,            // 8
    KitsOfKitType,       // 9
    ImageTypes,          // 2, 6, 10, 12, 17: image types, filtered by the mode's selections
    KitsWithImageType,   // 13
    ColorNames,          // 15
    KitsWithColor,       // 16
    Graphics,            // 3, 7, 11, 14, 18
};

// One breadcrumb segment's label, resolved by the controller.
enum class Crumb { Home, Root, Author, KitType, Color, Kit, ImageType };

struct Mode {
    View view;
    List list;
    int next;               // the mode choosing an entry leads to; -1 for none
    int root;               // the first mode of its path (1, 4, 8, 12, 15), 0 for home
    QList<Crumb> crumbs;    // the breadcrumb's segments, the home segment first
};

// The row of mode (0 to 18); mode 0's for anything else.
const Mode &mode(int mode);
bool isValidMode(int mode);
View viewOf(int mode);
bool isKitsMode(int mode);          // 1, 4, 5, 9, 13, 16
bool isGraphicsMode(int mode);      // 3, 7, 11, 14, 18
bool isIntermediateMode(int mode);  // 2, 6, 8, 10, 12, 17
// Kits modes whose grid lists kits (not authors): 1, 5, 9, 13, 16.
bool isKitListMode(int mode);

// What entering mode m from mode p clears and releases, in the order loading does it.
struct LoadEffects {
    bool clearsSelectedKit = false;
    bool releasesKitsList = false;
    bool releasesNamesList = false;
    bool clearsKitType = false;
    bool clearsImageType = false;
    bool clearsAuthor = false;
    bool clearsColor = false;
    bool releasesGraphics = false;
    bool clearsTickedSecondaryColors = false;
    bool removesSecondaryColorItems = false;  // leaving mode 18
};
LoadEffects loadEffects(int m, int p);

// The mode a click on breadcrumb segment `segment` leads to from `mode` (segment 0 is home); the
// current mode itself when the click should do nothing (the last segment).
int breadcrumbTarget(int mode, int segment);

}  // namespace KVBrowserModes
