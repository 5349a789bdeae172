// The text drawer: its view, its store, the rows' sizes and contents, drags and drops, deletion, and
// the insertion of a saved box into the page.
#include "ASTextDrawerController.h"

#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASTextArea.h"
#include "ASTextDrawerStore.h"
#include "ASTextDrawerTableModel.h"
#include "ASTextDrawerTableView.h"
#include "Alert.h"
#include "Beep.h"
#include "LocalizedString.h"
#include "Pasteboard.h"
#include "StoreSortDescriptor.h"
#include "TextAttributes.h"
#include "TextMeasurement.h"
#include "UserDefaults.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Marks a drag as one of this table's own. The data under it is the row number in decimal digits,
// which draggedRow reads back and checks. Both validateDrop and acceptDrop tell a move from an
// addition by whether this type is present.
const QString ASTextDrawerController::TextTablePboardType = QStringLiteral("ASTextTablePboardType");
const QString ASTextDrawerController::ConfirmDeleteKey = QStringLiteral("Confirm Delete Text Object");

namespace {
QString dialogString(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), QStringLiteral("DialogStrings"));
}

// The text of a text box or of a shape with text (both keep it as a text area does).
AttributedString textOf(const GraphicPtr &graphic)
{
    // A graphic of another kind, or none, gives empty text. Its row then gets the empty height and
    // shows nothing, but it stays in the list.
    if (!graphic || !(graphic->isTextBox() || graphic->isShapeWithText()))
        return AttributedString();
    const auto *area = dynamic_cast<const ASTextArea *>(graphic.get());
    return area ? area->attributedContents() : AttributedString();
}

// Text without a usable font attribute at its first character gets a default QFont, which is the
// application's font. Callers can therefore measure the result without testing it.
QFont firstCharacterFont(const AttributedString &text)
{
    const QVariant font = text.attributeAt(TextAttributes::Font, 0);
    return font.canConvert<QFont>() ? font.value<QFont>() : QFont();
}

// Keeps the drawer's view the size of the drawer column it stands in.
class FollowColumnSize : public QObject
{
public:
    // The view is the parent of the filter, so the two are deleted together, and Qt drops an event
    // filter when its object goes.
    FollowColumnSize(QWidget *view, QWidget *column) : QObject(view), m_view(view)
    {
        column->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The parent is compared at the time of the event. Should the view be moved into another
        // widget, a resize of the old column no longer changes its geometry.
        if (event->type() == QEvent::Resize && m_view && watched == m_view->parentWidget())
            m_view->setGeometry(m_view->parentWidget()->rect());
        // False lets the column handle its own resize as usual.
        return false;
    }

private:
    QPointer<QWidget> m_view;
};
} // namespace

// The main view is made and remembered before the records are loaded, because loading opens the
// store and may have to show an error, which presentError attaches to that view's window.
ASTextDrawerController::ASTextDrawerController(QWidget *parentView) : QObject(nullptr)
{
    auto *view = new QWidget(parentView);
    m_mainView = view;
    view->setObjectName(QStringLiteral("TextDrawer"));
    // The controller goes with its view.
    setParent(view);
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new ASTextDrawerTableView(view);
    m_tableView->setObjectName(QStringLiteral("textDrawerTable"));
    m_model = new ASTextDrawerTableModel(this, this);
    m_tableView->setModel(m_model);
    m_tableView->setController(this);
    layout->addWidget(m_tableView);
    // loadObjects fills m_objects without telling the table. The reloadTable after it makes the
    // model and the row heights follow, so the two go in this order wherever the list is read
    // again.
    loadObjects();
    reloadTable();
}

ASTextDrawerController::~ASTextDrawerController() = default;

