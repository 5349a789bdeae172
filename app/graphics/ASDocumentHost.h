#pragma once
// What a graphic asks of the page document it stands in: the page document implements it. A graphic
// holds its document through this interface only (not owned); graphics off any page (copies, library
// items, pasteboard graphics) have none, record no undo and invalidate nothing.
#include "ASGraphicChange.h"

#include <QString>

class ASGraphic;
class LayoutManager;
class TextStorage;
class UndoManager;

class ASDocumentHost
{
public:
    virtual ~ASDocumentHost() = default;

    // Where the graphic's changes are recorded.
    virtual UndoManager *undoManager() const = 0;

    // The redraw request of a changed graphic: the document hands it, with what changed and the
    // graphic's page, to everyone who observes its pages.
    virtual void invalidateGraphic(ASGraphic *graphic, ASGraphicChange change) = 0;

    // The page package the document was read from or saved to; empty for a page never saved.
    virtual QString packageFolder() const = 0;
    // The folder of the page's auto-recover copy, whether or not one has been written yet.
    virtual QString autoRecoverFolder() const = 0;
    // Whether the auto-recover copy is on disk.
    virtual bool autoRecoverCopyExists() const = 0;
    // Rewrites the auto-recover copy on the next pass of the event loop (a graphic got a new image
    // file, which only a copy written after it holds).
    virtual void forceSaveTemporaryFileSoon() = 0;

    // The shared text of the page's linked text flow; null while the page keeps none.
    virtual TextStorage *multitextStorage() const = 0;
    // The flow's layout over its boxes: container n is the container of the linked box with index n.
    // Null without shared text. A host that keeps no layout of its own answers the first layout
    // manager of its shared text.
    virtual LayoutManager *multitextLayoutManager() const;
};
