// The welcome window in a small host: what the check box reads and writes, the download offer's
// answers, section 1 as the user guide, the buttons' numbers, both ways of closing (the close button
// and the window manager) with a host that destroys the controller when told, and the movie taking
// the picture's place.
#include "Alert.h"
#include "EventLoop.h"
#include "ImageView.h"
#include "LocalizedString.h"
#include "MediaFiles.h"
#include "TempHome.h"
#include "UserDefaults.h"
#include "VLMoviePlayer.h"
#include "VLMovieView.h"
#include "VLWelcomeWindow.h"
#include "VLWelcomeWindowController.h"
#include "VLWelcomeWindowDelegate.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

// The host: records what it is told, and when asked destroys the controller as it is told of the
// close, the way a host releases it.
class RecordingHost : public VLWelcomeWindowDelegate
{
public:
    void welcomeWindowButtonClicked(VLWelcomeWindowController *, int button) override { buttons.append(button); }
    void welcomeWindowDidClose(VLWelcomeWindowController *controller) override
    {
        ++closes;
        // Read while the host is being told, to show that the key was written before the call.
        // Afterwards the order could no longer be seen.
        skipWelcomeWindowWhenTold = defaults().objectForKey(VLWelcomeWindowController::SkipWelcomeWindowKey);
        windowVisibleWhenTold = controller->window()->isVisible();
        // This destroys the controller inside its own call to the delegate, so the controller must
        // not touch its members once that call returns. With no owner set the controller is kept.
        if (owned && owned->get() == controller)
            owned->reset();
    }

    QList<int> buttons;
    int closes = 0;
    // An invalid value means the key is absent, which is different from a stored false. Several
    // tests rest on that difference.
    QVariant skipWelcomeWindowWhenTold;
    bool windowVisibleWhenTold = true;
    // Points to the test's own smart pointer and not to the controller, so that releasing it also
    // leaves the test's pointer empty and easy to check.
    std::unique_ptr<VLWelcomeWindowController> *owned = nullptr;
};

class WelcomeWindowTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // Done after the temporary home is set up, so that the defaults are loaded anew from there
        // and not carried over from an earlier test.
        UserDefaults::resetStandardUserDefaults();
    }
    // Made as the host makes it: the window comes up, then the delegate is set.
    void make(bool offer)
    {
        // With the offer, the sheet comes up inside this constructor, before a delegate is set. An
        // answer given at that moment would find no host to report to.
        controller = std::make_unique<VLWelcomeWindowController>(offer);
        controller->setDelegate(&host);
        host.owned = &controller;
    }
    VLWelcomeWindow *ui() const { return controller->interface(); }

    // Members are destroyed in reverse order, so the controller goes before the host it points to.
    RecordingHost host;
    std::unique_ptr<VLWelcomeWindowController> controller;
};

// ---- The start-up check box

enum class Stored { Absent, No, Yes };

struct CheckboxCase {
    const char *name;
    Stored stored;
    bool toggle;          // the user clicks the box once
    bool checkedAtStart;  // on: the window comes back at the next start
    // The key says the opposite of the box: a box left on writes false, a box turned off writes
    // true.
    bool writtenSkip;     // "SkipWelcomeWindow" after the close
};

void PrintTo(const CheckboxCase &c, std::ostream *os)
{
    *os << c.name;
}

class WelcomeCheckbox : public WelcomeWindowTest, public ::testing::WithParamInterface<CheckboxCase>
{
};

TEST_P(WelcomeCheckbox, ReadsTheKeyWhenShownAndWritesItOnlyOnClose)
{
    const CheckboxCase &c = GetParam();
    // For Absent nothing is written at all, so the test starts from a missing key and not from a
    // stored false.
    if (c.stored != Stored::Absent)
        defaults().setBool(c.stored == Stored::Yes, VLWelcomeWindowController::SkipWelcomeWindowKey);
    make(false);
    EXPECT_EQ(ui()->suppressionCheckbox->isChecked(), c.checkedAtStart);
    if (c.toggle)
        QTest::mouseClick(ui()->suppressionCheckbox, Qt::LeftButton);
    // Nothing is written while the window is open.
    const QVariant before = defaults().objectForKey(VLWelcomeWindowController::SkipWelcomeWindowKey);
    // The click above must not have created the key: if it was missing at the start, it is still
    // missing here.
    EXPECT_EQ(before.isValid(), c.stored != Stored::Absent);
    // The host releases the controller during this call. From here on the test may use what the
    // host recorded, but not the window.
    controller->closeWindowAction();
    EXPECT_EQ(host.closes, 1);
    EXPECT_FALSE(controller);  // the host released it inside the call
    ASSERT_TRUE(host.skipWelcomeWindowWhenTold.isValid());
    EXPECT_EQ(host.skipWelcomeWindowWhenTold.toBool(), c.writtenSkip);
    // Drops the defaults held in memory, so the value read next is the one that was stored.
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(defaults().boolForKey(VLWelcomeWindowController::SkipWelcomeWindowKey), c.writtenSkip);
}

