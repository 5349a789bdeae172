#pragma once
// The widgets of the kit browser's view, as the controller reaches them: the five mode views and
// what each holds, the cover-flow window, the previews and the search-field menus. Made in code by
// KVTessakitViewBuilder; owned by the controller's view (the windows and menus by the controller).
#include <QPointer>

class ImageButton;
class KVActionSegments;
class KVImageBrowser;
class KVImageBrowserView;
class KVNamesModel;
class KVPathControl;
class KVPreviewView;
class KVSearchField;
class KVZoomSlider;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class QWidget;
class VLCoverFlowView;
class VLPointyUtilityWindow;

struct KVTessakitOutlets {
    QWidget *homeView = nullptr, *kitsView = nullptr, *colorsView = nullptr, *intermediateView = nullptr,
            *graphicsView = nullptr;
    QPushButton *freeKitsButton = nullptr;
    QLabel *itemCountFieldK = nullptr, *itemCountFieldG = nullptr;
    QTableView *tableViewH = nullptr, *tableViewI = nullptr, *tableViewC = nullptr;
    KVNamesModel *homeModel = nullptr, *namesModel = nullptr, *colorsModel = nullptr;
    KVImageBrowser *imageBrowserK = nullptr;
    KVImageBrowserView *imageBrowserG = nullptr;
    KVPathControl *pathControlH = nullptr, *pathControlK = nullptr, *pathControlC = nullptr, *pathControlI = nullptr,
                  *pathControlG = nullptr;
    QToolButton *coverFlowButton = nullptr;
    QWidget *zoomContainerK = nullptr, *zoomContainerG = nullptr;
    KVZoomSlider *zoomSliderK = nullptr, *zoomSliderG = nullptr;
    KVActionSegments *plusMinusControl = nullptr;
    QCheckBox *matchPrimaryColorButton = nullptr;
    KVSearchField *searchFieldK = nullptr, *searchFieldG = nullptr;

    // Menus of the search fields (owned by the controller).
    QMenu *kitSizeMenu = nullptr, *actionMenu = nullptr, *actionMenuPaper = nullptr, *actionMenuQuickPage = nullptr;

    // The previews (parentless until a pop-up holds them; owned by the controller).
    QPointer<KVPreviewView> previewView, previewViewG;

    // The cover-flow window of the kits grid (a child window of the browser's window, made when first
    // opened).
    QPointer<VLPointyUtilityWindow> coverFlowWindowK;
    VLCoverFlowView *coverFlowK = nullptr;
    QLabel *coverFlowKNumberOfKitsTxt = nullptr;
    ImageButton *cfCancelButton = nullptr, *cfChooseButton = nullptr;
};
