// The browser's modes: switching, loading each mode's list, choosing entries, the breadcrumb and the
// item counts.
#include "KVTessakitController.h"

#include "KVBrowserItem.h"
#include "KVBrowserModes.h"
#include "KVImageBrowser.h"
#include "KVNamesModel.h"
#include "KVPathControl.h"
#include "KVPathLayout.h"
#include "KVSearchField.h"
#include "KVTessakitExports.h"
#include "KVTessakitModel.h"
#include "KVTessakitStrings.h"
#include "KVTessakitViewBuilder.h"
#include "KVZoom.h"
#include "KVZoomSlider.h"
#include "NamedImage.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"
#include "VLCoverFlowView.h"

#include <QLabel>
#include <QTableView>
#include <QToolButton>

namespace K = KVTessakitModel::Kit;
namespace Modes = KVBrowserModes;

namespace {

// Read afresh at each load, so a changed setting takes effect the next time a mode is loaded. Only
// the lists of modes 16 and 17 use it there.
bool matchPrimaryColor()
{
    return UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("MatchPrimaryColor"));
}

}  // namespace

// Sets the mode, loads its data, fills the models, then shows and lays out the view; the later
// steps read m_mode and the lists set by the earlier ones. Without a view the state still changes
// and the notification is still posted. previousMode serves only to decide what the load clears.
void KVTessakitController::switchToMode(int newMode, int previousMode, bool loadData)
{
    closePreviewWindow();
    m_kitSizeSelection = 0;
    // An unknown mode becomes 0, so from here on m_mode counts and not newMode.
    m_mode = Modes::isValidMode(newMode) ? newMode : 0;
    if (loadData)
        loadDataForMode(m_mode, previousMode);

    // Home forgets the choices and lists even when loadData is false. m_showLastImport survives,
    // but homeTableSelectionDidChange sets it again with each entry chosen.
    if (m_mode == 0) {
        m_selectedKit.reset();
        m_kitsArray.clear();
        m_namesArray.clear();
        m_selectedType.clear();
        m_selectedKitType.clear();
        m_selectedAuthor.clear();
        m_selectedColor.clear();
        m_objectsArray = StoreRecordList();
        if (m_view) {
            QList<KVNamesModel::Row> rows;
            // The order is fixed by homeTableSelectionDidChange, which goes by row number: the
            // divider must stay at row 5 and Last Import at row 6. The divider's empty text is not
            // looked up in the string table.
            const struct {
                const char *text;
                const char *icon;
                bool localised;
            } home[] = {{"Kits", "HomeKits", true},         {"Artists", "HomeArtists", true},
                        {"Kit Types", "HomeKitTypes", true}, {"Image Types", "HomeImageTypes", true},
                        {"Colors", "HomeColors", true},      {"", "HomeDivider", false},
                        {"Last Import", "HomeImport", true}};
            for (const auto &row : home) {
                const QString text = QString::fromLatin1(row.text);
                rows.append({row.localised ? KVTessakitStrings::view(text) : text,
                             NamedImage::controlImage(QString::fromLatin1(row.icon)), row.localised});
            }
            m_outlets.homeModel->setRows(rows);
        }
    } else if (Modes::isKitsMode(m_mode)) {
        // Not a member of the controller: it is updated on entering a kits mode and keeps its last
        // value in the other modes. It is set before the grid gets its records.
        KVShowAuthorKits = m_mode == 4;
        if (m_view)
            m_outlets.imageBrowserK->setShowsTitles(true, m_mode != 4 && m_mode != 5);
        reloadKitsGrid();
    } else if (Modes::isIntermediateMode(m_mode)) {
        if (m_view)
            m_outlets.namesModel->setTexts(m_namesArray);
    } else if (m_mode == 15) {
        if (m_view) {
            QList<KVNamesModel::Row> rows;
            // The swatch picture is found through the English name at the same index, while the
            // row shows the text from m_namesArray, so both lists must have the same order. An
            // English name "Red" leads to the picture "RedSwatch".
            const QStringList &english = KVTessakitStrings::englishColorNames();
            for (qsizetype i = 0; i < m_namesArray.size(); ++i)
                rows.append({m_namesArray[i], NamedImage::controlImage(english.value(i) + QStringLiteral("Swatch")), true});
            m_outlets.colorsModel->setRows(rows);
        }
    }
    updateItemCount();

    if (m_view) {
        KVTessakitOutlets &o = m_outlets;
        QWidget *modeView = viewForMode(m_mode);
        modeView->setGeometry(0, 0, m_view->width(), m_view->height());
        // Shown first: a grid seen for the first time lays out its viewport only when it is shown,
        // and the zoom and the resize rule read that width.
        if (m_currentModeView != modeView) {
            // One mode view is visible at a time. Modes that share a view, such as 4 and 5, skip
            // this block, and on the first switch there is nothing to hide.
            if (m_currentModeView)
                m_currentModeView->hide();
            modeView->show();
            modeView->raise();
            m_currentModeView = modeView;
        }
        // Each grid has its own stored zoom. The slider's action is called directly after the
        // value is set, so that the grid takes on the size the slider shows.
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        if (Modes::isKitsMode(m_mode)) {
            o.zoomSliderK->setDoubleValue(KVZoom::storedSliderValue(defaults.doubleForKey(QStringLiteral("KVZoomSettingK"))));
            zoomSliderAction(o.zoomSliderK);
        } else if (Modes::isGraphicsMode(m_mode)) {
            o.zoomSliderG->setDoubleValue(KVZoom::storedSliderValue(defaults.doubleForKey(QStringLiteral("KVZoomSettingG"))));
            zoomSliderAction(o.zoomSliderG);
        }
        mainViewResized();
        m_view->update();
        if (m_mode == 4)
            o.imageBrowserK->setToolTip(QString());
        else if (Modes::isKitsMode(m_mode))
            o.imageBrowserK->setToolTip(KVTessakitStrings::view(
                QStringLiteral("Control-click an icon to see a kit preview.\nHold down shift key to see author pictures.")));
        // Both fields are emptied, the hidden one too, so a search text from an earlier mode does
        // not turn up again when its view returns.
        for (KVSearchField *field : {o.searchFieldK, o.searchFieldG})
            field->clear();
    }
    if (m_externalSearchField)
        m_externalSearchField->clear();
    // Posted last, so an observer that asks the controller finds the new mode, its lists and its
    // view in place.
    NotificationCenter::defaultCenter().postNotification(KVModeChangedNotification, this);
}

