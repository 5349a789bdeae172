/*
 * Holds the browser's navigation as a constant table and answers questions about it. The table is
 * read through mode(), which the view tests and breadcrumbTarget build on. loadEffects does not
 * read the table: its sets list mode numbers by hand, so a mode added or moved must be changed in
 * both places. Nothing here changes state; the caller applies the answers.
 */
#include "KVBrowserModes.h"

namespace KVBrowserModes {

namespace {

using C = Crumb;
using L = List;
using V = View;

// A row's position is its mode number, and next and root refer to those numbers. The modes of a
// path must stay consecutive, because breadcrumbTarget counts on from the root.
const Mode kModes[ModeCount] = {
    /* 0 */ {V::Home, L::HomeRows, -1, 0, {C::Home}},
    /* 1 */ {V::Kits, L::Kits, 2, 1, {C::Home, C::Root}},
    /* 2 */ {V::Intermediate, L::ImageTypes, 3, 1, {C::Home, C::Root, C::Kit}},
    /* 3 */ {V::Graphics, L::Graphics, -1, 1, {C::Home, C::Root, C::Kit, C::ImageType}},
    /* 4 */ {V::Kits, L::Authors, 5, 4, {C::Home, C::Root}},
    /* 5 */ {V::Kits, L::KitsOfAuthor, 6, 4, {C::Home, C::Root, C::Author}},
    /* 6 */ {V::Intermediate, L::ImageTypes, 7, 4, {C::Home, C::Root, C::Author, C::Kit}},
    /* 7 */ {V::Graphics, L::Graphics, -1, 4, {C::Home, C::Root, C::Author, C::Kit, C::ImageType}},
    /* 8 */ {V::Intermediate, L::KitTypes, 9, 8, {C::Home, C::Root}},
    /* 9 */ {V::Kits, L::KitsOfKitType, 10, 8, {C::Home, C::Root, C::KitType}},
    /* 10 */ {V::Intermediate, L::ImageTypes, 11, 8, {C::Home, C::Root, C::KitType, C::Kit}},
    /* 11 */ {V::Graphics, L::Graphics, -1, 8, {C::Home, C::Root, C::KitType, C::Kit, C::ImageType}},
    /* 12 */ {V::Intermediate, L::ImageTypes, 13, 12, {C::Home, C::Root}},
    /* 13 */ {V::Kits, L::KitsWithImageType, 14, 12, {C::Home, C::Root, C::ImageType}},
    /* 14 */ {V::Graphics, L::Graphics, -1, 12, {C::Home, C::Root, C::ImageType, C::Kit}},
    /* 15 */ {V::Colors, L::ColorNames, 16, 15, {C::Home, C::Root}},
    /* 16 */ {V::Kits, L::KitsWithColor, 17, 15, {C::Home, C::Root, C::Color}},
    /* 17 */ {V::Intermediate, L::ImageTypes, 18, 15, {C::Home, C::Root, C::Color, C::Kit}},
    /* 18 */ {V::Graphics, L::Graphics, -1, 15, {C::Home, C::Root, C::Color, C::Kit, C::ImageType}},
};

bool in(int value, std::initializer_list<int> set)
{
    for (int v : set)
        if (v == value)
            return true;
    return false;
}

}  // namespace

bool isValidMode(int m)
{
    return m >= 0 && m < ModeCount;
}

const Mode &mode(int m)
{
    return kModes[isValidMode(m) ? m : 0];
}

View viewOf(int m)
{
    return mode(m).view;
}

bool isKitsMode(int m)
{
    return isValidMode(m) && viewOf(m) == View::Kits;
}

bool isGraphicsMode(int m)
{
    return isValidMode(m) && viewOf(m) == View::Graphics;
}

bool isIntermediateMode(int m)
{
    return isValidMode(m) && viewOf(m) == View::Intermediate;
}

bool isKitListMode(int m)
{
    // Mode 4 uses the Kits view, but its list holds authors.
    return isKitsMode(m) && m != 4;
}

// Mostly, the clears depend on m, the mode entered, and the releases on p, the mode left. A p
// outside the table, such as -1, matches no set, so nothing is released.
LoadEffects loadEffects(int m, int p)
{
    LoadEffects e;
    // Modes 2, 6, 10 and 17 are missing because they list the image types of the kit just chosen,
    // and need it again when the user comes back from the graphics.
    e.clearsSelectedKit = in(m, {1, 4, 5, 8, 9, 12, 13, 15, 16});
    e.releasesKitsList = in(p, {1, 4, 5, 9, 13, 16});
    e.releasesNamesList = in(p, {2, 6, 8, 10, 12, 15, 17});
    e.clearsKitType = m == 8;
    // Modes 13 and 14 are missing because their path chooses the image type first and filters by
    // it afterwards.
    e.clearsImageType = in(m, {1, 2, 4, 5, 6, 8, 9, 10, 12, 15, 16, 17});
    e.clearsAuthor = m == 4;
    e.clearsColor = m == 15;
    // Leaving a graphics grid lets its list go whatever comes next; leaving mode 18 also drops its
    // secondary-colour filter and menu items, and keeps the colour the path was chosen by.
    if (in(p, {3, 7, 11, 14})) {
        // Added to what m asked for above, so the colour is cleared here even when m is not 15.
        e.releasesGraphics = true;
        e.clearsColor = true;
        e.clearsTickedSecondaryColors = true;
    } else if (p == 18) {
        e.releasesGraphics = true;
        e.removesSecondaryColorItems = true;
        e.clearsTickedSecondaryColors = true;
    }
    return e;
}

int breadcrumbTarget(int m, int segment)
{
    if (!isValidMode(m))
        return 0;
    const int last = int(mode(m).crumbs.size()) - 1;
    // Tested before the switch, so the last segment leads nowhere new on a path of any length.
    if (segment == last)
        return m;
    const int root = mode(m).root;
    switch (segment) {
    case 0: return 0;
    // In mode 18 (root 15) segments 1, 2 and 3 lead to 15, 16 and 17. In mode 14 (root 12)
    // segments 1 and 2 lead to 12 and 13, and segment 3 is the last one, already answered above.
    case 1: return root == 0 ? 0 : root;
    case 2: return root == 0 ? 0 : root + 1;
    case 3: return root == 4 || root == 8 || root == 15 ? root + 2 : 0;
    default: return 0;
    }
}

}  // namespace KVBrowserModes
