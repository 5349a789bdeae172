// The edit area's layer and image-quality pop-ups, and the grid settings a new edit area starts with.
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASZoomScrollView.h"
#include "Alert.h"
#include "EditHost.h"
#include "NotificationCenter.h"
#include "PopUpImageButton.h"
#include "TempHome.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QStandardItemModel>
#include <QWidget>

#include <memory>

namespace {

// Drives the layer and resolution pop-ups of an edit area as a user would and checks the document,
// the application context, the defaults and the host's records. SetUp prepares the defaults and a
// document with three layers before it builds the edit area, whose pop-ups and grid start from
// them. Tests change the state either by choosing an item or by setting a value and posting a
// notification that refreshes the pop-up. The edit area can be built again within a test to see
// what a new one takes from the defaults.
class EditAreaPopupsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        UserDefaults::resetStandardUserDefaults();
        UserDefaults::standardUserDefaults().registerDefaults(
            {{QStringLiteral("Image Quality"), 150}, {QStringLiteral("Show Grid"), false},
             {QStringLiteral("Show Grid Below"), false}, {QStringLiteral("Snap To Grid"), false}});
        scope = std::make_unique<ASApplicationContext::Scope>();
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        // Three layers: Background, Foreground and Top, the last selected.
        doc->insertLayerWithName(QStringLiteral("Top"), 2);
        doc->setSelectedLayerIndex(2);
        host.doc = doc.get();
        // Built last, since the layer pop-up is filled from the document's layers and its selected
        // layer.
        makeEditArea();
    }
    void TearDown() override
    {
        edit.reset();
        doc.reset();
        scope.reset();
        UserDefaults::resetStandardUserDefaults();
        TempHomeTest::TearDown();
    }
    // May be called again: the new controller replaces and destroys the one before it, so pointers
    // to the old canvases or pop-ups must not be kept across a call. The host is set before the
    // page is shown, because the controller gets its document from it.
    void makeEditArea()
    {
        edit = std::make_unique<ASEditController>();
        edit->setWindowController(&host);
        edit->showPageInView(&window, QRect(0, 0, 800, 600));
    }
    PopUpImageButton *layers() const { return edit->zoomScrollView()->layerPopupButton(); }
    PopUpImageButton *dpi() const { return edit->zoomScrollView()->dpiPopupButton(); }
    // Separators come back as empty strings, so they count in the item numbers that the tests use.
    QStringList titles(const PopUpImageButton *popup) const
    {
        QStringList all;
        for (int i = 0; i < popup->count(); ++i)
            all.append(popup->itemText(i));
        return all;
    }
    // A choice as the user makes it: the item becomes current and the pop-up reports it.
    static void choose(PopUpImageButton *popup, int item)
    {
        // Setting the index does not send activated, which stands for a user's choice, so the
        // signal is sent by hand.
        popup->setCurrentIndex(item);
        Q_EMIT popup->activated(item);
    }
    // Listed by layer index with the bottom layer first, the reverse of the pop-up's order.
    QList<bool> visibility() const
    {
        QList<bool> shown;
        for (int layer = 0; layer < doc->layerCount(); ++layer)
            shown.append(doc->layerAtIndexIsVisible(layer));
        return shown;
    }

    std::unique_ptr<ASApplicationContext::Scope> scope;
    std::unique_ptr<ASDocument> doc;
    EditHost host;
    QWidget window;
    std::unique_ptr<ASEditController> edit;
};

TEST_F(EditAreaPopupsTest, TheLayerPopupListsTheLayersHighestFirstWithTheSelectedOneChosen)
{
    EXPECT_EQ(titles(layers()), (QStringList{"Top", "Foreground", "Background", "", "Edit Layers..."}));
    EXPECT_EQ(layers()->currentIndex(), 0);
    // Renamed and reselected, the pop-up follows when asked to.
    doc->replaceLayerNameAtIndex(1, QStringLiteral("Photos"));
    doc->setSelectedLayerIndex(1);
    // The pop-up is refreshed by this notification. Layer 1 of three is item 1, since an item's
    // number is the layer count less one less the layer's index.
    NotificationCenter::defaultCenter().postNotification(ASGraphicView::UpdateLayerControlsNotification);
    EXPECT_EQ(titles(layers()), (QStringList{"Top", "Photos", "Background", "", "Edit Layers..."}));
    EXPECT_EQ(layers()->currentIndex(), 1);
}