// First clears what the move from p to m makes stale, then fetches the list of mode m. The
// clearing has to come first, because the queries take the selected kit, author, type and colour
// as their conditions.
void KVTessakitController::loadDataForMode(int m, int p)
{
    const Modes::LoadEffects effects = Modes::loadEffects(m, p);
    if (effects.clearsSelectedKit)
        m_selectedKit.reset();
    if (effects.releasesKitsList)
        m_kitsArray.clear();
    if (effects.releasesNamesList)
        m_namesArray.clear();
    if (effects.clearsKitType)
        m_selectedKitType.clear();
    if (effects.clearsImageType)
        m_selectedType.clear();
    if (effects.clearsAuthor)
        m_selectedAuthor.clear();
    if (effects.clearsColor)
        m_selectedColor.clear();
    if (effects.releasesGraphics)
        m_objectsArray = StoreRecordList();
    // The colour items live in the view's menus, so they need a view; the ticked colours are
    // controller state and are cleared below without one.
    if (effects.removesSecondaryColorItems && m_view)
        for (QMenu *menu : {m_outlets.actionMenu, m_outlets.actionMenuPaper, m_outlets.actionMenuQuickPage})
            removeColorsFromMenu(menu);
    if (effects.clearsTickedSecondaryColors)
        m_secondaryColors.clear();

    const bool primaryOnly = matchPrimaryColor();
    auto withAllKitsItem = [this](const QList<RecordPtr> &kits) { return m_library.kitsListForBrowsing(kits); };
    // Works on its own copy of the list. One type stays alone, two ordinary types become three
    // entries, and an embellishment with its subtype stays at two. The test looks at the first
    // entry, so the embellishment has to lead the list.
    auto imageTypes = [this](QStringList types) {
        // "ALL TYPES" leads a list of more than two, or of two that is not an embellishment and its one
        // subtype.
        if (types.size() > 2 || (types.size() == 2 && types.first() != KVTessakitStrings::embellishment()))
            types.prepend(KVTessakitStrings::allTypes());
        return types;
    };
    switch (m) {
    case 1: {
        // The last import is picked out before the All Kits item is added, so the filter sees only
        // real kits.
        QList<RecordPtr> kits = m_library.allKits();
        if (m_showLastImport)
            kits = KVKitQueries::lastImportKitsFromArray(kits);
        m_kitsArray = withAllKitsItem(kits);
        break;
    }
    // Each entry stands for an author here, and no All Kits item is added; updateItemCount and
    // imageBrowserSelectionDidChange treat mode 4 apart for that reason.
    case 4: m_kitsArray = m_queries.allAuthors(); break;
    case 5: m_kitsArray = withAllKitsItem(m_queries.allKitsForAuthor(m_selectedAuthor, QString(), false)); break;
    case 9: m_kitsArray = withAllKitsItem(KVKitQueries::filterKitsByKitType(m_library.allKits(), m_selectedKitType)); break;
    case 13:
        m_kitsArray = withAllKitsItem(KVKitQueries::filterKitsByImageTypeEntry(m_library.allKits(), m_selectedType));
        break;
    // The same query as in mode 5 with the conditions exchanged: there an author and no colour,
    // here a colour and no author.
    case 16: m_kitsArray = withAllKitsItem(m_queries.allKitsForAuthor(QString(), m_selectedColor, primaryOnly)); break;
    // Modes 2, 6, 10, 12 and 17 share one query and differ in the condition passed: none, author,
    // kit type, none, colour. Mode 12 passes a null kit because its path starts with the types,
    // before a kit can be chosen.
    case 2:
        m_namesArray = imageTypes(m_queries.typesInKit(m_selectedKit, QString(), QString(), QString(), false, m_showLastImport));
        break;
    case 6:
        m_namesArray = imageTypes(m_queries.typesInKit(m_selectedKit, m_selectedAuthor, QString(), QString(), false, m_showLastImport));
        break;
    case 10:
        m_namesArray = imageTypes(m_queries.typesInKit(m_selectedKit, QString(), m_selectedKitType, QString(), false, m_showLastImport));
        break;
    case 12: m_namesArray = imageTypes(m_queries.typesInKit(nullptr, QString(), QString(), QString(), false, m_showLastImport)); break;
    case 17:
        m_namesArray = imageTypes(m_queries.typesInKit(m_selectedKit, QString(), QString(), m_selectedColor, primaryOnly, m_showLastImport));
        break;
    case 8: m_namesArray = m_queries.typesOfKits(); break;
    case 15: m_namesArray = m_colorNamesArray; break;
    // Home has no list to fetch, and the graphics modes get theirs from the query at the end.
    default: break;
    }
    // The menus first: entering a graphics mode clears its filters before its graphics are fetched.
    setSearchMenusForMode(m);
    if (Modes::isGraphicsMode(m))
        runGraphicsQuery({});
}

