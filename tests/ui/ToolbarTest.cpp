// The toolbar as a delegate describes it (arrangement, validation, the user's arrangement kept under
// its identifier), the pull-down button of its grid and slideshow items, and the small services the
// window shell hands outside things to: dragged types, web addresses, printer names, the updater.
#include "Alert.h"
#include "DraggedTypes.h"
#include "ImagePopUpButton.h"
#include "MajorUpdateCheck.h"
#include "SoftwareUpdater.h"
#include "SystemPrinters.h"
#include "Toolbar.h"
#include "ToolbarItem.h"
#include "UserDefaults.h"
#include "Workspace.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QAbstractScrollArea>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A delegate with three items, one of them made with a view, and a switch that disables "b".
class Delegate : public ToolbarDelegate
{
public:
    QStringList toolbarAllowedItemIdentifiers() const override
    {
        return {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), Toolbar::SpaceItemIdentifier,
                Toolbar::FlexibleSpaceItemIdentifier, Toolbar::SeparatorItemIdentifier};
    }
    QStringList toolbarDefaultItemIdentifiers() const override
    {
        return {QStringLiteral("a"), Toolbar::SpaceItemIdentifier, QStringLiteral("b"), QStringLiteral("zzz")};
    }
    ToolbarItem *toolbarItemForItemIdentifier(const QString &identifier, bool) override
    {
        ++made;
        auto *item = new ToolbarItem(identifier);
        item->setLabel(identifier.toUpper());
        item->setAction(identifier + QLatin1Char(':'), [this](ToolbarItem *sender) { sent.append(sender->action()); });
        if (identifier == QLatin1String("c"))
            item->setView(new QToolButton);
        return item;
    }
    bool validateToolbarItem(ToolbarItem *item) override
    {
        if (item->itemIdentifier() == QLatin1String("a"))
            item->setLabel(relabel);
        return !(disableB && item->itemIdentifier() == QLatin1String("b"));
    }
    bool disableB = false;
    QString relabel = QStringLiteral("A");
    int made = 0;
    QStringList sent;
};

class ToolbarTest : public ::testing::Test
{
protected:
    void SetUp() override { UserDefaults::standardUserDefaults().removeObjectForKey(Toolbar::configurationKey(kIdentifier)); }
    void TearDown() override { UserDefaults::standardUserDefaults().removeObjectForKey(Toolbar::configurationKey(kIdentifier)); }
    const QString kIdentifier = QStringLiteral("TestToolbar");
};

TEST_F(ToolbarTest, ShowsTheDefaultArrangementOfAllowedItems)
{
    Delegate delegate;
    Toolbar toolbar(kIdentifier);
    toolbar.setDelegate(&delegate);
    // "zzz" is not allowed and is left out; the space is the toolbar's own and is not made.
    EXPECT_EQ(toolbar.itemIdentifiers(), (QStringList{"a", Toolbar::SpaceItemIdentifier, "b"}));
    EXPECT_EQ(delegate.made, 2);
    ASSERT_NE(toolbar.itemWithIdentifier(QStringLiteral("b")), nullptr);
    EXPECT_EQ(toolbar.actionForItem(toolbar.itemWithIdentifier(QStringLiteral("b")))->text(), QStringLiteral("B"));
}

TEST_F(ToolbarTest, ValidationEnablesItemsAndShowsTheirNewLabels)
{
    Delegate delegate;
    QMainWindow window;
    auto *toolbar = new Toolbar(kIdentifier, &window);
    window.addToolBar(toolbar);
    toolbar->setDelegate(&delegate);
    window.show();
    ToolbarItem *b = toolbar->itemWithIdentifier(QStringLiteral("b"));
    ToolbarItem *a = toolbar->itemWithIdentifier(QStringLiteral("a"));
    QWidget *button = toolbar->widgetForItem(b);
    ASSERT_NE(button, nullptr);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(delegate.sent, QStringList{"b:"});

    delegate.disableB = true;
    delegate.relabel = QStringLiteral("Again");
    toolbar->validateVisibleItems();
    EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(toolbar->actionForItem(a)->text(), QStringLiteral("Again"));
    QTest::mouseClick(button, Qt::LeftButton);
    b->activate();  // a disabled item sends nothing, however it is asked
    EXPECT_EQ(delegate.sent, QStringList{"b:"});
}

