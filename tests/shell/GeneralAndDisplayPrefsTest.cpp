// The General and Appearance preference panes on their own: what each control stores and announces,
// what the panes show of stored values (including values no item stores), the refused resolutions,
// the resolution notice and its silencing, and the reset of the silenced dialogs.
#include "ASAppController.h"
#include "AlbumoraResources.h"
#include "ASApplicationContext.h"
#include "ASDisplayPrefsPane.h"
#include "ASGeneralPrefsPane.h"
#include "Alert.h"
#include "Beep.h"
#include "MajorUpdateCheck.h"
#include "NotificationCenter.h"
#include "StringForms.h"
#include "TempHome.h"
#include "UserDefaults.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

UserDefaults &defaults() { return UserDefaults::standardUserDefaults(); }

// Gives each test a temporary home, its own application context and silenced beeps, and records
// the announcements whose names start with "AS". A test that depends on a stored value writes it
// before loading the pane, because the controls are filled while the pane is loaded and selected.
class PrefsPaneTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        ASSERT_TRUE(ASAppController::initialize());
        initAlbumoraResources();
        BeepTesting::setSilent(true);
        BeepTesting::resetBeepCount();
        // The empty name leaves the observer open to many notifications, so the callback sorts
        // them by name itself. ASUnitsTypeChanged carries a pointer to an int; the number is
        // copied at once, because nothing here keeps the sender's object alive.
        NotificationCenter::defaultCenter().addObserver(this, QString(), nullptr, [this](const Notification &n) {
            if (n.name().startsWith(QLatin1String("AS")))
                posted.append(n.name());
            if (n.name() == QLatin1String("ASUnitsTypeChanged") && n.object())
                postedUnits.append(*n.objectAs<const int>());
        });
    }
    void TearDown() override
    {
        // The callback captures this fixture, so it goes first; a notification posted while the
        // context is torn down would otherwise still reach it.
        NotificationCenter::defaultCenter().removeObserver(this);
        m_scope.reset();
        TempHomeTest::TearDown();
    }
    // The pane with its view loaded and selected, as the preferences window shows it.
    template <class Pane>
    std::unique_ptr<Pane> loaded()
    {
        // The caller owns the pane and the fixture owns its view, so a pane dropped at the end of
        // a loop round leaves its view in the list until the fixture is destroyed. willSelect()
        // refreshes the controls, so the view has to exist before it is called.
        auto pane = std::make_unique<Pane>();
        views.emplace_back(pane->loadMainView());
        pane->willSelect();
        return pane;
    }
    // The user picks an item of a pop-up.
    static void choose(QComboBox *popup, int item)
    {
        // Setting the index from code does not emit activated(), which Qt keeps for a user's
        // choice, so it is emitted by hand. The index is set first so that a handler reading
        // currentIndex() finds the new item.
        popup->setCurrentIndex(item);
        emit popup->activated(item);
    }
    static void type(QLineEdit *field, const QString &text)
    {
        // Goes through key events, so the field sees edits as a user makes them, which setText()
        // would not give. Return at the end makes the line edit report the edit as finished.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QStringList posted;
    QList<int> postedUnits;
    std::vector<std::unique_ptr<QWidget>> views;
    std::unique_ptr<ASApplicationContext::Scope> m_scope;
};

// ---- General

TEST_F(PrefsPaneTest, TheAutoRecoverPopupShowsTheItemOfTheStoredMinutesAndLeavesThemStored)
{
    struct Case {
        qint64 stored;
        int shown;
    };
    // 6 to 9 cannot be chosen: they show the next longer interval; other values above 9 show five
    // minutes; 9 would point past the last item and shows it.
    const Case cases[] = {{0, 0},  {1, 2},  {5, 6},  {7, 8},   {8, 9},  {9, 9},
                          {10, 7}, {15, 8}, {30, 9}, {45, 6},  {-3, 0}};
    // The small values in the table are shown one item further down: 1 at item 2, 5 at item 6, 8
    // at item 9; 9 would give 10 and is held at item 9. Above that the minutes are matched: 10, 15
    // and 30 have items 7, 8 and 9, while 45 has none and falls back to item 6.
    for (const Case &c : cases) {
        defaults().setObject(c.stored, QStringLiteral("AutoRecover Save Interval"));
        auto pane = loaded<ASGeneralPrefsPane>();
        EXPECT_EQ(pane->autoRecoverPopup->currentIndex(), c.shown) << c.stored;
        // Showing a value must not write the item's own minutes back: 45 is displayed as five
        // minutes but stays 45 until the user picks something.
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("AutoRecover Save Interval")), c.stored);
    }
}

