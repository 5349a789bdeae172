// The library controller's collection list: its data source, the rows as shown, the selection, and
// renaming.
#include "ASLibraryController.h"

#include "ASLibraryControllerOutlineModel.h"
#include "ASLibraryMatrix.h"
#include "ASLibraryModel.h"
#include "ASLibraryStore.h"
#include "ASOutlineView.h"
#include "UserDefaults.h"

#include <QItemSelectionModel>

using namespace ASLibraryModel;

// ---- The model

ASLibraryControllerOutlineModel::ASLibraryControllerOutlineModel(ASLibraryController *controller, QObject *parent)
    : QAbstractItemModel(parent), m_controller(controller)
{
}

// The controller pointer is cleared inside a model reset, so views drop every index they hold,
// whose internal pointers are the controller's records. Afterwards each query finds a null
// controller and reports an empty model, so a view that outlives the controller can still ask.
void ASLibraryControllerOutlineModel::detach()
{
    beginResetModel();
    m_controller = nullptr;
    endResetModel();
}

void ASLibraryControllerOutlineModel::reload()
{
    beginResetModel();
    endResetModel();
}

// An index carries the address of its record. The address is only compared with the records the
// controller holds now and never dereferenced, so an index left over from before a reload gives
// null, not a read of a freed record.
RecordPtr ASLibraryControllerOutlineModel::recordForIndex(const QModelIndex &index) const
{
    if (!m_controller || !index.isValid())
        return {};
    const auto *raw = static_cast<const StoreRecord *>(index.internalPointer());
    for (const RecordPtr &collection : m_controller->collections()) {
        if (collection.get() == raw)
            return collection;
        for (const RecordPtr &category : m_controller->categoriesOfCollection(collection))
            if (category.get() == raw)
                return category;
    }
    return {};
}

QModelIndex ASLibraryControllerOutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!m_controller || column != 0 || row < 0)
        return {};
    const RecordPtr parentRecord = recordForIndex(parent);
    // A null record stands for the top level in the controller's data source. A valid parent whose
    // record is gone must therefore stop here, or it would be answered with the collections as its
    // children.
    if (parent.isValid() && !parentRecord)
        return {};
    if (row >= m_controller->numberOfChildrenOfItem(parentRecord))
        return {};
    const RecordPtr child = m_controller->childOfItem(row, parentRecord);
    return child ? createIndex(row, 0, child.get()) : QModelIndex();
}

// The parent has to be the same index that index() would make: the collection's own position as
// row, column 0 and the collection's address. The category in row 2 under the second collection
// thus gets row 1 as its parent's row, not 2.
QModelIndex ASLibraryControllerOutlineModel::parent(const QModelIndex &child) const
{
    if (!m_controller || !child.isValid())
        return {};
    const auto *raw = static_cast<const StoreRecord *>(child.internalPointer());
    const QList<RecordPtr> &collections = m_controller->collections();
    for (qsizetype i = 0; i < collections.size(); ++i) {
        if (collections.at(i).get() == raw)
            return {};  // a collection: at the top
        for (const RecordPtr &category : m_controller->categoriesOfCollection(collections.at(i)))
            if (category.get() == raw)
                return createIndex(int(i), 0, collections.at(i).get());
    }
    return {};
}

int ASLibraryControllerOutlineModel::rowCount(const QModelIndex &parent) const
{
    if (!m_controller || parent.column() > 0)
        return 0;
    const RecordPtr record = recordForIndex(parent);
    if (parent.isValid() && !record)
        return 0;
    return m_controller->numberOfChildrenOfItem(record);
}

int ASLibraryControllerOutlineModel::columnCount(const QModelIndex &) const
{
    return 1;
}

// The top level goes by its row count, but an item goes by isItemExpandable, whose threshold
// depends on the list's indentation and so can differ from the child count.
bool ASLibraryControllerOutlineModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return rowCount(parent) > 0;
    return m_controller && m_controller->isItemExpandable(recordForIndex(parent));
}