TEST_F(ToolbarTest, TheUsersArrangementComesBackOnlyWhenAutosaved)
{
    struct Case {
        const char *name;
        bool autosaves;
        QStringList expected;
    } cases[] = {
        {"autosaved", true, {"c", "a"}},
        {"not saved", false, {"a", Toolbar::SpaceItemIdentifier, "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults::standardUserDefaults().removeObjectForKey(Toolbar::configurationKey(kIdentifier));
        Delegate delegate;
        {
            Toolbar toolbar(kIdentifier);
            toolbar.setAutosavesConfiguration(c.autosaves);
            toolbar.setDelegate(&delegate);
            toolbar.setItemIdentifiers({QStringLiteral("c"), QStringLiteral("nope"), QStringLiteral("a")});
            EXPECT_EQ(toolbar.itemIdentifiers(), (QStringList{"c", "a"}));
        }
        Toolbar again(kIdentifier);
        again.setAutosavesConfiguration(c.autosaves);
        again.setDelegate(&delegate);
        EXPECT_EQ(again.itemIdentifiers(), c.expected);
    }
}

TEST_F(ToolbarTest, TheCustomizationMenuAddsRemovesAndRestores)
{
    Delegate delegate;
    Toolbar toolbar(kIdentifier);
    toolbar.setAllowsUserCustomization(true);
    toolbar.setAutosavesConfiguration(true);
    toolbar.setDelegate(&delegate);
    auto toggle = [&toolbar](const char *name) {
        for (QAction *action : toolbar.customizationMenu()->actions())
            if (action->objectName() == QLatin1String(name)) {
                action->trigger();
                return true;
            }
        return false;
    };
    ASSERT_TRUE(toggle("c"));
    EXPECT_EQ(toolbar.itemIdentifiers(), (QStringList{"a", Toolbar::SpaceItemIdentifier, "b", "c"}));
    ASSERT_TRUE(toggle("a"));
    EXPECT_EQ(toolbar.itemIdentifiers(), (QStringList{Toolbar::SpaceItemIdentifier, "b", "c"}));
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringArrayForKey(Toolbar::configurationKey(kIdentifier)),
              (QStringList{Toolbar::SpaceItemIdentifier, "b", "c"}));
    // The view of "c" is the item's: shown in the toolbar with the item's label under it, and gone
    // with it.
    ToolbarItem *c = toolbar.itemWithIdentifier(QStringLiteral("c"));
    QPointer<QWidget> view = c->view();
    QWidget *shown = toolbar.widgetForItem(c);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isAncestorOf(view));
    QLabel *label = shown->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("C"));
    c->setLabel(QStringLiteral("See"));
    EXPECT_EQ(label->text(), QStringLiteral("See"));
    ASSERT_TRUE(toggle("restoreDefaultItems"));
    EXPECT_EQ(toolbar.itemIdentifiers(), (QStringList{"a", Toolbar::SpaceItemIdentifier, "b"}));
    EXPECT_TRUE(view.isNull());
}