void KVTessakitController::updateItemCount()
{
    if (!m_view)
        return;
    if (Modes::isKitsMode(m_mode)) {
        qsizetype n = m_kitsArray.size();
        // Two kits and the All Kits item make three entries and are counted as 2; a single kit
        // stays 1. The test goes by length alone, so outside mode 4 the list must be one that
        // kitsListForBrowsing returned.
        if (m_mode != 4 && n >= 3)
            --n;  // the All Kits item is not a kit
        m_outlets.itemCountFieldK->setText(KVTessakitStrings::itemCount(n));
    } else if (Modes::isGraphicsMode(m_mode)) {
        m_outlets.itemCountFieldG->setText(KVTessakitStrings::itemCount(m_objectsArray.size()));
    }
}

// The cover flow is reloaded together with the grid so that the two do not drift apart when
// m_kitsArray changes.
void KVTessakitController::reloadKitsGrid()
{
    if (!m_view)
        return;
    m_outlets.imageBrowserK->itemModel()->setRecords(m_kitsArray);
    reloadCoverFlow();
}

void KVTessakitController::reloadGraphicsGrid()
{
    if (m_view)
        m_outlets.imageBrowserG->itemModel()->setRecords(m_objectsArray);
}

void KVTessakitController::reloadCoverFlow()
{
    if (m_outlets.coverFlowK)
        m_outlets.coverFlowK->reloadData();
}

bool KVTessakitController::isKitsListWithAllKitsItem() const
{
    // The size is tested first because first() must not be called on an empty list.
    return m_kitsArray.size() >= 2 && KVTessakitLibraryStore::isAllKitsItem(m_kitsArray.first());
}

QWidget *KVTessakitController::viewForMode(int mode) const
{
    // There is no default case, so a compiler that checks enum switches can point out a view added
    // later. The return after the switch covers a value outside the enum.
    switch (Modes::viewOf(mode)) {
    case Modes::View::Home: return m_outlets.homeView;
    case Modes::View::Kits: return m_outlets.kitsView;
    case Modes::View::Intermediate: return m_outlets.intermediateView;
    case Modes::View::Colors: return m_outlets.colorsView;
    case Modes::View::Graphics: return m_outlets.graphicsView;
    }
    return m_outlets.homeView;
}

