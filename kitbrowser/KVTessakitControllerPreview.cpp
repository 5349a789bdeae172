// Previews beside a cell on an attached window, the cover flow of the kits grid, the grids' zoom and
// the layout work done when the browser's view changes size.
#include "KVTessakitController.h"

#include "ImageButton.h"
#include "KVBrowserItem.h"
#include "KVBrowserModes.h"
#include "KVBrowserPictureCache.h"
#include "KVImageBrowser.h"
#include "KVKitPaths.h"
#include "KVPathControl.h"
#include "KVPreviewLayout.h"
#include "KVPreviewView.h"
#include "KVSearchField.h"
#include "KVActionSegments.h"
#include "KVTessakitModel.h"
#include "KVTessakitStrings.h"
#include "KVTessakitViewBuilder.h"
#include "KVZoom.h"
#include "KVZoomSlider.h"
#include "TWAttachedWindow.h"
#include "UserDefaults.h"
#include "VLCoverFlowView.h"
#include "VLPointyUtilityWindow.h"
#include "View.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace K = KVTessakitModel::Kit;
namespace O = KVTessakitModel::Object;
namespace Modes = KVBrowserModes;

namespace {

// Preview pictures are read scaled down to this side at most: a kit's picture can be any size.
constexpr int MaxPreviewPictureSide = 2048;

// A null path gives a null image without any reading, so callers can pass on whatever path they
// have and test the result with isNull().
QImage previewPicture(const QString &path)
{
    return path.isNull() ? QImage() : KVBrowserPictureCache::decode(KVKitPaths::readPictureData(path), MaxPreviewPictureSide);
}

// Turns "red||blue|" into "red, blue". Empty parts are dropped, so a string of bars alone comes
// out empty and fillPreview shows its "none" text.
QString joinedTags(const QString &tagString)
{
    return tagString.split(QLatin1Char('|'), Qt::SkipEmptyParts).join(QStringLiteral(", "));
}

// The author goes into the suffix alone and the name is joined on afterwards, so a "%1" inside a
// kit's name is not taken for a placeholder.
QString withAuthor(const QString &name, const QString &author)
{
    return author.isEmpty() ? name : name + QStringLiteral(" (%1)").arg(author);
}

}  // namespace

// Maps the item's frame from the browser's coordinates to the top-level window's, then flips it
// against that window's height. The result is what openPreview hands to the layout as the cell's
// frame. Without a window, m_view takes its place, as it does in openPreview, so both measure from
// the same widget.
QRectF KVTessakitController::cellFrameInWindow(KVImageBrowser *browser, int index) const
{
    QWidget *top = window() ? window() : m_view;
    const QRect frame = browser->itemFrameAtIndex(index);
    const QRect inWindow(browser->mapTo(top, frame.topLeft()), frame.size());
    return View::flipRect(QRectF(inWindow), top->height());
}

void KVTessakitController::imageBrowserCellWasRightClicked(KVImageBrowser *browser, int index)
{
    // Mode 4 lists authors in the kits grid, and those have no preview.
    if (!m_view || m_mode == 4 || index < 0)
        return;
    const QRectF cell = cellFrameInWindow(browser, index);
    // The grid is checked along with the mode, so a click reported by the grid of the other mode
    // opens nothing. The upper bound on the index has to be tested here, because
    // showPreviewForGraphicAtIndex reads the array with at() straight away. In the kits grid the
    // first item may stand for all kits rather than one kit, and is then passed over.
    if (Modes::isGraphicsMode(m_mode) && browser == m_outlets.imageBrowserG && index < m_objectsArray.size())
        showPreviewForGraphicAtIndex(index, cell);
    else if (Modes::isKitsMode(m_mode) && browser == m_outlets.imageBrowserK && index < m_kitsArray.size()
             && !(index == 0 && isKitsListWithAllKitsItem()))
        showPreviewForKitAtIndex(index, cell);
}