TEST_F(PrefsPaneTest, ChoosingAnIntervalStoresItsMinutesOrDaysAndTellsThePages)
{
    auto pane = loaded<ASGeneralPrefsPane>();
    struct Case {
        int item;
        int minutes;
    };
    // Item 1 is the separator under "Never" and stores the same 0.
    const Case recover[] = {{9, 30}, {1, 0}, {2, 1}, {6, 5}, {7, 10}, {8, 15}, {0, 0}};
    // The order makes each choice change the stored number: 30, 0, 1, 5, 10, 15, 0. A choice that
    // failed to store would leave the previous number behind and be noticed.
    for (const Case &c : recover) {
        posted.clear();
        choose(pane->autoRecoverPopup, c.item);
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("AutoRecover Save Interval")), c.minutes) << c.item;
        EXPECT_EQ(posted, QStringList{"ASAutoRecoverIntervalChanged"}) << c.item;
    }
    // Items 1 and 2 both store one day. The way back leads to a single item: a stored 1 is shown
    // as item 2.
    const Case update[] = {{3, 7}, {1, 1}, {2, 1}, {4, 30}, {0, 0}};
    for (const Case &c : update) {
        choose(pane->updateFrequencyPopup, c.item);
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("Update Frequency")), c.minutes) << c.item;
    }
}

TEST_F(PrefsPaneTest, TheUpdatePopupShowsTheStoredFrequencyOrNever)
{
    const std::pair<qint64, int> cases[] = {{0, 0}, {1, 2}, {7, 3}, {30, 4}, {3, 0}, {-1, 0}, {365, 0}};
    // Days without an item of their own, here 3, -1 and 365, show item 0, unlike the auto-recover
    // pop-up, where an unmatched 45 shows five minutes.
    for (const auto &[days, item] : cases) {
        defaults().setObject(days, QStringLiteral("Update Frequency"));
        auto pane = loaded<ASGeneralPrefsPane>();
        EXPECT_EQ(pane->updateFrequencyPopup->currentIndex(), item) << days;
    }
}

TEST_F(PrefsPaneTest, TheUnitsPopupStoresTheIndexAndAnnouncesIt)
{
    defaults().setInteger(2, QStringLiteral("Units Type"));
    auto pane = loaded<ASGeneralPrefsPane>();
    EXPECT_EQ(pane->unitsTypePopup->currentIndex(), 2);
    EXPECT_EQ(pane->unitsTypePopup->count(), 3);
    // Starting from the stored 2, the order 1, 0, 2 makes each pick a real change. The
    // announcement has to carry the chosen index itself.
    for (int units : {1, 0, 2}) {
        posted.clear();
        postedUnits.clear();
        choose(pane->unitsTypePopup, units);
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("Units Type")), units);
        EXPECT_EQ(posted, QStringList{"ASUnitsTypeChanged"});
        EXPECT_EQ(postedUnits, QList<int>{units});
    }
}

// The maker's check as the pane finds it: configured, and recording what it was asked.
class RecordingMajorCheck : public MajorUpdateCheck
{
public:
    // A reference, because the check is handed over to MajorUpdateCheck and the test reads the log
    // afterwards. The list must outlive the check.
    QStringList &versions;
    explicit RecordingMajorCheck(QStringList &log) : versions(log) {}
    bool isConfigured() const override { return true; }
    void checkForUpdateUsingVersion(const QString &version) override
    {
        const auto yesNo = [](bool on) { return on ? QStringLiteral("yes") : QStringLiteral("no"); };
        versions.append(QStringLiteral("%1 tell=%2 errors=%3 background=%4")
                            .arg(version, yesNo(tellIfUpToDate()), yesNo(displayErrors()), yesNo(loadInBackground())));
    }
};

