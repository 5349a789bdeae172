// The controller over a library of five kits by three artists: the modes row by row and the way back
// by the breadcrumb, searches and menus, the hand-off to the host's builder and without one, previews
// and the cover flow (opened by a right click or a Meta click), the zoom sliders, the viewer layout,
// deletion into the sandboxed Trash and the kit information sheet.
#include "KitBrowserFixture.h"
#include "Pasteboard.h"

#include "KVBrowserModes.h"
#include "KVDeleteSheet.h"
#include "KVImageBrowser.h"
#include "KVImageBrowserView.h"
#include "KVKitInfoSheet.h"
#include "KVSearchField.h"
#include "KVActionSegments.h"
#include "KVPathControl.h"
#include "KVPreviewView.h"
#include "KVTessakitModel.h"
#include "KVZoomSlider.h"
#include "NotificationCenter.h"
#include "VLCoverFlowView.h"
#include "Workspace.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

namespace K = KVTessakitModel::Kit;
namespace O = KVTessakitModel::Object;
using namespace KitSpecs;

// The steps the tests share: a library of five kits, a choice by its visible text and a search.
// They act on the fixture's `controller`, so one of the start functions has to run first.
class KitBrowser : public KitBrowserTest
{
protected:
    // Without a builder the controller runs as it does with no host to hand graphics to.
    KVTessakitController &startWithFiveKits(KVTessakitGraphicBuilderDelegate *builder = nullptr)
    {
        KVTessakitController &c = start(builder);
        importAll(fiveKits());
        // Goes home last, so that a test's steps count from mode 0 whatever the import left on
        // show.
        c.pathControlAction(0);
        return c;
    }
    // Chooses an entry of the mode's list by its text (a kit's name in a kits grid).
    void choose(const QString &entry)
    {
        // The mode decides how an entry is chosen. Kits grids get a real selection, which then
        // notifies the controller; the home, colours and intermediate tables have their selection
        // handler called with the row. Either way the mode may be another one on return, so a
        // following call looks its entry up in a new list.
        KVTessakitController &c = *controller;
        if (KVBrowserModes::isKitsMode(c.mode())) {
            const QList<RecordPtr> &kits = c.kitsArray();
            for (int i = 0; i < kits.size(); ++i) {
                // Mode 4 lists artists in the kits grid, one record for each, so its entries are
                // told apart by the author and not by the kit's name.
                const QString text = c.mode() == 4 ? kits[i]->text(K::author) : kits[i]->text(K::name);
                // "All Kits" is the item at row 0, and only a list with more than one record has
                // it. In a one-kit list row 0 is the kit itself.
                if (text == entry || (i == 0 && entry == QStringLiteral("All Kits") && kits.size() > 1)) {
                    // The function returns straight after the selection, because that can switch
                    // the mode and replace the list this loop is walking.
                    c.outlets().imageBrowserK->setSelectionIndexes({i});
                    return;
                }
            }
            ADD_FAILURE() << "no kit " << entry.toStdString();
        } else if (c.mode() == 0) {
            // The position in this list is the row in the home table, so the order must match the
            // table's. The empty string holds the place of a row that has no name to choose.
            c.homeTableSelectionDidChange(int(QStringList{"Kits", "Artists", "Kit Types", "Image Types", "Colors", "", "Last Import"}.indexOf(entry)));
        } else if (c.mode() == 15) {
            c.colorsTableSelectionDidChange(int(c.namesArray().indexOf(entry)));
        } else {
            const int row = int(c.namesArray().indexOf(entry));
            // An entry must be given exactly as listed, with the leading blanks of subtypes such
            // as "   Button". The ASSERT leaves only this helper; the calling test runs on, marked
            // as failed.
            ASSERT_GE(row, 0) << entry.toStdString() << " not in " << c.namesArray().join(",").toStdString();
            c.intermediateTableSelectionDidChange(row);
        }
    }
    // Keeps the order of the controller's list, so comparisons with it check the sorting as well
    // as the content.
    QStringList graphicNames() const
    {
        QStringList list;
        const StoreRecordList &objects = controller->objectsArray();
        for (int i = 0; i < objects.size(); ++i)
            list.append(objects.at(i)->text(O::name));
        return list;
    }
    void search(const QString &text)
    {
        // The kits and graphics views each have their own search field, and the controller is
        // given the field that belongs to the current mode. The action is called directly, with no
        // key press.
        KVSearchField *field = KVBrowserModes::isGraphicsMode(controller->mode()) ? controller->outlets().searchFieldG
                                                                                   : controller->outlets().searchFieldK;
        field->setText(text);
        controller->searchFieldAction(field);
    }
    // Gives the row in the graphics grid, or -1 for a name that is not listed.
    int graphicIndex(const QString &name) const { return int(graphicNames().indexOf(name)); }
};

struct PathCase {
    const char *name;
    QStringList steps;  // entries chosen from home
    int mode;
    QStringList crumbs;
    QString listed;     // what the mode lists: kit names, names, or graphic names, joined by ","
};

void PrintTo(const PathCase &c, std::ostream *os) { *os << c.name; }

class BrowserPath : public KitBrowser, public ::testing::WithParamInterface<PathCase>
{
};

// The graphics' names come in as a parameter because the helper that collects them belongs to the
// fixture, which this free function cannot reach. In mode 0 the list of names is empty, so the
// result is an empty string.
QString listed(KVTessakitController &c, const QStringList &graphics)
{
    const int m = c.mode();
    if (KVBrowserModes::isKitsMode(m)) {
        QStringList texts;
        for (const RecordPtr &kit : c.kitsArray())
            texts.append(m == 4 ? kit->text(K::author) : kit->text(K::name));
        return texts.join(QLatin1Char(','));
    }
    if (KVBrowserModes::isGraphicsMode(m))
        return graphics.join(QLatin1Char(','));
    return c.namesArray().join(QLatin1Char(','));
}