QVariant ASLibraryControllerOutlineModel::data(const QModelIndex &index, int role) const
{
    if (!m_controller || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_controller->objectValueForItem(recordForIndex(index));
}

bool ASLibraryControllerOutlineModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_controller || role != Qt::EditRole || !index.isValid())
        return false;
    const RecordPtr record = recordForIndex(index);
    // The controller renames by visible row, so the record is first turned back into one. A
    // category under a collapsed collection has no visible row, and the edit is refused with
    // false.
    for (int row = 0; row < m_controller->numberOfRows(); ++row)
        if (m_controller->itemAtRow(row) == record) {
            // This reloads the collections and resets this very model before it returns, so the
            // index passed in must not be used after it. The reset also makes a dataChanged signal
            // needless.
            m_controller->setCollectionNameAtRow(row, value.toString());
            return true;
        }
    return false;
}

Qt::ItemFlags ASLibraryControllerOutlineModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_controller)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_controller->isEditable())
        flags |= Qt::ItemIsEditable;
    return flags;
}

// ---- The controller's data source

int ASLibraryController::numberOfChildrenOfItem(const RecordPtr &item) const
{
    if (!item)
        return int(m_collections.size());
    if (item->entityName() != CollectionEntity)
        return 0;
    const qsizetype categories = categoriesOfCollection(item).size();
    return categories >= 2 ? int(categories) : 0;  // a single category shows no children
}

bool ASLibraryController::isItemExpandable(const RecordPtr &item) const
{
    if (!item || item->entityName() != CollectionEntity)
        return false;
    // With an indented list one category is enough to make a collection expandable; with no
    // indentation, or before the list exists, it takes two.
    const qsizetype needed = m_collectionsOutline && m_collectionsOutline->indentation() > 0 ? 1 : 2;
    return categoriesOfCollection(item).size() >= needed;
}

RecordPtr ASLibraryController::childOfItem(int index, const RecordPtr &item) const
{
    if (!item)
        return m_collections.value(index);
    // Out of range gives null. The rule that hides a single category is not applied here: index()
    // checks numberOfChildrenOfItem before it asks for a child.
    return categoriesOfCollection(item).value(index);
}

QString ASLibraryController::objectValueForItem(const RecordPtr &item) const
{
    return item ? item->text(Collection::name) : QString();
}

void ASLibraryController::setCollectionNameAtRow(int row, const QString &name)
{
    // The record is looked up before anything reloads, because row numbers hold only for the list
    // as it now stands. The change is saved before loadCollections asks the store again, and the
    // outline is reset last, over the new records.
    const RecordPtr record = itemAtRow(row);
    if (!record || !isEditable())
        return;
    record->setValue(Collection::name, name);
    m_store->saveChanges();
    loadCollections();
    reloadOutline();
}

// ---- Rows as shown

int ASLibraryController::numberOfRows() const
{
    if (!m_collectionsOutline || !m_outlineModel)
        return 0;
    int rows = 0;
    // Rows are counted by walking down the view, so what is collapsed does not count. Two
    // collections, the first with three categories, make five rows while it is open and two once
    // it is closed.
    for (QModelIndex index = m_outlineModel->index(0, 0); index.isValid(); index = m_collectionsOutline->indexBelow(index))
        ++rows;
    return rows;
}

// Steps down from the first row as numberOfRows does. Past the last row the index turns invalid,
// which recordForIndex answers with null.
RecordPtr ASLibraryController::itemAtRow(int row) const
{
    if (!m_collectionsOutline || !m_outlineModel || row < 0)
        return {};
    QModelIndex index = m_outlineModel->index(0, 0);
    for (int i = 0; i < row && index.isValid(); ++i)
        index = m_collectionsOutline->indexBelow(index);
    return m_outlineModel->recordForIndex(index);
}

int ASLibraryController::selectedRow() const
{
    if (!m_collectionsOutline || !m_collectionsOutline->selectionModel())
        return -1;
    const QModelIndexList selected = m_collectionsOutline->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return -1;
    int row = 0;
    for (QModelIndex index = m_outlineModel->index(0, 0); index.isValid(); index = m_collectionsOutline->indexBelow(index), ++row)
        if (index == selected.first())
            return row;
    return -1;
}

