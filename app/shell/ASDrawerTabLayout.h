#pragma once
// Where the graphics drawer's tabs go across its tab row. The tabs are, in order, shapes, kits,
// clip art and photos; the kits and clip-art tabs may be hidden, the other two always take part.
//
// Each title width is cut to whole points (a hidden tab counts 0) and so is the row's width B. With n
// the number of tabs taking part, extra = (B - the title widths) / n, an integer division that
// truncates toward zero, and pad = extra + 1 but never below n - 1, so a row too narrow for the
// titles still gives every tab a little room. Tabs are placed left to right from x = -1, each pad
// plus its title wide and starting where the previous one ends; a hidden tab is neither counted nor
// moved.
#include <array>

struct ASDrawerTabLayout {
    struct Tab {
        double titleWidth = 0;
        bool hidden = false;
    };
    struct Placement {
        int x = 0;
        int width = 0;
        bool placed = false;  // false for a hidden tab, which keeps where it was
    };
    // In the drawer's order: shapes, kits, clip art, photos.
    static std::array<Placement, 4> layout(double rowWidth, const std::array<Tab, 4> &tabs);
};
