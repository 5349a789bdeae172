// The Layers window: its window and name sheet, the table's answers, the commands, and the undoable
// layer operations on the page document.
#include "ASLayersController.h"

#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASLayersTableModel.h"
#include "ASShellContext.h"
#include "Beep.h"
#include "ImageButton.h"
#include "LocalizedString.h"
#include "NamedImage.h"
#include "NotificationCenter.h"
#include "PopUpImageButton.h"
#include "RunLoop.h"
#include "UndoGroupGuard.h"
#include "UndoManager.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

// The type under which a drag carries its row number, as decimal text; writeRows sets it and
// draggedRow reads it.
const QString ASLayersController::LayerPboardType = QStringLiteral("ASLayerPboardType");

namespace {
QString undoString(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), QStringLiteral("UndoStrings"));
}

QString miscString(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), QStringLiteral("Miscellaneous"));
}

// The document's own layer setters register their inverse; where this controller registers one that
// also reloads the window, the document's is left out.
class RegistrationPause
{
public:
    // The pause lasts for the scope of the object, so that leaving the block early cannot keep
    // registration switched off. A null manager makes both ends do nothing.
    explicit RegistrationPause(UndoManager *undo) : m_undo(undo)
    {
        if (m_undo)
            m_undo->disableUndoRegistration();
    }
    ~RegistrationPause()
    {
        if (m_undo)
            m_undo->enableUndoRegistration();
    }
    RegistrationPause(const RegistrationPause &) = delete;
    RegistrationPause &operator=(const RegistrationPause &) = delete;

private:
    UndoManager *m_undo;
};

// The row number a drag of this table carries, or -1 when the data holds none in decimal.
int draggedRow(const QMimeData *data)
{
    if (!data || !data->hasFormat(ASLayersController::LayerPboardType))
        return -1;
    bool ok = false;
    // The text " 3 " gives 3 and "abc" gives -1. A negative number passes through as it is, and
    // validateDrop refuses it along with -1.
    const int row = QString::fromLatin1(data->data(ASLayersController::LayerPboardType)).trimmed().toInt(&ok);
    return ok ? row : -1;
}
} // namespace

ASLayersController::ASLayersController(QObject *parent) : QObject(parent), m_model(new ASLayersTableModel(this, this)) {}

ASLayersController::~ASLayersController()
{
    // The observers registered in observeUndoOf call back into this object, so they have to go
    // before it does.
    NotificationCenter::defaultCenter().removeObserver(this);
    // A window the program's end has not taken already.
    if (QCoreApplication::instance())
        delete m_window.data();
}

ASLayersController &ASLayersController::shared()
{
    // The context owns the controller through this shared pointer. Making the controller does not
    // make its window, which waits for the first call of window().
    std::shared_ptr<ASLayersController> &shared = ASShellContext::current().ASSharedLayersController;
    if (!shared)
        shared = std::make_shared<ASLayersController>();
    return *shared;
}

ASLayersController *ASLayersController::sharedIfMade()
{
    // Answers null while nobody has asked for shared(), so a caller can look for the controller
    // without creating it.
    return ASShellContext::current().ASSharedLayersController.get();
}

// ---- The window

QWidget *ASLayersController::window()
{
    if (!m_window)
        buildWindow();
    return m_window;
}

bool ASLayersController::isWindowVisible() const
{
    return m_window && m_window->isVisible();
}

