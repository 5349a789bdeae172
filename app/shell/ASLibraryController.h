#pragma once
// The controller of one library (the Favorites drawer; the read-only Shapes library subclasses it): a
// list of named collections at the top, a grid of thumbnails below, a cell-size slider, plus and minus
// buttons. It owns the library's store (ASLibraryStore) and its view, and answers the grid
// (ASLibraryMatrix) for drops, moves, drags and double-clicks.
//
// Making one: construct it with its store, then initWithNibNamed() builds the interface ("Favorites",
// "Shapes"), running awakeFromNib(), so a subclass's overrides are in force while it is built. The
// owner then calls setEditController(), places mainView(), calls drawerResized() and
// setOutlineHeightFromPrefs() with its list-height key.
//
// The collection list: one row per collection, sorted by name; a collection's categories show as its
// children only when it has two or more. The grid: columns as many as fit the scroll view (at least
// one), the spare width spread between them as whole points; rows n / c + 1, so the grid always ends
// with an empty cell after the last item. The split: the list keeps its height when the drawer grows
// or shrinks; its height is stored only once setOutlineHeightFromPrefs() has restored it.
//
// Commands: new, rename and remove collection (removing the last leaves a new default collection);
// remove items ("Delete", "Delete without asking", "Cancel" while the library's preference asks); add
// image files through the open panel, copied or linked as its accessory says; the slider sets the
// cell size to whole points. Every command saves; libraries register no undo.
//
// Settings live under the keys preferenceKeyOfType() names (types 0 to 5, see PreferenceType).
// Main thread only.
#include "GraphicPtr.h"
#include "ObjectStore.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <memory>

class ASEditController;
class ASLibraryMatrix;
class ASLibraryStore;
class ASOutlineView;
class ASLibraryControllerOutlineModel;
class ImageButton;
class QButtonGroup;
class QDialog;
class QLineEdit;
class QMimeData;
class QPushButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QWidget;

class ASLibraryController : public QObject
{
    Q_OBJECT
public:
    static const QString RefreshLibraryMatrixNotification;  // "ASRefreshLibraryMatrix"
    static constexpr double SplitMinimumHeight = 27.0;
    static constexpr double SliderMinimum = 20.0;

    // The settings a library keeps (preferenceKeyOfType).
    enum PreferenceType {
        CollectionIndexPreference = 0,  // row of the selected collection (integer)
        ConfirmDeleteCollectionPreference = 1,
        ConfirmDeleteItemsPreference = 2,
        DrawerWidthPreference = 3,      // kept by the edit area
        OutlineHeightPreference = 4,    // height of the collection list (float)
        CellSizePreference = 5,         // size string, "{82, 82}"
    };

    explicit ASLibraryController(std::unique_ptr<ASLibraryStore> store, QObject *parent = nullptr);
    ~ASLibraryController() override;

    // The Favorites drawer in the window's drawer column: made on first use ("Favorites" over the
    // Favorites store, owned by the column), set up as the edit area sets its drawer up, shown with the
    // edit area when open, hidden otherwise. Answers the column's library, or null.
    static ASLibraryController *showFavoritesInDrawerColumn(QWidget *column, bool open, ASEditController *editController);

    // Builds the named interface and runs awakeFromNib(); once, after construction.
    void initWithNibNamed(const QString &name);
    void setEditController(ASEditController *editController);
    ASEditController *editController() const;
    QWidget *mainView() const;
    void drawerResized();
    // Gives the collection list the height stored under the key; from then on its height is stored.
    void setOutlineHeightFromPrefs(const QString &key);

    // ---- Variation points (the Shapes library overrides these) ----
    // Sets up the grid and the list while the interface is built; the base's takes drops when
    // acceptsDrops() and draws the Favorites cells, then runs commonAwakeFromNib().
    virtual void awakeFromNib();
    // Run once when the store file was made by this start.
    virtual void importOldLibraries();
    // The preference key of a setting, or empty: a library without keys 1 and 2 never asks.
    virtual QString preferenceKeyOfType(int type) const;
    // Whether the grid takes drops.
    virtual bool acceptsDrops() const { return true; }
    // Whether removals may ask first (then the preference of type 1 or 2 decides).
    virtual bool confirmsRemovals() const { return true; }
    // How close to the top the split's divider can come: the collection list's smallest height.
    virtual double splitViewConstrainMinCoordinate() const { return SplitMinimumHeight; }
    // Whether the user may change the library: new, rename and remove collections, add and remove
    // items. A library that may not has these controls disabled.
    virtual bool isEditable() const { return true; }
    // The graphics of the cell's item, made anew, for insertion and drags: by default through the
    // store, fitted to the page. Empty for a linked file that is gone or data that does not read.
    virtual GraphicList graphicsForCell(int cell);

    // ---- The grid's calls ----
    int graphicCount() const { return int(m_objects.size()); }
    void enableMinusButton(bool enable);
    void processDoubleClickAtRow(int row, int column);
    // The picture of graphics at the page's zoom (the drag picture of several graphics).
    QImage createImageFromGraphics(const GraphicList &graphics, bool createSimpleDragImage) const;
    double documentZoomFactor() const;
    void makeNewGraphicsFromPasteboard(const QMimeData *data, int index);
    void makeNewImageFromPasteboard(const QMimeData *data, int index);
    void moveGraphicAtIndex(int from, int to);
    void addImageFilesToLibrary(const QStringList &paths, bool copyFiles);
    // The thumbnail of the cell's item, decoded on first use and kept; null for an empty cell.
    QImage thumbnailForCell(int cell);

