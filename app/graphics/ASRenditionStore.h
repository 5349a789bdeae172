#pragma once
// The pictures graphics render for one drawing off screen (a print run, an export, a page preview or
// thumbnail), kept apart from the ones they keep for the screen.
//
// While a graphic draws inside a Use of the store, its rendition (the fill picture, the fill rendered
// through its adjustments and effects, and what that rendering was made for; ASGraphic::Rendition) is
// the store's: what the drawing renders at its zoom stays here for the next drawing of the same run,
// and a photo whose screen copy holds less detail than the context's resolution is drawn from a copy
// read again from its file at that resolution. When the Use ends, the graphic has its own rendition
// back exactly as it was, so the canvas draws on from what it had and nothing the run made reaches
// the page: no picture, no cache, no flag.
//
//     ASRenditionStore pictures;                     // one per run, e.g. a renderer's
//     {
//         const ASRenditionStore::Use use(pictures, *graphic, context);
//         graphic->drawInView(painter, context, false);
//     }
//
// Entries are kept by graphic for the store's life. A shared-owned graphic freed meanwhile loses its
// entry: a new graphic at the same address starts afresh. One Use per graphic at a time. An entry
// made for a lower resolution than a later drawing's (a print run's pictures, then an export at 300
// dpi) is made again for the higher one, so no output draws a photo with less detail than it has.
//
// prepare() reads the photos of many graphics again at once, on the pool's threads, before they are
// drawn one by one: what the first Use of each would read is then at hand.
#include "ASDrawContext.h"
#include "ASGraphic.h"

#include <QHash>
#include <QList>

#include <memory>

class ASRenditionStore
{
public:
    class [[nodiscard]] Use
    {
    public:
        Use(ASRenditionStore &store, ASGraphic &graphic, const ASDrawContext &context);
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

    private:
        ASGraphic &m_graphic;
        ASGraphic::Rendition &m_rendition;
    };

    ASRenditionStore() = default;
    ASRenditionStore(const ASRenditionStore &) = delete;
    ASRenditionStore &operator=(const ASRenditionStore &) = delete;

    // The graphics that have an entry.
    int count() const { return int(m_entries.size()); }
    // Makes the entries of the graphics for drawings in the context, reading their photos in parallel.
    void prepare(const QList<ASGraphic *> &graphics, const ASDrawContext &context);
    // How many photos were read again at an output resolution above their screen copy's.
    int picturesPrepared() const { return m_picturesPrepared; }
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        std::weak_ptr<const ASGraphic> owner;
        bool owned = false;
        double resolution = 0.0;  // the resolution its picture was made for
        ASGraphic::Rendition rendition;
    };
    ASGraphic::Rendition &renditionFor(ASGraphic &graphic, const ASDrawContext &context);
    // The entry to use for the graphic in the context, or end() when one is to be made.
    QHash<const ASGraphic *, Entry>::iterator usableEntry(ASGraphic &graphic, const ASDrawContext &context);
    void insert(ASGraphic &graphic, const ASDrawContext &context, const QImage &prepared);

    QHash<const ASGraphic *, Entry> m_entries;
    int m_picturesPrepared = 0;
};
