#pragma once
// What a page document asks of the window controller that shows it: the main window controller
// implements it. A document finds its hosts among its window controllers; the one main window
// controller of the program is also in the application context (ASSharedWindowController).
#include "ASOpenPageHost.h"

#include <QImage>
#include <QString>

#include <optional>

class ASDocument;
class ASRenderContactServer;
class QWidget;

class ASWindowHost : public virtual ASOpenPageHost
{
public:
    // The window that modal operations on the document attach to; null without a window.
    virtual QWidget *window() const = 0;

    // Opening a page file that the platform hands over: answers true while this controller is itself
    // loading a page (the document becomes that page); otherwise takes the path and answers false.
    virtual bool continueOpeningDocument(const QString &path) = 0;
    // Lays the edit area out again for the document (its dimensions changed).
    virtual void setupForDocument() = 0;
    // A graphic left one of the document's pages: curve point editing ends (the curve may be the one
    // that went).
    virtual void graphicWasRemoved() {}
    // A slideshow made from the album no longer shows the page once the page really changed.
    virtual void clearSlideshow() = 0;
    // The page as the canvas shows it (background, placeholders, graphics; no handles, grid or
    // guides), for the previews a save writes; null when it cannot be drawn.
    virtual QImage previewImageFromGraphicView() = 0;
    // The zoom slider position the page is shown at, which its file keeps; none when this host does
    // not show that page.
    virtual std::optional<double> zoomSliderValueForPage(const ASDocument & /*page*/) const { return std::nullopt; }

    // The page list's side of a save, which a controller without a page list leaves alone: the name
    // of the selected page for the search metadata, the new preview for the page's thumbnail, and
    // the canvases laid out from the page origin around an off-screen rendering (called in pairs:
    // the second call puts the on-screen layout back).
    virtual QString selectedPageName() const { return {}; }
    virtual void loadNewThumbnailData(const QByteArray & /*jpeg*/, ASDocument * /*document*/) {}
    virtual void repositionGraphicsIfNeccessary() {}

    // The print side of the window: the contact server a page renderer run for this document asks
    // (null when the window prints nothing), and the end of the calibration page's print run, after
    // which the window shows its calibration sheet again.
    virtual ASRenderContactServer *renderContactServer() { return nullptr; }
    virtual void printOpDidRun() {}
};