// Must pair the same views as viewForMode: the bar filled has to be the one on the view being
// shown.
KVPathControl *KVTessakitController::pathControlForMode(int mode) const
{
    switch (Modes::viewOf(mode)) {
    case Modes::View::Home: return m_outlets.pathControlH;
    case Modes::View::Kits: return m_outlets.pathControlK;
    case Modes::View::Intermediate: return m_outlets.pathControlI;
    case Modes::View::Colors: return m_outlets.pathControlC;
    case Modes::View::Graphics: return m_outlets.pathControlG;
    }
    return m_outlets.pathControlH;
}

// ---- choosing entries ----

void KVTessakitController::homeTableSelectionDidChange(int row)
{
    // Clearing the selection at the end can report back here; by then the mode is no longer 0, and
    // the call returns.
    if (m_mode != 0 || row < 0)
        return;
    int next = -1;
    switch (row) {
    case 0: next = 1; break;
    case 1: next = 4; break;
    case 2: next = 8; break;
    case 3: next = 12; break;
    case 4: next = 15; break;
    case 6: next = 1; break;
    default: return;  // the divider
    }
    // Set before the switch, because loading mode 1 reads it. Rows 0 and 6 both lead to mode 1 and
    // differ only in this flag, so choosing Kits also turns an earlier Last Import off.
    m_showLastImport = row == 6;
    switchToMode(next, 0, true);
    if (m_view)
        m_outlets.tableViewH->clearSelection();
}

void KVTessakitController::intermediateTableSelectionDidChange(int row)
{
    // The row is checked against m_namesArray, the list the table was filled from.
    if (!Modes::isIntermediateMode(m_mode) || row < 0 || row >= m_namesArray.size())
        return;
    // Mode 8 lists kit types, the other intermediate modes image types. The choice is stored
    // before the switch, which may clear m_namesArray. An image type keeps its full entry text,
    // prefix included, since the queries use it in that form.
    if (m_mode == 8)
        m_selectedKitType = m_namesArray[row];
    else
        m_selectedType = m_namesArray[row];
    // The modes of a path are numbered in sequence, so going deeper is one more: 2 leads to 3, 8
    // to 9, 12 to 13.
    switchToMode(m_mode + 1, m_mode, true);
    // A row left selected would report no change when clicked again, and the same entry could not
    // be chosen after coming back.
    if (m_view)
        m_outlets.tableViewI->clearSelection();
}

void KVTessakitController::colorsTableSelectionDidChange(int row)
{
    if (m_mode != 15 || row < 0 || row >= m_namesArray.size())
        return;
    m_selectedColor = m_namesArray[row];
    switchToMode(16, 15, true);
    if (m_view)
        m_outlets.tableViewC->clearSelection();
}

void KVTessakitController::imageBrowserSelectionDidChange(KVImageBrowser *browser)
{
    if (!m_view)
        return;
    closePreviewWindow();
    // Selecting graphics only announces the change; in the kits grid a selection is a choice and
    // leads one mode deeper.
    if (browser == m_outlets.imageBrowserG) {
        NotificationCenter::defaultCenter().postNotification(KVGraphicSelectionChangedNotification, this);
        return;
    }
    const QList<int> selected = browser->selectionIndexes();
    if (selected.isEmpty() || !Modes::isKitsMode(m_mode) || browser->isHandlingControlClick())
        return;  // a control-click's selection stays: it opens a preview
    const int index = selected.first();
    if (index < 0 || index >= m_kitsArray.size())
        return;
    const RecordPtr kit = m_kitsArray[index];
    // An author entry sets only the author. The All Kits item leaves m_selectedKit untouched, and
    // a null kit is what kitLabel shows as All Kits.
    if (m_mode == 4)
        m_selectedAuthor = kit->text(K::author);
    else if (!(index == 0 && isKitsListWithAllKitsItem()))
        m_selectedKit = kit;
    const int mode = m_mode;
    // Cleared before the list changes under the grid. If the clearing is reported, the nested call
    // finds an empty selection and returns above.
    browser->clearSelectionIndexes();
    switchToMode(mode + 1, mode, true);
}