// No pointer to the drawer is kept anywhere: the column's direct children are searched for the
// view's object name, and the view's children for the controller. This works because the
// constructor names the view and makes it the controller's parent. A closed drawer is hidden, not
// deleted, so its records, row cache and open store survive until it is shown again.
ASTextDrawerController *ASTextDrawerController::showInDrawerColumn(QWidget *column, bool open,
                                                                   ASEditController *editController, double zoomFactor)
{
    if (!column)
        return nullptr;
    QWidget *view = column->findChild<QWidget *>(QStringLiteral("TextDrawer"), Qt::FindDirectChildrenOnly);
    ASTextDrawerController *drawer = view ? view->findChild<ASTextDrawerController *>() : nullptr;
    if (!open) {
        if (view)
            view->hide();
        return drawer;
    }
    if (!drawer) {
        drawer = new ASTextDrawerController(column);
        // Made together with a new drawer and not on later openings, so a column does not collect
        // one filter for each time it is opened.
        new FollowColumnSize(drawer->mainView(), column);
    }
    drawer->setEditController(editController);
    drawer->setZoomFactor(zoomFactor);
    // The filter acts on resize events alone, so the size the column has already must be applied
    // here.
    drawer->mainView()->setGeometry(column->rect());
    drawer->mainView()->show();
    drawer->mainView()->raise();
    return drawer;
}

QWidget *ASTextDrawerController::mainView() const
{
    return m_mainView;
}

ASTextDrawerTableView *ASTextDrawerController::tableView() const
{
    return m_tableView;
}

void ASTextDrawerController::setEditController(ASEditController *editController)
{
    m_editController = editController;
}

ASEditController *ASTextDrawerController::editController() const
{
    return m_editController;
}

void ASTextDrawerController::setZoomFactor(double zoom)
{
    // NaN, infinity, zero and negative values become 1.0, so m_zoomFactor is a finite positive
    // number whatever the caller passes.
    m_zoomFactor = std::isfinite(zoom) && zoom > 0 ? zoom : 1.0;
    if (m_tableView)
        m_tableView->setZoomFactor(m_zoomFactor);
}

// ---- The store

QString ASTextDrawerController::libraryPath() const
{
    return ASTextDrawerStore::libraryPath();
}

ObjectStore *ASTextDrawerController::store()
{
    if (!m_storeTried) {
        // Set before the attempt and never reset. A store that cannot be opened is reported once,
        // and later calls answer null without another alert.
        m_storeTried = true;
        const QString path = libraryPath();
        QString copyError;
        // A failed copy is reported but does not end the attempt: the store is still opened at the
        // same path.
        if (!ASTextDrawerStore::copyPrefilledStoreIfMissing(path, &copyError))
            presentError(copyError);
        if (StoreError error = m_store.open(path, ASTextDrawerStore::schema()); !error.ok())
            presentError(error.message);
    }
    return m_store.isOpen() ? &m_store : nullptr;
}

bool ASTextDrawerController::saveChanges()
{
    ObjectStore *library = store();
    if (!library)
        return false;
    const StoreError error = library->save();
    if (error.ok())
        return true;
    // The failed changes are dropped from the store here, but m_objects is left as it was. Callers
    // that changed the list must call loadObjects to bring the two together again.
    library->rollback();
    presentError(error.message);
    return false;
}

void ASTextDrawerController::loadObjects()
{
    m_objects.clear();
    ObjectStore *library = store();
    if (!library) {
        m_rows.clear();
        return;
    }
    StoreFetchResult found = library->fetch(StoreFetchRequest(ASTextDrawerStore::EntityName));
    if (!found.error.ok()) {
        presentError(found.error.message);
        library->rollback();
        return;
    }
    m_objects = found.records;
    // The rows of records still there keep what was worked out for them.
    QHash<const StoreRecord *, RowCache> kept;
    // The cache is keyed by record address, so a record that the fetch returns as the same object
    // keeps its parsed box and measured height. Entries for records that are gone are left behind
    // with the old hash, which also releases their hold on the record.
    for (const RecordPtr &record : std::as_const(m_objects)) {
        const auto known = m_rows.constFind(record.get());
        if (known != m_rows.constEnd())
            kept.insert(record.get(), *known);
    }
    m_rows = std::move(kept);
    // Equal indexes keep the store's order.
    std::stable_sort(m_objects.begin(), m_objects.end(), [](const RecordPtr &a, const RecordPtr &b) {
        return a->integer(ASTextDrawerStore::IndexKey) < b->integer(ASTextDrawerStore::IndexKey);
    });
}

