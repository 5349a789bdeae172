#pragma once
// What a page document asks of the window controller that shows it: the main window controller
// implements it. A document finds its hosts among its window controllers; the one main window
// controller of the program is also in the application context (ASSharedWindowController).
#include <QImage>
#include <QString>

class ASDocument;
class QWidget;

class ASWindowHost
{
public:
    virtual ~ASWindowHost() = default;

    // The page document the controller shows, or null.
    virtual ASDocument *document() const = 0;
    // The window that modal operations on the document attach to; null without a window.
    virtual QWidget *window() const = 0;

    // Opening a page file that the platform hands over: answers true while this controller is itself
    // loading a page (the document becomes that page); otherwise takes the path and answers false.
    virtual bool continueOpeningDocument(const QString &path) = 0;
    // Lays the edit area out again for the document (its dimensions changed).
    virtual void setupForDocument() = 0;
    // Curve point editing; a removed graphic ends it.
    virtual bool bezierMode() const = 0;
    virtual void setBezierMode(bool on) = 0;
    // A slideshow made from the album no longer shows the page once the page really changed.
    virtual void clearSlideshow() = 0;
    // The page as the canvas shows it (background, placeholders, graphics; no handles, grid or
    // guides), for the previews a save writes; null when it cannot be drawn.
    virtual QImage previewImageFromGraphicView() = 0;

    // The page list's side of a save, which a controller without a page list leaves alone: the name
    // of the selected page for the search metadata, the new preview for the page's thumbnail, and
    // the canvases laid out from the page origin around an off-screen rendering (called in pairs:
    // the second call puts the on-screen layout back).
    virtual QString selectedPageName() const { return {}; }
    virtual void loadNewThumbnailData(const QByteArray & /*jpeg*/, ASDocument * /*document*/) {}
    virtual void repositionGraphicsIfNeccessary() {}
};
