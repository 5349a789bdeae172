#pragma once
// What a graphic needs to know to draw, and the one place it learns it from: what the drawing is for,
// how many device pixels one page point covers there, the resolution its pictures are prepared at,
// and, when it is drawn for a canvas, the canvas that edits a graphic in place. Nothing of this is
// kept on a graphic, so one graphic draws for a canvas at 400 % and into a 72 dpi export in the same
// second without either drawing changing the other.
//
// Purposes:
//   Screen   a canvas on screen; placeholders, badges and outlines show.
//   Preview  the page's own preview and thumbnails, which show the page as the canvas does but
//            without selection knobs.
//   Print    a printer or a PDF writer: graphics that cannot go there as they are (a vector picture
//            with an adjustment, a gradient) are drawn through a print-resolution picture.
//   Export   a bitmap (an exported page, a drag image, a library thumbnail): every graphic draws itself.
//
// Zoom: the view's zoom on screen, the bitmap's dots per inch / 72 in an export, 1 on a printer (whose
// painter brings its own resolution). Knob images keep their size in device pixels by dividing by it;
// shadows, measured in device pixels, are scaled by it; effects and picture caches are rendered at it.
//
// Resolution: the dots per inch the pictures of photos are prepared at (the screen's "Image Quality",
// the output's resolution). 0 leaves every picture as it is in memory.
#include "ASEditingHost.h"
#include "PathGeometry.h"

struct ASDrawContext {
    enum Purpose { Screen, Preview, Print, Export };

    Purpose purpose = Export;
    double zoom = 1.0;
    double resolution = 0.0;
    // The canvas drawn for, when there is one; it also hosts in-place editing.
    ASEditingHost *canvas = nullptr;

    // Output into a stand-alone image at zoom 1, with nothing being edited.
    static ASDrawContext output() { return {}; }
    static ASDrawContext exportAt(double zoom, double resolution = 0.0) { return {Export, zoom, resolution, nullptr}; }
    static ASDrawContext print(double resolution = 0.0) { return {Print, 1.0, resolution, nullptr}; }
    static ASDrawContext preview(double zoom = 1.0) { return {Preview, zoom, 0.0, nullptr}; }
    static ASDrawContext screen(double zoom, ASEditingHost *canvas = nullptr, double resolution = 0.0)
    {
        return {Screen, zoom, resolution, canvas};
    }

    // Whether the drawing is for a view (a canvas, or the page's preview, which shows the page as the
    // canvas does), where placeholders, badges and outlines show.
    bool drawsIntoView() const { return canvas != nullptr || purpose == Preview; }
    bool drawsToScreen() const { return purpose == Screen; }
    bool isPreview() const { return purpose == Preview; }
    bool isPrint() const { return purpose == Print; }
    // The zoom as something to divide by: 1 for a zoom that is not a finite number above 0.
    double usableZoom() const { return ::usableZoom(zoom); }
    ASGraphic *editingGraphic() const { return canvas ? canvas->editingGraphic() : nullptr; }
};
