// The library controller's start-up, its interface, the split and the grid's columns, rows and cells.
#include "ASLibraryController.h"

#include "ASDocument.h"
#include "ASEditController.h"
#include "ASLibraryCell.h"
#include "ASLibraryControllerOutlineModel.h"
#include "ASLibraryMatrix.h"
#include "ASLibraryStore.h"
#include "ASOutlineView.h"
#include "ImageButton.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "StringForms.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

// Builds the library's widgets, restores the saved cell size and selected row, and keeps the grid
// of thumbnails fitted to its scroll view. Start-up runs in one direction: the collections are
// loaded, the widgets built, the settings applied, the objects read, and then the grid is laid
// out. Later changes of width enter at adjustNumColumns, which settles the columns and then has
// the rows and the cell contents redone. These steps share the lists of objects, names and
// thumbnail data, in which one index stands for one item and for the cell that shows it.
const QString ASLibraryController::RefreshLibraryMatrixNotification = QStringLiteral("ASRefreshLibraryMatrix");

namespace {

const QString LibraryStrings = QStringLiteral("Library drawer");
// Stands in for both sides when the stored cell size is outside the slider's range.
constexpr double DefaultCellSide = 82.0;
constexpr int SliderMaximum = 140;  // the 120-point thumbnails with their 6-point frame on both sides

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

// The scroll view's resizes lay the grid out again: a wider drawer may take another column, a taller
// list leaves the grid fewer rows on screen.
class ScrollViewResizes : public QObject
{
public:
    // As a child of the scroll area the filter needs no other owner, and its callback goes when
    // the area goes.
    ScrollViewResizes(QScrollArea *scroll, std::function<void()> resized) : QObject(scroll), m_resized(std::move(resized))
    {
        // The filter watches the area, not its viewport. adjustNumCellsInMatrix switches the
        // vertical bar on and off, which resizes the viewport but not the area, so one layout does
        // not set off the next.
        scroll->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter runs before the area handles the event, but the area's size is already the
        // new one, and that is what the layout reads.
        if (event->type() == QEvent::Resize)
            m_resized();
        // False passes the event on; answering true would keep the area from placing its viewport
        // and scroll bars.
        return false;
    }

private:
    std::function<void()> m_resized;
};

}  // namespace

ASLibraryController::ASLibraryController(std::unique_ptr<ASLibraryStore> store, QObject *parent)
    : QObject(parent), m_store(std::move(store))
{
}

ASLibraryController::~ASLibraryController()
{
    // The observer's callback holds this, so the registration must end with the controller.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_libraryMatrix)
        m_libraryMatrix->setController(nullptr);
    if (m_outlineModel)
        m_outlineModel->detach();
    // The view is the controller's even while a drawer column shows it; it goes with the controller.
    if (m_mainView)
        delete m_mainView.data();
}

// The collections come first because the outline's model is attached over them and the stored row
// is checked against their number. awakeFromNib is called from here and not from the constructor,
// where C++ would run the base version in place of a subclass's.
void ASLibraryController::initWithNibNamed(const QString &name)
{
    loadCollections();
    // Asked here but acted on only at the end of commonAwakeFromNib, when there is a grid to show
    // what was imported.
    m_importOldLibraries = m_store->importOldLibrariesPending();
    buildInterface(name);
    awakeFromNib();
    updateCollectionButtons();  // whatever a subclass's awakeFromNib left, the buttons follow the library
    NotificationCenter::defaultCenter().addObserver(this, RefreshLibraryMatrixNotification, nullptr,
                                                    [this](const Notification &) { refreshMatrix(); });
}

