// The preferences window: panes made when first shown, the toolbar in the display order, the title
// after the selected pane, the window fitted to each pane, and the toolbar's buttons switching panes
// as a click does.
#include "PreferencesWindowController.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A pane of a chosen height that counts what the window does with it.
struct PaneLog {
    // The counts are kept outside the pane so that they can be read before it exists: made by its
    // constructor, loaded by mainViewDidLoad() and selected by willSelect().
    int made = 0, loaded = 0, selected = 0;
};

class SizedPane : public PreferencePane
{
public:
    // The log is held by reference and must outlive the pane.
    SizedPane(PaneLog &log, int height, bool hasView = true) : m_log(log), m_height(height), m_hasView(hasView)
    {
        ++m_log.made;
    }
    QString mainNibName() const override { return QStringLiteral("Sized"); }
    void mainViewDidLoad() override { ++m_log.loaded; }
    void willSelect() override { ++m_log.selected; }

protected:
    QWidget *loadInterface(const QString &) override
    {
        // A pane without a view stands for one whose interface cannot be loaded, which the window
        // must refuse to select.
        if (!m_hasView)
            return nullptr;
        auto *view = new QWidget;
        auto *layout = new QVBoxLayout(view);
        // Without margins, the fixed height of the label is the height of the whole view, so the
        // window's height can be checked exactly.
        layout->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(QStringLiteral("pane"), view);
        label->setFixedHeight(m_height);
        layout->addWidget(label);
        return view;
    }

private:
    PaneLog &m_log;
    int m_height;
    bool m_hasView;
};

// Sets up a window 420 wide with three panes, "Empty" being the one without a view. Nothing is
// shown yet; each test does that itself.
class PreferencesWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<PreferencesWindowController>(420.0);
        add("Short", 40);
        add("Tall", 300);
        add("Empty", 10, false);
        // The order names a pane that does not exist and leaves out "Empty". Unknown names are
        // skipped and panes not named come last, which gives Tall, Short, Empty.
        window->setDisplayOrder({"Tall", "Missing", "Short"});
        // The %@ is replaced by the label of the selected pane, as in "Tall label Preferences".
        window->setWindowTitle(QStringLiteral("%@ Preferences"));
        window->windowDidLoad();
    }
    void add(const char *name, int height, bool hasView = true)
    {
        // Creates the log entry. References into a std::map stay valid as more entries are added,
        // so the factory below may keep this one.
        PaneLog &paneLog = log[QString::fromLatin1(name)];
        // The window gets a factory instead of a pane, which lets it put off making the pane until
        // it is first needed.
        window->addPreferencePaneNamed(QString::fromLatin1(name), [&paneLog, height, hasView] {
            return std::make_unique<SizedPane>(paneLog, height, hasView);
        }, QString(), QStringLiteral("%1 label").arg(QLatin1String(name)), QStringLiteral("%1 tip").arg(QLatin1String(name)));
    }
    // Clicks the toolbar's button of that pane.
    void click(const char *name)
    {
        QAction *item = window->toolbarItemNamed(QString::fromLatin1(name));
        // A failed ASSERT leaves just this helper, not the test that called it; the checks after
        // the click then fail as well.
        ASSERT_NE(item, nullptr) << name;
        auto *button = qobject_cast<QToolButton *>(window->toolBar()->widgetForAction(item));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Declared before window so that it is destroyed after it: the panes and factories hold
    // references into this map.
    std::map<QString, PaneLog> log;
    std::unique_ptr<PreferencesWindowController> window;
};