TEST_P(BrowserPath, EachModeShowsItsListAndBreadcrumbAndSegmentZeroGoesHome)
{
    KVTessakitController &c = startWithFiveKits();
    // Each step is looked up in the list that the step before it opened, so the order of the steps
    // is the path itself.
    for (const QString &step : GetParam().steps)
        choose(step);
    EXPECT_EQ(c.mode(), GetParam().mode);
    EXPECT_EQ(c.breadcrumbLabels(), GetParam().crumbs);
    EXPECT_EQ(listed(c, graphicNames()), GetParam().listed);
    // Indexed by the value of viewOf(), so the order here must stay that of its enumeration: home,
    // kits, intermediate, colours, graphics.
    const QWidget *views[] = {c.outlets().homeView, c.outlets().kitsView, c.outlets().intermediateView,
                              c.outlets().colorsView, c.outlets().graphicsView};
    EXPECT_EQ(c.currentModeView(), views[int(KVBrowserModes::viewOf(c.mode()))]);

    // Going home must clear every choice and list, not only change the view. A type or colour left
    // over from one path would narrow the lists of the next.
    c.pathControlAction(0);
    EXPECT_EQ(c.mode(), 0);
    EXPECT_FALSE(c.selectedKit());
    EXPECT_TRUE(c.kitsArray().isEmpty());
    EXPECT_TRUE(c.namesArray().isEmpty());
    EXPECT_TRUE(c.selectedType().isEmpty() && c.selectedAuthor().isEmpty() && c.selectedColor().isEmpty()
                && c.selectedKitType().isEmpty());
    EXPECT_EQ(c.objectsArray().size(), 0);
}

// Segment 0 of the breadcrumb is the home segment, so each list of crumbs below begins with this
// label.
const QString W = QStringLiteral("W");
// The cases reach each mode from 0 to 18 at least once. "All Kits" and "ALL TYPES" lead a list
// only where there is more than one kit or type to join: Denim has papers only, so mode 6 lists
// just "Paper". Subtypes are indented by three blanks in a list but not in the breadcrumb, where "
// Button" becomes "Button".
INSTANTIATE_TEST_SUITE_P(
    EveryMode, BrowserPath,
    ::testing::Values(
        PathCase{"Mode0", {}, 0, {W}, {}},
        PathCase{"Mode1", {"Kits"}, 1, {W, "Kits"}, "All Kits,Autumn Leaves,Beach Day,Candy,Denim,Évora"},
        PathCase{"Mode2", {"Kits", "Autumn Leaves"}, 2, {W, "Kits", "Autumn Leaves"},
                 "ALL TYPES,Embellishment,   Flower,Paper,Quick Page"},
        PathCase{"Mode3", {"Kits", "Autumn Leaves", "Paper"}, 3, {W, "Kits", "Autumn Leaves", "Paper"}, "Red Maple"},
        PathCase{"Mode2AllKits", {"Kits", "All Kits"}, 2, {W, "Kits", "All Kits"},
                 "ALL TYPES,Embellishment,   Button,   Flower,Paper,Quick Page"},
        PathCase{"Mode4", {"Artists"}, 4, {W, "Artists"}, "Ann,Bob,Cat"},
        PathCase{"Mode5", {"Artists", "Bob"}, 5, {W, "Artists", "Bob"}, "All Kits,Candy,Denim"},
        PathCase{"Mode6", {"Artists", "Bob", "Denim"}, 6, {W, "Artists", "Bob", "Denim"}, "Paper"},
        PathCase{"Mode7", {"Artists", "Bob", "Denim", "Paper"}, 7, {W, "Artists", "Bob", "Denim", "Paper"}, "Jeans"},
        PathCase{"Mode8", {"Kit Types"}, 8, {W, "Kit Types"}, "Complete Kit,Embellishments,Paper"},
        PathCase{"Mode9", {"Kit Types", "Complete Kit"}, 9, {W, "Kit Types", "Complete Kit"},
                 "All Kits,Autumn Leaves,Denim,Évora"},
        PathCase{"Mode10", {"Kit Types", "Complete Kit", "Denim"}, 10, {W, "Kit Types", "Complete Kit", "Denim"}, "Paper"},
        PathCase{"Mode11", {"Kit Types", "Complete Kit", "Denim", "Paper"}, 11,
                 {W, "Kit Types", "Complete Kit", "Denim", "Paper"}, "Jeans"},
        PathCase{"Mode12", {"Image Types"}, 12, {W, "Image Types"},
                 "ALL TYPES,Embellishment,   Button,   Flower,Paper,Quick Page"},
        PathCase{"Mode13", {"Image Types", "   Button"}, 13, {W, "Image Types", "Button"}, "Candy"},
        PathCase{"Mode13AllTypes", {"Image Types", "ALL TYPES"}, 13, {W, "Image Types", "ALL TYPES"},
                 "All Kits,Autumn Leaves,Beach Day,Candy,Denim,Évora"},
        PathCase{"Mode14", {"Image Types", "Paper", "Beach Day"}, 14, {W, "Image Types", "Paper", "Beach Day"},
                 "Sand,Sea Rose"},
        PathCase{"Mode15", {"Colors"}, 15, {W, "Colors"},
                 "Black,Blue,Bronze,Brown,Clear,Copper,Gold,Gray,Green,Orange,Pink,Purple,Red,Silver,White,Yellow"},
        PathCase{"Mode16", {"Colors", "Red"}, 16, {W, "Colors", "Red"}, "All Kits,Autumn Leaves,Beach Day,Candy,Évora"},
        PathCase{"Mode17", {"Colors", "Red", "Autumn Leaves"}, 17, {W, "Colors", "Red", "Autumn Leaves"},
                 "ALL TYPES,Embellishment,   Flower,Paper"},
        PathCase{"Mode18", {"Colors", "Red", "Autumn Leaves", "Paper"}, 18,
                 {W, "Colors", "Red", "Autumn Leaves", "Paper"}, "Red Maple"}),
    [](const ::testing::TestParamInfo<PathCase> &info) { return std::string(info.param.name); });

TEST_F(KitBrowser, ItemCountsLeaveTheAllKitsItemOut)
{
    KVTessakitController &c = startWithFiveKits();
    choose("Kits");
    // The grid holds six items here, the five kits and "All Kits", and the count shows the kits
    // alone.
    EXPECT_EQ(c.outlets().itemCountFieldK->text(), QStringLiteral("5 items"));
    c.pathControlAction(0);
    choose("Artists");
    EXPECT_EQ(c.outlets().itemCountFieldK->text(), QStringLiteral("3 items"));
    c.pathControlAction(0);
    choose("Artists");
    choose("Cat");  // one kit: no All Kits item
    EXPECT_EQ(names(c.kitsArray()), QStringList{QStringLiteral("Évora")});
    EXPECT_EQ(c.outlets().itemCountFieldK->text(), QStringLiteral("1 item"));
    choose("Évora");
    // The Paper type stands alone, because joining all types would show the same graphics again.
    EXPECT_EQ(c.namesArray(), QStringList{QStringLiteral("Paper")});  // one type: no ALL TYPES
}

