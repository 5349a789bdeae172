#pragma once
// The main window ("MainWindowB"), built in code: three columns side by side in the design split
// view (the album library above the page grid on the left, the design area in the middle, the drawer
// column on the right), the drawer tabs in a strip at the right edge, and the button bar under the
// columns with the page selector, the progress group and the zoom slider.
//
// The window only holds its parts, typed, and tells its controller about closing and resizing; where
// each part goes and what it shows is the window controller's business (ASWindowController).
#include <QMainWindow>
#include <QPointer>

class ASAlbumTableView;
class ASDoubleSlider;
class ASPageGridView;
class ASSliderView;
class ASSplitView;
class ASSplitViewSizeButton;
class ASWindowController;
class ControlBar;
class ImageButton;
class QComboBox;
class QLabel;
class QProgressBar;
class QSlider;

class ASMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit ASMainWindow(ASWindowController *controller);
    ~ASMainWindow() override;

    static constexpr int TabStripWidth = 21;
    static constexpr int ButtonBarHeight = 30;
    static constexpr int HeaderHeight = 18;

    QWidget *contentView = nullptr;
    // The three columns; only the divider after the left column can be dragged.
    ASSplitView *designSplitView = nullptr;
    ASSplitView *albumPageSplitView = nullptr;   // the left column: the albums above the pages
    QWidget *designView = nullptr;           // the edit area fills it
    QWidget *drawerSuperview = nullptr;
    QLabel *drawerTitle = nullptr;           // stands in the drawer column until the drawers come
    ControlBar *controlBar = nullptr;
    QWidget *albumSuperview = nullptr;
    QWidget *pageSuperview = nullptr;
    QLabel *albumTableHeader = nullptr;
    QLabel *pageTableHeader = nullptr;
    ASSplitViewSizeButton *albumSplitViewSizeButton = nullptr;  // drags the left column's divider
    ASAlbumTableView *albumTable = nullptr;
    ASPageGridView *pageTable = nullptr;
    ASSliderView *sliderView = nullptr;
    ASDoubleSlider *zoomSlider = nullptr;
    QWidget *progressView = nullptr;
    QLabel *progressText = nullptr;
    QProgressBar *progressIndicator = nullptr;
    QWidget *pageSelectorSuperview = nullptr;
    QComboBox *pageSelectorPopup = nullptr;
    ImageButton *singlePageButton = nullptr;
    ImageButton *doublePageButton = nullptr;
    QWidget *drawerTabsView = nullptr;
    QWidget *tabStackView = nullptr;
    ImageButton *graphicsTab = nullptr;
    ImageButton *textTab = nullptr;
    ImageButton *favoritesTab = nullptr;
    QLabel *tabOutsideBottom = nullptr;
    QLabel *tabOutsideTop = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutContent();
    QPointer<ASWindowController> m_controller;
};
