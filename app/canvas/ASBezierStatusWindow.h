#pragma once
// The small status panel that floats over the page while a curve is drawn point by point. The canvas
// places and shows it; the editing layer makes it (HUDStatusController, an inspector-styled panel)
// and installs the maker here, so the canvas never includes that layer.
//
// There is one panel for the whole process, made on first use through the installed maker and kept
// until the context goes (the program's end). Without a maker there is no panel: drawing works the
// same, only nothing floats over the page.
#include "ASApplicationContext.h"

#include <QPoint>
#include <QSize>

#include <functional>
#include <memory>

class ASBezierStatusWindow
{
public:
    virtual ~ASBezierStatusWindow() = default;
    // The panel's size on screen, in screen points.
    virtual QSize frameSize() const = 0;
    // Puts the panel's top-left corner at a point of the screen and shows it.
    virtual void showAtTopLeft(const QPoint &globalTopLeft) = 0;
    virtual bool isShown() const = 0;
    // Orders the panel out; it stays made for the next curve.
    virtual void close() = 0;
};

struct ASBezierStatusController {
    std::function<std::unique_ptr<ASBezierStatusWindow>()> make;
    std::unique_ptr<ASBezierStatusWindow> window;

    // The panel, made on first use; null without a maker.
    ASBezierStatusWindow *windowMadeOnFirstUse()
    {
        if (!window && make)
            window = make();
        return window.get();
    }
    static ASBezierStatusController &current() { return ASApplicationContext::current().part<ASBezierStatusController>(); }
};