TEST_F(KitBrowser, BackToColorsAndDownAgainListsTheSecondaryColoursOnce)
{
    KVTessakitController &c = startWithFiveKits();
    for (const char *step : {"Colors", "Red", "Autumn Leaves", "Paper"})
        choose(step);
    // Taken on the first visit as the measure for the second. If the colour items were added again
    // without the old ones being removed, the number would grow.
    const int items = int(c.graphicsSearchMenu()->actions().size());
    // Segment 1 is the list of colours, one step below home, so the path down can be repeated from
    // there with another colour chosen.
    c.pathControlAction(1);
    EXPECT_EQ(c.mode(), 15);
    for (const char *step : {"Red", "Autumn Leaves", "Paper"})
        choose(step);
    EXPECT_EQ(c.graphicsSearchMenu()->actions().size(), items);
    int gold = 0;
    // The items carry a mark before the colour's name, so the end of the text is compared. Each
    // match adds one, and a doubled item would give 2.
    for (QAction *a : c.graphicsSearchMenu()->actions())
        gold += a->text().endsWith(QStringLiteral("Gold"));
    EXPECT_EQ(gold, 1);
    c.pathControlAction(2);  // back to the kits with Red: the colour items go
    EXPECT_EQ(c.mode(), 16);
    EXPECT_EQ(c.selectedColor(), QStringLiteral("Red"));
}

TEST_F(KitBrowser, SearchesFindPhrasesWordsAndColoursLiterally)
{
    // "ALL TYPES" and then "All Kits" leads to mode 14 with every graphic of the library on show,
    // so each search is tried against all five kits.
    KVTessakitController &c = startWithFiveKits();
    choose("Image Types");
    choose("ALL TYPES");
    choose("All Kits");
    ASSERT_EQ(c.mode(), 14);
    search(QStringLiteral("\"sea rose\""));
    EXPECT_EQ(graphicNames(), QStringList{QStringLiteral("Sea Rose")});
    search(QStringLiteral("red, rose"));  // the colour word chooses Red: primary or secondary
    EXPECT_EQ(graphicNames(), (QStringList{QStringLiteral("Rose Leaf"), QStringLiteral("Sea Rose")}));
    EXPECT_EQ(c.selectedColor(), QStringLiteral("Red"));
    search(QStringLiteral("resume"));  // folded: "Résumé Red"
    EXPECT_EQ(graphicNames(), QStringList{QStringLiteral("Résumé Red")});
    // In an SQL LIKE pattern "%" matches anything and "_" any single character, while the quote
    // ends a string. If one of them reached the query with that meaning, the list would be full or
    // the query would fail; taken literally, none of them occurs in a graphic.
    for (const char *literal : {"%", "_", "\\", "'"}) {
        search(QString::fromLatin1(literal));
        EXPECT_TRUE(graphicNames().isEmpty()) << literal;
    }

    c.pathControlAction(0);
    choose("Kits");
    // The menu entry is found by its number or its text, so the test does not depend on its place
    // in the menu.
    QAction *other = nullptr;
    for (QAction *a : c.outlets().kitSizeMenu->actions())
        if (a->data().toInt() == 4 || a->text().contains(QStringLiteral("Other")))
            other = a;
    ASSERT_TRUE(other);
    // Denim is the only one of the five that has neither of the standard sizes, so it alone
    // remains.
    c.kitSizeMenuAction(other);
    EXPECT_EQ(names(c.kitsArray()), QStringList{QStringLiteral("Denim")});
}

TEST_F(KitBrowser, TickedSecondaryColoursAreJoinedByAnd)
{
    KVTessakitController &c = startWithFiveKits();
    // Ending with "ALL TYPES" keeps graphics of several types in the list, which leaves something
    // for the ticks to narrow.
    for (const char *step : {"Colors", "Red", "Autumn Leaves", "ALL TYPES"})
        choose(step);
    ASSERT_EQ(c.mode(), 18);
    EXPECT_EQ(graphicNames(), (QStringList{QStringLiteral("Rose Leaf"), QStringLiteral("Red Maple")}));
    // The first three characters of an item hold its mark, so the name starts at position 3. A
    // colour that is not in the menu is reported as a failure.
    auto tick = [&](const QString &color) {
        for (QAction *a : c.graphicsSearchMenu()->actions())
            if (a->text().mid(3) == color)
                return a->trigger();  // as the menu does: the mark turns over, then the action runs
        ADD_FAILURE() << color.toStdString();
    };
    // Both graphics have Gold, so this tick changes nothing. Only Rose Leaf has Silver as well.
    // Were the colours joined by "or", Red Maple would stay in the list after the second tick.
    tick(QStringLiteral("Gold"));
    EXPECT_EQ(graphicNames(), (QStringList{QStringLiteral("Rose Leaf"), QStringLiteral("Red Maple")}));
    tick(QStringLiteral("Silver"));
    EXPECT_EQ(graphicNames(), QStringList{QStringLiteral("Rose Leaf")});
    EXPECT_EQ(c.secondaryColors(), (QStringList{QStringLiteral("Gold"), QStringLiteral("Silver")}));
}

TEST_F(KitBrowser, MatchPrimaryColorNarrowsTheKitsOfAColour)
{
    KVTessakitController &c = startWithFiveKits();
    // Set before the colour is chosen, since the kits are listed at that moment. Without the
    // setting the same path also lists Beach Day, as the case for mode 16 shows; its red is not a
    // primary colour.
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("MatchPrimaryColor"));
    choose("Colors");
    choose("Red");
    EXPECT_EQ(names(c.kitsArray()), (QStringList{QStringLiteral("All Kits"), QStringLiteral("Autumn Leaves"),
                                                 QStringLiteral("Candy"), QStringLiteral("Évora")}));
}

struct HandOffCase {
    const char *name;
    QStringList selected;
    // The flags expected at the builder. They describe a single graphic, so both are false when
    // more than one is handed over.
    bool paper, quickPage;
};