// Puts one record's texts and picture into a preview view that is reused, so each field is set on
// every call, empty or not. An empty second line reads "none" in a kit's preview but stays blank
// in a graphic's, where it names the kit.
void KVTessakitController::fillPreview(KVPreviewView *preview, const QString &title, const QString &second,
                                       const QString &tagString, const QImage &picture)
{
    preview->imageView()->setImage(picture);
    preview->titleField()->setText(title);
    const QString none = KVTessakitStrings::view(QStringLiteral("none"));
    if (preview->kind() == KVPreviewView::Kind::Kit) {
        preview->secondField()->setText(second.isEmpty() ? none : second);
    } else {
        preview->secondField()->setText(second);
    }
    const QString tags = joinedTags(tagString);
    preview->tagsField()->setText(tags.isEmpty() ? none : tags);
    // Bold marks real tags and italic marks the "none" text. Both are set each time because the
    // field still has the font of the last preview.
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(12);
    font.setBold(!tags.isEmpty());
    font.setItalic(tags.isEmpty());
    preview->tagsField()->setFont(font);
}

// Lays out and shows the pop-up for a view that fillPreview has filled. Callers close the earlier
// pop-up first: m_previewWindow is overwritten here, and closePreviewWindow could no longer reach
// the old one.
void KVTessakitController::openPreview(KVPreviewView *preview, const QRectF &cellFrameW, double imageHeight,
                                       const QColor &background)
{
    QWidget *top = window() ? window() : m_view;
    // The view keeps the size of its last pop-up, while the layout below starts from BaseSize, so
    // it is reset before being resized to the result.
    preview->resetSize();
    KVPreviewLayout::Input input;
    input.previewSize = KVPreviewView::BaseSize;
    input.imageViewHeight = KVPreviewView::ImageFrame.height();
    input.cellFrame = cellFrameW;
    // The window's origin and the screen area both go through fromQt, so that they are in the same
    // coordinates when the layout compares them.
    input.windowOrigin = TWAttachedWindow::fromQt(QRectF(top->geometry())).topLeft();
    input.visibleScreen = TWAttachedWindow::fromQt(QRectF(TWAttachedWindow::availableGeometryFor(top)));
    input.imageHeight = imageHeight;
    const KVPreviewLayout::Result layout = KVPreviewLayout::layout(input);
    preview->resize(qRound(layout.previewSize.width()), qRound(layout.previewSize.height()));
    m_previewWindow = TWAttachedWindow::create(preview, layout.attachPoint, layout.targetPoint, top, layout.side, 0);
    m_previewWindow->setBorderWidth(0);
    m_previewWindow->setBackgroundColor(background);
    m_previewWindow->setDrawsRoundCornerBesideArrow(1);
    m_previewWindow->setArrowBaseWidth(KVPreviewLayout::ArrowBaseWidth);
    m_previewWindow->setArrowHeight(KVPreviewLayout::ArrowHeight);
    m_previewWindow->show();
    m_previewWindow->raise();
}

// The old pop-up closes before the index is checked, so an index out of range leaves no preview
// open.
void KVTessakitController::showPreviewForKitAtIndex(int index, const QRectF &cellFrameW)
{
    closePreviewWindow();
    if (!m_view || index < 0 || index >= m_kitsArray.size())
        return;
    const RecordPtr kit = m_kitsArray[index];
    QImage picture;
    // The first path that gives a picture wins, and those after it are not read. If none does, the
    // preview still opens, without a picture and with the height worked out for an empty size.
    for (const QString &path : KVKitPaths::kitPreviewPaths(kit->text(K::filename)))
        if (picture.isNull())
            picture = previewPicture(path);
    KVPreviewView *preview = m_outlets.previewView;
    fillPreview(preview, withAuthor(kit->text(K::name), kit->text(K::author)), kit->text(K::kitDescription),
                kit->text(K::tagString), picture);
    openPreview(preview, cellFrameW, KVPreviewLayout::imageHeightFor(picture.size()), Qt::white);
}