TEST_F(PrefsPaneTest, UpdateNowRunsTheMakersCheckWithItsSettingsAndWaitsDisabledWithoutOne)
{
    {
        auto pane = loaded<ASGeneralPrefsPane>();
        EXPECT_FALSE(pane->updateNowButton->isEnabled());
    }
    QStringList asked;
    auto check = std::make_unique<RecordingMajorCheck>(asked);
    // Set while the test still owns the check, since the move below empties this pointer. The
    // other two settings are not touched here, so errors=no and background=yes come from the
    // check's starting values or from the pane.
    check->setTellIfUpToDate(true);
    MajorUpdateCheck::setSharedInstance(std::move(check));
    auto pane = loaded<ASGeneralPrefsPane>();
    ASSERT_TRUE(pane->updateNowButton->isEnabled());
    QTest::mouseClick(pane->updateNowButton, Qt::LeftButton);
    MajorUpdateCheck::setSharedInstance(nullptr);
    EXPECT_EQ(asked, QStringList{ASAppController::bundleVersion() + QStringLiteral(" tell=yes errors=no background=yes")});
}

TEST_F(PrefsPaneTest, ResetDialogsWritesEveryKeyInOrderThenSaysSo)
{
    const QList<QPair<QString, bool>> &expected = ASGeneralPrefsPane::resetDialogValues();
    // Each key starts at the opposite of its reset value. Without this, the keys that are reset to
    // false could pass unwritten, because an unset key reads as false too.
    for (const auto &[key, value] : expected)
        defaults().setBool(!value, key);
    QStringList written;
    // Connected after the loop so that its writes are not recorded, and before the pane is loaded
    // so that a write made by loading would show up as an extra key. The context object is the
    // store and not something local, so the connection is cut by hand before the captured list
    // goes away.
    const QMetaObject::Connection watching = QObject::connect(&defaults(), &UserDefaults::valueChanged, &defaults(),
                                                              [&written](const QString &key) { written << key; });
    auto pane = loaded<ASGeneralPrefsPane>();
    ScriptedAlerts alerts;
    QTest::mouseClick(pane->resetDialogsButton, Qt::LeftButton);
    QObject::disconnect(watching);

    const QStringList keys{"Notify User When File Is Added", "Page Save Prompt", "Confirm Delete Text Object",
                           "Show Group HUD Window", "Confirm Delete Favorite Collection", "Confirm Delete Favorite",
                           "DisablePaperConfirmation", "AutoPaperConformation", "DisableQuickPageConfirmation",
                           "AutoQuickPageConformation", "DisableSmartTemplateHelp", "DisableImportTessakitConfirmation",
                           "DisableInsertMenuAlert", "SkipWelcomeWindow", "DisableImageResolutionChangeAlert"};
    EXPECT_EQ(written, keys);
    // The first six keys ask or show something and are turned on; the nine after them disable,
    // automate or skip something and are turned off. A key added to the list shifts this boundary
    // if it belongs to the first group.
    for (qsizetype i = 0; i < keys.size(); ++i)
        EXPECT_EQ(defaults().boolForKey(keys.at(i)), i < 6) << keys.at(i).toStdString();
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shownAsSheet().at(0));
    EXPECT_EQ(alerts.shown().at(0).messageText, QStringLiteral("All informational dialogs and warnings have been re-enabled."));
    EXPECT_FALSE(alerts.shown().at(0).showsSuppressionButton);
}

// ---- Appearance