void PrintTo(const HandOffCase &c, std::ostream *os) { *os << c.name; }

class HandOff : public KitBrowser, public ::testing::WithParamInterface<HandOffCase>
{
};

TEST_P(HandOff, TheBuilderGetsPathsSizesAndFlagsOnlyForOneGraphic)
{
    RecordingBuilder builder;
    KVTessakitController &c = startWithFiveKits(&builder);
    for (const char *step : {"Kits", "Autumn Leaves", "ALL TYPES"})
        choose(step);
    QList<int> rows;
    // A name that is missing from the grid would give -1 here.
    for (const QString &name : GetParam().selected)
        rows.append(graphicIndex(name));
    // The names of a case may stand in any order. Sorted, the first row is the top one of the
    // selection, and that is the cell double-clicked below.
    std::sort(rows.begin(), rows.end());
    c.outlets().imageBrowserG->setSelectionIndexes(rows);
    int notified = 0;
    // Counts the notifications, to show that a double click on several selected graphics is
    // announced once and not once for each of them.
    NotificationCenter::defaultCenter().addObserver(this, KVGraphicsWereDoubleClickedNotification, nullptr,
                                                    [&](const Notification &) { ++notified; });
    c.imageBrowserCellWasDoubleClicked(c.outlets().imageBrowserG, rows.first());
    // Removed before the ASSERT below, which can leave the test early: the observer holds a
    // reference to the local counter.
    NotificationCenter::defaultCenter().removeObserver(this);
    // One call carries the whole selection, with one path and one size for each graphic.
    ASSERT_EQ(builder.inserts.size(), 1);
    const RecordingBuilder::Call &call = builder.inserts[0];
    EXPECT_EQ(call.files.size(), rows.size());
    // Sizes are in points, 72 to the inch: 16 × 72 / 144 = 8.
    EXPECT_EQ(call.sizes, QStringList(rows.size(), QStringLiteral("{8, 8}")));  // 16 pixels at 144 per inch
    EXPECT_TRUE(call.files[0].startsWith(kitsFolder() + QStringLiteral("/Autumn Leaves.tessakit/Images/")));
    EXPECT_EQ(call.paper, GetParam().paper);
    EXPECT_EQ(call.quickPage, GetParam().quickPage);
    EXPECT_EQ(notified, 1);
}

// Red Maple and Harvest each set a flag when handed over alone; together they set none.
INSTANTIATE_TEST_SUITE_P(Selections, HandOff,
                         ::testing::Values(HandOffCase{"OnePaper", {"Red Maple"}, true, false},
                                           HandOffCase{"OneQuickPage", {"Harvest"}, false, true},
                                           HandOffCase{"OneEmbellishment", {"Rose Leaf"}, false, false},
                                           HandOffCase{"APaperAndAnother", {"Red Maple", "Harvest"}, false, false}),
                         [](const ::testing::TestParamInfo<HandOffCase> &info) { return std::string(info.param.name); });