TEST_F(PreferencesWindowTest, TheToolbarFollowsTheDisplayOrderAndNoPaneIsMadeBeforeItIsShown)
{
    EXPECT_EQ(window->displayedPaneNames(), (QStringList{"Tall", "Short", "Empty"}));
    QStringList buttons, tips;
    for (QAction *item : window->toolBar()->actions()) {
        buttons << item->text();
        tips << item->toolTip();
    }
    EXPECT_EQ(buttons, (QStringList{"Tall label", "Short label", "Empty label"}));
    EXPECT_EQ(tips, (QStringList{"Tall tip", "Short tip", "Empty tip"}));
    // Listing the panes and filling the toolbar must not have made any of them.
    for (const auto &[name, paneLog] : log)
        EXPECT_EQ(paneLog.made, 0) << name.toStdString();

    // Shown, the window opens on the first pane of the order, titled after it.
    window->showWindow(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
    EXPECT_EQ(window->selectedPaneName(), QStringLiteral("Tall"));
    EXPECT_EQ(window->window()->windowTitle(), QStringLiteral("Tall label Preferences"));
    EXPECT_TRUE(window->toolbarItemNamed(QStringLiteral("Tall"))->isChecked());
    EXPECT_EQ(log["Tall"].made, 1);
    // Showing the window makes the first pane alone; the others wait for their turn.
    EXPECT_EQ(log["Short"].made, 0);
}

TEST_F(PreferencesWindowTest, ClickingAButtonShowsItsPaneAndFitsTheWindowToIt)
{
    window->showWindow(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
    // The window's height is checked as the toolbar's plus the pane's, and the toolbar's depends
    // on the style and font, so it is measured here.
    const int toolbar = window->toolBar()->sizeHint().height();
    struct Step {
        const char *click;
        int paneHeight;
        int made, loaded, selected;  // of the pane clicked, afterwards
    };
    // The counts are totals since the window was set up. showWindow() has already selected Tall
    // once, so clicking it later brings its selected count to 2 while made and loaded stay at 1.
    const Step steps[] = {
        {"Short", 40, 1, 1, 1},
        {"Tall", 300, 1, 1, 2},   // made at the first show; shown again, told again
        {"Short", 40, 1, 1, 2},   // kept, not made a second time
    };
    for (const Step &step : steps) {
        click(step.click);
        const QString name = QString::fromLatin1(step.click);
        EXPECT_EQ(window->selectedPaneName(), name);
        EXPECT_EQ(window->window()->windowTitle(), name + QStringLiteral(" label Preferences"));
        EXPECT_EQ(window->window()->width(), 420) << step.click;
        // The window must shrink as well as grow: from toolbar + 300 back to toolbar + 40 in the
        // last step.
        EXPECT_EQ(window->window()->height(), toolbar + step.paneHeight) << step.click;
        EXPECT_EQ(log[name].made, step.made) << step.click;
        EXPECT_EQ(log[name].loaded, step.loaded) << step.click;
        EXPECT_EQ(log[name].selected, step.selected) << step.click;
        // Only the selected pane's view is shown.
        EXPECT_TRUE(window->paneNamed(name)->mainView()->isVisible());
        // Both panes have been made by now, Tall by showWindow() and Short by the first step, so
        // the other one always has a view to ask.
        const QString other = name == QLatin1String("Tall") ? QStringLiteral("Short") : QStringLiteral("Tall");
        EXPECT_FALSE(window->paneNamed(other)->mainView()->isVisible()) << step.click;
    }
}

TEST_F(PreferencesWindowTest, APaneThatCannotBeShownLeavesTheSelectedOne)
{
    window->showWindow(nullptr);
    ASSERT_TRUE(window->selectPaneNamed(QStringLiteral("Short")));
    const QSize size = window->window()->size();
    // Three ways to fail: a pane whose view cannot be loaded, a name that was not added, and an
    // empty name. Each must leave the selection, the title and the size as they were.
    for (const char *name : {"Empty", "Missing", ""}) {
        EXPECT_FALSE(window->selectPaneNamed(QString::fromLatin1(name))) << name;
        EXPECT_EQ(window->selectedPaneName(), QStringLiteral("Short")) << name;
        EXPECT_EQ(window->window()->windowTitle(), QStringLiteral("Short label Preferences")) << name;
        EXPECT_EQ(window->window()->size(), size) << name;
    }
    // willSelect() must not be called on a pane that then cannot be shown.
    EXPECT_EQ(log["Empty"].selected, 0);
}

TEST(PreferencesWindowFirstShow, SelectingAPaneBeforeShowingBuildsTheWindowAndShowsThatPane)
{
    // The logs come before the window, so they outlive the panes that refer to them.
    PaneLog first, second;
    PreferencesWindowController window(420.0);
    window.addPreferencePaneNamed(QStringLiteral("First"), [&first] { return std::make_unique<SizedPane>(first, 20); },
                                  QString(), QStringLiteral("First"), QStringLiteral("First"));
    window.addPreferencePaneNamed(QStringLiteral("Second"), [&second] { return std::make_unique<SizedPane>(second, 20); },
                                  QString(), QStringLiteral("Second"), QStringLiteral("Second"));
    // Unlike the fixture, this test does not call windowDidLoad(), so selecting a pane has to get
    // the window built by itself.
    ASSERT_TRUE(window.selectPaneNamed(QStringLiteral("Second")));
    window.showWindow(nullptr);
    // showWindow() must keep a selection made earlier and not go back to the first pane, which is
    // why First is still not made at the end.
    EXPECT_EQ(window.selectedPaneName(), QStringLiteral("Second"));
    EXPECT_EQ(window.window()->windowTitle(), QStringLiteral("Second"));  // the format "%@" by default
    EXPECT_EQ(first.made, 0);
}

}  // namespace