// The index must lie inside m_objectsArray; the right-click handler checks that. A record that is
// no longer live closes the old preview and opens none.
void KVTessakitController::showPreviewForGraphicAtIndex(int index, const QRectF &cellFrameW)
{
    closePreviewWindow();
    const RecordPtr object = m_objectsArray.at(index);
    if (!m_view || !KVBrowserItem::isLive(object))
        return;
    // Kept for kitLinkAction, which finds the graphic again by this index while the preview is
    // open.
    m_graphicPreviewIndex = index;
    const RecordPtr kit = object->related(O::kit);
    const QImage picture = previewPicture(imageFilePath(object));
    KVPreviewView *preview = m_outlets.previewViewG;
    fillPreview(preview, object->text(O::name), kit ? withAuthor(kit->text(K::name), kit->text(K::author)) : QString(),
                object->text(O::tagString), picture);
    openPreview(preview, cellFrameW, KVPreviewLayout::imageHeightFor(picture.size()), QColor(212, 221, 230));
}

// Takes the pop-up down and does nothing when there is none, so the show methods can call it
// without a check.
void KVTessakitController::closePreviewWindow()
{
    if (!m_previewWindow)
        return;
    // The member is cleared before the window is hidden, so a call that comes back here while it
    // closes returns at once instead of deleting it twice.
    TWAttachedWindow *pop = m_previewWindow;
    m_previewWindow = nullptr;
    pop->hide();
    // The preview views are kept for the next pop-up: take them back before it goes.
    if (QWidget *view = pop->view())
        view->setParent(nullptr);
    // The graphic's picture is let go while no preview is open; the view stays for the next one.
    if (m_outlets.previewViewG)
        m_outlets.previewViewG->imageView()->setImage(QImage());
    delete pop;
}

// Goes from a graphic's preview to the kit it belongs to, shown as the one entry of the kits list
// in mode 1.
void KVTessakitController::kitLinkAction()
{
    // The record is taken before anything is cleared, because m_objectsArray is emptied further
    // down and the index would then point at nothing.
    const RecordPtr object = m_objectsArray.at(m_graphicPreviewIndex);
    closePreviewWindow();
    const RecordPtr kit = KVBrowserItem::isLive(object) ? object->related(O::kit) : nullptr;
    // The selections of the earlier browsing are dropped so that they do not narrow the new list.
    // A graphic without a kit leaves the list empty, and the mode changes all the same.
    m_selectedKit.reset();
    m_kitsArray.clear();
    m_namesArray.clear();
    m_selectedType.clear();
    m_selectedKitType.clear();
    m_selectedAuthor.clear();
    m_selectedColor.clear();
    m_objectsArray = StoreRecordList();
    if (kit)
        m_kitsArray = {kit};
    switchToMode(1, m_mode, false);
}

// ---- the cover flow ----

int KVTessakitController::numberOfItemsInCoverFlowView(VLCoverFlowView *)
{
    // The cover flow shows m_kitsArray in its own order, which is why coverFlowChooseAction can
    // use a cover flow index in the kits grid unchanged.
    return int(m_kitsArray.size());
}

VLCoverFlowItem KVTessakitController::coverFlowViewItemAtIndex(VLCoverFlowView *, int index)
{
    VLCoverFlowItem item;
    // With value(), an index past the end gives a default record where at() would assert, and the
    // method then returns an empty item.
    const RecordPtr kit = m_kitsArray.value(index);
    if (!KVBrowserItem::isLive(kit))
        return item;
    item.uid = KVBrowserItem::imageUID(kit);
    item.version = quint64(KVBrowserItem::imageVersion());
    item.title = KVBrowserItem::imageTitle(kit);
    item.subtitle = KVBrowserItem::imageSubtitle(kit);
    item.imageData = KVBrowserItem::imageRepresentation(kit);
    return item;
}