TEST_F(KitBrowser, CopyWithoutABuilderCarriesTheFirstFileUnderItsOwnType)
{
    KVTessakitController &c = startWithFiveKits();
    for (const char *step : {"Artists", "Bob", "Denim", "Paper"})
        choose(step);
    ASSERT_EQ(graphicNames(), QStringList{QStringLiteral("Jeans")});
    c.outlets().imageBrowserG->setSelectionIndexes({0});
    const RecordPtr jeans = c.objectsArray().at(0);
    const QString images = kitsFolder() + QStringLiteral("/Denim.tessakit/Images/");
    struct Case {
        QString file, type;
        QByteArray bytes;
    };
    // The file name and the first bytes of each file agree on its type. The last case has no file
    // of its own and goes back to the kit's jeans.png.
    const QList<Case> cases{{QStringLiteral("jeans.pdf"), QStringLiteral("application/pdf"), "%PDF-1.4 tiny"},
                            {QStringLiteral("jeans.jpg"), QStringLiteral("image/jpeg"), "\xFF\xD8\xFF tiny"},
                            {QString(), QStringLiteral("image/png"), QByteArray()}};
    for (const Case &k : cases) {
        if (!k.file.isEmpty()) {
            QFile file(images + k.file);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(k.bytes);
            // Closed before the copy, so the bytes have left the buffer when the controller reads
            // the file.
            file.close();
            // The shared record is changed in place, so the controller's next copy takes the new
            // file name from it with no new choice or search.
            jeans->setValue(O::filename, k.file);
        } else {
            jeans->setValue(O::filename, QStringLiteral("jeans.png"));
        }
        // New for each case; formats left from the case before would let a wrong type pass.
        QMimeData data;
        c.placeSelectedGraphicsOnPasteboard(&data);
        const QString path = images + jeans->text(O::filename);
        EXPECT_TRUE(data.hasFormat(k.type)) << k.type.toStdString() << " " << data.formats().join(",").toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(data.data(k.type), file.readAll());
        EXPECT_EQ(data.urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    }
}

TEST_F(KitBrowser, CopyWithABuilderCarriesItsDataAndTheFileList)
{
    RecordingBuilder builder;
    KVTessakitController &c = startWithFiveKits(&builder);
    for (const char *step : {"Kits", "Beach Day", "Paper"})
        choose(step);
    // Both papers of Beach Day are selected, Sand and Sea Rose. With two graphics the paper flag
    // stays false, although each of them is a paper.
    c.outlets().imageBrowserG->setSelectionIndexes({0, 1});
    QMimeData data;
    c.placeSelectedGraphicsOnPasteboard(&data);
    ASSERT_EQ(builder.pastes.size(), 1);
    EXPECT_FALSE(builder.pastes[0].paper);
    // The bytes under the builder's own type must arrive as it wrote them, here the paths joined
    // by newlines. The list of URLs is there beside them, for programs that do not know that type.
    EXPECT_EQ(data.data(Pasteboard::mimeTypeForType(QStringLiteral("ZEMRA Print Line 1"))), builder.pastes[0].files.join('\n').toUtf8());
    EXPECT_EQ(data.urls().size(), 2);
}

TEST_F(KitBrowser, SelectImageTypeShowsThatTypeAcrossAllKits)
{
    KVTessakitController &c = startWithFiveKits();
    // The type is named without the blanks it has in the lists. The call goes straight to mode 14,
    // as the steps "Image Types", "   Button" and "All Kits" would.
    c.selectImageType(QStringLiteral("Button"));
    EXPECT_EQ(c.mode(), 14);
    EXPECT_EQ(graphicNames(), (QStringList{QStringLiteral("Mint"), QStringLiteral("Red Button")}));
    // An unknown type cannot be opened, so the browser stops at the list of image types, mode 12,
    // and does not keep the graphics shown before.
    c.selectImageType(QStringLiteral("Nothing Like It"));
    EXPECT_EQ(c.mode(), 12);
}

TEST_F(KitBrowser, ButtonsAskedForBeforeTheViewAppearWithIt)
{
    // A controller apart from the fixture's, whose view does not exist until view() is called.
    // Both requests come earlier, so the controller has to remember them and apply them when it
    // builds the buttons.
    KVTessakitController early;
    early.showFreeKitsButtonWithURLString(QStringLiteral("https://example.org/free"));
    early.showPreviewButton();
    QWidget *view = early.view();
    // isHidden() is asked and not isVisible(), because a widget inside a window that was never
    // shown is not visible even when nothing hides it.
    EXPECT_FALSE(early.outlets().freeKitsButton->isHidden());
    EXPECT_FALSE(early.outlets().coverFlowButton->isHidden());
    EXPECT_EQ(early.freeKitsURLString(), QStringLiteral("https://example.org/free"));
    EXPECT_TRUE(view);

    // A second controller, with no request made, shows that the button is hidden by default and
    // that asking also works once the view exists.
    KVTessakitController &c = start();
    EXPECT_TRUE(c.outlets().coverFlowButton->isHidden());
    c.showPreviewButton();
    EXPECT_FALSE(c.outlets().coverFlowButton->isHidden());
}

TEST_F(KitBrowser, PreviewsOpenBesideKitsButNotForTheAllKitsItem)
{
    KVTessakitController &c = startWithFiveKits();
    choose("Kits");
    // Row 0 is the "All Kits" item, which has no single kit to preview; the same click on row 1
    // opens one.
    c.imageBrowserCellWasRightClicked(c.outlets().imageBrowserK, 0);
    EXPECT_FALSE(c.previewWindow());
    c.imageBrowserCellWasRightClicked(c.outlets().imageBrowserK, 1);
    ASSERT_TRUE(c.previewWindow());
    // The side depends on the room beside the cell, which varies with the screen the test runs on,
    // so left and right are both accepted.
    EXPECT_TRUE(c.previewWindow()->side() == 0 || c.previewWindow()->side() == 2);
    EXPECT_EQ(c.mode(), 1);  // a preview is not a choice
    c.outlets().imageBrowserK->setSelectionIndexes({2});
    EXPECT_FALSE(c.previewWindow());  // any selection change closes it
    EXPECT_EQ(c.mode(), 2);

    c.pathControlAction(0);
    choose("Artists");
    choose("Cat");  // a one-kit list: its only kit has a preview
    // Row 0 again, but here it is a kit. Whether a preview opens must hang on the item, not on its
    // being the first.
    c.imageBrowserCellWasRightClicked(c.outlets().imageBrowserK, 0);
    EXPECT_TRUE(c.previewWindow());
    c.pathControlAction(0);
    EXPECT_FALSE(c.previewWindow());  // and so does a mode switch
}

TEST_F(KitBrowser, TheCoverFlowCountsTheAllKitsItem)
{
    KVTessakitController &c = startWithFiveKits();
    c.showPreviewButton();
    choose("Kits");
    c.coverFlowButtonAction();
    // The cover flow shows the "All Kits" item as a cover of its own, so five kits make 6, where
    // the item count of the grid says 5.
    EXPECT_EQ(c.outlets().coverFlowKNumberOfKitsTxt->text(), QStringLiteral("6 kit(s)"));
    c.coverFlowCancelAction();
    c.pathControlAction(0);
    choose("Artists");
    choose("Bob");
    c.coverFlowButtonAction();
    EXPECT_EQ(c.outlets().coverFlowKNumberOfKitsTxt->text(), QStringLiteral("3 kit(s)"));
    // Bob's covers are All Kits, Candy and Denim, so index 2 is Denim. Choosing it has the effect
    // of choosing the kit in the grid: from mode 5 to mode 6.
    c.outlets().coverFlowK->setSelectedIndex(2);
    c.coverFlowChooseAction();
    EXPECT_EQ(c.mode(), 6);
    EXPECT_EQ(c.selectedKit()->text(K::name), QStringLiteral("Denim"));
}

struct DeleteCase {
    const char *name;
    QStringList ticked;
    // Whether the user ticks the box in the notice that keeps it from being shown again.
    bool suppress;
    QString message;  // empty: no notice
};

void PrintTo(const DeleteCase &c, std::ostream *os) { *os << c.name; }

class KitDeletion : public KitBrowser, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(KitDeletion, TickedKitsGoToTheTrash)
{
    KVTessakitController &c = startWithFiveKits();
    // Segment 1 of the control opens the delete sheet. It starts with nothing ticked, so its
    // button is disabled.
    c.plusMinusAction(1);
    KVDeleteSheet *sheet = c.deleteSheet();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->deleteButton()->isEnabled());
    for (const QString &name : GetParam().ticked) {
        const int row = int(names(c.allKitsArray()).indexOf(name));
        // Three clicks leave the kit ticked: on, off, on. Were a click only able to set the tick,
        // the result would be the same, so the button's state is checked for the case without
        // ticks as well.
        c.deleteTickClicked(row);
        c.deleteTickClicked(row);  // a second click takes the tick away again
        c.deleteTickClicked(row);
    }
    EXPECT_EQ(sheet->deleteButton()->isEnabled(), !GetParam().ticked.isEmpty());
    // In place before the sheet is confirmed, so that the notice is answered by the script and
    // does not wait for a person.
    ScriptedAlerts alerts;
    alerts.answer(0, GetParam().suppress);
    c.deleteSheetAction(true);
    // Runs what the sheet put off to the event loop, the notice among it, before the results are
    // read.
    QCoreApplication::processEvents();
    QStringList left = names(c.allKits());
    for (const QString &name : GetParam().ticked) {
        EXPECT_FALSE(left.contains(name));
        EXPECT_TRUE(QFileInfo(trashFolder() + QLatin1Char('/') + name + QStringLiteral(".tessakit")).isDir());
    }
    // Together with the names above, this shows that only the ticked kits are gone.
    EXPECT_EQ(left.size(), 5 - GetParam().ticked.size());
    if (GetParam().message.isEmpty()) {
        EXPECT_TRUE(alerts.shown().isEmpty());
    } else {
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_EQ(alerts.shown()[0].messageText, GetParam().message);
        EXPECT_EQ(c.mode(), 0);
    }
    // Checked in each case, so it also shows that the preference is not switched on unless the box
    // was ticked.
    EXPECT_EQ(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("DisableDeleteConfirmation")),
              GetParam().suppress);
}