// Works the row out on first request and stores it in the mutable hash, which is why const methods
// can call it. The reference points into that hash: use it at once and do not keep it across a
// call that may add another row, since an insertion can move the entries.
ASTextDrawerController::RowCache &ASTextDrawerController::rowCache(const RecordPtr &record) const
{
    const auto known = m_rows.find(record.get());
    if (known != m_rows.end())
        return *known;
    RowCache made;
    made.record = record;
    // The data came from a drag or an old store: its image names resolve inside no folder.
    made.box = ASDocument::graphicsForData(record->bytes(ASTextDrawerStore::TextDataKey)).value(0);
    AttributedString text = textOf(made.box);
    if (!text.isEmpty()) {
        // The first character decides for the whole text. Text that starts at 96 points is set
        // entirely in that face at 72, while text that starts at 20 points keeps the fonts it has.
        if (firstCharacterFont(text).pointSizeF() > MaxFontSize)
            text.addAttribute(TextAttributes::Font, QVariant::fromValue(rowFont(text)), 0, text.length());
        // A row is one line.
        for (qsizetype i = 0; i < text.length(); ++i) {
            const QChar c = text.string().at(i);
            // One character is exchanged for one space, so the length and the loop index stay
            // valid. A "\r\n" pair becomes two spaces.
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2029) || c == QChar(0x2028))
                text.replaceCharacters(i, 1, QStringLiteral(" "));
        }
    }
    made.text = text;
    return *m_rows.insert(record.get(), made);
}

ASTextDrawerController::RowCache *ASTextDrawerController::rowCacheForRow(int row) const
{
    return row >= 0 && row < m_objects.size() ? &rowCache(m_objects.at(row)) : nullptr;
}

GraphicPtr ASTextDrawerController::textObjectForObject(const RecordPtr &record) const
{
    return record ? rowCache(record).box : nullptr;
}

GraphicPtr ASTextDrawerController::textObjectForRow(int row) const
{
    return row >= 0 && row < m_objects.size() ? textObjectForObject(m_objects.at(row)) : nullptr;
}

// ---- The table

QFont ASTextDrawerController::rowFont(const AttributedString &text)
{
    QFont font = firstCharacterFont(text);
    // A font sized in pixels reports a point size of -1 and so passes through unchanged.
    if (font.pointSizeF() > MaxFontSize)
        font.setPointSizeF(MaxFontSize);
    return font;
}

double ASTextDrawerController::heightOfRow(int row, const QPaintDevice *device) const
{
    RowCache *cache = rowCacheForRow(row);
    if (!cache || cache->text.isEmpty())
        return EmptyRowHeight;
    // Zero stands for no device. The height is measured again when the resolution differs from the
    // one it was cached for, as after a move to another screen.
    const int dpi = device ? device->logicalDpiY() : 0;
    if (cache->height >= 0 && cache->heightDpi == dpi)
        return cache->height;
    const QFont font = rowFont(cache->text);
    const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    // Qt's descent is the distance below the baseline, a positive number.
    cache->height = metrics.ascent() + metrics.descent() + 6.0;
    cache->heightDpi = dpi;
    return cache->height;
}

AttributedString ASTextDrawerController::objectValueForRow(int row, double columnWidth) const
{
    RowCache *cache = rowCacheForRow(row);
    if (!cache || cache->text.isEmpty())
        return AttributedString();
    // One width is remembered per row. At a column width of 200 the text is cut to 195, and
    // drawing again at 200 reuses the result; another width replaces it.
    if (cache->shownWidth != columnWidth) {
        cache->shown = TextMeasurement::truncateWithEllipsisToWidth(cache->text, columnWidth - 5.0);
        cache->shownWidth = columnWidth;
    }
    return cache->shown;
}

