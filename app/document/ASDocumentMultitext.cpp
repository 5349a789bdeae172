// The page's side of a linked text flow: the shared text and its layout over the linked boxes, the
// parent page of every page, and both in the contents file.
#include "ASDocument.h"

#include "ASTextArea.h"
#include "Archiver.h"
#include "AttributedString.h"
#include "LayoutManager.h"
#include "NotificationCenter.h"
#include "PlistDictionary.h"
#include "StoredValues.h"
#include "StringForms.h"
#include "TextContainer.h"
#include "TextStorage.h"

#include <algorithm>
#include <tuple>

namespace {

namespace Key {
// The shared text of the flow, archived styled text; only in a page that has a flow.
const QString MultitextStorage = QStringLiteral("MultitextStorage");
// The parent page of every page, "%d" strings in page order; only when a page is not in group 0.
const QString ParentPageArray = QStringLiteral("ParentPageArray");
}  // namespace Key

// The graphic as a text box of the flow, or null.
ASTextArea *linkedBox(const GraphicPtr &graphic)
{
    auto *box = dynamic_cast<ASTextArea *>(graphic.get());
    return box && box->isLinked() ? box : nullptr;
}

}  // namespace

// ---- The shared text and its layout

void ASDocument::createMultitextStorage()
{
    if (m_multitextStorage)
        return;
    m_multitextStorage = std::make_unique<TextStorage>();
    m_multitextLayoutManager = std::make_unique<LayoutManager>();
    m_multitextStorage->addLayoutManager(m_multitextLayoutManager.get());
    // Text typed into one box moves the text of every box after it, on whatever page.
    NotificationCenter::defaultCenter().addObserver(this, TextStorage::DidProcessEditingNotification,
                                                    m_multitextStorage.get(), [this](const Notification &) {
                                                        for (const GraphicPtr &box : linkedBoxes())
                                                            invalidateGraphic(box.get(), ASGraphicChange::Content);
                                                    });
}

void ASDocument::deleteMultitextStorage()
{
    if (!m_multitextStorage)
        return;
    NotificationCenter::defaultCenter().removeObserver(this, TextStorage::DidProcessEditingNotification,
                                                       m_multitextStorage.get());
    // The layout goes first: it holds the containers, and their editors let go of them as they go.
    m_multitextLayoutManager.reset();
    m_multitextStorage.reset();
}

void ASDocument::setMultitextStorage(const AttributedString &text)
{
    createMultitextStorage();
    m_multitextStorage->setAttributedString(text);
}

void ASDocument::createMultitextContainersForArray(const GraphicList &boxes)
{
    if (!m_multitextLayoutManager)
        return;
    for (const GraphicPtr &graphic : boxes) {
        const ASTextArea *box = linkedBox(graphic);
        if (!box)
            continue;
        auto container = std::make_unique<TextContainer>(box->bounds().size());
        container->setWidthTracksTextView(false);
        container->setHeightTracksTextView(false);
        m_multitextLayoutManager->addTextContainer(std::move(container));
    }
}

GraphicList ASDocument::linkedBoxes() const
{
    struct Place {
        qint64 index;
        int page, layer, position;
        GraphicPtr box;
    };
    QList<Place> places;
    for (int page = 0; page < m_graphics.size(); ++page) {
        const Layers &layers = m_graphics.at(page);
        for (int layer = 0; layer < layers.size(); ++layer)
            for (int position = 0; position < layers.at(layer).size(); ++position) {
                const GraphicPtr &graphic = layers.at(layer).at(position);
                if (const ASTextArea *box = linkedBox(graphic))
                    places.append({box->multitextContainerIndex(), page, layer, position, graphic});
            }
    }
    std::sort(places.begin(), places.end(), [](const Place &a, const Place &b) {
        return std::tie(a.index, a.page, a.layer, a.position) < std::tie(b.index, b.page, b.layer, b.position);
    });
    GraphicList boxes;
    boxes.reserve(places.size());
    for (const Place &place : std::as_const(places))
        boxes.append(place.box);
    return boxes;
}

void ASDocument::resetTextContainers()
{
    if (!m_multitextLayoutManager)
        return;
    while (!m_multitextLayoutManager->textContainers().isEmpty())
        m_multitextLayoutManager->removeTextContainerAtIndex(int(m_multitextLayoutManager->textContainers().size()) - 1);
    const GraphicList boxes = linkedBoxes();
    qint64 next = 0;
    // The stored numbers decide the order only: container n must be the n-th box.
    for (const GraphicPtr &graphic : boxes)
        linkedBox(graphic)->setMultitextContainerIndex(next++, false);
    createMultitextContainersForArray(boxes);
}