TEST_F(PrefsPaneTest, GridSpacingIsShownAndTypedInTheDisplayUnitAndStoredInPoints)
{
    struct Case {
        const char *name;
        int units;
        double stored;
        const char *shown, *unit;
        const char *typed;
        double storedAfter;
    };
    // Inches count 72 points: 9 points show as 0.125, and 0.5 typed is stored as 36. Centimetres
    // count 28.3464567: 14.17322835 shows as 0.5, and 2.5 is stored as about 70.866. "2 in" is
    // read as its leading 2 and gives 144.
    const Case cases[] = {
        {"centimetres, one", 1, 28.3464567, "1", "centimeters", "1", 28.3464567},
        {"centimetres, a fraction", 1, 14.17322835, "0.5", "centimeters", "2.5", 2.5 * 28.3464567},
        {"inches", 0, 9.0, "0.125", "inches", "0.5", 36.0},
        {"points", 2, 9.0, "9", "points", "12.5", 12.5},
        {"unknown units count as points", 7, 9.0, "9", "points", "4", 4.0},
        {"no number stores 0", 1, 28.3464567, "1", "centimeters", "cm", 0.0},
        {"a leading number counts", 0, 72.0, "1", "inches", "2 in", 144.0},
    };
    for (const Case &c : cases) {
        defaults().setInteger(c.units, QStringLiteral("Units Type"));
        defaults().setDouble(c.stored, QStringLiteral("Grid Spacing"));
        auto pane = loaded<ASDisplayPrefsPane>();
        EXPECT_EQ(pane->gridSpacingText->text(), QLatin1String(c.shown)) << c.name;
        EXPECT_EQ(pane->gridSpacingUnitsText->text(), QLatin1String(c.unit)) << c.name;
        posted.clear();
        type(pane->gridSpacingText, QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(defaults().doubleForKey(QStringLiteral("Grid Spacing")), c.storedAfter) << c.name;
        EXPECT_EQ(posted, QStringList{"ASRefreshEditView"}) << c.name;
        // Shown again as it was typed.
        auto again = loaded<ASDisplayPrefsPane>();
        // Compared as numbers, because the text need not come back letter for letter: "2 in" is
        // stored as 144 points and has to read as 2 again.
        const double shownAgain = doubleValue(again->gridSpacingText->text());
        EXPECT_DOUBLE_EQ(shownAgain, c.storedAfter == 0.0 ? 0.0 : doubleValue(QString::fromLatin1(c.typed))) << c.name;
    }
}

TEST_F(PrefsPaneTest, GuideSpacingIsAWholeNumberAndTheGapPopupGoesByItsItemsData)
{
    defaults().setDouble(8.9, QStringLiteral("Grid Guide Spacing"));
    defaults().setInteger(10, QStringLiteral("Smart Inspector Window Gap"));
    auto pane = loaded<ASDisplayPrefsPane>();
    // Fractions are cut, not rounded: 8.9 shows as 8 and the 12.7 typed below is stored as 12,
    // where rounding would give 9 and 13.
    EXPECT_EQ(pane->gridGuideSpacingText->text(), QStringLiteral("8"));
    EXPECT_EQ(pane->hudGapPopup->currentData().toInt(), 10);

    posted.clear();
    type(pane->gridGuideSpacingText, QStringLiteral("12.7"));
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Grid Guide Spacing")), 12);
    EXPECT_EQ(posted, QStringList{"ASRefreshEditView"});
    // Leaving the field unchanged is no edit.
    posted.clear();
    pane->gridGuideSpacingText->setFocus();
    // QLineEdit also reports editing finished when the focus leaves it, so the pane has to tell a
    // changed text from an untouched one.
    emit pane->gridGuideSpacingText->editingFinished();
    EXPECT_TRUE(posted.isEmpty());

    const int twenty = pane->hudGapPopup->findData(20);
    ASSERT_GT(twenty, 0);
    choose(pane->hudGapPopup, twenty);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Smart Inspector Window Gap")), 20);
    // A stored gap no item carries shows no item.
    defaults().setInteger(7, QStringLiteral("Smart Inspector Window Gap"));
    EXPECT_EQ(loaded<ASDisplayPrefsPane>()->hudGapPopup->currentIndex(), -1);
}

TEST_F(PrefsPaneTest, ImageQualityIsTakenFromTenTo2400OnceForEachNewValueWithItsNoticeUntilSilenced)
{
    auto pane = loaded<ASDisplayPrefsPane>();
    EXPECT_EQ(pane->imageQualityBox->currentText(), QStringLiteral("150 dpi"));
    ScriptedAlerts alerts;
    struct Step {
        const char *typed;
        bool tickBox;      // the notice's suppression box, if it comes
        int stored;        // "Image Quality" afterwards
        bool beeps, announced, notice;
    };
    // The steps build on each other and cannot be reordered freely: a refused entry must leave the
    // value of the step before, so "9" falls back to the initial 150 and "2401" to 2400. Both ends
    // of the range, 10 and 2400, are accepted.
    const Step steps[] = {
        {"9", false, 150, true, false, false},
        {"2400", false, 2400, false, true, true},
        {"2400 dpi", false, 2400, false, false, false},  // the same value again
        {"2401", false, 2400, true, false, false},
        {"abc", false, 2400, true, false, false},
        {"10", true, 10, false, true, true},           // the box ticked here...
        {"300 dpi", false, 300, false, true, false},   // ...silences the next notice
    };
    for (const Step &step : steps) {
        posted.clear();
        BeepTesting::resetBeepCount();
        const qsizetype notices = alerts.shown().size();
        if (step.notice)
            alerts.answer(Alert::FirstButton, step.tickBox);
        type(pane->imageQualityBox->lineEdit(), QString::fromLatin1(step.typed));
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("Image Quality")), step.stored) << step.typed;
        EXPECT_EQ(pane->imageQualityBox->currentText(), QString::asprintf("%d dpi", step.stored)) << step.typed;
        EXPECT_EQ(BeepTesting::beepCount(), step.beeps ? 1 : 0) << step.typed;
        EXPECT_EQ(posted, step.announced ? QStringList({"ASImageQualityChanged", "ASUpdateDpiPopup"}) : QStringList())
            << step.typed;
        // The context holds the resolution as well, and it must follow an accepted entry and stay
        // as it was after a refused one.
        EXPECT_EQ(ASApplicationContext::current().ASImageDisplayDPI, double(step.stored)) << step.typed;
        ASSERT_EQ(alerts.shown().size(), notices + (step.notice ? 1 : 0)) << step.typed;
        if (step.notice) {
            const Alert &notice = alerts.shown().last();
            EXPECT_TRUE(alerts.shownAsSheet().last());
            EXPECT_TRUE(notice.showsSuppressionButton);
            EXPECT_EQ(notice.messageText, QStringLiteral("Image Display Quality changed."));
            EXPECT_TRUE(notice.informativeText.contains(QStringLiteral("PROBLEM: the software runs slowly.\n"
                                                                       "SOLUTION: choose a LOWER dpi setting (72 dpi).\n\n")))
                << notice.informativeText.toStdString();
        }
    }
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("DisableImageResolutionChangeAlert")));
}