// Builds the table, the button bar, the shortcuts and the hidden name sheet, then fills the table
// from the current document. The controller works without the window too, so code that may run
// earlier tests the table and buttons for null.
void ASLayersController::buildWindow()
{
    auto *window = new QWidget(nullptr, Qt::Tool);
    m_window = window;
    window->setObjectName(QStringLiteral("LayersWindow"));
    window->setWindowTitle(miscString("Layers"));
    window->resize(220, 260);

    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_layersTable = new QTableView(window);
    m_layersTable->setObjectName(QStringLiteral("layersTable"));
    m_layersTable->setModel(m_model);
    m_layersTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time: selectedRow takes the first selected row and the commands act on a single
    // layer.
    m_layersTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_layersTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_layersTable->setDragEnabled(true);
    m_layersTable->setAcceptDrops(true);
    m_layersTable->setDropIndicatorShown(true);
    m_layersTable->setDragDropMode(QAbstractItemView::DragDrop);
    m_layersTable->setDefaultDropAction(Qt::MoveAction);
    m_layersTable->setDragDropOverwriteMode(false);
    m_layersTable->verticalHeader()->hide();
    m_layersTable->horizontalHeader()->hide();
    m_layersTable->setShowGrid(false);
    m_layersTable->setColumnWidth(ASLayersTableModel::VisibilityCheckboxColumn, 24);
    m_layersTable->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_layersTable, 1);
    // setModel gives the view a new selection model, so this connection has to be made after it.
    connect(m_layersTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });

    auto *bar = new QWidget(window);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    m_newLayerButton = new ImageButton(bar);
    m_newLayerButton->setObjectName(QStringLiteral("newLayerButton"));
    m_newLayerButton->setText(QStringLiteral("+"));
    m_newLayerButton->setToolTip(miscString("New Layer..."));
    m_newLayerButton->setFixedSize(24, 20);
    connect(m_newLayerButton, &QAbstractButton::clicked, this, [this] { newLayerAction(); });
    m_deleteLayerButton = new ImageButton(bar);
    m_deleteLayerButton->setObjectName(QStringLiteral("deleteLayerButton"));
    m_deleteLayerButton->setText(QStringLiteral("\u2212"));
    m_deleteLayerButton->setToolTip(miscString("Delete Layer"));
    m_deleteLayerButton->setFixedSize(24, 20);
    connect(m_deleteLayerButton, &QAbstractButton::clicked, this, [this] { deleteLayerAction(); });
    m_actionButton = new PopUpImageButton(QRect(0, 0, 36, 20), true, bar);
    m_actionButton->setObjectName(QStringLiteral("actionButton"));
    m_actionButton->setPopupImage(NamedImage::image(QStringLiteral("LayerAction")));
    m_actionButton->setAlternatePopupImage(NamedImage::image(QStringLiteral("LayerAction1")));
    // The first item is the pull-down's title; the items' tags are their positions.
    m_actionButton->addItem(QStringLiteral("\u2026"));
    // These three items must stay in the order of the command tags, because the chosen position is
    // handed to actionButtonAction as the tag.
    m_actionButton->addItem(miscString("New Layer With Selection..."));
    m_actionButton->addItem(miscString("Duplicate Layer..."));
    m_actionButton->addItem(miscString("Merge Down"));
    connect(m_actionButton, &QComboBox::activated, this, [this](int index) {
        // A pull-down: the title item comes back whatever was chosen.
        m_actionButton->setCurrentIndex(0);
        if (index > 0)
            actionButtonAction(index);
    });
    barLayout->addWidget(m_newLayerButton);
    barLayout->addWidget(m_deleteLayerButton);
    barLayout->addStretch(1);
    barLayout->addWidget(m_actionButton);
    layout->addWidget(bar);

    // Undo and Redo typed here act on the page.
    // A crop under way is finished first, as Return would (undo would take back its open group).
    const auto finishCrop = [this] {
        if (m_editController)
            for (ASGraphicView *canvas : m_editController->graphicViews())
                canvas->finishCropInProgress();
    };
    auto *undo = new QShortcut(QKeySequence::Undo, window);
    // The undo manager is looked up at each key press, since the window may have been bound to
    // another document after it was built.
    connect(undo, &QShortcut::activated, this, [this, finishCrop] {
        finishCrop();
        if (UndoManager *manager = windowWillReturnUndoManager())
            manager->undo();
    });
    auto *redo = new QShortcut(QKeySequence::Redo, window);
    connect(redo, &QShortcut::activated, this, [this, finishCrop] {
        finishCrop();
        if (UndoManager *manager = windowWillReturnUndoManager())
            manager->redo();
    });

    m_nameSheet = new QDialog(window);
    m_nameSheet->setObjectName(QStringLiteral("nameSheet"));
    m_nameSheet->setWindowModality(Qt::WindowModal);
    auto *sheetLayout = new QVBoxLayout(m_nameSheet);
    sheetLayout->addWidget(new QLabel(miscString("Layer Name:"), m_nameSheet));
    m_nameText = new QLineEdit(m_nameSheet);
    m_nameText->setObjectName(QStringLiteral("nameText"));
    sheetLayout->addWidget(m_nameText);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(LocalizedString(QStringLiteral("Cancel"), QStringLiteral("DialogStrings")), m_nameSheet);
    m_nameSheetOK = new QPushButton(LocalizedString(QStringLiteral("OK"), QStringLiteral("DialogStrings")), m_nameSheet);
    m_nameSheetOK->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_nameSheetOK);
    sheetLayout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { dismissNameSheetAction(0); });
    connect(m_nameSheetOK, &QPushButton::clicked, this, [this] { dismissNameSheetAction(1); });
    // Covers closing the sheet with Escape, which does not go through the Cancel button.
    connect(m_nameSheet, &QDialog::rejected, this, [this] { dismissNameSheetAction(0); });

    // Comes last because the selection update ends in validateControls, which sets the state of
    // the buttons made above.
    reloadTable();
    updateLayerTableSelection();
}

