#pragma once
// What changed about a graphic, as the observers of its page are told it: each redraws or refreshes
// from that and the rectangle that comes with it, and needs no second road to the same news.
enum class ASGraphicChange {
    Geometry,  // where it lies: bounds, turn, mirroring, its outline's shape, its place on its page
    Look,      // how it is drawn in that place: fill, stroke, shadow, opacity, placeholder look
    Content,   // what it shows: its pictures, their adjustments and effects, its text
    Removed,   // it has left its page; the rectangle is where it was
};