TEST_F(PrefsPaneTest, ResettingTheDialogsBringsTheResolutionNoticeBack)
{
    defaults().setBool(true, QStringLiteral("DisableImageResolutionChangeAlert"));
    // This pane is loaded while the notice is silenced and is used again after the reset, so the
    // flag has to be looked up at the time of a change, not once at loading.
    auto display = loaded<ASDisplayPrefsPane>();
    auto general = loaded<ASGeneralPrefsPane>();
    ScriptedAlerts alerts;
    type(display->imageQualityBox->lineEdit(), QStringLiteral("72"));
    EXPECT_TRUE(alerts.shown().isEmpty());
    QTest::mouseClick(general->resetDialogsButton, Qt::LeftButton);
    // This one alert is the reset's own message; the change to 72 raised none.
    ASSERT_EQ(alerts.shown().size(), 1);
    // Going from 72 back to 150 is a real change, without which no notice would be due.
    type(display->imageQualityBox->lineEdit(), QStringLiteral("150"));
    ASSERT_EQ(alerts.shown().size(), 2);
    EXPECT_EQ(alerts.shown().last().messageText, QStringLiteral("Image Display Quality changed."));
}

TEST_F(PrefsPaneTest, SelectingThePaneAgainShowsTheResolutionChangedElsewhere)
{
    auto pane = loaded<ASDisplayPrefsPane>();
    // The edit area's pop-up changed it while the pane was open.
    defaults().setInteger(300, QStringLiteral("Image Quality"));
    // The open pane does not follow the store by itself: the box keeps 150 until willSelect()
    // reads the value again.
    EXPECT_EQ(pane->imageQualityBox->currentText(), QStringLiteral("150 dpi"));
    pane->willSelect();
    EXPECT_EQ(pane->imageQualityBox->currentText(), QStringLiteral("300 dpi"));
    // Typing it again is no change.
    ScriptedAlerts alerts;
    posted.clear();
    // Typed without "dpi" while the box shows "300 dpi", so the number decides whether anything
    // changed, not the text.
    type(pane->imageQualityBox->lineEdit(), QStringLiteral("300"));
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_TRUE(alerts.shown().isEmpty());
}

}  // namespace