void ASLayersController::showWindowForEditController(ASEditController *editController)
{
    setEditController(editController);
    setDocument(editController ? editController->document() : nullptr);
    // Made after the binding, so a window built here is filled from the new document at once.
    QWidget *shown = window();
    shown->show();
    shown->raise();
    shown->activateWindow();
}

QTableView *ASLayersController::layersTable() const { return m_layersTable; }
QDialog *ASLayersController::nameSheet() const { return m_nameSheet; }
QLineEdit *ASLayersController::nameText() const { return m_nameText; }
PopUpImageButton *ASLayersController::actionButton() const { return m_actionButton; }
ImageButton *ASLayersController::deleteLayerButton() const { return m_deleteLayerButton; }
ImageButton *ASLayersController::newLayerButton() const { return m_newLayerButton; }
QPushButton *ASLayersController::nameSheetOKButton() const { return m_nameSheetOK; }

// ---- Binding

void ASLayersController::setDocument(ASDocument *document)
{
    m_theDocument = document;
    observeUndoOf(document);
    // The old row belonged to the former document and must not serve as the previous selection of
    // the new one.
    m_selectedRowIndex = -1;
    reloadTable();
    // The row of the page's selected layer, which for a page as it opens is the top row: selecting
    // another would change the page's layer behind the user's back.
    updateLayerTableSelection();
}

ASDocument *ASLayersController::document() const
{
    return m_theDocument;
}

void ASLayersController::setEditController(ASEditController *editController)
{
    m_editController = editController;
}

void ASLayersController::observeUndoOf(ASDocument *document)
{
    UndoManager *undo = document ? document->undoManager() : nullptr;
    if (undo == m_observedUndo)
        return;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Removes every observation of this controller at once, the undo and redo ones as well as the
    // redraw one, so that nothing from the former document keeps updating the window.
    center.removeObserver(this);
    m_observedUndo = undo;
    if (!undo)
        return;
    // Layer changes undone from elsewhere (the edit area's pop-up, the main window's Undo) show here.
    for (const QString &name : {UndoManager::DidUndoChangeNotification, UndoManager::DidRedoChangeNotification})
        center.addObserver(this, name, undo, [this](const Notification &) { update(); });
    // The edit area's pop-up shows and hides layers (the page asks for a redraw) and then selects
    // one: the window follows once the choice is whole, on the next pass.
    center.addObserver(this, ASDocument::RedrawGraphicViewsNotification, document, [this](const Notification &) {
        // Several redraw requests in one pass lead to a single update: the first schedules it, and
        // the rest find the flag set.
        if (m_updateScheduled)
            return;
        m_updateScheduled = true;
        RunLoop::perform(this, [this] {
            // Cleared before the update, so a request that arrives during it can schedule another.
            m_updateScheduled = false;
            update();
        });
    });
}

void ASLayersController::update()
{
    reloadTable();
    updateLayerTableSelection();
}

// Brings the table's selection in line with the page and leaves the page alone, which is why it
// selects quietly and registers no undo.
void ASLayersController::updateLayerTableSelection()
{
    const ASDocument *doc = m_theDocument;
    if (!doc || doc->layerCount() == 0) {
        selectRowQuietly(-1);
        return;
    }
    // Rows run from the top layer down while layer indexes run from the bottom up. With 4 layers,
    // selected layer 1 is row 4 - 1 - 1 = 2, and layer 3 is row 0.
    selectRowQuietly(doc->layerCount() - doc->selectedLayerIndex() - 1);
}

UndoManager *ASLayersController::windowWillReturnUndoManager() const
{
    return m_theDocument ? m_theDocument->undoManager() : nullptr;
}

bool ASLayersController::validateMenuItem(int tag) const
{
    // Merging needs a layer underneath, so layer 0 does not qualify. The other commands are not
    // restricted here.
    if (tag == MergeDownTag)
        return m_theDocument && m_theDocument->selectedLayerIndex() > 0
               && m_theDocument->selectedLayerIndex() < m_theDocument->layerCount();
    return true;
}

