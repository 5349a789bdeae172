// Search: the fields' text turned into words and colours, the queries run for the mode, and the
// search-field menus with their tags and marks.
#include "KVTessakitController.h"

#include "KVBrowserModes.h"
#include "KVImageBrowserView.h"
#include "KVSearchField.h"
#include "KVSearchParser.h"
#include "KVTessakitStrings.h"
#include "KVTessakitViewBuilder.h"
#include "UserDefaults.h"

#include <QAction>
#include <QMenu>

namespace Modes = KVBrowserModes;
using KVTessakitViewBuilder::actionWithTag;
using KVTessakitViewBuilder::tagOf;

namespace {

// Tags 0 to 19 belong to the orientation, paper and picture-count items, so the colours start
// above them: the header is 20 and colour i of m_colorNamesArray is 21 + i.
constexpr int SecondaryColorsHeaderTag = 20;
constexpr int FirstSecondaryColorTag = 21;

// Read from the defaults at each query, so a change by primaryColorButtonAction counts from the
// next search on.
bool matchPrimaryColor()
{
    return UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("MatchPrimaryColor"));
}

// Makes the items of a tag range, both ends included, act as one choice: the marked tag is checked
// and the others unchecked. Tags missing from the menu are skipped.
void setMarks(QMenu *menu, int firstTag, int lastTag, int markedTag)
{
    for (int tag = firstTag; tag <= lastTag; ++tag)
        if (QAction *item = actionWithTag(menu, tag))
            item->setChecked(tag == markedTag);
}

}  // namespace

// Collects the browser's whole selection state into one filter, so a change to any part of it
// needs just another search. Matching the primary colour counts in mode 18 alone.
void KVTessakitController::runGraphicsQuery(const QStringList &words)
{
    KVKitQueries::GraphicsFilter filter;
    filter.lastImport = m_showLastImport;
    filter.author = m_selectedAuthor;
    filter.kitType = m_selectedKitType;
    filter.kit = m_selectedKit;
    filter.imageType = m_selectedType;
    filter.primaryColor = m_selectedColor;
    filter.matchPrimaryColor = m_mode == 18 && matchPrimaryColor();
    filter.orientation = m_orientationStr;
    filter.paperStyle = m_paperStyleStr;
    filter.numberOfPictures = m_numberOfPicturesStr;
    filter.words = words;
    filter.secondaryColors = m_secondaryColors;
    m_objectsArray = m_queries.objectsMatching(filter);
    reloadGraphicsGrid();
}

// Runs the search for the current mode from the field's text. The menu actions end here too, which
// is how a changed choice reaches the grid.
void KVTessakitController::searchFieldAction(KVSearchField *field)
{
    if (!field)
        return;
    const bool graphics = Modes::isGraphicsMode(m_mode);
    // Outside modes 16 and 18 the colour comes from the typed text, so the one from the last
    // search is dropped; otherwise it would go on filtering after its word was deleted.
    if (m_mode != 16 && m_mode != 18)
        m_selectedColor.clear();
    const KVSearchParser::Parsed parsed =
        KVSearchParser::parse(field->text(), graphics, m_colorNamesArray, !m_selectedColor.isEmpty());
    // A colour already selected wins over one found in the text.
    if (!parsed.color.isEmpty() && m_selectedColor.isEmpty())
        m_selectedColor = parsed.color;

    // In mode 4 the kits grid lists authors, so m_kitsArray receives authors here.
    if (m_mode == 4) {
        m_kitsArray = m_queries.allAuthorsFilteredByWords(parsed.words);
        reloadKitsGrid();
    } else if (graphics) {
        runGraphicsQuery(parsed.words);
    } else if (Modes::isKitListMode(m_mode)) {
        QList<RecordPtr> kits = m_queries.searchKits(m_mode, parsed.words, m_selectedAuthor, m_selectedColor,
                                                     matchPrimaryColor(), m_kitSizeSelection);
        // These modes narrow the result after the query. The list for browsing is made last, from
        // the kits that remain.
        if (m_mode == 1 && m_showLastImport)
            kits = KVKitQueries::lastImportKitsFromArray(kits);
        else if (m_mode == 9)
            kits = KVKitQueries::filterKitsByKitType(kits, m_selectedKitType);
        else if (m_mode == 13)
            kits = KVKitQueries::filterKitsByImageTypeEntry(kits, m_selectedType);
        m_kitsArray = m_library.kitsListForBrowsing(kits);
        reloadKitsGrid();
    }
    updateItemCount();
}

QMenu *KVTessakitController::graphicsSearchMenu() const
{
    if (m_externalSearchField)
        return m_externalSearchField->searchMenu();
    return m_outlets.searchFieldG ? m_outlets.searchFieldG->searchMenu() : nullptr;
}

// The first tag of a range (0, 4 or 13) means no restriction, as in actionMenuAction. Orientation
// is in all three menus; the paper and page ranges are reset just in their own menu.
void KVTessakitController::resetActionMenuMarks(QMenu *menu)
{
    setMarks(menu, 0, 3, 0);
    if (menu == m_outlets.actionMenuPaper)
        setMarks(menu, 4, 12, 4);
    if (menu == m_outlets.actionMenuQuickPage)
        setMarks(menu, 13, 19, 13);
}