// A negative row, or one past the end, clears the selection, so the -1 of selectedRow can be
// handed straight back here.
void ASLibraryController::selectRow(int row)
{
    if (!m_collectionsOutline || !m_collectionsOutline->selectionModel())
        return;
    QModelIndex index = row >= 0 ? m_outlineModel->index(0, 0) : QModelIndex();
    for (int i = 0; i < row && index.isValid(); ++i)
        index = m_collectionsOutline->indexBelow(index);
    if (!index.isValid()) {
        m_collectionsOutline->selectionModel()->clearSelection();
        return;
    }
    m_collectionsOutline->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ASLibraryController::reloadOutline()
{
    if (!m_outlineModel)
        return;
    // The rows keep their selection by number and the collections their disclosure, as a reload of
    // the list would.
    const int row = selectedRow();
    QList<const StoreRecord *> expanded;
    for (int i = 0; i < m_outlineModel->rowCount(); ++i) {
        const QModelIndex index = m_outlineModel->index(i, 0);
        if (m_collectionsOutline->isExpanded(index))
            expanded.append(static_cast<const StoreRecord *>(index.internalPointer()));
    }
    // m_reloading stays set through the reset and the restoring below, since expanding and
    // selecting from code raise the same view signals as a user's action.
    m_reloading = true;
    m_outlineModel->reload();
    for (int i = 0; i < m_outlineModel->rowCount(); ++i) {
        const QModelIndex index = m_outlineModel->index(i, 0);
        if (expanded.contains(static_cast<const StoreRecord *>(index.internalPointer())))
            m_collectionsOutline->expand(index);
    }
    // The selection comes after the expanding, because row numbers count the rows on show. A
    // former row 4 in a list now three rows long becomes row 2, and -1 stays -1.
    selectRow(std::min(row, numberOfRows() - 1));
    m_reloading = false;
}

RecordPtr ASLibraryController::categoryForRow(int row) const
{
    const RecordPtr item = itemAtRow(row);
    if (!item)
        return {};
    if (item->entityName() == CategoryEntity)
        return item;
    // A selected collection stands for its first category; one without categories gives null.
    return categoriesOfCollection(item).value(0);
}

void ASLibraryController::storeSelectedRow()
{
    const QString key = preferenceKeyOfType(CollectionIndexPreference);
    if (!key.isEmpty())
        UserDefaults::standardUserDefaults().setInteger(selectedRow(), key);
}

void ASLibraryController::outlineViewSelectionDidChange()
{
    // The objects are loaded first, because they belong to the old selection until then; the grid
    // is sized and filled after that.
    loadObjects();
    adjustNumCellsInMatrix(false);
    populateMatrixCells();
    updateCollectionButtons();
    storeSelectedRow();
    if (m_libraryMatrix)
        m_libraryMatrix->update();
}

void ASLibraryController::outlineViewItemDidExpandOrCollapse()
{
    // Opening or closing a collection renumbers the rows below it. With the second collection
    // selected at row 1, opening a first one with three categories moves it to row 4, so the
    // stored number is renewed.
    storeSelectedRow();
}

// ---- Records

QList<RecordPtr> ASLibraryController::categoriesOfCollection(const RecordPtr &collection) const
{
    return collection ? m_categories.value(collection.get()) : QList<RecordPtr>();
}

void ASLibraryController::loadCollections()
{
    m_collections = m_store->loadCollections();
    // A store with no collection has just been given its default one: it is kept at once.
    if (ObjectStore *store = m_store->store(); store && !store->isReadOnly() && store->hasChanges())
        m_store->saveChanges();
    // The list's rows point at these records, so they are kept until the collections load again.
    m_categories.clear();
    // The map is keyed by record address, so it is rebuilt together with m_collections, which
    // keeps those records alive. Indexes made earlier still carry the old addresses, so a list
    // already on show needs reloadOutline after this.
    for (const RecordPtr &collection : std::as_const(m_collections))
        m_categories.insert(collection.get(), ASLibraryStore::categoriesOfCollection(collection));
}

void ASLibraryController::loadObjects()
{
    // With nothing selected the row is -1 and the store is handed a null record.
    const ASLibraryStore::LoadedObjects loaded = m_store->loadObjects(itemAtRow(selectedRow()), false);
    m_objects = loaded.objects;
    m_thumbnailData = loaded.thumbnailData;
    // One null image per object, so the thumbnails run parallel to m_objects by index.
    m_thumbnails = QList<QImage>(m_objects.size());
    m_names = loaded.names;
}
