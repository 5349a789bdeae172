#pragma once
// What a graphic needs to know to draw: where the drawing goes (the screen, a page preview, or output:
// printing, export and stand-alone images), the zoom of the view it is drawn for, and, when drawn for a
// canvas, which graphic that canvas edits in place. A default context is output drawing at zoom 1
// with nothing being edited.
#include "ASEditingHost.h"

struct ASDrawContext {
    enum Target { Output, Screen, Preview };

    Target target = Output;
    double zoom = 1.0;
    // The canvas drawn for, when there is one; it also hosts in-place editing.
    ASEditingHost *canvas = nullptr;

    static ASDrawContext output() { return {}; }
    static ASDrawContext preview() { return {Preview, 1.0, nullptr}; }

    // Whether the drawing is for a view (a canvas, or the page's preview, which shows the page as the
    // canvas does), where placeholders, badges and outlines show.
    bool drawsIntoView() const { return canvas != nullptr || target == Preview; }
    bool drawsToScreen() const { return target == Screen; }
    bool isPreview() const { return target == Preview; }
    ASGraphic *editingGraphic() const { return canvas ? canvas->editingGraphic() : nullptr; }
};