// Opens the cover flow over the browser's window. The window is built at the first use and kept,
// so later calls just reload it and bring it forward; while it is visible the call does nothing.
void KVTessakitController::coverFlowButtonAction()
{
    if (!m_view)
        return;
    KVTessakitOutlets &o = m_outlets;
    if (o.coverFlowWindowK && o.coverFlowWindowK->isVisible())
        return;
    QWidget *top = window() ? window() : m_view;
    if (!m_setUpCoverFlowView || !o.coverFlowWindowK) {
        auto *pointy = new VLPointyUtilityWindow(top);
        o.coverFlowWindowK = pointy;
        QWidget *content = pointy->contentView();
        const QRect frame = top->geometry();
        // Nine tenths of the window's width and two thirds of its height, centred: over a window
        // of 1000 by 900 this gives 900 by 600, set in by 50 and 150.
        const int width = int(frame.width() * 0.9), height = int(frame.height() * 2.0 / 3.0);
        pointy->setGeometry(frame.x() + (frame.width() - width) / 2, frame.y() + (frame.height() - height) / 2, width, height);
        o.coverFlowK = new VLCoverFlowView(content);
        // Leaves 40 pixels above for the count and 44 below for the buttons, so a height of 600
        // gives the cover flow 516. In a very low window the height stops at 0 instead of going
        // negative.
        o.coverFlowK->setGeometry(0, 40, width, qMax(0, height - 40 - 44));
        o.coverFlowK->setDataSource(this);
        o.coverFlowKNumberOfKitsTxt = new QLabel(content);
        o.coverFlowKNumberOfKitsTxt->setTextFormat(Qt::PlainText);
        o.coverFlowKNumberOfKitsTxt->setStyleSheet(QStringLiteral("color: white"));
        o.coverFlowKNumberOfKitsTxt->setGeometry(12, 12, width / 2, 18);
        o.cfCancelButton = new ImageButton(content);
        o.cfChooseButton = new ImageButton(content);
        o.cfCancelButton->setText(KVTessakitStrings::view(QStringLiteral("Cancel")));
        o.cfChooseButton->setText(KVTessakitStrings::view(QStringLiteral("Choose")));
        for (ImageButton *button : {o.cfCancelButton, o.cfChooseButton})
            button->setTitleColor(Qt::white);
        o.cfCancelButton->setGeometry(width - 200, height - 34, 90, 24);
        o.cfChooseButton->setGeometry(width - 100, height - 34, 90, 24);
        connect(o.cfCancelButton, &ImageButton::clicked, this, [this] { coverFlowCancelAction(); });
        connect(o.cfChooseButton, &ImageButton::clicked, this, [this] { coverFlowChooseAction(); });
        connect(o.coverFlowK, &VLCoverFlowView::itemActivated, this, [this] { coverFlowChooseAction(); });
        // The bands above and below the cover flow, as gradients (y-down here: the band above is the
        // cover flow's top, the band below what is left under it).
        VLPointyContentView *bands = pointy->contentView();
        bands->setTitleGradientHeight(o.coverFlowK->y());
        bands->setTitleGradient(QColor::fromRgbF(0.25f, 0.25f, 0.25f), QColor::fromRgbF(0.2f, 0.2f, 0.2f));
        bands->setBottomGradientHeight(content->height() - (o.coverFlowK->y() + o.coverFlowK->height()));
        bands->setBottomGradient(QColor::fromRgbF(0.2f, 0.2f, 0.2f), QColor::fromRgbF(0.25f, 0.25f, 0.25f));
        bands->setHorizontalArrowColor(Qt::black);
        bands->setBottomHighlightLineColor(QColor::fromRgbF(0.3f, 0.3f, 0.3f));
        m_setUpCoverFlowView = true;
    }
    // The kits may have changed since the last opening. The reload comes before the label because
    // the label shows the count that the view then reports.
    o.coverFlowK->reloadData();
    // The translated text holds a printf-style "%ld", which QString::arg() does not fill in, so
    // the number is put in by plain replacement.
    o.coverFlowKNumberOfKitsTxt->setText(
        KVTessakitStrings::view(QStringLiteral("%ld kit(s)")).replace(QStringLiteral("%ld"), QString::number(o.coverFlowK->numberOfItems())));
    o.coverFlowWindowK->orderFront();
}

void KVTessakitController::coverFlowCancelAction()
{
    if (m_outlets.coverFlowWindowK)
        m_outlets.coverFlowWindowK->orderOut();
}

void KVTessakitController::coverFlowChooseAction()
{
    if (!m_outlets.coverFlowK)
        return;
    // The selection is read before the window goes. The mode is tested again because the browser
    // may have left the kits modes while the cover flow was open.
    const int index = m_outlets.coverFlowK->selectedIndex();
    coverFlowCancelAction();
    if (index >= 0 && m_view && Modes::isKitsMode(m_mode))
        m_outlets.imageBrowserK->setSelectionIndexes({index});  // the grid's selection opens it, as a click does
}