// The notice has a singular and a plural form. "NoTick" calls the action directly although the
// button is disabled: nothing may be deleted and no notice shown.
INSTANTIATE_TEST_SUITE_P(
    Ticks, KitDeletion,
    ::testing::Values(DeleteCase{"OneOfFive", {"Candy"}, false, "The selected kit was deleted."},
                      DeleteCase{"Two", {"Candy", "Denim"}, false, "The selected kits were deleted."},
                      DeleteCase{"Suppressed", {"Beach Day"}, true, "The selected kit was deleted."},
                      DeleteCase{"NoTick", {}, false, {}}),
    [](const ::testing::TestParamInfo<DeleteCase> &info) { return std::string(info.param.name); });

TEST_F(KitBrowser, ASuppressedNoticeStaysAwayAndAFailedMoveIsNamed)
{
    KVTessakitController &c = startWithFiveKits();
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("DisableDeleteConfirmation"));
    // Replaces the move to the Trash for this test. For Denim the left side is false, so its
    // folder is not touched and the move counts as failed; other folders are really removed.
    Workspace::setRecycler([](const QString &path) {
        return !path.endsWith(QStringLiteral("Denim.tessakit")) && QDir(path).removeRecursively();
    });
    c.deleteTessakitAction();
    for (const char *name : {"Candy", "Denim"})
        c.deleteTickClicked(int(names(c.allKitsArray()).indexOf(QString::fromUtf8(name))));
    ScriptedAlerts alerts;
    c.deleteSheetAction(true);
    QCoreApplication::processEvents();
    // The recycler is global and would act in later tests too. It is reset before the ASSERT,
    // which can leave the test early.
    Workspace::setRecycler({});
    ASSERT_EQ(alerts.shown().size(), 1);  // not silenced: the folder is still in the library
    EXPECT_EQ(alerts.shown()[0].messageText, QStringLiteral("A kit file could not be moved to the Trash."));
    // The message names the kit as the user knows it, without the ".tessakit" ending. Candy, moved
    // without trouble, is not mentioned.
    EXPECT_TRUE(alerts.shown()[0].informativeText.endsWith(QStringLiteral(": Denim")));
    EXPECT_TRUE(QFileInfo(kitsFolder() + QStringLiteral("/Denim.tessakit")).isDir());
    EXPECT_FALSE(QFileInfo(kitsFolder() + QStringLiteral("/Candy.tessakit")).exists());
}

TEST_F(KitBrowser, KitInformationIsReadAgainFromTheKit)
{
    KVTessakitController &c = start();
    auto plan = fiveKits()[3];  // Denim, size "not applicable"
    // Given from the oldest to the newest, so the sheet has to turn the order round for 2.0 to
    // stand in its first row.
    plan.info.releases = {QVariantMap{{Tessakit::AOReleaseVersion, "1.0"}, {Tessakit::AOReleaseDate, "2020"}},
                          QVariantMap{{Tessakit::AOReleaseVersion, "1.1"}, {Tessakit::AOReleaseDate, "2021"}},
                          QVariantMap{{Tessakit::AOReleaseVersion, "2.0"}, {Tessakit::AOReleaseDate, "2022"}}};
    plan.info.designerURL = QStringLiteral("file:///etc/passwd");
    plan.info.ownerURL = QStringLiteral("https://example.org/owner");
    plan.info.licenseType = QStringLiteral("AOCommercialLicense");
    plan.info.description = QStringLiteral("<b>not bold</b>");
    importAll({plan, fiveKits()[1]});
    QList<QUrl> opened;
    // Collects the addresses that would be opened, so that no browser starts and the test can
    // compare them.
    Workspace::setURLOpener([&](const QUrl &url) { opened.append(url); return true; });
    c.plusMinusAction(2);
    KVKitInfoSheet *sheet = c.kitInfoSheet();
    ASSERT_TRUE(sheet);
    // Two kits were imported and this list has no "All Kits" item, so Denim is at row 0 or 1 and
    // the other kit is at `1 - denim`.
    const int denim = int(names(c.allKitsArray()).indexOf(QStringLiteral("Denim")));
    c.loadKitInfoAtIndex(denim);
    // Denim's size is "not applicable", so the type stands alone. The other kit shows the form
    // with a size, "Paper, 8.5x11 inches".
    EXPECT_EQ(sheet->typeSizeField()->text(), QStringLiteral("Complete Kit"));
    EXPECT_EQ(sheet->typeSizeField()->textFormat(), Qt::PlainText);
    // A kit's text comes from whoever made it. As plain text, the description's "<b>" shows as
    // typed and is not taken as markup.
    EXPECT_EQ(sheet->descriptionField()->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet->licenseTypeField()->text(), QStringLiteral("Commercial"));
    ASSERT_EQ(c.releasesArray().size(), 3);
    EXPECT_EQ(sheet->historyModel()->rowCount(), 3);
    QStringList firstRow;
    // The columns are searched as a whole, so the test holds whichever of them shows the version.
    for (int column = 0; column < sheet->historyModel()->columnCount(); ++column)
        firstRow.append(sheet->historyModel()->index(0, column).data().toString());
    EXPECT_TRUE(firstRow.contains(QStringLiteral("2.0"))) << firstRow.join(",").toStdString();
    c.openURL(1);  // the designer's "file:" address opens nothing
    c.openURL(2);
    // The opener is global, and this one holds a reference to a local list, so it is taken out
    // before the test ends.
    Workspace::setURLOpener({});
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/owner"))});

    c.loadKitInfoAtIndex(1 - denim);
    EXPECT_EQ(sheet->typeSizeField()->text(), QStringLiteral("Paper, 8.5x11 inches"));
    // A kit whose package vanished leaves the sheet on the kit shown before.
    ASSERT_TRUE(QDir(kitsFolder() + QStringLiteral("/Denim.tessakit")).removeRecursively());
    // The row is still in the library's list, but the details are read from the package each time,
    // and that is gone.
    c.loadKitInfoAtIndex(denim);
    EXPECT_EQ(sheet->typeSizeField()->text(), QStringLiteral("Paper, 8.5x11 inches"));
    c.kitInfoSheetAction();
}