int KVTessakitController::numberOfItemsInImageBrowser(const KVImageBrowser *browser) const
{
    // The kits are counted only for the kits grid in a kits mode; any other pairing gets the
    // number of graphics.
    if (Modes::isKitsMode(m_mode) && browser == m_outlets.imageBrowserK)
        return int(m_kitsArray.size());
    return int(m_objectsArray.size());
}

// ---- the breadcrumb ----

QString KVTessakitController::rootLabel() const
{
    // The root is the mode in which the path began, so deeper modes keep the label of their
    // starting list. Home has no such root and gets an empty text.
    switch (Modes::mode(m_mode).root) {
    case 1: return m_showLastImport ? QStringLiteral("Last Import") : QStringLiteral("Kits");
    case 4: return QStringLiteral("Artists");
    case 8: return QStringLiteral("Kit Types");
    case 12: return QStringLiteral("Image Types");
    case 15: return QStringLiteral("Colors");
    default: return QString();
    }
}

QString KVTessakitController::kitLabel() const
{
    return m_selectedKit ? m_selectedKit->text(K::name) : KVTessakitStrings::view(QStringLiteral("All Kits"));
}

QString KVTessakitController::authorLabel() const
{
    // A chosen kit's own author comes before the author picked from the list, so paths that never
    // passed through the artists can name one too. With neither, the text is empty.
    if (m_selectedKit)
        return m_selectedKit->text(K::author);
    return m_selectedAuthor;
}

QString KVTessakitController::imageTypeLabel() const
{
    // A subtype entry starts with a three-character prefix that is for the list only; the label
    // drops it, while m_selectedType keeps it for the queries.
    return KVKitQueries::isSubtypeEntry(m_selectedType) ? m_selectedType.mid(3) : m_selectedType;
}

QStringList KVTessakitController::breadcrumbLabels() const
{
    QStringList labels;
    // Gives one label per crumb in the table's order, so a label's index is also the segment
    // number that pathControlAction receives.
    for (Modes::Crumb crumb : Modes::mode(m_mode).crumbs) {
        switch (crumb) {
        case Modes::Crumb::Home: labels.append(QStringLiteral("W")); break;
        case Modes::Crumb::Root: labels.append(rootLabel()); break;
        case Modes::Crumb::Author: labels.append(authorLabel()); break;
        case Modes::Crumb::KitType: labels.append(m_selectedKitType); break;
        case Modes::Crumb::Color: labels.append(m_selectedColor); break;
        case Modes::Crumb::Kit: labels.append(kitLabel()); break;
        case Modes::Crumb::ImageType: labels.append(imageTypeLabel()); break;
        }
    }
    return labels;
}

QString KVTessakitController::breadcrumbToolTip() const
{
    // These are the type and graphics modes that come after a kits list, where a kit or All Kits
    // has been chosen. Elsewhere the tip names at most an author. With the artist Lee and no
    // single kit it reads "All Kits (Lee)".
    static const QList<int> kitModes{2, 3, 6, 7, 11, 14, 17, 18};
    const QString kit = kitModes.contains(m_mode) ? kitLabel() : QString();
    const QString author = authorLabel();
    if (!kit.isEmpty() && !author.isEmpty())
        return QStringLiteral("%1 (%2)").arg(kit, author);
    return !kit.isEmpty() ? kit : author;
}

void KVTessakitController::configurePathControl()
{
    if (!m_view)
        return;
    KVPathControl *bar = pathControlForMode(m_mode);
    const QStringList labels = breadcrumbLabels();
    // Width left for the labels. A view 600 wide with margins of 10 leaves 580; in a kits mode a
    // cover-flow button 30 wide takes another 35, leaving 545.
    int available = int(m_view->width() - 2 * m_controlMargins);
    if (Modes::isKitsMode(m_mode))
        available -= m_outlets.coverFlowButton->width() + 5;
    bar->setSegments(labels, KVPathLayout::fit(KVPathLayout::naturalWidths(labels), available));
    bar->setToolTip(breadcrumbToolTip());
}

void KVTessakitController::pathControlAction(int segment)
{
    // Segments are checked against the current mode's crumbs, since the bar's segments come from
    // that same list.
    if (segment < 0 || segment >= Modes::mode(m_mode).crumbs.size())
        return;
    const int target = Modes::breadcrumbTarget(m_mode, segment);
    // A segment that leads to the current mode does nothing, so the list is not loaded again.
    // Otherwise the current mode is passed as the previous one, which lets loadDataForMode clear
    // the choices made below the target.
    if (target != m_mode)
        switchToMode(target, m_mode, true);
}