// ---- zoom and layout ----

void KVTessakitController::zoomSliderAction(KVZoomSlider *slider)
{
    if (!m_view || !slider)
        return;
    // The slider decides which grid is resized: a slider other than the kits one counts as that of
    // the graphics grid.
    const bool kits = slider == m_outlets.zoomSliderK;
    KVImageBrowser *grid = kits ? m_outlets.imageBrowserK : static_cast<KVImageBrowser *>(m_outlets.imageBrowserG);
    // The kits grid is measured by its content width, the graphics grid by its full width.
    const double width = kits ? grid->contentWidth() : grid->width();
    const double side = KVZoom::cellSide(slider->doubleValue(), kits, width);
    grid->setCellSize(QSizeF(side, side));
    // The slider's position is stored, not the side in pixels, since the side also depends on the
    // grid's width.
    UserDefaults::standardUserDefaults().setDouble(slider->doubleValue(), kits ? QStringLiteral("KVZoomSettingK")
                                                                               : QStringLiteral("KVZoomSettingG"));
}

void KVTessakitController::mainViewResized()
{
    if (!m_view)
        return;
    KVTessakitOutlets &o = m_outlets;
    // The builder places the widgets first; the steps after it read the widths and positions that
    // it has set.
    KVTessakitViewBuilder::layout(o, m_view->size(), {m_controlMargins, m_viewerLayout});
    configurePathControl();
    for (QWidget *container : {o.zoomContainerK, o.zoomContainerG}) {
        // Right-aligned by default, centred when asked: a container of 100 in a parent of 600 goes
        // to 500, or to 250 when halved. A container wider than its parent stays at 0.
        double x = container->parentWidget()->width() - container->width();
        if (m_centerZoomSliders)
            x /= 2;
        container->move(qMax(0, int(x)), container->y());
    }
    const std::pair<KVImageBrowser *, KVZoomSlider *> grids[] = {{o.imageBrowserK, o.zoomSliderK}, {o.imageBrowserG, o.zoomSliderG}};
    for (const auto &[grid, slider] : grids) {
        // Both grids are adjusted, whichever is in use. The rule may give a new cell size, a new
        // slider value, both or neither, and what it leaves unset stays as it is.
        const KVZoom::ResizeResult rule = KVZoom::afterResize(grid->cellSize().width(), grid->contentWidth());
        if (rule.cellSize)
            grid->setCellSize(*rule.cellSize);
        if (rule.sliderValue)
            slider->setDoubleValue(*rule.sliderValue);
    }
    // Centres the button on the table without passing the table's left edge: a table at 20 and 400
    // wide puts a button of 100 at 170.
    if (m_mode == 0 && o.freeKitsButton->isVisible()) {
        const QRect table = o.tableViewH->geometry();
        const int x = qMax(table.x(), int(table.x() + table.width() / 2.0 - o.freeKitsButton->width() / 2.0));
        o.freeKitsButton->move(x, o.freeKitsButton->y());
    }
}

// Sets the browser up for a host with its own search field. The layout flags are set before view()
// is called, and the outlets are used after it.
void KVTessakitController::configureForViewerApp(KVSearchField *searchField)
{
    m_controlMargins = 12;
    m_viewerLayout = true;
    m_centerZoomSliders = true;
    view();
    KVTessakitOutlets &o = m_outlets;
    o.plusMinusControl->hide();
    o.searchFieldK->hide();
    o.searchFieldG->hide();
    // This must be set before the menus are, since setSearchMenusForMode gives its menu to the
    // external field when there is one. With a null field the browser's own fields go on being
    // used, though hidden.
    m_externalSearchField = searchField;
    if (searchField)
        connect(searchField, &KVSearchField::searchRequested, this, [this, searchField] { searchFieldAction(searchField); });
    setSearchMenusForMode(m_mode);
    // Lays everything out again with the new margins and centred sliders.
    mainViewResized();
}
