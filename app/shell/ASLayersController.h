#pragma once
// The Layers window: the one floating window of the program that lists the layers of the open page
// and lets the user select a layer, show or hide it, add one (empty, or made of the selected
// graphics), duplicate one, merge one into the layer below, delete one and reorder them by dragging
// rows.
//
// Rows run the other way round from layers: with n layers, row r shows layer n − 1 − r, so the top
// row is the frontmost layer and the bottom row is layer 0. Layer 0 is never removed or moved: its
// row cannot be dragged, nothing is dropped below it, "Merge Down" and the delete button are off
// while it is selected.
//
// Every change is an undo step of the page's own UndoManager (the step names are those of
// "UndoStrings"); each layer operation registers its inverse before it acts, and the inverses reload
// the table, so Undo and Redo, typed in this window or in the main window, leave the window showing
// the page as it is. Undo and Redo typed here act on the page.
//
// Selection: a row the user selects becomes the page's selected layer as a step of its own ("Layer
// Selection"). The program's own re-selection of a row (after a reload, a new page, an undo) registers
// nothing, so Undo never seems to do nothing. A selection the user empties (Ctrl+click on the selected
// row) changes no layer: the row of the page's selected layer is selected again.
//
// The document and the edit area are not owned; the document is forgotten when it goes.
#include "GraphicPtr.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ASDocument;
class ASEditController;
class ASLayersTableModel;
class ImageButton;
class PopUpImageButton;
class QDialog;
class QLineEdit;
class QMimeData;
class QPushButton;
class QTableView;
class QWidget;
class UndoManager;

class ASLayersController : public QObject
{
    Q_OBJECT
public:
    explicit ASLayersController(QObject *parent = nullptr);
    ~ASLayersController() override;

    // The one controller of the program (kept in the shell's context), made on first use.
    static ASLayersController &shared();
    // The shared one if it was made, else null: for callers that must not make it.
    static ASLayersController *sharedIfMade();

    // The pasteboard type of a row dragged inside the table: its row number as a "%d" string.
    static const QString LayerPboardType;  // "ASLayerPboardType"
    // The item tags of the action pull-down.
    enum ActionTag { NewLayerTag = 0, NewLayerWithSelectionTag = 1, DuplicateLayerTag = 2, MergeDownTag = 3 };
    // The command the name sheet completes.
    int commandTag() const { return m_commandTag; }

    // The window ("LayersWindow"), built on first use; a Qt::Tool window over the main window.
    QWidget *window();
    bool isWindowVisible() const;
    // Binds to the edit area and its document and shows the window in front.
    void showWindowForEditController(ASEditController *editController);

    void setDocument(ASDocument *document);
    ASDocument *document() const;
    void setEditController(ASEditController *editController);
    // Reloads the table and selects the row of the page's selected layer.
    void update();
    void updateLayerTableSelection();
    // Undo and Redo in this window act on the page; null without one.
    UndoManager *windowWillReturnUndoManager() const;
    // "Merge Down" (tag 3) only while the selected layer is not layer 0; every other item is on.
    bool validateMenuItem(int tag) const;

    // ---- The table ----
    int numberOfRows() const;
    static int layerForRow(int row, int layerCount) { return layerCount - 1 - row; }
    QString layerNameForRow(int row) const;
    bool isRowVisible(int row) const;
    int selectedRow() const;
    // Selects the row as a user does (the selection becomes an undo step).
    void selectRow(int row);
    // The user's selection changed (a table click or a re-selection being undone).
    void tableViewSelectionDidChange();
    // A drag of the rows: only the first counts; the bottom row cannot be dragged (null).
    QMimeData *writeRows(const QList<int> &rows) const;
    // A drop between rows (onItem false) at the proposed row: accepted when it is above the bottom
    // row's lower edge and the data names a row of this table.
    bool validateDrop(const QMimeData *data, int proposedRow, bool onItem) const;
    bool acceptDrop(const QMimeData *data, int row);

    // ---- Actions ----
    void newLayerAction();
    void deleteLayerAction();
    void actionButtonAction(int tag);
    // The name sheet's buttons: the OK button has tag 1; every button closes the sheet.
    void dismissNameSheetAction(int tag);
    // The check box of a row was clicked: that row is selected and its layer shown or hidden.
    void visibilityCheckboxAction(int row);

    // ---- Undoable layer operations (each registers its inverse first) ----
    // Graphics given move from the selected layer to the new one on every page.
    void insertLayerWithName(const QString &name, int index, const GraphicList *graphics);
    void deleteLayerAtIndex(int index);
    void moveLayerAtIndex(int from, int to);
    void showLayerAtIndex(int index, bool show);
    // Merges the selected layer into the one below it, as one step ("Merge Down").
    void mergeDown();

    // ---- Outlets (built with the window) ----
    QTableView *layersTable() const;
    QDialog *nameSheet() const;
    QLineEdit *nameText() const;
    PopUpImageButton *actionButton() const;
    ImageButton *deleteLayerButton() const;
    ImageButton *newLayerButton() const;
    QPushButton *nameSheetOKButton() const;

private:
    // The operations on a given page: an inverse acts on the page it was registered on, whatever
    // page the window shows by then.
    void insertLayerWithNameOf(ASDocument &doc, const QString &name, int index, const GraphicList *graphics);
    void deleteLayerAtIndexOf(ASDocument &doc, int index);
    void moveLayerAtIndexOf(ASDocument &doc, int from, int to);
    void showLayerAtIndexOf(ASDocument &doc, int index, bool show);
    // The inverse of removing layer index: it comes back with its name (and hidden if it was).
    void registerLayerReinsertion(ASDocument &doc, int index);
    // The window, the canvases and the edit area's pop-up after a change of the page shown.
    void afterLayerChange(ASDocument &doc);
    void buildWindow();
    void reloadTable();
    void rebuildPopup();
    void redraw();
    void deselectAll();
    void validateControls();
    void runNameSheet(int commandTag);
    void selectRowQuietly(int row);
    // The document's undo and redo and its redraw requests bring the window up to date.
    void observeUndoOf(ASDocument *document);

    QPointer<QWidget> m_window;
    QPointer<QTableView> m_layersTable;
    QPointer<QDialog> m_nameSheet;
    QPointer<QLineEdit> m_nameText;
    QPointer<QPushButton> m_nameSheetOK;
    QPointer<PopUpImageButton> m_actionButton;
    QPointer<ImageButton> m_deleteLayerButton;
    QPointer<ImageButton> m_newLayerButton;
    ASLayersTableModel *m_model = nullptr;
    QPointer<ASDocument> m_theDocument;
    QPointer<ASEditController> m_editController;
    int m_commandTag = NewLayerTag;
    int m_selectedRowIndex = -1;
    bool m_selectingQuietly = false;
    bool m_updateScheduled = false;
    UndoManager *m_observedUndo = nullptr;
};