// A missing key reads as box on, and closing writes a value even when nothing was changed.
// AbsentLeftOn therefore goes from no key to a stored false, and AbsentTurnedOff from no key to
// true.
INSTANTIATE_TEST_SUITE_P(Cases, WelcomeCheckbox,
                         ::testing::Values(CheckboxCase{"AbsentLeftOn", Stored::Absent, false, true, false},
                                           CheckboxCase{"AbsentTurnedOff", Stored::Absent, true, true, true},
                                           CheckboxCase{"OffLeftOff", Stored::Yes, false, false, true},
                                           CheckboxCase{"OffTurnedOnAgain", Stored::Yes, true, false, false},
                                           CheckboxCase{"OnLeftOn", Stored::No, false, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- The download offer

struct OfferCase {
    const char *name;
    int button;
    bool suppressed;
    QList<int> reported;
    bool skipWritten;
};

void PrintTo(const OfferCase &c, std::ostream *os)
{
    *os << c.name;
}

class WelcomeOffer : public WelcomeWindowTest, public ::testing::WithParamInterface<OfferCase>
{
};

TEST_P(WelcomeOffer, ReportsDownloadNowAsThreeAndOnlyEverSetsTheSuppressionKey)
{
    const OfferCase &c = GetParam();
    ScriptedAlerts alerts;
    // Holds the answer back until answerPending(). The sheet appears in the constructor, and this
    // leaves time for make() to set the delegate that has to hear of it.
    alerts.setDeferSheets(true);
    alerts.answer(c.button, c.suppressed);
    make(true);
    // Shown before the constructor returned, as a sheet on the welcome window, still unanswered.
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shownAsSheet().first());
    const Alert &offer = alerts.shown().first();
    EXPECT_EQ(offer.messageText, QStringLiteral("Would you like to download your free Albumora Artwork & Templates now?"));
    EXPECT_EQ(offer.buttons, (QStringList{QStringLiteral("Download Now"), QStringLiteral("Later")}));
    EXPECT_TRUE(offer.showsSuppressionButton);
    EXPECT_TRUE(alerts.hasPendingSheet());

    alerts.answerPending();
    EXPECT_EQ(host.buttons, c.reported);
    const QVariant skip = defaults().objectForKey(VLWelcomeWindowController::SkipWelcomeDownloadSheetKey);
    // Without the tick the key stays absent: the sheet does not write false.
    EXPECT_EQ(skip.isValid(), c.skipWritten);
    if (c.skipWritten) {
        EXPECT_TRUE(skip.toBool());
    }
    // The window is still open and the close was not reported.
    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_EQ(host.closes, 0);
}

// The button and the box are independent. Download Now reports 3 with or without the tick, Later
// reports nothing, and the tick alone decides whether the key is written.
INSTANTIATE_TEST_SUITE_P(Cases, WelcomeOffer,
                         ::testing::Values(OfferCase{"DownloadNow", Alert::FirstButton, false, {3}, false},
                                           OfferCase{"DownloadNowSuppressed", Alert::FirstButton, true, {3}, true},
                                           OfferCase{"Later", Alert::SecondButton, false, {}, false},
                                           OfferCase{"LaterSuppressed", Alert::SecondButton, true, {}, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WelcomeWindowTest, ASuppressionKeyAlreadySetIsNeverTurnedBack)
{
    defaults().setBool(true, VLWelcomeWindowController::SkipWelcomeDownloadSheetKey);
    ScriptedAlerts alerts;
    alerts.answer(Alert::SecondButton, false);
    // Made without the offer, so that the one sheet in this test is the one asked for on the next
    // line.
    make(false);
    controller->showDownloadSheet();
    // The box was left unticked while the key was already true. Writing the state of the box as it
    // stands would have turned it back to false.
    EXPECT_TRUE(defaults().boolForKey(VLWelcomeWindowController::SkipWelcomeDownloadSheetKey));
}

// ---- Sections and buttons

TEST_F(WelcomeWindowTest, MadeWithoutTheOfferSectionOneIsTheUserGuideAndTheSeparateButtonIsHidden)
{
    ScriptedAlerts alerts;
    make(false);
    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_EQ(controller->sidebarTitle1()->text(), QStringLiteral("User Guide"));
    EXPECT_EQ(controller->sidebarBody1()->text(), QStringLiteral("Need help? Check the User Guide under the Help menu."));
    EXPECT_FALSE(ui()->sidebarButton1->icon().isNull());
    // Section 1 already stands for the user guide here, so a separate button for it would be a
    // double.
    EXPECT_TRUE(ui()->userGuideButton->isHidden());
    // The window is centred on the screen (the frame the window system adds aside).
    const QPoint centre = controller->window()->frameGeometry().center();
    // The Manhattan length adds both directions: 5 pixels across and 3 down just pass, 5 and 4 do
    // not.
    EXPECT_LE((centre - controller->window()->screen()->availableGeometry().center()).manhattanLength(), 8);
}

TEST_F(WelcomeWindowTest, EachSectionReportsItsOwnNumberAndTheUserGuideButtonFour)
{
    make(false);
    QTest::mouseClick(ui()->sidebarButton1, Qt::LeftButton);
    QTest::mouseClick(ui()->sidebarButton2, Qt::LeftButton);
    QTest::mouseClick(ui()->sidebarButton3, Qt::LeftButton);
    // Section 1 shows the user guide's text here but still reports 1. The number 4 belongs to the
    // separate user guide action.
    EXPECT_EQ(host.buttons, (QList<int>{1, 2, 3}));
    // Called directly, since its button is hidden when the window is made without the offer.
    controller->openUserGuideAction();
    EXPECT_EQ(host.buttons.last(), 4);
    EXPECT_TRUE(controller->window()->isVisible());
}

TEST_F(WelcomeWindowTest, WithoutADelegateButtonsAndTheCloseTellNobody)
{
    ScriptedAlerts alerts;
    controller = std::make_unique<VLWelcomeWindowController>(false);
    controller->section2Action();
    // Download Now with nobody to tell: the report has to be dropped without touching the missing
    // delegate.
    controller->downloadSheetDidEnd(Alert::FirstButton, false);
    controller->closeWindowAction();
    // No host released the controller, so unlike in the check box tests it can still be asked
    // about its window.
    EXPECT_FALSE(controller->window()->isVisible());
    EXPECT_FALSE(defaults().boolForKey(VLWelcomeWindowController::SkipWelcomeWindowKey));
}

TEST_F(WelcomeWindowTest, TextsComeFromTheHostsTable)
{
    QTemporaryDir folder;
    QFile table(folder.filePath(QStringLiteral("Welcome Window.strings")));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // The bytes c3 a9 are an é in UTF-8. The escape ends before the o, which is no hexadecimal
    // digit; a letter from a to f in that place would be read as part of it.
    table.write("\"User Guide\" = \"Guide de l'utilisateur\";\n\"Watch the Videos\" = \"<b>Vid\xc3\xa9os</b>\";\n");
    table.close();
    StringsTables::addSearchFolder(folder.path());
    // Tables that were already loaded would hide the new folder, so the cache is emptied before
    // the window looks up its texts.
    StringsTables::clearCache();
    make(false);
    EXPECT_EQ(controller->sidebarTitle1()->text(), QStringLiteral("Guide de l'utilisateur"));
    // A table's text is shown as it stands, never as markup.
    EXPECT_EQ(controller->sidebarTitle2()->text(), QStringLiteral("<b>Vidéos</b>"));
    // By default QLabel guesses the format and would take the b tags for rich text, so the plain
    // format has to be set explicitly.
    EXPECT_EQ(controller->sidebarTitle2()->textFormat(), Qt::PlainText);
    // A key missing from the table shows the key.
    EXPECT_EQ(controller->sidebarTitle3()->text(), QStringLiteral("Free Artwork & Templates"));
    controller.reset();
    // Empties the cache again, so that these texts do not carry over into later tests.
    StringsTables::clearCache();
}

// ---- Closing

struct CloseCase {
    const char *name;
    bool byWindowManager;
};

void PrintTo(const CloseCase &c, std::ostream *os)
{
    *os << c.name;
}

class WelcomeClose : public WelcomeWindowTest, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(WelcomeClose, WritesTheChoiceClosesAndTellsTheHostOnceWhoMayDestroyIt)
{
    make(false);
    // Waits until the window is really on screen, so that the click and the close act on a shown
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
    QTest::mouseClick(ui()->suppressionCheckbox, Qt::LeftButton);
    // A QPointer turns null when its object is destroyed, which lets the last check see that the
    // window went together with the controller.
    QPointer<QWidget> window = controller->window();
    if (GetParam().byWindowManager)
        window->close();
    else
        QTest::mouseClick(ui()->closeButton, Qt::LeftButton);
    // The close is carried out from the event loop and not inside the click, so the pending events
    // must run before anything is checked.
    eventloop::runPendingEvents();
    EXPECT_EQ(host.closes, 1);
    // The window is hidden before the host is told, so a host that destroys the controller does
    // not do so under a visible window.
    EXPECT_FALSE(host.windowVisibleWhenTold);
    EXPECT_EQ(host.skipWelcomeWindowWhenTold, QVariant(true));
    EXPECT_FALSE(controller);
    EXPECT_FALSE(window);
}

INSTANTIATE_TEST_SUITE_P(Cases, WelcomeClose,
                         ::testing::Values(CloseCase{"ByTheCloseButton", false}, CloseCase{"ByTheWindowManager", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WelcomeWindowTest, TwoCloseRequestsBeforeEitherRanCloseOnce)
{
    make(false);
    host.owned = nullptr;  // kept, so the second request finds the controller
    // Both requests are made before the event loop runs, so the second arrives while the first is
    // still pending. The host must hear of one close.
    QTest::mouseClick(ui()->closeButton, Qt::LeftButton);
    controller->window()->close();
    eventloop::runPendingEvents();
    EXPECT_EQ(host.closes, 1);
}

// ---- The movie

TEST_F(WelcomeWindowTest, WithoutAMoviePathPlayingDoesNothingAndTheButtonIsDisabled)
{
    make(false);
    EXPECT_FALSE(ui()->playMovieButton->isEnabled());
    // A disabled button does not stop a direct call, so the action has to look for the path
    // itself. It then makes no movie view and leaves the picture showing.
    controller->playMovieAction();
    EXPECT_EQ(controller->movieView(), nullptr);
    EXPECT_FALSE(ui()->welcomeImageView->isHidden());
}

TEST_F(WelcomeWindowTest, TheWelcomePictureLiesWhereTheMovieWouldPlay)
{
    make(false);
    // 864 × 540 at (0, 52) counted from the bottom of its superview.
    const QRect frame = ui()->welcomeImageView->geometry();
    EXPECT_EQ(frame.size(), QSize(864, 540));
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. In an area 592 high
    // with the picture at the top, bottom is 539 and 592 - 539 - 1 = 52.
    EXPECT_EQ(ui()->pictureArea->height() - frame.bottom() - 1, 52);
}

TEST_F(WelcomeWindowTest, TheMovieTakesThePicturesPlaceAndPlays)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Welcome.mov"));
    media_test::TakePlan plan;
    plan.frames = 6;
    ASSERT_TRUE(media_test::writeTake(path, plan).ok);
    make(false);
    // The path is set after the window is up, and setting it is what enables the button clicked
    // below.
    controller->setMoviePath(path);
    EXPECT_TRUE(ui()->playMovieButton->isEnabled());
    QTest::mouseClick(ui()->playMovieButton, Qt::LeftButton);
    VLMovieView *view = controller->movieView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), ui()->pictureArea);
    // The movie view sits in the same parent with the same geometry as the picture, so the picture
    // must be hidden for the two not to overlap.
    EXPECT_EQ(view->geometry(), ui()->welcomeImageView->geometry());
    EXPECT_TRUE(ui()->welcomeImageView->isHidden());
    EXPECT_TRUE(view->isVisibleTo(controller->window()));
    ASSERT_NE(view->movie(), nullptr);
    EXPECT_TRUE(view->player()->isPlaying());
}

TEST_F(WelcomeWindowTest, AMovieThatCannotBeOpenedLeavesAnEmptyViewAndSaysNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Welcome.mov"));
    // The file exists but holds no movie, so the failure comes from opening it and not from a
    // missing path.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a movie");
    file.close();
    ScriptedAlerts alerts;
    make(false);
    controller->setMoviePath(path);
    controller->playMovieAction();
    // The view is made and the picture hidden even though the movie fails to open. A caller must
    // therefore expect a view whose movie is null.
    ASSERT_NE(controller->movieView(), nullptr);
    EXPECT_EQ(controller->movieView()->movie(), nullptr);
    EXPECT_TRUE(ui()->welcomeImageView->isHidden());
    EXPECT_TRUE(alerts.shown().isEmpty());
}

}  // namespace
