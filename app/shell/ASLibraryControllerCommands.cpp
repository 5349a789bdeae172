// The library controller's commands: new, rename and remove collections, add and remove items, the
// cell size, and what the grid asks for: drops, moves and double-click insertion.
#include "ASLibraryController.h"

#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASLibraryControllerOutlineModel.h"
#include "ASLibraryMatrix.h"
#include "ASLibraryModel.h"
#include "ASLibraryStore.h"
#include "Alert.h"
#include "Beep.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "OpenPanel.h"
#include "Pasteboard.h"
#include "StringForms.h"
#include "UserDefaults.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

// Carries out the user's changes to a library and the requests the grid passes on. Commands that
// change items or collections check that the library is editable, change the store and save it,
// then load the lists again and renew what is shown. That order matters because the grid's cells
// are indexes into those lists. Removals pass a question first, and additions take their category
// from the selected row and their place from the selected cell. The cell size touches only the
// grid, the slider and a preference, and a double-click hands an item's graphics to the edit
// controller.
const QString LibraryStrings = QStringLiteral("Library drawer");
const QString DialogStrings = QStringLiteral("DialogStrings");
// Graphics pasteboard data larger than this is not read: no page's selection comes near it.
constexpr qsizetype MaxGraphicsDataBytes = qsizetype(256) << 20;

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

}  // namespace

// ---- Questions

bool ASLibraryController::confirmRemoval(int type, const QString &title, const QString &message, const QString &table,
                                         bool *stopAsking) const
{
    *stopAsking = false;
    const QString key = preferenceKeyOfType(type);
    // Going on without a question leaves *stopAsking false, so the caller does not touch the
    // preference.
    if (!confirmsRemovals() || key.isEmpty() || !defaults().boolForKey(key))
        return true;
    Alert alert;
    alert.messageText = title;
    alert.informativeText = message;
    // The answer is read by position: the second button also stops later questions and the third
    // cancels. Reordering the titles would change what each one does.
    alert.buttons = {LocalizedString(QStringLiteral("Delete"), table), LocalizedString(QStringLiteral("Delete without asking"), table),
                     LocalizedString(QStringLiteral("Cancel"), table)};
    const Alert::Answer answer = alert.runModal(window());
    if (answer.button == Alert::ThirdButton)
        return false;
    *stopAsking = answer.button == Alert::SecondButton;
    return true;
}

// ---- Collections

void ASLibraryController::plusCollectionAction()
{
    if (!isEditable() || !m_nameSheet)
        return;
    // The translated text holds a %@ for the library's own word: with "Set", the English text
    // becomes "New Set".
    m_collectionNameField->setText(
        LocalizedString(QStringLiteral("New %@"), LibraryStrings).replace(QStringLiteral("%@"), m_store->collectionDescription()));
    m_collectionNameField->selectAll();
    // The view may have been placed in another window since the sheet was built. The flags are
    // passed along because setParent() without them would turn the dialog into an ordinary child
    // widget.
    m_nameSheet->setParent(window(), m_nameSheet->windowFlags());
    // open() returns at once; the outcome arrives in nameSheetDidEnd.
    m_nameSheet->open();
}

void ASLibraryController::nameSheetDidEnd(int tag)
{
    if (!m_nameSheet || !m_nameSheet->isVisible())
        return;  // closing the sheet below reports a rejection: it ends only once
    if (tag == 1) {
        const int row = selectedRow();
        // Kept for the comparison after the reload. One new row moves the selection down by one at
        // most: a collection in row 2 is in row 3 if the new one sorts before it, hence row + 1.
        const RecordPtr before = itemAtRow(row);
        m_store->addCollectionWithName(m_collectionNameField->text());
        m_store->saveChanges();
        loadCollections();
        reloadOutline();
        // The collection selected before stays selected, wherever the new one sorted in.
        if (row >= 0 && itemAtRow(row) != before)
            selectRow(row + 1);
        updateCollectionButtons();
    }
    // Hidden, not deleted, because the same sheet serves the next new collection.
    m_nameSheet->hide();
}