// Gives the search field the menu that fits the mode and resets the choices made in it. For
// graphics the filter strings are cleared even before there is a view, so the next query does not
// use old ones.
void KVTessakitController::setSearchMenusForMode(int mode)
{
    KVTessakitOutlets &o = m_outlets;
    if (Modes::isGraphicsMode(mode)) {
        m_orientationStr.clear();
        m_paperStyleStr.clear();
        m_numberOfPicturesStr.clear();
        if (!m_view)
            return;
        QMenu *menu = m_selectedType == KVTessakitStrings::paper()       ? o.actionMenuPaper
                      : m_selectedType == KVTessakitStrings::quickPage() ? o.actionMenuQuickPage
                                                                         : o.actionMenu;
        resetActionMenuMarks(menu);
        // The colours are emptied along with the marks; items added new to the menu start
        // unchecked.
        if (mode == 18) {
            m_secondaryColors.clear();
            addColorsToMenu(menu);
        }
        KVSearchField *field = m_externalSearchField ? m_externalSearchField.data() : o.searchFieldG;
        field->setSearchMenu(menu);
        field->clear();
        return;
    }
    if (!m_view)
        return;
    // Modes that do not list kits get a null menu, which takes the size menu off the field.
    QMenu *sizes = Modes::isKitListMode(mode) ? o.kitSizeMenu : nullptr;
    if (sizes)
        kitSizeMenuAction(nullptr);  // the marks of "all sizes": the selection was reset by the switch
    if (m_externalSearchField) {
        m_externalSearchField->setSearchMenu(sizes);
    } else {
        o.searchFieldG->setSearchMenu(nullptr);
        o.searchFieldK->setSearchMenu(sizes);
    }
}

void KVTessakitController::addColorsToMenu(QMenu *menu)
{
    // Once: a menu that has them already (mode 18 left without loading) does not get them twice.
    if (!menu || actionWithTag(menu, SecondaryColorsHeaderTag))
        return;
    menu->addSeparator();
    QAction *header = menu->addAction(KVTessakitStrings::view(QStringLiteral("Secondary Colors")));
    header->setData(SecondaryColorsHeaderTag);
    header->setEnabled(false);
    for (qsizetype i = 0; i < m_colorNamesArray.size(); ++i) {
        // The three spaces are cut off again by mid(3) in actionMenuAction, so the two must change
        // together.
        QAction *item = menu->addAction(QStringLiteral("   ") + m_colorNamesArray[i]);
        item->setData(FirstSecondaryColorTag + int(i));
        item->setCheckable(true);
    }
}

void KVTessakitController::removeColorsFromMenu(QMenu *menu)
{
    if (!menu)
        return;
    QAction *header = actionWithTag(menu, SecondaryColorsHeaderTag);
    if (!header)
        return;
    // The separator before the header, the header and the 16 colours: the last 18 items.
    const QList<QAction *> items = menu->actions();
    const qsizetype at = items.indexOf(header);
    for (qsizetype i = qMax<qsizetype>(0, at - 1); i < items.size(); ++i) {
        QAction *item = items[i];
        const int tag = tagOf(item);
        if (item->isSeparator() || tag == SecondaryColorsHeaderTag || (tag >= FirstSecondaryColorTag && tag < FirstSecondaryColorTag + 16)) {
            menu->removeAction(item);
            delete item;
        }
    }
}

// A null item just redraws the marks from m_kitSizeSelection; a real one also stores the choice
// and searches again.
void KVTessakitController::kitSizeMenuAction(QAction *item)
{
    if (item)
        m_kitSizeSelection = qBound(0, tagOf(item), 4);
    QMenu *menu = m_outlets.kitSizeMenu;
    if (!menu)
        return;
    const QList<QAction *> items = menu->actions();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Item 0 stands for size 0 and items 2 to 5 for sizes 1 to 4, so a selection of 3 marks
        // item 4. Item 1 is not a choice and stays unmarked.
        const bool marked = (i == 0 && m_kitSizeSelection == 0) || (i >= 2 && i <= 5 && m_kitSizeSelection == i - 1);
        items[i]->setChecked(marked);
    }
    if (item)
        searchFieldAction(m_externalSearchField ? m_externalSearchField.data() : m_outlets.searchFieldK);
}

// The tag's range tells which filter the item sets. The first three ranges allow one choice at a
// time, while colours can be combined.
void KVTessakitController::actionMenuAction(QAction *item)
{
    if (!item)
        return;
    QMenu *menu = qobject_cast<QMenu *>(item->parent());
    const int tag = tagOf(item);
    // Leaves out the three characters of indent, so the filter gets the bare name.
    const QString value = item->text().mid(3);
    if (tag >= 0 && tag <= 3) {
        setMarks(menu, 0, 3, tag);
        m_orientationStr = tag == 0 ? QString() : value;
    } else if (tag >= 4 && tag <= 12) {
        setMarks(menu, 4, 12, tag);
        m_paperStyleStr = tag == 4 ? QString() : value;
    } else if (tag >= 13 && tag <= 19) {
        setMarks(menu, 13, 19, tag);
        // The text after the indent must be a plain number, since toInt() gives 0 for anything
        // else.
        m_numberOfPicturesStr = tag == 13 ? QString() : QString::number(value.trimmed().toInt());
    } else if (tag >= FirstSecondaryColorTag && tag < FirstSecondaryColorTag + 16) {
        // The menu has turned the mark over already: the colour follows it.
        if (item->isChecked()) {
            if (!m_secondaryColors.contains(value))
                m_secondaryColors.append(value);
        } else {
            m_secondaryColors.removeAll(value);
        }
    } else {
        return;  // the header, or an item without a tag
    }
    searchFieldAction(m_externalSearchField ? m_externalSearchField.data() : m_outlets.searchFieldG);
}

// Flips the stored setting without searching; the grid changes with the next query.
void KVTessakitController::primaryColorButtonAction()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(!defaults.boolForKey(QStringLiteral("MatchPrimaryColor")), QStringLiteral("MatchPrimaryColor"));
}
