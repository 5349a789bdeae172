#include "ASRenditionStore.h"

ASRenditionStore::Use::Use(ASRenditionStore &store, ASGraphic &graphic, const ASDrawContext &context)
    : m_graphic(graphic), m_rendition(store.renditionFor(graphic, context))
{
    m_graphic.swapRendition(m_rendition);
}

ASRenditionStore::Use::~Use()
{
    m_graphic.swapRendition(m_rendition);
}

ASGraphic::Rendition &ASRenditionStore::renditionFor(ASGraphic &graphic, const ASDrawContext &context)
{
    const std::shared_ptr<const ASGraphic> owner = graphic.weak_from_this().lock();
    auto it = m_entries.find(&graphic);
    if (it != m_entries.end() && it->owned && it->owner.lock() != owner) {
        // The graphic this entry was made for is gone; another one took its address.
        m_entries.erase(it);
        it = m_entries.end();
    }
    if (it == m_entries.end()) {
        Entry entry;
        entry.owner = owner;
        entry.owned = owner != nullptr;
        // Rendered afresh for this run, from the picture the screen has unless the output needs more.
        QImage picture = context.resolution > 0.0 ? graphic.fillImageAtResolution(context.resolution) : QImage();
        if (picture.isNull())
            picture = graphic.imageOfType(ASGraphic::FillImage);
        else
            ++m_picturesPrepared;
        entry.rendition.image = picture;
        it = m_entries.insert(&graphic, std::move(entry));
    }
    return it->rendition;
}