    // ---- The library's own ----
    QRectF topPageRect() const;
    // The category that receives additions when the row is selected: a category row's own, a
    // collection row's first by name.
    RecordPtr categoryForRow(int row) const;
    void refreshMatrix();
    void adjustNumColumns(bool setDocumentView);
    void adjustNumCellsInMatrix(bool setDocumentView);
    void populateMatrixCells();
    // The collections from the store (the default one made when there is none).
    void loadCollections();
    // The objects of the selected row, their names, and their thumbnails to decode.
    void loadObjects();

    // ---- Actions ----
    void plusCollectionAction();
    void nameSheetDidEnd(int tag);
    void minusCollectionAction();
    void plusGraphicAction();
    void openPanelDidEnd(int returnCode, const QStringList &paths);
    void minusGraphicAction();
    void setZoomFactor(double sliderValue);

    // ---- The collection list ----
    int numberOfChildrenOfItem(const RecordPtr &item) const;  // null: the root
    bool isItemExpandable(const RecordPtr &item) const;
    RecordPtr childOfItem(int index, const RecordPtr &item) const;
    QString objectValueForItem(const RecordPtr &item) const;
    // A collection's categories by name, as loaded with the collections (the list's rows hold them).
    QList<RecordPtr> categoriesOfCollection(const RecordPtr &collection) const;
    // Renames the record in the row, then saves, sorts and shows the list again.
    void setCollectionNameAtRow(int row, const QString &name);
    void outlineViewSelectionDidChange();
    void outlineViewItemDidExpandOrCollapse();
    // The rows as shown (collections and the categories of expanded ones), and the selected one (-1).
    int numberOfRows() const;
    RecordPtr itemAtRow(int row) const;
    int selectedRow() const;
    void selectRow(int row);
    void reloadOutline();

    // ---- The split ----
    void splitViewDidResizeSubviews();

    // ---- What tests and the owner look at ----
    ASLibraryStore &store() const { return *m_store; }
    const QList<RecordPtr> &collections() const { return m_collections; }
    const QList<RecordPtr> &objects() const { return m_objects; }
    const QStringList &names() const { return m_names; }
    ASLibraryMatrix *libraryMatrix() const { return m_libraryMatrix; }
    ASOutlineView *collectionsOutline() const { return m_collectionsOutline; }
    QSplitter *splitView() const { return m_splitView; }
    QScrollArea *matrixScrollView() const { return m_scrollView; }
    QSlider *zoomSlider() const { return m_zoomSlider; }
    ImageButton *plusButton() const { return m_plusButton; }
    ImageButton *minusButton() const { return m_minusButton; }
    ImageButton *plusCollectionButton() const { return m_plusCollectionButton; }
    ImageButton *minusCollectionButton() const { return m_minusCollectionButton; }
    QDialog *nameSheet() const;
    QLineEdit *collectionNameField() const { return m_collectionNameField; }
    // The open panel's accessory: 0 copies the chosen files into the library, 1 links to them.
    QButtonGroup *openPanelButtonMatrix() const { return m_openPanelButtonMatrix; }
    bool savesOutlineHeight() const { return m_saveOutlineHeightToPrefs; }

protected:
    // The settings restored and the grid laid out (cell size, slider, selected row, objects).
    void commonAwakeFromNib();
    QWidget *window() const;

private:
    void buildInterface(const QString &name);
    void updateCollectionButtons();
    // Answers whether to go on; *stopAsking for "Delete without asking".
    bool confirmRemoval(int type, const QString &title, const QString &message, const QString &table,
                        bool *stopAsking) const;
    void storeSelectedRow();
    QSizeF pageSize() const;

    std::unique_ptr<ASLibraryStore> m_store;
    QPointer<QWidget> m_mainView;
    QSplitter *m_splitView = nullptr;
    ASOutlineView *m_collectionsOutline = nullptr;
    ASLibraryControllerOutlineModel *m_outlineModel = nullptr;
    QLineEdit *m_collectionNameField = nullptr;
    ImageButton *m_plusCollectionButton = nullptr;
    ImageButton *m_minusCollectionButton = nullptr;
    ASLibraryMatrix *m_libraryMatrix = nullptr;
    QScrollArea *m_scrollView = nullptr;
    ImageButton *m_minusButton = nullptr;
    ImageButton *m_plusButton = nullptr;
    QSlider *m_zoomSlider = nullptr;
    QWidget *m_openPanelButtons = nullptr;
    QButtonGroup *m_openPanelButtonMatrix = nullptr;
    QPointer<QDialog> m_nameSheet;
    QPointer<ASEditController> m_editController;

    QList<RecordPtr> m_collections;
    QHash<const StoreRecord *, QList<RecordPtr>> m_categories;
    QList<RecordPtr> m_objects;
    QList<QByteArray> m_thumbnailData;
    mutable QList<QImage> m_thumbnails;  // decoded on first use
    QStringList m_names;
    bool m_importOldLibraries = false;
    bool m_saveOutlineHeightToPrefs = false;
    bool m_reloading = false;
};
