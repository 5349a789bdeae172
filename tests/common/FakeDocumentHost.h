#pragma once
// A page document as a graphic sees it (ASDocumentHost), for the model's tests: its own undo manager,
// a record of the redraws asked of it, and the folders and shared text a test gives it. A graphic
// placed here is on page 0 of this host until the host goes, which takes the graphics off it, so no
// graphic keeps a host that is gone.
#include "ASDocumentHost.h"
#include "ASGraphic.h"
#include "GraphicPtr.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <QList>
#include <QString>

#include <memory>

class FakeDocumentHost : public ASDocumentHost
{
public:
    FakeDocumentHost() { m_undo.setGroupsByEvent(false); }
    ~FakeDocumentHost() override
    {
        for (const GraphicPtr &graphic : placed)
            if (graphic && graphic->document() == this) {
                graphic->setDocument(nullptr);
                graphic->setPageIndex(-1);
            }
    }
    FakeDocumentHost(const FakeDocumentHost &) = delete;
    FakeDocumentHost &operator=(const FakeDocumentHost &) = delete;

    // The graphic on page 0 of this host, as the page document puts it there; the host keeps it.
    void place(const GraphicPtr &graphic)
    {
        graphic->setDocument(this);
        graphic->setPageIndex(0);
        placed.append(graphic);
    }

    UndoManager *undoManager() const override { return &m_undo; }
    void invalidateGraphic(ASGraphic *graphic, ASGraphicChange change) override
    {
        invalidated.append(graphic);
        changes.append(change);
    }
    QString packageFolder() const override { return package; }
    QString autoRecoverFolder() const override { return recoverFolder; }
    bool autoRecoverCopyExists() const override { return recoverCopyWritten; }
    void forceSaveTemporaryFileSoon() override { ++saveSoonRequests; }
    TextStorage *multitextStorage() const override { return sharedText.get(); }

    QList<GraphicPtr> placed;
    QList<ASGraphic *> invalidated;  // in the order asked
    QList<ASGraphicChange> changes;  // what each of those redraws said had changed
    QString package;
    QString recoverFolder;
    bool recoverCopyWritten = false;
    int saveSoonRequests = 0;
    std::unique_ptr<TextStorage> sharedText;

private:
    mutable UndoManager m_undo;
};