QMimeData *ASTextDrawerController::writeRowsWithIndexes(const QList<int> &rows)
{
    if (rows.isEmpty() || rows.first() < 0 || rows.first() >= numberOfRows())
        return nullptr;
    const int row = rows.first();
    auto *data = new QMimeData;
    const GraphicPtr box = textObjectForRow(row);
    if (box)
        data->setData(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType), ASDocument::dataForGraphics(GraphicList{box}));
    // Written even when the box could not be read, so such a row can still be reordered, although
    // it offers no graphic to the page.
    data->setData(TextTablePboardType, QByteArray::number(row));
    // The edit area's zoom as it is now: it reaches the drawer only when the drawer opens until the
    // edit area passes on each change.
    if (m_editController)
        setZoomFactor(m_editController->zoomFactor());
    if (m_tableView) {
        m_tableView->setDraggedTextObject(box);
        m_tableView->setZoomFactor(m_zoomFactor);
    }
    return data;
}

int ASTextDrawerController::draggedRow(const QMimeData *data) const
{
    if (!data || !data->hasFormat(TextTablePboardType))
        return -1;
    bool ok = false;
    const int row = QString::fromLatin1(data->data(TextTablePboardType)).trimmed().toInt(&ok);
    // With five rows, "4" answers 4, while "5", "-1" and "abc" answer -1.
    return ok && row >= 0 && row < numberOfRows() ? row : -1;
}

Qt::DropAction ASTextDrawerController::validateDrop(const QMimeData *data, int, bool onItem) const
{
    if (onItem || !data)
        return Qt::IgnoreAction;
    // Tested before the graphics type because a drag from this table normally carries both, and a
    // reorder would otherwise be taken for a copy.
    if (data->hasFormat(TextTablePboardType))
        return draggedRow(data) >= 0 ? Qt::MoveAction : Qt::IgnoreAction;
    if (!data->hasFormat(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType)))
        return Qt::IgnoreAction;
    const QVariantMap dictionary = ASDocument::dictionaryFromDocumentData(data->data(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType)));
    if (dictionary.isEmpty())
        return Qt::IgnoreAction;
    const GraphicPtr first = ASDocument::graphicsFromDocumentDictionary(dictionary).value(0);
    return first && (first->isTextBox() || first->isShapeWithText()) ? Qt::CopyAction : Qt::IgnoreAction;
}

bool ASTextDrawerController::acceptDrop(const QMimeData *data, int row, bool onItem)
{
    const Qt::DropAction action = validateDrop(data, row, onItem);
    ObjectStore *library = store();
    if (action == Qt::IgnoreAction || !library)
        return false;
    const int n = numberOfRows();
    // A negative row drops at the top, and one past the end at the bottom.
    const int r = std::clamp(row, 0, n);
    QList<RecordPtr> order = m_objects;
    if (action == Qt::MoveAction) {
        // In range for takeAt, since validateDrop answers a move only when this same call gives a
        // valid row.
        const int s = draggedRow(data);
        const RecordPtr moving = order.takeAt(s);
        // Taking the row out shifts those below it up by one. With A B C D, moving B (s = 1) to
        // the gap at r = 3 leaves A C D and inserts at 2, giving A C B D. Moving D (s = 3) to r =
        // 1 needs no correction and gives A D B C.
        order.insert(r > s ? r - 1 : r, moving);
    } else {
        StoreError error;
        const RecordPtr added = library->insert(ASTextDrawerStore::EntityName, &error);
        if (!added) {
            presentError(error.message);
            return false;
        }
        // Every graphic of the drag is kept; only the first is shown and used.
        added->setValue(ASTextDrawerStore::TextDataKey, data->data(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType)));
        order.insert(r, added);
    }
    // The new order exists only in the local list until it is written into the indexes.
    // loadObjects then sorts by them, and after a failed save it shows the stored order instead.
    for (qsizetype i = 0; i < order.size(); ++i)
        order.at(i)->setValue(ASTextDrawerStore::IndexKey, qint64(i));
    saveChanges();
    loadObjects();
    reloadTable();
    return true;
}

