#pragma once
// The text drawer (drawer 3 of the edit area): a personal library of styled text boxes in a
// one-column table, each row drawn in its box's own font. The user adds a box by dragging it (or a
// shape that holds text) from the page onto the table, reorders rows by dragging them, removes one
// with the delete keys after a confirmation, and puts one on the page by double-clicking its row or
// dragging it onto the page.
//
// The rows are the "TextObject" records of the store (ASTextDrawerStore), in ascending "index";
// after every drop each record's index is rewritten to its row, 0 … n − 1. A record whose data does
// not read still has a row (empty, 12 points high) and can be deleted.
//
// Rows of the table:
//   height: ascent + descent + 6 of the first character's font, that font capped at 72 points; 12
//           without text (Qt's descent() is positive, hence the sum);
//   content: the text, its fonts replaced by the first character's face at 72 points when that one
//           is larger, shortened with an ellipsis to the column's width − 5.
//
// Drags: a row travels as "ZEMRA Print Line" (its box as graphics pasteboard data, so the page takes
// it) with "ASTextTablePboardType" (the row number). Drops go between rows only: a row of this table
// moves, a text box or shape with text from elsewhere is added, anything else is refused. The row
// number a drag brings is checked against the table, so a foreign drag carrying any number is
// refused.
//
// With no row selected, the delete keys and a double-click do nothing (a beep for the delete keys).
//
// The drawer's main view is placed in the window's drawer column (showInDrawerColumn); the
// controller belongs to its main view. The edit area is not owned.
#include "AttributedString.h"
#include "GraphicPtr.h"
#include "ObjectStore.h"

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>

class ASEditController;
class ASTextDrawerTableModel;
class ASTextDrawerTableView;
class QMimeData;
class QPaintDevice;
class QWidget;

class ASTextDrawerController : public QObject
{
    Q_OBJECT
public:
    static const QString TextTablePboardType;  // "ASTextTablePboardType"
    static const QString ConfirmDeleteKey;     // "Confirm Delete Text Object"
    static constexpr double MaxFontSize = 72.0;
    static constexpr double EmptyRowHeight = 12.0;
    static constexpr double IntercellHeight = 6.0;

    // Builds the drawer ("TextDrawer") and loads the records, copying the shipped library first
    // when the user has none.
    explicit ASTextDrawerController(QWidget *parentView = nullptr);
    ~ASTextDrawerController() override;

    // The drawer column's hook: shows the column's text drawer (made on first use) with the edit
    // area and zoom when open, hides it otherwise. Answers the column's drawer, or null.
    static ASTextDrawerController *showInDrawerColumn(QWidget *column, bool open, ASEditController *editController,
                                                      double zoomFactor);

    QWidget *mainView() const;
    ASTextDrawerTableView *tableView() const;
    void setEditController(ASEditController *editController);
    ASEditController *editController() const;
    void setZoomFactor(double zoom);
    double zoomFactor() const { return m_zoomFactor; }

    // ---- The store ----
    QString libraryPath() const;
    // Opened on first use; null when it could not be (the error was shown; the drawer has no rows).
    ObjectStore *store();
    // Saves; on failure rolls back, shows the error and answers false.
    bool saveChanges();
    void loadObjects();
    // The table shows the records again, each row at its height.
    void reloadTable();
    const QList<RecordPtr> &objects() const { return m_objects; }
    // The first graphic of the record's data, or null when it holds none or does not read.
    GraphicPtr textObjectForObject(const RecordPtr &record) const;
    GraphicPtr textObjectForRow(int row) const;

    // ---- The table ----
    int numberOfRows() const { return int(m_objects.size()); }
    // On the device the rows are drawn on (the screen's resolution when null).
    double heightOfRow(int row, const QPaintDevice *device = nullptr) const;
    // The font a row is drawn in: the first character's, at most 72 points.
    static QFont rowFont(const AttributedString &text);
    // The row's text as shown in a column of that width in points.
    AttributedString objectValueForRow(int row, double columnWidth) const;
    // A drag of rows: only the first counts.
    QMimeData *writeRowsWithIndexes(const QList<int> &rows);
    // The drop at row (between rows unless onItem): Qt::MoveAction, Qt::CopyAction or Qt::IgnoreAction.
    Qt::DropAction validateDrop(const QMimeData *data, int row, bool onItem) const;
    bool acceptDrop(const QMimeData *data, int row, bool onItem);

    // ---- Actions ----
    int selectedRow() const;
    void selectRow(int row);
    void doubleClickAction();
    void deleteTextAtIndex(int row);

    // The box goes on the page at the visible centre, on the selected layer, selected.
    void insertNewTextBox(const GraphicPtr &textBox);

private:
    // The row number of a drag of this table, checked against the rows; -1 when there is none.
    int draggedRow(const QMimeData *data) const;
    void presentError(const QString &message) const;

    QPointer<QWidget> m_mainView;
    QPointer<ASTextDrawerTableView> m_tableView;
    ASTextDrawerTableModel *m_model = nullptr;
    QPointer<ASEditController> m_editController;
    double m_zoomFactor = 1.0;
    ObjectStore m_store;
    bool m_storeTried = false;
    QList<RecordPtr> m_objects;
    // What each record's row needs, worked out once: laying out, scrolling and drawing the rows do
    // not read the data or measure the text again. An entry holds its record, so no other record
    // can take its address while it is kept.
    struct RowCache {
        RecordPtr record;
        GraphicPtr box;
        AttributedString text;        // one line, its fonts at most 72 points
        double height = -1;
        int heightDpi = -1;           // the resolution the height was measured at
        double shownWidth = -1;
        AttributedString shown;       // the text shortened to shownWidth
    };
    RowCache &rowCache(const RecordPtr &record) const;
    RowCache *rowCacheForRow(int row) const;
    mutable QHash<const StoreRecord *, RowCache> m_rows;
};