struct ClickCase {
    const char *name;
    bool graphics;  // the graphics grid of all graphics, else the kits grid of all kits
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    // Whether the click opens a preview. If not, it is a plain choice: a kit opens and a graphic
    // is selected.
    bool preview;
};

void PrintTo(const ClickCase &c, std::ostream *os) { *os << c.name; }

class GridClick : public KitBrowser, public ::testing::WithParamInterface<ClickCase>
{
};

// The control key of the design arrives as Meta: a Meta click is a right click, which opens a
// preview and chooses nothing; a plain click chooses.
TEST_P(GridClick, MetaAndTheRightButtonOpenAPreviewAndChooseNothing)
{
    const ClickCase &click = GetParam();
    KVTessakitController &c = startWithFiveKits();
    if (click.graphics) {
        for (const char *step : {"Image Types", "ALL TYPES", "All Kits"})
            choose(step);
    } else {
        choose("Kits");
    }
    // Kept from before the click, to tell a preview, which stays in the mode, from a choice of a
    // kit, which leaves it.
    const int mode = c.mode();
    KVImageBrowser *grid = click.graphics ? static_cast<KVImageBrowser *>(c.outlets().imageBrowserG) : c.outlets().imageBrowserK;
    // Row 1, because row 0 of the kits grid is the "All Kits" item, which has no preview.
    // visualRect() gives viewport coordinates, so the click goes to the viewport and not to the
    // grid.
    const QPoint cell = grid->visualRect(grid->model()->index(1, 0)).center();
    QTest::mouseClick(grid->viewport(), click.button, click.modifiers, cell);
    EXPECT_EQ(bool(c.previewWindow()), click.preview);
    if (click.preview) {
        // The clicked cell is marked as selected, yet the selection does not open the kit as it
        // would after a plain click.
        EXPECT_EQ(grid->selectionIndexes(), QList<int>{1});
        EXPECT_EQ(c.mode(), mode);
        const KVPreviewView *shown = click.graphics ? c.outlets().previewViewG.data() : c.outlets().previewView.data();
        const QString name = click.graphics ? graphicNames().value(1) : c.kitsArray().value(1)->text(K::name);
        // Only the beginning is compared, so the title may carry more text after the name.
        EXPECT_TRUE(shown->titleField()->text().startsWith(name)) << shown->titleField()->text().toStdString();
    } else if (click.graphics) {
        EXPECT_EQ(grid->selectionIndexes(), QList<int>{1});
    } else {
        EXPECT_NE(c.mode(), mode);  // the kit was opened
    }
}

// The three kinds of click are tried on both grids. Only a plain click on a kit changes the mode.
INSTANTIATE_TEST_SUITE_P(
    Clicks, GridClick,
    ::testing::Values(ClickCase{"MetaOnAKit", false, Qt::LeftButton, Qt::MetaModifier, true},
                      ClickCase{"RightButtonOnAKit", false, Qt::RightButton, Qt::NoModifier, true},
                      ClickCase{"PlainOnAKit", false, Qt::LeftButton, Qt::NoModifier, false},
                      ClickCase{"MetaOnAGraphic", true, Qt::LeftButton, Qt::MetaModifier, true},
                      ClickCase{"RightButtonOnAGraphic", true, Qt::RightButton, Qt::NoModifier, true},
                      ClickCase{"PlainOnAGraphic", true, Qt::LeftButton, Qt::NoModifier, false}),
    [](const ::testing::TestParamInfo<ClickCase> &info) { return std::string(info.param.name); });

