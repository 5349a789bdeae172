/*
 * Creates the widgets of the kit browser and places them for a given size. build() makes
 * everything once and hands back plain pointers; layout() then works from those pointers alone and
 * can run again after each resize, which the root view reports through its callback. The mode
 * views start hidden, and the code using them decides which one shows. Widgets inside the root go
 * with it, while the menus and previews have no parent and are tied to the menu owner instead.
 * Menu items are recognised by integer tags, not by their titles.
 */
#include "KVTessakitViewBuilder.h"

#include "ImageButton.h"
#include "KVActionSegments.h"
#include "KVImageBrowser.h"
#include "KVImageBrowserView.h"
#include "KVNamesModel.h"
#include "KVPathControl.h"
#include "KVPreviewView.h"
#include "KVSearchField.h"
#include "KVTessakitExports.h"
#include "KVTessakitStrings.h"
#include "KVZoomSlider.h"
#include "NamedImage.h"
#include "VLImageTextCell.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <QToolButton>

void KVTessakitView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The callback may be unset, and a resize can arrive before anyone has assigned it.
    if (resized)
        resized();
}

namespace KVTessakitViewBuilder {

namespace {

constexpr int PathY = 4;
constexpr int SecondRowY = 30;
constexpr int GridTop = 56;
constexpr int BottomBar = 28;
constexpr int ZoomContainerWidth = 130;

QTableView *makeTable(QWidget *parent, KVNamesModel *model, bool imageCells)
{
    auto *table = new QTableView(parent);
    // The view does not take ownership of its model; build() parents the models to the root.
    table->setModel(model);
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(24);
    table->setShowGrid(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A table does not own a delegate set for a column, so the delegate is made the table's child
    // to be deleted with it.
    if (imageCells)
        table->setItemDelegateForColumn(0, new VLImageTextCell(table));
    return table;
}

QLabel *countField(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    return label;
}

QWidget *zoomContainer(QWidget *parent, KVZoomSlider **slider)
{
    auto *container = new QWidget(parent);
    // The slider keeps 8 points free on each side: 130 - 16 leaves it 114 wide, and 2 points above
    // and below fill the height of 24.
    container->resize(ZoomContainerWidth, 24);
    *slider = new KVZoomSlider(container);
    (*slider)->setGeometry(8, 2, ZoomContainerWidth - 16, 20);
    return container;
}

QAction *addItem(QMenu *menu, const QString &title, int tag, bool checkable = true)
{
    QAction *action = menu->addAction(title);
    action->setData(tag);
    action->setCheckable(checkable);
    return action;
}

void addHeader(QMenu *menu, const QString &title)
{
    QAction *header = menu->addAction(title);
    header->setEnabled(false);
    // Tag -1 keeps the header apart from the choices, whose tags start at 0.
    header->setData(-1);
}

}  // namespace

int tagOf(const QAction *action)
{
    // A null action and one without data, such as a separator, both answer -1, so a caller need
    // not check first.
    return action && action->data().isValid() ? action->data().toInt() : -1;
}

QAction *actionWithTag(const QMenu *menu, int tag)
{
    if (!menu)
        return nullptr;
    // Answers the first match in menu order. Separators are skipped because tagOf gives them -1 as
    // well; a search for -1 therefore finds a header, if the menu has one.
    for (QAction *action : menu->actions())
        if (!action->isSeparator() && tagOf(action) == tag)
            return action;
    return nullptr;
}

QMenu *makeKitSizeMenu(QObject *owner)
{
    auto *menu = new QMenu;
    // A QMenu can only have a widget as parent and the owner is any QObject, so the menu's
    // lifetime is tied to the owner by this signal.
    QObject::connect(owner, &QObject::destroyed, menu, &QObject::deleteLater);
    addItem(menu, KVTessakitStrings::view(QStringLiteral("All Sizes")), 0);
    // The separator takes a place in the menu, so index and tag differ after it: "12x12 inches"
    // has tag 1 but index 2.
    menu->addSeparator();  // index 1
    addItem(menu, KVTessakitStrings::view(QStringLiteral("12x12 inches")), 1);
    addItem(menu, KVTessakitStrings::view(QStringLiteral("8.5x11 inches")), 2);
    addItem(menu, KVTessakitStrings::view(QStringLiteral("4x6 inches")), 3);
    addItem(menu, KVTessakitStrings::view(QStringLiteral("Other")), 4);
    return menu;
}

// The tags are fixed for each section whether or not the others are present: a menu without paper
// styles still numbers its pictures from 13. A tag thus means the same choice in every menu made
// here.
QMenu *makeActionMenu(QObject *owner, bool paperStyles, bool numbersOfPictures)
{
    auto *menu = new QMenu;
    QObject::connect(owner, &QObject::destroyed, menu, &QObject::deleteLater);
    // The value items' titles are three indent characters and the stored value (not translated: the
    // filter compares the value with the library's texts).
    const QString indent = QStringLiteral("   ");
    addHeader(menu, KVTessakitStrings::view(QStringLiteral("Orientation")));
    addItem(menu, indent + KVTessakitStrings::view(QStringLiteral("Any")), 0);
    // The order sets the tags: Landscape is 1, Portrait 2 and Square 3. Reordering the list
    // changes what a tag stands for.
    const char *const orientations[] = {"Landscape", "Portrait", "Square"};
    for (int i = 0; i < 3; ++i)
        addItem(menu, indent + QString::fromLatin1(orientations[i]), 1 + i);
    if (paperStyles) {
        menu->addSeparator();
        addHeader(menu, KVTessakitStrings::view(QStringLiteral("Paper Style")));
        addItem(menu, indent + KVTessakitStrings::view(QStringLiteral("Any")), 4);
        // Tags run from 5 for "Solid" to 12 for "Grunge", right up to the 13 of the next section's
        // "Any"; a ninth style would collide with it.
        const char *const styles[] = {"Solid", "Patterned", "Textured", "Striped", "Dotted", "Plaid", "Floral", "Grunge"};
        for (int i = 0; i < 8; ++i)
            addItem(menu, indent + QString::fromLatin1(styles[i]), 5 + i);
    }
    if (numbersOfPictures) {
        menu->addSeparator();
        addHeader(menu, KVTessakitStrings::view(QStringLiteral("Number of Pictures")));
        addItem(menu, indent + KVTessakitStrings::view(QStringLiteral("Any")), 13);
        // The loop starts at 1, so the number of pictures is the tag less 13: tag 14 is one
        // picture and tag 19 is six.
        for (int i = 1; i <= 6; ++i)
            addItem(menu, indent + QString::number(i), 13 + i);
    }
    return menu;
}

KVTessakitOutlets build(KVTessakitView *root, QObject *menuOwner)
{
    KVTessakitOutlets o;
    // Each mode view is hidden explicitly, so showing the root does not bring up all five on top
    // of each other.
    auto modeView = [root] {
        auto *view = new QWidget(root);
        view->hide();
        return view;
    };
    o.homeView = modeView();
    o.kitsView = modeView();
    o.intermediateView = modeView();
    o.colorsView = modeView();
    o.graphicsView = modeView();

    o.pathControlH = new KVPathControl(o.homeView);
    o.pathControlK = new KVPathControl(o.kitsView);
    o.pathControlI = new KVPathControl(o.intermediateView);
    o.pathControlC = new KVPathControl(o.colorsView);
    o.pathControlG = new KVPathControl(o.graphicsView);

    o.homeModel = new KVNamesModel(root);
    o.namesModel = new KVNamesModel(root);
    o.colorsModel = new KVNamesModel(root);
    o.tableViewH = makeTable(o.homeView, o.homeModel, true);
    o.tableViewI = makeTable(o.intermediateView, o.namesModel, false);
    o.tableViewC = makeTable(o.colorsView, o.colorsModel, true);

    o.freeKitsButton = new QPushButton(KVTessakitStrings::view(QStringLiteral("Get Free Kits")), o.homeView);
    o.freeKitsButton->hide();

    o.imageBrowserK = new KVImageBrowser(int(kMaxKitsCellSize), o.kitsView);
    o.imageBrowserK->setObjectName(QStringLiteral("kitsGrid"));
    o.imageBrowserG = new KVImageBrowserView(int(kMaxGraphicsCellSize), o.graphicsView);
    o.imageBrowserG->setObjectName(QStringLiteral("graphicsGrid"));
    o.itemCountFieldK = countField(o.kitsView);
    o.itemCountFieldG = countField(o.graphicsView);
    o.zoomContainerK = zoomContainer(o.kitsView, &o.zoomSliderK);
    o.zoomContainerG = zoomContainer(o.graphicsView, &o.zoomSliderG);
    o.searchFieldK = new KVSearchField(o.kitsView);
    o.searchFieldG = new KVSearchField(o.graphicsView);
    o.searchFieldK->setPlaceholderText(KVTessakitStrings::view(QStringLiteral("Search Kits")));
    o.searchFieldG->setPlaceholderText(KVTessakitStrings::view(QStringLiteral("Search Graphics")));

    o.coverFlowButton = new QToolButton(o.kitsView);
    o.coverFlowButton->setIcon(QIcon(QPixmap::fromImage(NamedImage::controlImage(QStringLiteral("KitCoverFlow")))));
    o.coverFlowButton->setToolTip(KVTessakitStrings::view(QStringLiteral("Show the kits in a cover flow")));
    o.coverFlowButton->hide();

    o.matchPrimaryColorButton = new QCheckBox(KVTessakitStrings::view(QStringLiteral("Match primary color only")), o.colorsView);

    o.plusMinusControl = new KVActionSegments(o.homeView);

    o.kitSizeMenu = makeKitSizeMenu(menuOwner);
    o.actionMenu = makeActionMenu(menuOwner, false, false);
    o.actionMenuPaper = makeActionMenu(menuOwner, true, false);
    o.actionMenuQuickPage = makeActionMenu(menuOwner, false, true);

    // Made without a parent so that a pop-up can take them in. The outlets hold them in QPointers,
    // which turn null if the preview is deleted elsewhere, and the connections below end with the
    // preview too.
    o.previewView = new KVPreviewView(KVPreviewView::Kind::Kit);
    o.previewViewG = new KVPreviewView(KVPreviewView::Kind::Graphic);
    QObject::connect(menuOwner, &QObject::destroyed, o.previewView.data(), &QObject::deleteLater);
    QObject::connect(menuOwner, &QObject::destroyed, o.previewViewG.data(), &QObject::deleteLater);
    return o;
}

void layout(const KVTessakitOutlets &o, const QSize &size, const LayoutOptions &options)
{
    const int W = size.width(), H = size.height();
    const int m = int(options.controlMargins);
    const int shift = options.viewer ? 32 : 0;  // the viewer layout's bottom controls and grids
    const int tableShrink = options.viewer ? 25 : 0;
    // All five views fill the same rectangle, so switching modes needs no new layout.
    for (QWidget *view : {o.homeView, o.kitsView, o.intermediateView, o.colorsView, o.graphicsView})
        view->setGeometry(0, 0, W, H);
    for (KVPathControl *path : {o.pathControlH, o.pathControlK, o.pathControlI, o.pathControlC, o.pathControlG})
        path->move(m, PathY);

    // Home.
    o.plusMinusControl->setGeometry(W - KVActionSegments::Width - 2, 0, KVActionSegments::Width, KVActionSegments::Height);
    // With H at 400 the table is 340 high and ends at 370, above the button at 374; the viewer
    // layout ends it at 345. The height stops at 0 when the view is too low.
    o.tableViewH->setGeometry(0, SecondRowY, W, qMax(0, H - SecondRowY - 30 - tableShrink));
    o.freeKitsButton->resize(o.freeKitsButton->sizeHint().width(), 22);
    // Only y is set here; x keeps the value given to it elsewhere, as it does for the zoom
    // containers below.
    o.freeKitsButton->move(o.freeKitsButton->x(), H - 26);

    // Kits and graphics.
    const int searchWidth = qMax(0, qMin(int(kStandardSearchFieldWidth), W - 2 * m));
    // The right edge stays at W - m whatever the width. In a narrow view, W 100 and m 12, the
    // field is at most 76 wide and so starts no further left than 12.
    for (KVSearchField *field : {o.searchFieldK, o.searchFieldG})
        field->setGeometry(W - m - searchWidth, SecondRowY, searchWidth, 22);
    o.coverFlowButton->setGeometry(W - m - 28, PathY, 28, 22);
    // Without the viewer shift, H 400 gives a grid 316 high, from 56 to 372, which leaves the
    // bottom 28 points for the count and the zoom slider.
    for (QWidget *grid : {static_cast<QWidget *>(o.imageBrowserK), static_cast<QWidget *>(o.imageBrowserG)})
        grid->setGeometry(0, GridTop, W, qMax(0, H - GridTop - BottomBar + shift));
    for (QLabel *count : {o.itemCountFieldK, o.itemCountFieldG})
        count->setGeometry(m, H - 24 + shift, qMax(0, W / 2 - m), 20);
    for (QWidget *zoom : {o.zoomContainerK, o.zoomContainerG})
        zoom->move(zoom->x(), H - 26 + shift);

    // Intermediate and colours.
    o.tableViewI->setGeometry(0, SecondRowY, W, qMax(0, H - SecondRowY - tableShrink));
    // The bottom bar stays reserved for the check box in both layouts; neither viewer offset
    // applies to the colours view.
    o.tableViewC->setGeometry(0, SecondRowY, W, qMax(0, H - SecondRowY - BottomBar));
    o.matchPrimaryColorButton->setGeometry(m, H - 24, qMax(0, W - 2 * m), 20);
}

}  // namespace KVTessakitViewBuilder
