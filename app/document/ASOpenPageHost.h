#pragma once
// The one question every client of the main window asks first: which page document is open in it.
// The window's roles for the page document (ASWindowHost), the canvas (ASCanvasHost), the page
// renderer (ASRenderContactServer) and the shell's own controllers all build on this one declaration,
// as a virtual base, so that an object serving several of them answers it once.
class ASDocument;

class ASOpenPageHost
{
public:
    virtual ~ASOpenPageHost() = default;

    // The page document open in the window, or null.
    virtual ASDocument *document() const = 0;
};