// ---- The table

int ASLayersController::numberOfRows() const
{
    return m_theDocument ? m_theDocument->layerCount() : 0;
}

QString ASLayersController::layerNameForRow(int row) const
{
    if (!m_theDocument)
        return QString();
    return m_theDocument->layerNameAtIndex(layerForRow(row, m_theDocument->layerCount()));
}

bool ASLayersController::isRowVisible(int row) const
{
    const int n = numberOfRows();
    if (row < 0 || row >= n)
        return false;
    return m_theDocument->layerAtIndexIsVisible(layerForRow(row, n));
}

int ASLayersController::selectedRow() const
{
    // Before the window exists the remembered row stands in for the table's selection.
    if (!m_layersTable)
        return m_selectedRowIndex;
    const QModelIndexList rows = m_layersTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Selects a row without treating it as the user's choice: the flag makes
// tableViewSelectionDidChange return at once, so the page's layer stays as it is and no undo step
// arises. A row outside the table becomes -1 and clears the selection.
void ASLayersController::selectRowQuietly(int row)
{
    m_selectedRowIndex = row >= 0 && row < numberOfRows() ? row : -1;
    if (m_layersTable) {
        m_selectingQuietly = true;
        QItemSelectionModel *selection = m_layersTable->selectionModel();
        if (m_selectedRowIndex < 0)
            selection->clearSelection();
        else
            selection->setCurrentIndex(m_model->index(m_selectedRowIndex, ASLayersTableModel::NameColumn),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_selectingQuietly = false;
    }
    // Needed here because the handler that would otherwise validate the buttons has been silenced.
    validateControls();
}

// Selects a row as a click would, with its undo step and the change of the page's layer. All the
// work is done in tableViewSelectionDidChange; the branches below make sure it runs in each
// situation. A row outside the table is ignored, which also covers an undo whose previous row was
// -1.
void ASLayersController::selectRow(int row)
{
    if (row < 0 || row >= numberOfRows())
        return;
    if (!m_layersTable) {
        // Without the window the selection is the row alone.
        m_selectedRowIndex = row;
        tableViewSelectionDidChange();
        return;
    }
    // The selection model sends no change for a row already selected, so the handler is called
    // directly. The page may have a different layer selected even though the row is the same.
    if (selectedRow() == row) {
        tableViewSelectionDidChange();
        return;
    }
    m_layersTable->selectionModel()->setCurrentIndex(m_model->index(row, ASLayersTableModel::NameColumn),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ASLayersController::tableViewSelectionDidChange()
{
    // Turns a change of the table's selection into an undoable change of the page's selected
    // layer. The remembered row still holds the previous selection here, and the comparison and
    // the undo below both rely on that until it is overwritten.
    if (m_selectingQuietly)
        return;
    ASDocument *doc = m_theDocument;
    const int n = numberOfRows();
    const int row = m_layersTable ? selectedRow() : m_selectedRowIndex;
    if (!doc || row < 0 || row >= n) {
        // An emptied selection makes no layer the selected one: the page's own comes back.
        updateLayerTableSelection();
        return;
    }
    const int layer = layerForRow(row, n);
    // Both must agree before the step is skipped: the layer can have been changed elsewhere while
    // the remembered row stayed the same.
    if (row == m_selectedRowIndex && layer == doc->selectedLayerIndex()) {
        validateControls();
        return;
    }
    UndoManager *undo = doc->undoManager();
    UndoGroupGuard step(undo);
    deselectAll();
    const int previous = m_selectedRowIndex;
    const QPointer<ASLayersController> self(this);
    const QPointer<ASDocument> onDocument(doc);
    // The inverse goes through selectRow, so it comes back here and registers its own inverse,
    // which gives redo. It does nothing when another document is bound by then, as the row number
    // would mean a different layer there.
    undo->registerUndo(this, [self, onDocument, previous] {
        if (self && onDocument && self->m_theDocument == onDocument)
            self->selectRow(previous);
    });
    // A re-selection that is being undone or redone keeps the name of the step it belongs to.
    if (!undo->isUndoing() && !undo->isRedoing())
        undo->setActionName(undoString("Layer Selection"));
    m_selectedRowIndex = row;
    {
        // The inverse registered above already restores the layer; a second one from the document
        // would do it again without updating this window.
        const RegistrationPause pause(undo);
        doc->setSelectedLayerIndex(layer);
    }
    rebuildPopup();
    validateControls();
}

QMimeData *ASLayersController::writeRows(const QList<int> &rows) const
{
    if (rows.isEmpty())
        return nullptr;
    const int row = rows.first();
    // The bottom row is layer 0, which stays where it is.
    if (row < 0 || row >= numberOfRows() - 1)
        return nullptr;
    auto *data = new QMimeData;
    data->setData(LayerPboardType, QByteArray::number(row));
    return data;
}

// The proposed row is the gap above that row. With 4 rows, gaps 0 to 3 are accepted and gap 4 is
// refused, since it lies below the bottom layer, which has to stay at the bottom.
bool ASLayersController::validateDrop(const QMimeData *data, int proposedRow, bool onItem) const
{
    if (onItem)
        return false;
    const int n = numberOfRows();
    // The dragged row is checked against this table: a foreign drag carrying any number is refused,
    // as is the bottom row, which cannot be dragged.
    const int from = draggedRow(data);
    if (from < 0 || from >= n - 1)
        return false;
    return proposedRow >= 0 && proposedRow < n;
}

bool ASLayersController::acceptDrop(const QMimeData *data, int row)
{
    if (!validateDrop(data, row, false))
        return false;
    const int n = numberOfRows();
    const int from = draggedRow(data);
    // Taking the row out moves the rows below it up by one, so a downward drag lands one lower in
    // number than its gap. With 4 rows, row 0 dropped in gap 3 ends as row 2, which moves layer 3
    // to 1; row 2 dropped in gap 0 ends as row 0, which moves layer 1 to 3.
    const int to = from < row ? row - 1 : row;
    // Row 1 dropped in gap 1 or 2 stays where it is. The drop counts as accepted but leaves no
    // undo step and keeps the graphics selected.
    if (from == to)
        return true;
    ASDocument *doc = m_theDocument;
    UndoGroupGuard step(doc->undoManager());
    deselectAll();
    moveLayerAtIndex(layerForRow(from, n), layerForRow(to, n));
    doc->undoManager()->setActionName(undoString("Reorder Layers"));
    return true;
}

// ---- Commands

void ASLayersController::newLayerAction()
{
    runNameSheet(NewLayerTag);
}

void ASLayersController::actionButtonAction(int tag)
{
    // Checked again at the moment of the command, because the menu's enabled state dates from the
    // last validateControls.
    if (!validateMenuItem(tag)) {
        Beep();
        return;
    }
    switch (tag) {
    case NewLayerWithSelectionTag:
    case DuplicateLayerTag:
        runNameSheet(tag);
        break;
    case MergeDownTag:
        m_commandTag = tag;
        mergeDown();
        break;
    default:
        break;
    }
}

void ASLayersController::runNameSheet(int commandTag)
{
    if (!m_theDocument || numberOfRows() == 0) {
        Beep();
        return;
    }
    // The sheet opens without waiting for an answer, so the command is kept here until
    // dismissNameSheetAction reads it.
    m_commandTag = commandTag;
    // Called for its effect: the name field and the sheet are made together with the window.
    window();
    m_nameText->setText(miscString(commandTag == DuplicateLayerTag ? "Layer Copy" : "New Layer"));
    m_nameText->selectAll();
    m_nameSheet->open();
}

void ASLayersController::dismissNameSheetAction(int tag)
{
    if (m_nameSheet && m_nameSheet->isVisible()) {
        // Hiding a dialog answers its rejected signal, which comes back here: the sheet is closed
        // before anything acts, and a second pass finds it closed.
        const QSignalBlocker blocker(m_nameSheet);
        m_nameSheet->hide();
    } else if (tag == 1) {
        // An OK that finds the sheet closed has been handled before or was never asked for, and
        // must not run the command again.
        return;
    }
    ASDocument *doc = m_theDocument;
    if (tag != 1 || !doc || doc->layerCount() == 0)
        return;
    const QString name = m_nameText ? m_nameText->text() : QString();
    const int n = doc->layerCount();
    // Without a row selected, the page's own layer decides. With 4 layers and row 1, which is
    // layer 2, the new layer goes in at index 3 and the old layer 3 becomes 4. Row 0 gives index
    // 4, on top of everything.
    const int row = selectedRow() >= 0 ? selectedRow() : n - doc->selectedLayerIndex() - 1;
    // Just above the selected layer.
    const int i = n - row;
    UndoManager *undo = doc->undoManager();
    // Opened after the early returns above, so a cancelled sheet leaves no undo group behind.
    UndoGroupGuard step(undo);
    switch (m_commandTag) {
    case NewLayerTag:
        deselectAll();
        insertLayerWithName(name, i, nullptr);
        undo->setActionName(undoString("New Layer"));
        break;
    case NewLayerWithSelectionTag: {
        // Fetched before deselectAll, which would leave nothing to move into the new layer.
        const GraphicList graphics = m_editController ? m_editController->selectedGraphics(false) : GraphicList();
        deselectAll();
        insertLayerWithName(name, i, &graphics);
        undo->setActionName(undoString("New Layer With Selection"));
        break;
    }
    case DuplicateLayerTag: {
        if (i < 1 || i > n)
            return;
        deselectAll();
        const QPointer<ASLayersController> self(this);
        const QPointer<ASDocument> onDocument(doc);
        // Registered before the document changes, so on undo it runs after whatever the calls
        // below registered and removes the copy last. It names the document itself, so it still
        // works when the window shows another one.
        undo->registerUndo(this, [self, onDocument, i] {
            if (self && onDocument)
                self->deleteLayerAtIndexOf(*onDocument, i);
        });
        // The selected layer is i - 1 and its copy arrives at i, right above it, where it then
        // takes the name typed in the sheet.
        doc->duplicateLayerAtIndex(i - 1);
        doc->replaceLayerNameAtIndex(i, name);
        // Registered last, so it is redone last: a redo that puts the copy back (which selects it)
        // leaves the duplicated layer selected, as the duplicate itself did.
        doc->setSelectedLayerIndex(doc->selectedLayerIndex());
        undo->setActionName(undoString("Duplicate Layer"));
        reloadTable();
        updateLayerTableSelection();
        rebuildPopup();
        redraw();
        break;
    }
    default:
        break;
    }
}

void ASLayersController::deleteLayerAction()
{
    ASDocument *doc = m_theDocument;
    const int n = numberOfRows();
    const int row = selectedRow();
    // Layer 0 cannot be deleted from here, so the bottom row only beeps, as does a table without a
    // selection.
    if (!doc || row < 0 || row >= n || layerForRow(row, n) < 1) {
        Beep();
        return;
    }
    UndoGroupGuard step(doc->undoManager());
    deselectAll();
    // The index is worked out from the row and count read at the start, before anything is
    // removed.
    deleteLayerAtIndex(layerForRow(row, n));
    doc->undoManager()->setActionName(undoString("Delete Layer"));
}

void ASLayersController::visibilityCheckboxAction(int row)
{
    ASDocument *doc = m_theDocument;
    if (!doc || row < 0 || row >= numberOfRows())
        return;
    // The click selects its row first, as a click on any cell does; both are one step.
    UndoGroupGuard step(doc->undoManager());
    // Also makes the clicked layer the page's selected one, so the reload at the end of
    // showLayerAtIndexOf keeps this row selected.
    selectRow(row);
    const int layer = layerForRow(row, numberOfRows());
    showLayerAtIndex(layer, !doc->layerAtIndexIsVisible(layer));
    doc->undoManager()->setActionName(undoString("Toggle Layer Visibility"));
}

// Joins the selected layer to the one below. With 4 layers and row 1, i is 2: the graphics of
// layer 2 go to layer 1, layer 2 is removed, and layer 1 takes over its name and becomes the
// selected one.
void ASLayersController::mergeDown()
{
    ASDocument *doc = m_theDocument;
    const int n = numberOfRows();
    const int row = selectedRow() >= 0 ? selectedRow() : (doc ? n - doc->selectedLayerIndex() - 1 : -1);
    const int i = doc ? layerForRow(row, n) : -1;
    if (!doc || i < 1 || i >= n) {
        Beep();
        return;
    }
    UndoManager *undo = doc->undoManager();
    UndoGroupGuard step(undo);
    deselectAll();
    // Read now, because the index belongs to a different layer once this one is deleted.
    const QString name = doc->layerNameAtIndex(i);
    // In front of the lower layer's graphics, in their order, on every page.
    doc->moveGraphics(nullptr, i, i - 1);
    // Has to come before the deletion, as it reads the layer's name and visibility. The graphics
    // have been moved out by then, so an undo brings back the empty layer first and then returns
    // them.
    registerLayerReinsertion(*doc, i);
    doc->deleteLayerAtIndex(i);
    doc->replaceLayerNameAtIndex(i - 1, name);
    doc->setSelectedLayerIndex(i - 1);
    // The merged layer ends up visible even when the lower one was hidden, and the change is part
    // of the same undo step.
    if (!doc->layerAtIndexIsVisible(i - 1))
        showLayerAtIndexOf(*doc, i - 1, true);
    undo->setActionName(undoString("Merge Down"));
    afterLayerChange(*doc);
}

// ---- Undoable layer operations

void ASLayersController::insertLayerWithName(const QString &name, int index, const GraphicList *graphics)
{
    // This function and the three after it act on the bound document. The work lies in the
    // versions that take a document, because an undo must reach the document it was registered for
    // even after the window has moved on.
    if (m_theDocument)
        insertLayerWithNameOf(*m_theDocument, name, index, graphics);
}

void ASLayersController::deleteLayerAtIndex(int index)
{
    if (m_theDocument)
        deleteLayerAtIndexOf(*m_theDocument, index);
}

void ASLayersController::moveLayerAtIndex(int from, int to)
{
    if (m_theDocument)
        moveLayerAtIndexOf(*m_theDocument, from, to);
}

void ASLayersController::showLayerAtIndex(int index, bool show)
{
    if (m_theDocument)
        showLayerAtIndexOf(*m_theDocument, index, show);
}

void ASLayersController::insertLayerWithNameOf(ASDocument &doc, const QString &name, int index,
                                               const GraphicList *graphics)
{
    // An index equal to the layer count is allowed and puts the layer on top; deleting and moving
    // stop one short of it.
    if (index < 0 || index > doc.layerCount()) {
        Beep();
        return;
    }
    const QPointer<ASLayersController> self(this);
    const QPointer<ASDocument> onDocument(&doc);
    // Insertion registers a deletion, and deletion registers an insertion through
    // registerLayerReinsertion. Each undo therefore leaves the matching redo behind. The guarded
    // pointers make the action do nothing once the controller or the document is gone.
    doc.undoManager()->registerUndo(this, [self, onDocument, index] {
        if (self && onDocument)
            self->deleteLayerAtIndexOf(*onDocument, index);
    });
    // Read before the insertion, which shifts the layers from this index upwards.
    const int selected = doc.selectedLayerIndex();
    doc.insertLayerWithName(name, index);
    if (graphics && !graphics->isEmpty()) {
        QSet<ASGraphic *> moving;
        for (const GraphicPtr &graphic : *graphics)
            moving.insert(graphic.get());
        // The selected layer moved up by one when the new one went in below it.
        doc.moveGraphics(&moving, selected >= index ? selected + 1 : selected, index);
    }
    // The new layer becomes the selected one, also when the insertion is the undo of a deletion.
    doc.setSelectedLayerIndex(index);
    afterLayerChange(doc);
}

void ASLayersController::deleteLayerAtIndexOf(ASDocument &doc, int index)
{
    // A page keeps at least one layer.
    if (index < 0 || index >= doc.layerCount() || doc.layerCount() < 2) {
        Beep();
        return;
    }
    // The graphics' removals are registered first, so an undo recreates the layer and then returns
    // its graphics to it.
    doc.deleteGraphicsOnLayer(index);
    // The name and visibility must be recorded while the layer still exists.
    registerLayerReinsertion(doc, index);
    doc.deleteLayerAtIndex(index);
    // The layer below takes over the selection: deleting layer 2 selects 1, and deleting layer 0
    // selects the new layer 0.
    doc.setSelectedLayerIndex(qMax(0, index - 1));
    afterLayerChange(doc);
}

// Registers what brings a layer back at its place, with its name and visibility. It changes
// nothing itself, so the caller deletes the layer afterwards. Its graphics are not covered and
// need inverses of their own, registered earlier by the caller.
void ASLayersController::registerLayerReinsertion(ASDocument &doc, int index)
{
    const QPointer<ASLayersController> self(this);
    const QPointer<ASDocument> onDocument(&doc);
    UndoManager *undo = doc.undoManager();
    // Undone in the reverse order: the layer comes back, then hidden again when it was hidden.
    if (!doc.layerAtIndexIsVisible(index))
        undo->registerUndo(this, [self, onDocument, index] {
            if (self && onDocument)
                self->showLayerAtIndexOf(*onDocument, index, false);
        });
    // The name is copied into the action because the layer it came from will be gone. No graphics
    // are passed, as they return through their own undo actions.
    undo->registerUndo(this, [self, onDocument, index, name = doc.layerNameAtIndex(index)] {
        if (self && onDocument)
            self->insertLayerWithNameOf(*onDocument, name, index, nullptr);
    });
}

void ASLayersController::moveLayerAtIndexOf(ASDocument &doc, int from, int to)
{
    const int n = doc.layerCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) {
        Beep();
        return;
    }
    const QPointer<ASLayersController> self(this);
    const QPointer<ASDocument> onDocument(&doc);
    // The inverse is the same move with its ends swapped: a move from 3 to 1 is undone by one from
    // 1 to 3, which registers 3 to 1 again for redo.
    doc.undoManager()->registerUndo(this, [self, onDocument, from, to] {
        if (self && onDocument)
            self->moveLayerAtIndexOf(*onDocument, to, from);
    });
    doc.moveLayerAtIndex(from, to);
    // The moved layer stays the selected one at its new index, and afterLayerChange then finds its
    // row from there.
    doc.setSelectedLayerIndex(to);
    afterLayerChange(doc);
}

void ASLayersController::showLayerAtIndexOf(ASDocument &doc, int index, bool show)
{
    if (index < 0 || index >= doc.layerCount()) {
        Beep();
        return;
    }
    // The inverse restores the state found here and not the opposite of the one asked for, so
    // showing a layer that was already visible leaves it visible after an undo.
    const bool old = doc.layerAtIndexIsVisible(index);
    UndoManager *undo = doc.undoManager();
    const QPointer<ASLayersController> self(this);
    const QPointer<ASDocument> onDocument(&doc);
    undo->registerUndo(this, [self, onDocument, index, old] {
        if (self && onDocument)
            self->showLayerAtIndexOf(*onDocument, index, old);
    });
    {
        // The inverse above already covers the change and reloads the table as well, so the
        // document's own is kept out.
        const RegistrationPause pause(undo);
        doc.showLayerAtIndex(index, show);
    }
    if (&doc == m_theDocument) {
        reloadTable();
        updateLayerTableSelection();
    }
}

void ASLayersController::afterLayerChange(ASDocument &doc)
{
    // An undo can change a document that this window no longer shows; the table, the canvas and
    // the pop-up then have nothing to follow.
    if (&doc != m_theDocument)
        return;
    // The rows must be current before one is selected, since selectRowQuietly checks the row
    // against the count and asks the model for its index.
    reloadTable();
    updateLayerTableSelection();
    redraw();
    rebuildPopup();
}

// ---- Helpers

void ASLayersController::reloadTable()
{
    m_model->reload();
}

void ASLayersController::rebuildPopup()
{
    // The edit controller may be showing a different document from the one bound here, and its
    // pop-up must not be rebuilt for this one's layers. redraw keeps to the same condition.
    if (m_editController && m_editController->document() == m_theDocument)
        m_editController->updateLayerPopup();
}

void ASLayersController::redraw()
{
    if (m_editController && m_editController->document() == m_theDocument)
        m_editController->redrawGraphicViews();
}

void ASLayersController::deselectAll()
{
    if (m_editController)
        m_editController->deselectAll();
}

// Sets the buttons from the remembered row and the document. selectRowQuietly calls it after each
// selection, also before the window is built, hence the null checks on the buttons.
void ASLayersController::validateControls()
{
    const ASDocument *doc = m_theDocument;
    const int n = numberOfRows();
    const int row = m_selectedRowIndex;
    // True for each row but the bottom one: with 3 layers, rows 0 and 1 allow deleting and row 2,
    // which is layer 0, does not.
    const bool layerAboveZero = doc && row >= 0 && row < n && layerForRow(row, n) >= 1;
    if (m_deleteLayerButton)
        m_deleteLayerButton->setEnabled(layerAboveZero);
    if (m_newLayerButton)
        m_newLayerButton->setEnabled(doc != nullptr);
    if (m_actionButton) {
        m_actionButton->setEnabled(doc != nullptr);
        // Single items can be disabled through a standard item model alone; with another kind of
        // model they stay as they are. The loop starts at the first command and so leaves the
        // title item 0 untouched.
        if (auto *items = qobject_cast<QStandardItemModel *>(m_actionButton->model()))
            for (int tag = NewLayerWithSelectionTag; tag <= MergeDownTag && tag < items->rowCount(); ++tag)
                items->item(tag)->setEnabled(validateMenuItem(tag));
    }
}