void ASLibraryController::minusCollectionAction()
{
    if (!isEditable())
        return;
    const QString description = m_store->collectionDescription();
    bool stopAsking = false;
    if (!confirmRemoval(ConfirmDeleteCollectionPreference,
                        LocalizedString(QStringLiteral("Are you sure you want to delete the selected %@?"), DialogStrings)
                            .replace(QStringLiteral("%@"), description),
                        LocalizedString(QStringLiteral("Every item in this %@ will also be deleted. This action cannot be undone."),
                                        DialogStrings)
                            .replace(QStringLiteral("%@"), description),
                        DialogStrings, &stopAsking))
        return;
    const int r = selectedRow();
    if (r >= 0) {
        // Fetched before the selection moves and the rows change, since afterwards r may name
        // another record.
        const RecordPtr record = itemAtRow(r);
        // Of three rows, removing row 0 selects row 1 and removing row 2 also selects row 1;
        // removing the only row selects none (-1).
        const int rows = numberOfRows();
        // The selection leaves the row first, so the grid never shows a record being deleted.
        selectRow(r == 0 ? (rows > 1 ? 1 : -1) : r - 1);
        if (record && record->entityName() == ASLibraryModel::CollectionEntity)
            m_store->removeCollection(record);
        else if (ObjectStore *store = m_store->store(); store && record)
            store->remove(record);  // a category, with its objects
        m_store->saveChanges();
        loadCollections();
        // The selection changes that the reload causes are ignored; outlineViewSelectionDidChange
        // is called once below instead.
        m_reloading = true;
        m_outlineModel->reload();
        m_reloading = false;
        const int remaining = numberOfRows();
        // The same row number stays selected, so the record that followed moves under it. If row 4
        // of five was removed, the last remaining row, 3, is taken.
        if (remaining > 0)
            selectRow(std::min(r, remaining - 1));
        // Called directly because selecting a row that is already selected sends no signal, and
        // neither does a list left without rows.
        outlineViewSelectionDidChange();
    }
    // With the preference off, confirmRemoval answers yes at once from then on.
    if (stopAsking)
        defaults().setBool(false, preferenceKeyOfType(ConfirmDeleteCollectionPreference));
}

// ---- Items

void ASLibraryController::minusGraphicAction()
{
    if (!isEditable() || !m_libraryMatrix)
        return;
    bool stopAsking = false;
    if (!confirmRemoval(ConfirmDeleteItemsPreference,
                        LocalizedString(QStringLiteral("Are you sure you want to delete the selected item(s)?"), LibraryStrings),
                        LocalizedString(QStringLiteral("This action cannot be undone."), LibraryStrings), LibraryStrings,
                        &stopAsking))
        return;
    QList<int> selected = m_libraryMatrix->selectedCells();
    // Highest first, so a removal does not shift the cells still to come. With 2 and 5 selected,
    // removing 2 first would make 5 name the item that had been in 6.
    std::sort(selected.begin(), selected.end(), std::greater<int>());
    for (int cell : std::as_const(selected)) {
        if (cell >= graphicCount())
            continue;  // an empty cell shows no object
        m_store->removeObject(m_objects.at(cell));
        // The lists must shrink together, since one index reads all of them. The decoded pictures
        // are dropped whole and made again when next asked for.
        m_objects.removeAt(cell);
        m_thumbnailData.removeAt(cell);
        m_names.removeAt(cell);
        m_thumbnails.clear();
    }
    // The selected numbers now stand for other items or for none.
    m_libraryMatrix->deselectAllCells();
    // refreshMatrix answers this from the lists just shortened, so it must not be posted before
    // the removals.
    NotificationCenter::defaultCenter().postNotification(RefreshLibraryMatrixNotification);
    m_store->saveChanges();
    loadObjects();
    adjustNumCellsInMatrix(false);
    populateMatrixCells();
    if (stopAsking)
        defaults().setBool(false, preferenceKeyOfType(ConfirmDeleteItemsPreference));
}

void ASLibraryController::plusGraphicAction()
{
    if (!isEditable() || m_collections.isEmpty())
        return;
    OpenPanel panel;
    panel.allowsMultipleSelection = true;
    QStringList patterns;
    for (const QString &type : ASLibraryStore::imageFileTypes())
        patterns.append(QStringLiteral("*.") + type);
    // Qt's filter form: a title with the patterns in parentheses, such as "Image Files (*.png
    // *.gif)".
    panel.nameFilters = {LocalizedString(QStringLiteral("Image Files"), LibraryStrings) + QStringLiteral(" (")
                         + patterns.join(QLatin1Char(' ')) + QLatin1Char(')')};
    panel.accessoryView = m_openPanelButtons;
    // The panel may answer after the controller has gone; the guarded pointer is null by then and
    // the answer is dropped.
    QPointer<ASLibraryController> self(this);
    panel.beginSheet(window(), [self](int returnCode, const QStringList &paths) {
        if (self)
            self->openPanelDidEnd(returnCode, paths);
    });
}

void ASLibraryController::openPanelDidEnd(int returnCode, const QStringList &paths)
{
    if (returnCode != OpenPanel::OK || paths.isEmpty())
        return;
    // Only id 1 links. No checked button gives -1, which copies.
    const bool copy = m_openPanelButtonMatrix->checkedId() != 1;
    addImageFilesToLibrary(paths, copy);
}

// The grid's selected cell, else the end: where additions go.
static qsizetype insertionPoint(const ASLibraryMatrix *matrix, int count)
{
    // With 7 items, a selected cell 2 gives 2, while the empty cell 8 or no selection gives 7.
    const QList<int> selected = matrix ? matrix->selectedCells() : QList<int>();
    return selected.isEmpty() ? count : std::min(selected.first(), count);
}

