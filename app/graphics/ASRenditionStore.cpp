#include "ASRenditionStore.h"

#include "ASImageDownsampler.h"
#include "ParallelWork.h"

#include <QDir>

#include <algorithm>
#include <vector>

ASRenditionStore::Use::Use(ASRenditionStore &store, ASGraphic &graphic, const ASDrawContext &context)
    : m_graphic(graphic), m_rendition(store.renditionFor(graphic, context))
{
    m_graphic.swapRendition(m_rendition);
}

ASRenditionStore::Use::~Use()
{
    m_graphic.swapRendition(m_rendition);
}

QHash<const ASGraphic *, ASRenditionStore::Entry>::iterator ASRenditionStore::usableEntry(ASGraphic &graphic,
                                                                                         const ASDrawContext &context)
{
    const std::shared_ptr<const ASGraphic> owner = graphic.weak_from_this().lock();
    auto it = m_entries.find(&graphic);
    if (it == m_entries.end())
        return it;
    // The graphic this entry was made for is gone and another one took its address; or the entry was
    // made for less detail than this drawing shows.
    if ((it->owned && it->owner.lock() != owner) || context.resolution > it->resolution) {
        m_entries.erase(it);
        return m_entries.end();
    }
    return it;
}

void ASRenditionStore::insert(ASGraphic &graphic, const ASDrawContext &context, const QImage &prepared)
{
    const std::shared_ptr<const ASGraphic> owner = graphic.weak_from_this().lock();
    Entry entry;
    entry.owner = owner;
    entry.owned = owner != nullptr;
    entry.resolution = context.resolution;
    // Rendered afresh for this run, from the picture the screen has unless the output needs more.
    if (prepared.isNull()) {
        entry.rendition.image = graphic.imageOfType(ASGraphic::FillImage);
    } else {
        entry.rendition.image = prepared;
        ++m_picturesPrepared;
    }
    m_entries.insert(&graphic, std::move(entry));
}

ASGraphic::Rendition &ASRenditionStore::renditionFor(ASGraphic &graphic, const ASDrawContext &context)
{
    auto it = usableEntry(graphic, context);
    if (it == m_entries.end()) {
        insert(graphic, context, context.resolution > 0.0 ? graphic.fillImageAtResolution(context.resolution) : QImage());
        it = m_entries.find(&graphic);
    }
    return it->rendition;
}

void ASRenditionStore::prepare(const QList<ASGraphic *> &graphics, const ASDrawContext &context)
{
    if (!(context.resolution > 0.0))
        return;
    // Only photos whose file is a plain JPEG or PNG at a path of its own: reading those again is the
    // same on any thread. Another kind of file (a PDF, PostScript) or a name still to be resolved is
    // left to the graphic's first Use, as is a photo that needs no copy.
    std::vector<ASGraphic *> wanted;
    for (ASGraphic *graphic : graphics) {
        if (!graphic || !graphic->imageWasDownsampled() || usableEntry(*graphic, context) != m_entries.end()
            || std::find(wanted.begin(), wanted.end(), graphic) != wanted.end())
            continue;
        const QString file = graphic->imageFilePathOfType(ASGraphic::FillImage);
        if (QDir::isAbsolutePath(file) && ASImageDownsampler::isPlainPictureFile(file))
            wanted.push_back(graphic);
    }
    std::vector<QImage> pictures(wanted.size());
    ParallelWork::forEach(int(wanted.size()), [&](int i) {
        pictures[size_t(i)] = wanted[size_t(i)]->fillImageAtResolution(context.resolution);
    });
    for (size_t i = 0; i < wanted.size(); ++i)
        if (!pictures[i].isNull())
            insert(*wanted[i], context, pictures[i]);
}