TEST_F(EditAreaPopupsTest, ChoosingTheBottomLayerShowsItAloneAndAnyOtherShowsThemAll)
{
    struct Step { const char *name; int item; int selected; QList<bool> shown; };
    // The steps build on one another. Item 2 is layer 0 and hides the two layers above it, so the
    // rows after it also show that choosing another layer makes those visible again.
    const Step steps[] = {
        {"the bottom layer", 2, 0, {true, false, false}},
        {"the middle one", 1, 1, {true, true, true}},
        {"the bottom again", 2, 0, {true, false, false}},
        {"the top", 0, 2, {true, true, true}},
    };
    for (const Step &step : steps) {
        choose(layers(), step.item);
        EXPECT_EQ(doc->selectedLayerIndex(), step.selected) << step.name;
        EXPECT_EQ(visibility(), step.shown) << step.name;
    }
}

TEST_F(EditAreaPopupsTest, EditLayersLeavesTheLayersAsTheyWereAndShowsTheLayersWindow)
{
    choose(layers(), 2);  // the bottom layer alone
    const QList<bool> shown = visibility();
    // The last item is a command and not a layer. It is chosen while only the bottom layer shows,
    // so a wrong change of selection or visibility would be noticed.
    choose(layers(), layers()->count() - 1);
    EXPECT_EQ(host.layersWindowCount, 1);
    EXPECT_EQ(doc->selectedLayerIndex(), 0);
    EXPECT_EQ(visibility(), shown);
    EXPECT_EQ(layers()->currentIndex(), 2);  // the selected layer's item again
}

TEST_F(EditAreaPopupsTest, TheImageQualityItemsFollowTheResolution)
{
    struct Case { int dpi; QStringList titles; int selected; const char *image; };
    const QString other = QStringLiteral("Other...");
    const QStringList named{"Faster Drawing (72 dpi)", "Fast Drawing (150 dpi)", "Slow Drawing (300 dpi)", ""};
    // A resolution with no item of its own adds a custom item after the three named ones and their
    // separator, at index 4, and another separator before the last item. The other rows have no
    // custom item.
    const Case cases[] = {
        {72, named + QStringList{other}, 0, "DpiPopupFaster"},
        {150, named + QStringList{other}, 1, "DpiPopup"},
        {300, named + QStringList{other}, 2, "DpiPopupSlow"},
        {200, named + QStringList{"Custom (200 dpi)", "", other}, 4, "DpiPopupCustom"},
    };
    for (const Case &c : cases) {
        // The value is set in the context directly, so the pop-up follows only once the
        // notification is posted.
        ASApplicationContext::current().ASImageDisplayDPI = c.dpi;
        NotificationCenter::defaultCenter().postNotification(QStringLiteral("ASUpdateDpiPopup"));
        EXPECT_EQ(titles(dpi()), c.titles) << c.dpi;
        EXPECT_EQ(dpi()->currentIndex(), c.selected) << c.dpi;
        EXPECT_EQ(dpi()->property("albumoraPopupImageName").toString(), QLatin1String(c.image)) << c.dpi;
        auto *items = qobject_cast<QStandardItemModel *>(dpi()->model());
        ASSERT_NE(items, nullptr);
        EXPECT_TRUE(items->item(dpi()->count() - 1)->isEnabled()) << "Other... opens the display preferences";
        EXPECT_TRUE(items->item(0)->isEnabled());
    }
    // "Other..." opens the display preferences and chooses the custom item again.
    choose(dpi(), dpi()->count() - 1);
    EXPECT_EQ(host.prefPanes, QStringList{"DisplayPrefs"});
    EXPECT_EQ(dpi()->currentIndex(), 4);
    EXPECT_EQ(ASApplicationContext::current().ASImageDisplayDPI, 200.0);
}