// ---- Actions

int ASTextDrawerController::selectedRow() const
{
    if (!m_tableView || !m_tableView->selectionModel())
        return -1;
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    // The -1 for no selection can be passed straight to textObjectForRow, which answers null for
    // it.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ASTextDrawerController::selectRow(int row)
{
    if (!m_tableView)
        return;
    if (row < 0 || row >= numberOfRows()) {
        m_tableView->clearSelection();
        return;
    }
    m_tableView->selectRow(row);
}

void ASTextDrawerController::doubleClickAction()
{
    const GraphicPtr saved = textObjectForRow(selectedRow());
    if (!saved)
        return;
    // The saved box belongs to the row cache, so the page gets a copy. Inserting the original
    // would let edits on the page alter what the drawer shows.
    const GraphicPtr copy = saved->copy();
    if (!copy)
        return;
    copy->setBoundsNoOtherChanges(QRectF(QPointF(0, 0), copy->bounds().size()));
    insertNewTextBox(copy);
}

void ASTextDrawerController::deleteTextAtIndex(int row)
{
    ObjectStore *library = store();
    if (!library || row < 0 || row >= numberOfRows()) {
        Beep();
        return;
    }
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    bool stopAsking = false;
    if (defaults.boolForKey(ConfirmDeleteKey)) {
        Alert alert;
        alert.messageText = dialogString("Are you sure you want to delete the selected item?");
        alert.informativeText = dialogString("This action cannot be undone.");
        // The answer is judged by position, so the order of these labels fixes their meaning:
        // first deletes, second deletes and stops asking, and any other answer leaves the record
        // alone.
        alert.buttons = {dialogString("Delete"), dialogString("Delete without asking"), dialogString("Cancel")};
        const Alert::Answer answer = alert.runModal(m_mainView ? m_mainView->window() : nullptr);
        if (answer.button != Alert::FirstButton && answer.button != Alert::SecondButton)
            return;
        stopAsking = answer.button == Alert::SecondButton;
    }
    // The record is needed for the store and for its cache key, so it leaves m_objects last.
    library->remove(m_objects.at(row));
    m_rows.remove(m_objects.at(row).get());
    m_objects.removeAt(row);
    if (!saveChanges())
        loadObjects();  // the record is back in the store; the list follows it
    reloadTable();
    // The row above takes the selection: deleting row 3 selects row 2. Deleting row 0 selects the
    // new row 0, or clears the selection when the table is now empty.
    selectRow(row == 0 ? 0 : row - 1);
    if (stopAsking)
        defaults.setBool(false, ConfirmDeleteKey);
}

// A text box goes in as the edit area puts every new text box (frontmost in the middle of the
// visible part of the page, selected, one undoable step); a shape with text as any new graphic.
void ASTextDrawerController::insertNewTextBox(const GraphicPtr &textBox)
{
    ASEditController *edit = m_editController;
    // The page view, the document and at least one layer must exist before anything is inserted.
    // The tests run left to right, so nothing is asked of a missing edit area or document.
    if (!textBox || !edit || !edit->selectedGraphicView() || !edit->document() || edit->document()->layerCount() == 0) {
        Beep();
        return;
    }
    if (const auto box = std::dynamic_pointer_cast<ASTextArea>(textBox))
        edit->insertNewTextBox(box);
    else
        edit->insertGraphic(textBox, false);
}

// ---- Helpers

void ASTextDrawerController::reloadTable()
{
    if (m_model)
        m_model->reload();
    if (m_tableView)
        m_tableView->updateRowHeights();
}

void ASTextDrawerController::presentError(const QString &message) const
{
    Alert alert;
    alert.messageText = message;
    alert.style = Alert::Critical;
    alert.plainText = true;
    alert.runModal(m_mainView ? m_mainView->window() : nullptr);
}