void ASDocument::removeMultitextContainerAtIndex(int index)
{
    if (m_multitextLayoutManager && index >= 0 && index < m_multitextLayoutManager->textContainers().size()) {
        for (const GraphicPtr &graphic : linkedBoxes())
            if (ASTextArea *box = linkedBox(graphic); box->multitextContainerIndex() > index)
                box->setMultitextContainerIndex(box->multitextContainerIndex() - 1, false);
        m_multitextLayoutManager->removeTextContainerAtIndex(index);
    }
    if (!m_multitextLayoutManager || m_multitextLayoutManager->textContainers().isEmpty())
        deleteMultitextStorage();
}

int ASDocument::numMultitextContainersOnPage(int page) const
{
    if (!hasPage(page) || !m_multitextLayoutManager)
        return 0;
    const qint64 containers = m_multitextLayoutManager->textContainers().size();
    int count = 0;
    for (const GraphicList &layer : m_graphics.at(page))
        for (const GraphicPtr &graphic : layer)
            if (const ASTextArea *box = linkedBox(graphic); box && box->multitextContainerIndex() < containers)
                ++count;
    return count;
}

// ---- Parent pages

void ASDocument::setParentPageNum(int parent, int page)
{
    if (page < 0 || page >= m_parentPages.size())
        return;
    m_parentPages[page] = parent;
}

int ASDocument::parentPageNumForPage(int page) const
{
    return m_parentPages.value(page, 0);
}

void ASDocument::parentPagesInserted(int index)
{
    // Numbers name pages: those from the inserted one on move up with their pages.
    for (int &parent : m_parentPages)
        if (parent >= index)
            ++parent;
    m_parentPages.insert(std::clamp<qsizetype>(index, 0, m_parentPages.size()), 0);
}

void ASDocument::parentPagesRemoved(int index)
{
    if (index < 0 || index >= m_parentPages.size())
        return;
    m_parentPages.removeAt(index);
    // A group whose first page went is named after its first page that is left.
    const int firstLeft = int(m_parentPages.indexOf(index));
    for (int &parent : m_parentPages) {
        if (parent == index && firstLeft >= 0)
            parent = firstLeft;
        else if (parent > index)
            --parent;
    }
}

// ---- In the contents file

void ASDocument::addMultitextInfoToDict(PlistDictionary &dict) const
{
    if (m_multitextStorage) {
        const QByteArray text = Archiver::archive(QVariant::fromValue(m_multitextStorage->attributedString()));
        if (!text.isEmpty())
            dict.insert(Key::MultitextStorage, text);
    }
    if (std::any_of(m_parentPages.cbegin(), m_parentPages.cend(), [](int parent) { return parent != 0; })) {
        QVariantList parents;
        for (int parent : m_parentPages)
            parents.append(formatInt(parent));
        dict.insert(Key::ParentPageArray, parents);
    }
}

void ASDocument::applyMultitextContents(const QVariantMap &contents)
{
    const int pages = numPages();
    m_parentPages = QList<int>(pages, 0);
    const QVariant parents = contents.value(Key::ParentPageArray);
    if (parents.metaType().id() == QMetaType::QVariantList) {
        const QVariantList list = parents.toList();
        for (int page = 0; page < pages && page < list.size(); ++page) {
            // A parent names a page of this document; anything else counts as never set.
            const qint64 parent = StoredValues::integerOf(list.at(page));
            if (parent >= 0 && parent < pages)
                m_parentPages[page] = int(parent);
        }
    }

    deleteMultitextStorage();
    const auto found = contents.constFind(Key::MultitextStorage);
    if (found == contents.cend())
        return;  // a page without a flow, or from before flows were saved: its linked boxes show nothing
    const QVariant text = Archiver::unarchive(StoredValues::dataOf(*found));
    if (text.metaType() == QMetaType::fromType<AttributedString>())
        setMultitextStorage(text.value<AttributedString>());
    else if (text.metaType().id() == QMetaType::QString)
        setMultitextStorage(AttributedString(text.toString()));
    else
        return;
    resetTextContainers();
}
