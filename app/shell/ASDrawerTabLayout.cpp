#include "ASDrawerTabLayout.h"

#include <algorithm>
#include <cmath>

std::array<ASDrawerTabLayout::Placement, 4> ASDrawerTabLayout::layout(double rowWidth, const std::array<Tab, 4> &tabs)
{
    std::array<int, 4> widths{};
    int n = 0;
    int titles = 0;
    for (size_t i = 0; i < tabs.size(); ++i) {
        // The shapes (0) and photos (3) tabs always take part; only kits and clip art hide.
        const bool hidden = tabs[i].hidden && (i == 1 || i == 2);
        widths[i] = hidden ? 0 : int(std::trunc(tabs[i].titleWidth));
        titles += widths[i];
        if (!hidden)
            ++n;
    }
    const int extra = (int(std::trunc(rowWidth)) - titles) / n;  // C++ division truncates toward zero
    const int pad = std::max(extra + 1, n - 1);

    std::array<Placement, 4> placements{};
    int x = -1;
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].hidden && (i == 1 || i == 2))
            continue;
        placements[i] = {x, pad + widths[i], true};
        x += placements[i].width;
    }
    return placements;
}