void ASLibraryController::addImageFilesToLibrary(const QStringList &paths, bool copyFiles)
{
    // No category means nowhere to put the files, and the library stays as it is.
    const RecordPtr category = categoryForRow(selectedRow());
    if (!category || !isEditable())
        return;
    m_store->addImageFiles(paths, category, copyFiles, insertionPoint(m_libraryMatrix, graphicCount()), window());
    m_store->saveChanges();
    loadObjects();
    adjustNumCellsInMatrix(false);
    populateMatrixCells();
}

// The index passed in is not used; the place comes from the grid's selection, as for image files.
void ASLibraryController::makeNewGraphicsFromPasteboard(const QMimeData *data, int)
{
    if (!data || !isEditable())
        return;
    QByteArray bytes;
    // The first format present wins, so GraphicsType is preferred when the data offers both.
    for (const QString &type : {Pasteboard::GraphicsType, Pasteboard::LibraryGraphicsType}) {
        const QString mime = Pasteboard::mimeTypeForType(type);
        if (data->hasFormat(mime)) {
            bytes = data->data(mime);
            break;
        }
    }
    // The size is tested before anything is parsed. Data over 268,435,456 bytes counts as no
    // graphics and ends in the same beep as data that does not read.
    const GraphicList graphics = bytes.size() <= MaxGraphicsDataBytes
                                     ? ASDocument::graphicsFromDocumentDictionary(ASDocument::dictionaryFromDocumentData(bytes))
                                     : GraphicList();
    const RecordPtr category = categoryForRow(selectedRow());
    if (graphics.isEmpty() || !category) {
        Beep();  // data that does not read, or nowhere to put it
        return;
    }
    // Goes by the end of the library's path, so other libraries add graphics without this
    // notification. It is posted before the graphics are in the store.
    if (m_store->libraryPath().endsWith(QLatin1String("Favorites")))
        NotificationCenter::defaultCenter().postNotification(ASGraphicView::GraphicAddedToFavoritesNotification);
    m_store->addGraphics(graphics, category, graphics.size() >= 2, insertionPoint(m_libraryMatrix, graphicCount()),
                         documentZoomFactor());
    m_store->saveChanges();
    loadObjects();
    adjustNumCellsInMatrix(false);
    populateMatrixCells();
}

void ASLibraryController::makeNewImageFromPasteboard(const QMimeData *, int)
{
    Beep();  // the library takes pictures only as files
}

void ASLibraryController::moveGraphicAtIndex(int from, int to)
{
    if (from == to || !isEditable())
        return;
    ASLibraryStore::moveObject(m_objects, from, to);
    m_store->saveChanges();
    // Names and thumbnail data are matched to objects by index, so they must be read again in the
    // new order.
    loadObjects();
    populateMatrixCells();
    NotificationCenter::defaultCenter().postNotification(RefreshLibraryMatrixNotification);
    if (m_libraryMatrix)
        m_libraryMatrix->deselectAllCells();
}

// ---- The cell size

void ASLibraryController::setZoomFactor(double sliderValue)
{
    // Also ends the call early when the size has not changed, sparing a layout and a write to the
    // preferences.
    if (!m_libraryMatrix || sliderValue == m_libraryMatrix->cellSize().height())
        return;
    // With the slider's maximum of 140, 150 becomes 140, 12 becomes 20 and 63.7 becomes 63.
    const double s = std::trunc(std::clamp(sliderValue, SliderMinimum, double(m_zoomSlider->maximum())));
    if (m_zoomSlider->value() != int(s)) {
        // Moving the slider would otherwise call this method again through valueChanged.
        const QSignalBlocker quiet(m_zoomSlider);
        m_zoomSlider->setValue(int(s));
    }
    // Must come before adjustNumColumns, which reads the cell width to count the columns.
    m_libraryMatrix->setCellSize(QSizeF(s, s));
    adjustNumColumns(true);
    // Stored in the form "{63, 63}", which commonAwakeFromNib reads at the next start.
    const QString key = preferenceKeyOfType(CellSizePreference);
    if (!key.isEmpty())
        defaults().setString(stringFromSize(QSizeF(s, s)), key);
}

// ---- Insertion

void ASLibraryController::processDoubleClickAtRow(int row, int column)
{
    // Without a selected graphic view there is no page to insert into.
    if (!m_editController || !m_libraryMatrix || !m_editController->selectedGraphicView())
        return;
    // Cells are numbered along the rows: in a grid of 3 columns, row 2 and column 1 are cell 7.
    const GraphicList graphics = graphicsForCell(row * m_libraryMatrix->numberOfColumns() + column);
    // Happens for an empty cell too, so a double-click there only clears the page's selection.
    m_editController->deselectAll();
    if (graphics.size() == 1)
        m_editController->insertGraphic(graphics.first(), true);
    else if (!graphics.isEmpty())
        m_editController->insertGraphics(graphics, true);
}