TEST_F(EditAreaPopupsTest, ChoosingAResolutionStoresItTellsThePagesAndAlertsUntilSuppressed)
{
    int qualityChanges = 0;
    // The observer counts into a local variable, so it is removed at the end of the test.
    NotificationCenter::defaultCenter().addObserver(this, ASDocument::ImageQualityChangedNotification, nullptr,
                                                    [&qualityChanges](const Notification &) { ++qualityChanges; });
    ScriptedAlerts alerts;
    // The second answer ticks the suppression box, so the third is there but not used: the alerts
    // shown go 1, 2, 2, 2 over the four steps.
    alerts.answer(Alert::FirstButton, false);
    alerts.answer(Alert::FirstButton, true);  // the box ticked the second time
    alerts.answer(Alert::FirstButton, false);
    struct Step { int item; int dpi; int alertsShown; };
    const Step steps[] = {{0, 72, 1}, {2, 300, 2}, {1, 150, 2}, {0, 72, 2}};
    for (const Step &step : steps) {
        choose(dpi(), step.item);
        EXPECT_EQ(ASApplicationContext::current().ASImageDisplayDPI, double(step.dpi)) << step.dpi;
        EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Image Quality")), step.dpi);
        EXPECT_EQ(alerts.shown().size(), step.alertsShown) << step.dpi;
    }
    // Suppressing the alert does not silence the change itself: the pages are told of it in all
    // four steps.
    EXPECT_EQ(qualityChanges, 4);
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("DisableImageResolutionChangeAlert")));
    ASSERT_FALSE(alerts.shown().isEmpty());
    EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("Image Display Quality changed."));
    EXPECT_TRUE(alerts.shown().first().showsSuppressionButton);
    EXPECT_TRUE(alerts.shownAsSheet().first());
    NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(EditAreaPopupsTest, ANewEditAreaStartsWithTheGridAndSnappingThePreferencesHold)
{
    struct Case { const char *name; bool above; bool below; bool snap; int grid; };
    // When both grid preferences are true the grid is drawn above, mode 1, and the one for below
    // is ignored.
    const Case cases[] = {
        {"the registered defaults", false, false, false, 0},
        {"grid above", true, false, false, 1},
        {"grid below, snapping", false, true, true, 2},
        {"both: above wins", true, true, false, 1},
    };
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    for (const Case &c : cases) {
        defaults.setBool(c.above, QStringLiteral("Show Grid"));
        defaults.setBool(c.below, QStringLiteral("Show Grid Below"));
        defaults.setBool(c.snap, QStringLiteral("Snap To Grid"));
        // The edit area is built again after the defaults are written, because the test is about
        // what a new one starts with.
        makeEditArea();
        EXPECT_EQ(edit->showsGrid(), c.grid) << c.name;
        EXPECT_EQ(edit->snapToGrid(), c.snap) << c.name;
    }
}

TEST_F(EditAreaPopupsTest, GridCommandsFlipEveryCanvas)
{
    // The new page gets three empty lists, one for each of the document's layers.
    doc->addPageWithGraphics({GraphicList(), GraphicList(), GraphicList()});
    edit->setupForMultitextDocument();
    ASSERT_EQ(edit->numberOfPages(), 2);
    // Above and then below must end in mode 2 on both canvases, and the defaults must hold only
    // the second choice.
    edit->toggleGridAbove(nullptr);
    edit->toggleGridBelow(nullptr);
    for (ASGraphicView *canvas : edit->graphicViews())
        EXPECT_EQ(canvas->showsGrid(), 2);
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Show Grid")));
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Show Grid Below")));
    edit->snapToGrid(nullptr);
    for (ASGraphicView *canvas : edit->graphicViews())
        EXPECT_TRUE(canvas->snapsToGrid());
}

} // namespace