TEST(ImagePopUpButton, APullDownKeepsItsIconAndHidesItsTitleItem)
{
    QImage icon(20, 20, QImage::Format_ARGB32);
    icon.fill(Qt::green);
    ImagePopUpButton button(QRect(0, 0, 38, 24), true);
    button.setIconImage(icon);
    QAction *title = button.addItem(QStringLiteral("(dummy)"), 9999);
    QAction *first = button.addItem(QStringLiteral("First"), 0);
    button.addItem(QStringLiteral("Second"), 0);
    EXPECT_FALSE(title->isVisible());
    EXPECT_EQ(button.offeredItems().size(), 2);
    EXPECT_EQ(button.offeredItems().first(), first);
    EXPECT_EQ(button.size(), QSize(38, 24));
    first->trigger();
    EXPECT_EQ(button.iconImage().pixelColor(5, 5), QColor(Qt::green));
    EXPECT_TRUE(button.text().isEmpty());  // the chosen item's title is never shown
}

// A scrolling view that takes every drag that reaches it.
class TakingView : public QAbstractScrollArea
{
protected:
    void dragEnterEvent(QDragEnterEvent *event) override { event->acceptProposedAction(); }
};

TEST(DraggedTypes, OnlyDragsOfRegisteredTypesReachTheView)
{
    TakingView view;
    DraggedTypes::registerForDraggedTypes(&view, {QStringLiteral("AOAlbumPboardType"), QStringLiteral("AOPagePboardType")});
    view.resize(100, 100);
    view.show();
    EXPECT_TRUE(view.viewport()->acceptDrops());
    struct Case {
        const char *type;
        bool reaches;
    } cases[] = {
        {"AOPagePboardType", true},
        {"AOAlbumPboardType", true},
        {"text/plain", false},
        {"ZEMRA Print Line", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        QMimeData data;
        data.setData(QLatin1String(c.type), QByteArray("x"));
        QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        // A drag the filter turns away is ignored before the view sees it; one it lets through is
        // the view's to decide on.
        QApplication::sendEvent(view.viewport(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.reaches);
    }
    DraggedTypes::unregisterDraggedTypes(&view);
    EXPECT_FALSE(view.viewport()->acceptDrops());
}

TEST(Workspace, OnlyWebAddressesAreOpened)
{
    QList<QUrl> opened;
    Workspace::setURLOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    struct Case {
        const char *address;
        bool opens;
    } cases[] = {
        {"https://store.veltrane.example/albumora", true},
        {"http://example.com/", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"https://", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        opened.clear();
        EXPECT_EQ(Workspace::openURL(QUrl(QLatin1String(c.address))), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
    }
    Workspace::setURLOpener({});
}

TEST(SystemPrinters, TheInstalledListStandsInForTheSystems)
{
    SystemPrinters::setPrinterNamesProvider([] { return QStringList{"A", "B"}; });
    EXPECT_EQ(SystemPrinters::printerNames(), (QStringList{"A", "B"}));
    SystemPrinters::setPrinterNamesProvider({});
}

class RecordingDelegate : public SoftwareUpdaterDelegate
{
public:
    void updaterDidFindValidUpdate(const QString &version) override { found.append(version); }
    void updaterDidNotFindUpdate() override { ++notFound; }
    QStringList found;
    int notFound = 0;
};

TEST(SoftwareUpdater, UnconfiguredItFindsNothingAndSaysSoOnlyWhenAsked)
{
    SoftwareUpdater &updater = SoftwareUpdater::shared();
    EXPECT_FALSE(updater.isConfigured());
    RecordingDelegate delegate;
    updater.setDelegate(&delegate);
    ScriptedAlerts alerts;
    updater.checkForUpdateInformation();
    EXPECT_EQ(delegate.notFound, 1);
    EXPECT_TRUE(delegate.found.isEmpty());
    updater.checkForUpdatesInBackground();
    EXPECT_TRUE(alerts.shown().isEmpty());
    updater.checkForUpdates();  // the interactive check reports to the user
    EXPECT_EQ(alerts.shown().size(), 1);
    updater.setDelegate(nullptr);

    // The maker's major-version check is as quiet until one is installed.
    MajorUpdateCheck::sharedInstance().checkForUpdateUsingVersion(QStringLiteral("1.0"));
    EXPECT_EQ(alerts.shown().size(), 1);
}

}  // namespace