void ASLibraryController::buildInterface(const QString &name)
{
    auto *view = new QWidget;
    m_mainView = view;
    // The name "Favorites" gives the object name "FavoritesLibrary".
    view->setObjectName(name + QStringLiteral("Library"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_splitView = new QSplitter(Qt::Vertical, view);
    m_splitView->setObjectName(QStringLiteral("librarySplitView"));
    m_splitView->setChildrenCollapsible(false);
    m_splitView->setHandleWidth(1);

    auto *top = new QWidget(m_splitView);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_collectionsOutline = new ASOutlineView(top);
    m_collectionsOutline->setObjectName(QStringLiteral("collectionsOutline"));
    m_collectionsOutline->setHeaderHidden(true);
    m_collectionsOutline->setSelectionMode(QAbstractItemView::SingleSelection);
    m_collectionsOutline->setMinimumHeight(1);  // the split decides how small the list gets
    m_outlineModel = new ASLibraryControllerOutlineModel(this, m_collectionsOutline);
    // setModel() gives the view a new selection model, so the selection can be connected only
    // after this line.
    m_collectionsOutline->setModel(m_outlineModel);
    m_collectionsOutline->setEditTriggers(isEditable() ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                       : QAbstractItemView::NoEditTriggers);
    topLayout->addWidget(m_collectionsOutline);
    connect(m_collectionsOutline->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // A reload of the list changes the selection by itself; m_reloading keeps that from being
        // taken for the user's choice.
        if (!m_reloading)
            outlineViewSelectionDidChange();
    });
    connect(m_collectionsOutline, &QTreeView::expanded, this, [this] { outlineViewItemDidExpandOrCollapse(); });
    connect(m_collectionsOutline, &QTreeView::collapsed, this, [this] { outlineViewItemDidExpandOrCollapse(); });

    m_scrollView = new QScrollArea(m_splitView);
    m_scrollView->setObjectName(QStringLiteral("libraryScrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    // adjustNumCellsInMatrix sets the grid's size itself; a resizable widget would have that size
    // overridden by the scroll area.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setMinimumHeight(1);
    m_libraryMatrix = new ASLibraryMatrix;
    m_libraryMatrix->setObjectName(QStringLiteral("libraryMatrix"));
    m_libraryMatrix->setController(this);
    // One cell to begin with, so the column count is not zero: adjustNumCellsInMatrix divides by
    // it and gives up at zero, and adjustNumColumns does not take away the last column.
    m_libraryMatrix->renewRows(1, 1);
    // The scroll area takes ownership of the grid, which is why the grid was made without a
    // parent.
    m_scrollView->setWidget(m_libraryMatrix);
    new ScrollViewResizes(m_scrollView, [this] { adjustNumColumns(false); });

    // The divider comes no closer to the top than the library allows.
    top->setMinimumHeight(std::max(1, int(std::lround(splitViewConstrainMinCoordinate()))));
    // The order fixes the indexes: 0 is the list and 1 the grid. The stretch factors and the code
    // that restores and stores the list's height rely on it.
    m_splitView->addWidget(top);
    m_splitView->addWidget(m_scrollView);
    // The list keeps its height as the drawer grows or shrinks; the grid takes the change.
    m_splitView->setStretchFactor(0, 0);
    m_splitView->setStretchFactor(1, 1);
    // Qt sends this signal when the handle is moved, not for setSizes() or a resized window, so a
    // height set by the program is not stored as if the user had chosen it.
    connect(m_splitView, &QSplitter::splitterMoved, this, [this] { splitViewDidResizeSubviews(); });
    layout->addWidget(m_splitView, 1);

    auto *bar = new QWidget(view);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 3, 4, 3);
    barLayout->setSpacing(4);
    // Each call also appends to the bar, so the order of the calls is the order on screen; the
    // slider, added between them, separates the collection buttons from the item buttons.
    const auto button = [bar, barLayout](const char *objectName, const QString &title, const QString &tip) {
        auto *b = new ImageButton(bar);
        b->setObjectName(QLatin1String(objectName));
        b->setText(title);
        b->setToolTip(tip);
        b->setFixedSize(22, 20);
        barLayout->addWidget(b);
        return b;
    };
    m_plusCollectionButton = button("plusCollectionButton", QStringLiteral("+"),
                                    LocalizedString(QStringLiteral("New Collection"), LibraryStrings));
    m_minusCollectionButton = button("minusCollectionButton", QStringLiteral("\u2212"),
                                     LocalizedString(QStringLiteral("Delete Collection"), LibraryStrings));
    m_zoomSlider = new QSlider(Qt::Horizontal, bar);
    m_zoomSlider->setObjectName(QStringLiteral("librarySizeSlider"));
    // Only the upper end is set here. The minimum and the value follow in commonAwakeFromNib, with
    // the signals blocked.
    m_zoomSlider->setMaximum(SliderMaximum);
    m_zoomSlider->setToolTip(LocalizedString(QStringLiteral("Item Size"), LibraryStrings));
    barLayout->addWidget(m_zoomSlider, 1);
    m_plusButton = button("plusGraphicButton", QStringLiteral("+"), LocalizedString(QStringLiteral("Add Image Files..."), LibraryStrings));
    m_minusButton = button("minusGraphicButton", QStringLiteral("\u2212"),
                           LocalizedString(QStringLiteral("Delete Selected Items"), LibraryStrings));
    layout->addWidget(bar);
    connect(m_plusCollectionButton, &QAbstractButton::clicked, this, [this] { plusCollectionAction(); });
    connect(m_minusCollectionButton, &QAbstractButton::clicked, this, [this] { minusCollectionAction(); });
    connect(m_plusButton, &QAbstractButton::clicked, this, [this] { plusGraphicAction(); });
    connect(m_minusButton, &QAbstractButton::clicked, this, [this] { minusGraphicAction(); });
    connect(m_zoomSlider, &QSlider::valueChanged, this, [this](int value) { setZoomFactor(value); });
    // Nothing is selected yet, so there is nothing to remove.
    m_minusButton->setEnabled(false);

    // The open panel's accessory: copy the chosen files into the library, or link to them.
    m_openPanelButtons = new QWidget(view);
    m_openPanelButtons->setObjectName(QStringLiteral("openPanelButtons"));
    m_openPanelButtons->hide();
    auto *choices = new QHBoxLayout(m_openPanelButtons);
    m_openPanelButtonMatrix = new QButtonGroup(m_openPanelButtons);
    auto *copy = new QRadioButton(LocalizedString(QStringLiteral("Copy files into the library"), LibraryStrings), m_openPanelButtons);
    auto *link = new QRadioButton(LocalizedString(QStringLiteral("Link to the files"), LibraryStrings), m_openPanelButtons);
    // openPanelDidEnd reads these ids: 1 means link, and anything else means copy.
    m_openPanelButtonMatrix->addButton(copy, 0);
    m_openPanelButtonMatrix->addButton(link, 1);
    copy->setChecked(true);
    choices->addWidget(copy);
    choices->addWidget(link);

    // The sheet that names a new collection; OK has the tag 1.
    m_nameSheet = new QDialog(view);
    m_nameSheet->setObjectName(QStringLiteral("collectionNameSheet"));
    m_nameSheet->setWindowModality(Qt::WindowModal);
    auto *sheetLayout = new QVBoxLayout(m_nameSheet);
    sheetLayout->addWidget(new QLabel(LocalizedString(QStringLiteral("Collection Name:"), LibraryStrings), m_nameSheet));
    m_collectionNameField = new QLineEdit(m_nameSheet);
    sheetLayout->addWidget(m_collectionNameField);
    auto *sheetButtons = new QHBoxLayout;
    sheetButtons->addStretch(1);
    auto *cancel = new QPushButton(LocalizedString(QStringLiteral("Cancel"), QStringLiteral("DialogStrings")), m_nameSheet);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *ok = new QPushButton(LocalizedString(QStringLiteral("OK"), QStringLiteral("DialogStrings")), m_nameSheet);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    sheetButtons->addWidget(cancel);
    sheetButtons->addWidget(ok);
    sheetLayout->addLayout(sheetButtons);
    connect(cancel, &QPushButton::clicked, this, [this] { nameSheetDidEnd(0); });
    connect(ok, &QPushButton::clicked, this, [this] { nameSheetDidEnd(1); });
    // Escape and the sheet's close button arrive as a rejection, which counts as tag 0, so no
    // collection is added.
    connect(m_nameSheet, &QDialog::rejected, this, [this] { nameSheetDidEnd(0); });
}

// ---- Start-up

void ASLibraryController::awakeFromNib()
{
    // The prototype must be set before commonAwakeFromNib, because filling the cells asks it
    // whether they take titles.
    m_libraryMatrix->setCellPrototype(std::make_unique<ASLibraryCell>());
    m_libraryMatrix->setAcceptsDrags(acceptsDrops());
    m_collectionsOutline->setIndentation(0);
    commonAwakeFromNib();
}

// Each step needs the one before: the cell size decides the columns, the selected row decides
// which objects are loaded, and their number decides the rows. An import comes last and lays the
// grid out once more.
void ASLibraryController::commonAwakeFromNib()
{
    // The lower limits below are tested as "not at least the minimum", so a value that is not a
    // number fails them too. A stored {10, 82} or {82, 200} becomes {82, 82}.
    QSizeF size = sizeFromString(defaults().stringForKey(preferenceKeyOfType(CellSizePreference)));
    // A missing or broken size would leave cells no room (and the column count without end): the
    // registered default stands in, and nothing smaller than the slider allows is taken.
    if (!(size.width() >= SliderMinimum) || !(size.height() >= SliderMinimum) || size.width() > SliderMaximum
        || size.height() > SliderMaximum)
        size = QSizeF(DefaultCellSide, DefaultCellSide);
    {
        // The slider starts at 0, so raising its minimum to 20 already changes its value.
        // Unblocked, that would reach setZoomFactor, which could store {20, 20} over the size just
        // read and lay out a grid that has no objects yet.
        const QSignalBlocker quiet(m_zoomSlider);
        m_zoomSlider->setMinimum(int(SliderMinimum));
        m_zoomSlider->setValue(int(size.width()));
    }
    m_libraryMatrix->setCellSize(size);
    m_libraryMatrix->setIntercellSpacing(QSizeF(0, 0));
    m_libraryMatrix->setAutoFillBackground(true);
    QPalette white = m_libraryMatrix->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_libraryMatrix->setPalette(white);
    // The viewport is painted like the grid, so a strip the grid does not cover shows no edge.
    m_scrollView->viewport()->setAutoFillBackground(true);
    m_scrollView->viewport()->setPalette(white);
    // The number counts rows as shown. With three rows, a stored 5 selects row 0.
    const int stored = defaults().integerForKey(preferenceKeyOfType(CollectionIndexPreference));
    {
        // Blocked because the objects are loaded once, just below; the selection's own handler
        // would run in the middle of the set-up.
        const QSignalBlocker quiet(m_collectionsOutline->selectionModel());
        // A stored row that no longer exists (a collection removed elsewhere) selects the first.
        selectRow(stored >= 0 && stored < numberOfRows() ? stored : 0);
    }
    loadObjects();
    // Lays the grid out now, without waiting for a first resize event.
    drawerResized();
    if (m_importOldLibraries) {
        // Cleared before the call, so that going through here again does not import twice.
        m_importOldLibraries = false;
        importOldLibraries();
    }
}

// Runs after the first layout, so the lists, rows and cells are done again; the columns depend on
// the width alone and stay. The owner sets the edit controller only after start-up, so the zoom
// passed during it is 1.
void ASLibraryController::importOldLibraries()
{
    // The store knows whether its library had an older one, and where.
    m_store->importOldLibraries(documentZoomFactor());
    loadObjects();
    adjustNumCellsInMatrix(false);
    populateMatrixCells();
}

// Stored settings are found by these exact strings, so changing one loses the value users have
// saved under it. An empty key means the setting is not kept: the code that writes the cell size
// and the list height, and the code that asks before removals, tests for it.
QString ASLibraryController::preferenceKeyOfType(int type) const
{
    switch (type) {
    case CollectionIndexPreference: return QStringLiteral("Favorites Collection Index");
    case ConfirmDeleteCollectionPreference: return QStringLiteral("Confirm Delete Favorite Collection");
    case ConfirmDeleteItemsPreference: return QStringLiteral("Confirm Delete Favorite");
    case DrawerWidthPreference: return QStringLiteral("Scrapbook Drawer Width");
    case OutlineHeightPreference: return QStringLiteral("Favorites Outline Height");
    case CellSizePreference: return QStringLiteral("Scrapbook Cell Size");
    default: return {};
    }
}

void ASLibraryController::setEditController(ASEditController *editController)
{
    m_editController = editController;
}

QWidget *ASLibraryController::mainView() const
{
    return m_mainView;
}

QDialog *ASLibraryController::nameSheet() const
{
    return m_nameSheet;
}

ASEditController *ASLibraryController::editController() const
{
    return m_editController;
}

// Looked up at each call, because the view's window changes when the owner places the view
// somewhere else.
QWidget *ASLibraryController::window() const
{
    return m_mainView ? m_mainView->window() : nullptr;
}

void ASLibraryController::drawerResized()
{
    adjustNumColumns(false);
}

// ---- The split

void ASLibraryController::setOutlineHeightFromPrefs(const QString &key)
{
    // A stored 0 becomes 27 with the base library's minimum.
    const double h = std::max(defaults().doubleForKey(key), splitViewConstrainMinCoordinate());
    QList<int> sizes = m_splitView->sizes();
    if (sizes.size() == 2) {
        const int top = int(std::lround(h));
        // The grid gives up what the list gains, so the total stays the same: sizes of 100 and 300
        // with a wanted height of 150 become 150 and 250. The grid's line comes first because it
        // still needs the list's old height.
        sizes[1] += sizes[0] - top;
        sizes[0] = top;
        m_splitView->setSizes(sizes);
    }
    m_saveOutlineHeightToPrefs = true;
}

void ASLibraryController::splitViewDidResizeSubviews()
{
    // Until the stored height has been restored, a height seen here is only a start-up value and
    // must not replace it.
    if (!m_saveOutlineHeightToPrefs)
        return;
    const QString key = preferenceKeyOfType(OutlineHeightPreference);
    if (!key.isEmpty())
        defaults().setFloat(float(m_splitView->sizes().value(0)), key);
    adjustNumCellsInMatrix(false);
}

// ---- Columns, rows and cells

void ASLibraryController::adjustNumColumns(bool setDocumentView)
{
    if (!m_libraryMatrix || !m_scrollView)
        return;
    // Room for the scroll bar is set aside even while the bar is hidden. Otherwise showing the bar
    // could cost a column, and the column count would depend on the row count that follows from
    // it. An area 300 wide with a 16-point bar leaves 282.
    const int scroller = m_scrollView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollView->verticalScrollBar());
    const double available = m_scrollView->width() - 2.0 - scroller;
    int n = m_libraryMatrix->numberOfColumns();
    const double w = m_libraryMatrix->cellSize().width();
    // With a width of zero the adding loop below would never end.
    if (w > 0) {
        if (n * w > available) {
            // The last column stays even when the area is narrower than one cell. With 282
            // available and 82-point cells, four columns need 328, so one goes and three, needing
            // 246, remain.
            while (n * w > available && n >= 2) {
                m_libraryMatrix->removeColumn(n - 1);
                --n;
            }
        } else {
            // Adds a column while a whole one still fits. From one column at 282, the spare widths
            // 200 and 118 each take another; the remaining 36 does not.
            while (available - n * w >= w) {
                m_libraryMatrix->addColumn();
                ++n;
            }
        }
    }
    // Three 82-point columns in 282 leave 36, shared by two gaps of 18. A single column has no
    // gap, and dividing by n - 1 would be dividing by zero.
    if (n > 1)
        m_libraryMatrix->setIntercellSpacing(QSizeF(std::trunc((available - n * w) / (n - 1)), 0));
    // The rows follow from the new column count, and the cells can be filled only once they exist.
    adjustNumCellsInMatrix(setDocumentView);
    populateMatrixCells();
}

void ASLibraryController::adjustNumCellsInMatrix(bool setDocumentView)
{
    if (!m_libraryMatrix || !m_scrollView)
        return;
    const int c = m_libraryMatrix->numberOfColumns();
    // Without columns the next line would divide by zero.
    if (c == 0)
        return;
    // Whole-number division: 7 items in 3 columns give 3 rows, 9 items give 4 with the last one
    // empty, and no items give 1.
    const int r = graphicCount() / c + 1;
    const double needed = r * m_libraryMatrix->cellSize().height();
    const QSize shown = m_scrollView->size();
    // When all rows fit, the grid still takes the area's full height, so a drop below the last row
    // lands on the grid and not beside it.
    if (shown.height() >= needed) {
        m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_libraryMatrix->resize(shown.width(), shown.height());
    } else {
        // Four rows of 82 need 328; in an area 300 high the bar comes on and the grid becomes 328
        // high. Rounding up keeps a fraction of a point of the last row from being cut off.
        m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int scroller = m_scrollView->verticalScrollBar()->sizeHint().width();
        m_libraryMatrix->resize(std::max(1, shown.width() - scroller), int(std::ceil(needed)));
    }
    if (m_libraryMatrix->numberOfRows() > r) {
        while (m_libraryMatrix->numberOfRows() > r)
            m_libraryMatrix->removeRow(m_libraryMatrix->numberOfRows() - 1);
    } else if (m_libraryMatrix->numberOfRows() < r) {
        m_libraryMatrix->renewRows(r, c);
        m_libraryMatrix->update();
    }
    // setWidget() deletes the widget it replaces, so it is called only when something else is in
    // place.
    if (setDocumentView && m_scrollView->widget() != m_libraryMatrix)
        m_scrollView->setWidget(m_libraryMatrix);
    // Each completed layout turns the minus button off; it stays off until enableMinusButton(true)
    // is called again.
    enableMinusButton(false);
}

void ASLibraryController::populateMatrixCells()
{
    if (!m_libraryMatrix)
        return;
    const bool titles = m_libraryMatrix->cellPrototype().acceptsTitle();
    const int n = graphicCount();
    // Goes through all cells, not just those with items, so a cell whose item has gone loses its
    // picture and title. With 7 items in 9 cells, cells 7 and 8 are cleared.
    for (int i = 0; i < m_libraryMatrix->numberOfCells(); ++i) {
        m_libraryMatrix->setCellHasImage(i, i < n);
        m_libraryMatrix->setCellTitle(i, titles && i < n ? m_names.value(i) : QString());
    }
    m_libraryMatrix->update();
}

// Works from the lists as they stand and reads nothing from the store, so whoever posts the
// notification must have brought the lists up to date first.
void ASLibraryController::refreshMatrix()
{
    adjustNumCellsInMatrix(false);
    populateMatrixCells();
}

QImage ASLibraryController::thumbnailForCell(int cell)
{
    // The grid has more cells than items, so an index past the last item is ordinary and gives a
    // null image.
    if (cell < 0 || cell >= graphicCount() || cell >= m_thumbnailData.size())
        return {};
    // A differing count means the kept pictures are out of step with the data. An equal count
    // proves nothing, so code that shifts items must clear the pictures itself, as
    // minusGraphicAction does.
    if (m_thumbnails.size() != m_thumbnailData.size())
        m_thumbnails.resize(m_thumbnailData.size());
    QImage &kept = m_thumbnails[cell];
    // Null marks a picture not decoded yet; one that stays null is tried again at the next call.
    if (kept.isNull())
        kept = ASLibraryStore::thumbnailFromData(m_thumbnailData.at(cell));
    return kept;
}

void ASLibraryController::enableMinusButton(bool enable)
{
    if (m_minusButton)
        m_minusButton->setEnabled(enable && isEditable());
}

// Adding items needs a collection to put them in, while a new collection needs only an open store.
// So with an empty list the new-collection button can still be on.
void ASLibraryController::updateCollectionButtons()
{
    const bool any = !m_collections.isEmpty();
    if (m_plusButton)
        m_plusButton->setEnabled(any && isEditable());
    if (m_minusCollectionButton)
        m_minusCollectionButton->setEnabled(any && isEditable());
    if (m_plusCollectionButton)
        m_plusCollectionButton->setEnabled(isEditable() && m_store->store() != nullptr);
}

// ---- The page

double ASLibraryController::documentZoomFactor() const
{
    // Without an edit controller, pictures are made at actual size.
    return m_editController ? m_editController->zoomFactor() : 1.0;
}

QRectF ASLibraryController::topPageRect() const
{
    return m_editController ? m_editController->topPageRect() : QRectF();
}

// The default paper size serves both when there is no edit controller and when it has no document.
QSizeF ASLibraryController::pageSize() const
{
    if (m_editController)
        if (const ASDocument *document = m_editController->document())
            return document->documentSize();
    return ASDocument::defaultPaperSize();
}

QImage ASLibraryController::createImageFromGraphics(const GraphicList &graphics, bool) const
{
    return ASLibraryStore::createImageFromGraphics(graphics, documentZoomFactor());
}

GraphicList ASLibraryController::graphicsForCell(int cell)
{
    // The empty cells after the last item give an empty list, which processDoubleClickAtRow takes
    // as nothing to insert.
    if (cell < 0 || cell >= graphicCount())
        return {};
    return m_store->graphicsForObject(m_objects.at(cell), pageSize());
}
