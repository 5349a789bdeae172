/*
 * Serves the rows of a fetch by index and loads a record from the store when its slot is first
 * read. The loaded record stays in a block that copies of the list share.
 */
#include "StoreRecordList.h"

#include "ObjectStorePrivate.h"

StoreRecordList::StoreRecordList(const QList<RecordPtr> &records) : m_shared(std::make_shared<Shared>())
{
    m_shared->records = records;
    m_shared->count = records.size();
    m_shared->made = records.size();
}

RecordPtr StoreRecordList::at(qsizetype index) const
{
    if (!m_shared || index < 0 || index >= m_shared->count)
        return nullptr;
    RecordPtr &slot = m_shared->records[index];
    // Without keys the slots were filled at the start and nothing can be loaded. A load that fails
    // leaves the slot null, so the next read tries again.
    if (!slot && !m_shared->ids.isEmpty()) {
        if (std::shared_ptr<ObjectStorePrivate> store = m_shared->store.lock()) {
            slot = store->loadRecord(m_shared->entity, m_shared->ids[index], true);
            if (slot)
                ++m_shared->made;
        }
    }
    return slot;
}

QList<RecordPtr> StoreRecordList::records() const
{
    QList<RecordPtr> all;
    all.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        all.append(at(i));
    return all;
}

qsizetype StoreRecordList::madeCount() const
{
    return m_shared ? m_shared->made : 0;
}