TEST_F(KitBrowser, APreviewPictureLargerThanThePreviewsIsReadScaledDown)
{
    KVTessakitController &c = startWithFiveKits();
    choose("Kits");
    // Row 1 is the first real kit, after "All Kits"; value() gives a null record if the list is
    // too short, which the next line catches.
    const RecordPtr kit = c.kitsArray().value(1);
    ASSERT_TRUE(kit);
    QImage picture(3000, 1500, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // Written into the kit's folder after the import, so the preview has to come from the file as
    // it is when the cell is clicked.
    ASSERT_TRUE(picture.save(kitsFolder() + QLatin1Char('/') + kit->text(K::filename) + QStringLiteral("/Kit_Preview.png")));
    c.imageBrowserCellWasRightClicked(c.outlets().imageBrowserK, 1);
    ASSERT_TRUE(c.previewWindow());
    // The longer side comes down from 3000 to 2048 and the other by the same factor: 1500 × 2048 /
    // 3000 = 1024.
    EXPECT_EQ(c.outlets().previewView->imageView()->image().size(), QSize(2048, 1024));
}

TEST_F(KitBrowser, TheZoomSlidersSizeTheCellsAndTheNextControllerReadsThemBack)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    {
        KVTessakitController &c = startWithFiveKits();
        choose("Kits");
        KVImageBrowser *kits = c.outlets().imageBrowserK;
        // A kits grid 300 points wide inside (the scroll bar may come and go as the cells change).
        for (int tries = 0; tries < 3 && kits->contentWidth() != 300; ++tries) {
            // Widens or narrows the host by what is missing. When a scroll bar appears or goes,
            // the inner width changes again, hence up to three tries.
            host->resize(host->width() + 300 - kits->contentWidth(), host->height());
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(kits->contentWidth(), 300);
        // Keys go to the slider itself, so its own signal path is tested. At the end of the range
        // the cell is 300 − 6 = 294.
        QTest::keyClick(c.outlets().zoomSliderK, Qt::Key_End);
        EXPECT_EQ(kits->cellSize(), QSizeF(294, 294));
        EXPECT_EQ(defaults.doubleForKey(QStringLiteral("KVZoomSettingK")), 2.0);
        QTest::keyClick(c.outlets().zoomSliderK, Qt::Key_Home);
        EXPECT_EQ(kits->cellSize(), QSizeF(40, 40));
        EXPECT_EQ(defaults.doubleForKey(QStringLiteral("KVZoomSettingK")), 1.0);

        c.pathControlAction(0);
        for (const char *step : {"Image Types", "ALL TYPES", "All Kits"})
            choose(step);
        KVImageBrowser *graphics = c.outlets().imageBrowserG;
        // The grid must have room for more than 256, or the width and not the graphics limit would
        // decide the size checked next.
        ASSERT_GT(graphics->width() - 6, 256);
        QTest::keyClick(c.outlets().zoomSliderG, Qt::Key_End);
        EXPECT_EQ(graphics->cellSize(), QSizeF(256, 256));  // the graphics grid's own limit
        // From 2.0 back by 0.2 to 1.8, so the cell is 40 + 0.8 × (256 − 40) = 212.8.
        QTest::keyClick(c.outlets().zoomSliderG, Qt::Key_PageDown);  // a fifth of the range back
        EXPECT_EQ(graphics->cellSize(), QSizeF(212.8, 212.8));
        EXPECT_DOUBLE_EQ(defaults.doubleForKey(QStringLiteral("KVZoomSettingG")), 1.8);
    }
    defaults.setDouble(0, QStringLiteral("KVZoomSettingK"));  // none stored reads as the middle
    // A new controller has only the stored settings to go by. The kits slider finds 0 and takes
    // 1.5, while the graphics slider finds the 1.8 saved above.
    KVTessakitController &c = start();
    c.pathControlAction(0);
    choose("Kits");
    EXPECT_DOUBLE_EQ(c.outlets().zoomSliderK->doubleValue(), 1.5);
    c.pathControlAction(0);
    for (const char *step : {"Image Types", "ALL TYPES", "All Kits"})
        choose(step);
    EXPECT_DOUBLE_EQ(c.outlets().zoomSliderG->doubleValue(), 1.8);
    EXPECT_EQ(c.outlets().imageBrowserG->cellSize(), QSizeF(212.8, 212.8));
}

TEST_F(KitBrowser, TheViewerLayoutMovesTheControlsInAndTheGridsDownAndSearchesFromTheHostsField)
{
    KVTessakitController &c = startWithFiveKits();
    // A kits mode is on show before the layout changes, so the host's field gets the kit size
    // menu, and the search below runs over kits.
    choose("Kits");
    const KVTessakitOutlets &o = c.outlets();
    auto frame = [](const QWidget *w) { return w->geometry(); };
    // Taken before the viewer layout is applied, because the checks below are all relative to
    // these frames.
    const QRect gridK = frame(o.imageBrowserK), gridG = frame(o.imageBrowserG), countK = frame(o.itemCountFieldK),
                countG = frame(o.itemCountFieldG), zoomK = frame(o.zoomContainerK), zoomG = frame(o.zoomContainerG),
                tableH = frame(o.tableViewH), tableI = frame(o.tableViewI), tableC = frame(o.tableViewC),
                match = frame(o.matchPrimaryColorButton);
    KVSearchField hosts;
    c.configureForViewerApp(&hosts);

    // The five views each have their own breadcrumb bar, and all of them start at the same margin.
    for (const KVPathControl *bar : {o.pathControlH, o.pathControlK, o.pathControlI, o.pathControlC, o.pathControlG})
        EXPECT_EQ(bar->x(), 12);
    EXPECT_EQ(frame(o.matchPrimaryColorButton).topLeft(), QPoint(12, match.y()));
    EXPECT_EQ(frame(o.itemCountFieldK).topLeft(), QPoint(12, countK.y() + 32));
    EXPECT_EQ(frame(o.itemCountFieldG).topLeft(), QPoint(12, countG.y() + 32));
    EXPECT_TRUE(o.plusMinusControl->isHidden());
    EXPECT_TRUE(o.searchFieldK->isHidden());
    EXPECT_TRUE(o.searchFieldG->isHidden());
    using Frame = std::pair<const QWidget *, QRect>;
    // The controls below the grids go down by 32, the same amount by which the grids grow, so the
    // two do not overlap.
    for (const auto &[zoom, before] : {Frame{o.zoomContainerK, zoomK}, Frame{o.zoomContainerG, zoomG}}) {
        EXPECT_EQ(zoom->y(), before.y() + 32);
        EXPECT_EQ(zoom->x(), (zoom->parentWidget()->width() - zoom->width()) / 2);  // centred
    }
    for (const auto &[grid, before] : {Frame{o.imageBrowserK, gridK}, Frame{o.imageBrowserG, gridG}})
        EXPECT_EQ(frame(grid), before.adjusted(0, 0, 0, 32));  // the top stays, the bottom goes 32 down
    // The home and intermediate tables lose 25 at the bottom and keep their top; the colours table
    // is left as it was.
    EXPECT_EQ(frame(o.tableViewH), tableH.adjusted(0, 0, 0, -25));
    EXPECT_EQ(frame(o.tableViewI), tableI.adjusted(0, 0, 0, -25));
    EXPECT_EQ(frame(o.tableViewC), tableC);

    // The host's field has the kit sizes of a kits mode and searches.
    EXPECT_EQ(hosts.searchMenu(), o.kitSizeMenu);
    // Typed into the host's field and ended with Return, this must reach the controller as a
    // search in its own, now hidden, field would.
    QTest::keyClicks(&hosts, QStringLiteral("Candy"));
    QTest::keyClick(&hosts, Qt::Key_Return);
    EXPECT_EQ(names(c.kitsArray()), QStringList{QStringLiteral("Candy")});

    // A resize keeps the layout.
    host->resize(host->width() + 100, host->height() + 40);
    QCoreApplication::processEvents();
    // The count hangs at the bottom, so a host 40 higher moves it down by 40. The 32 of the viewer
    // layout must still be there, and only once, not added again by the resize.
    EXPECT_EQ(frame(o.itemCountFieldK).topLeft(), QPoint(12, countK.y() + 40 + 32));
    // The centre moves with the 100 of extra width, so it is worked out from the new parent width.
    EXPECT_EQ(o.zoomContainerK->x(), (o.zoomContainerK->parentWidget()->width() - o.zoomContainerK->width()) / 2);
    EXPECT_TRUE(o.searchFieldK->isHidden());
}

}  // namespace
