// The program's update policy with the real feed updater, against a feed served on 127.0.0.1 by the
// test: the first start's question and its three answers, the period, the menu command's offers for
// a minor and a major version, bad feeds, and what the program's requests carry.
#include "AlbumoraResources.h"
#include "Alert.h"
#include "FeedSoftwareUpdater.h"
#include "LoopbackFeedServer.h"
#include "MajorUpdateCheck.h"
#include "RealWindowFixture.h"
#include "SoftwareUpdater.h"
#include "Workspace.h"

#include <QMenuBar>

namespace {

// The same store the program reads at launch, so values set here before launch() steer it, and
// values read afterwards show what it saved.
UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

const QByteArray kMinorFeed = R"({"version": "3.1.2", "releaseNotes": "Faster pages.", "downloadPage": "https://example.test/get"})";
// The version is the same inside and outside the "major" part, but the download pages differ, so
// the page that is opened reveals which part the offer came from.
const QByteArray kMajorFeed = R"({"version": "4.0", "releaseNotes": "Minor notes.", "downloadPage": "https://example.test/get",
                                  "major": {"version": "4.0", "releaseNotes": "All new.", "downloadPage": "https://example.test/four"}})";
constexpr double kDay = 86400.0;
// A fixed time in seconds, 8,640,000, late enough that a check made seven days earlier still has a
// positive time, distinct from the 0.0 of no check so far.
constexpr double kNow = 100 * kDay;
// The updater's own interface follows its answer after this long.
constexpr int kInterfaceDelayMs = 100;

// Runs the program against a local feed server with a fixed clock and a recorder in place of the
// opener of web pages. A test sets the response and the preferences first, then launches, since
// both can matter during the start.
class UpdateFeedWindowTest : public RealWindowTest
{
protected:
    void SetUp() override
    {
        initAlbumoraResources();
        RealWindowTest::SetUp();
        // The server has to be listening before its address is asked for on the next line.
        ASSERT_TRUE(server.listen());
        ASAppController::setUpdateFeedAddress(server.url(QStringLiteral("/feed")).toString());
        ASAppController::setClock([] { return kNow; });
        m_version = QCoreApplication::applicationVersion();
        // Records the address and reports success, so no browser starts. The function holds this
        // fixture, which is why TearDown has to replace it.
        Workspace::setURLOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    // The program quits before the shared updater and major check are dropped. Those two, the
    // opener and the application version belong to the whole process and would otherwise reach
    // into the next test.
    void TearDown() override
    {
        quit();
        SoftwareUpdater::setShared(nullptr);
        MajorUpdateCheck::setSharedInstance(nullptr);
        Workspace::setURLOpener({});
        QCoreApplication::setApplicationVersion(m_version);
        RealWindowTest::TearDown();
    }
    // Sets up a start that is not the first, so the question about updates is not asked. The
    // frequency is in days, with 0 for no automatic checks; lastChecked is in seconds on the clock
    // set in SetUp. Call it before launch().
    void laterLaunch(int frequency, double lastChecked)
    {
        defaults().setBool(false, QStringLiteral("New Preferences"));
        defaults().setInteger(frequency, QStringLiteral("Update Frequency"));
        defaults().setDouble(lastChecked, QStringLiteral("Last Checked For Updates"));
    }
    void checkFromTheMenu()
    {
        for (QAction *top : window()->menuBar()->actions())
            if (QMenu *menu = top->menu())
                for (QAction *item : menu->actions())
                    if (item->objectName() == QLatin1String("checkForAppUpdates:")) {
                        // The menu is not really opened, so the signal is sent by hand to let
                        // anything that updates the items on opening run before the enabled state
                        // is read.
                        emit menu->aboutToShow();
                        ASSERT_TRUE(item->isEnabled());
                        item->trigger();
                        return;
                    }
        FAIL() << "no Check for Updates item";
    }
    // Waits for the request and the answer, then for the interface that follows it.
    void settle(const ScriptedAlerts &alerts, qsizetype requests)
    {
        // requests is the server's total so far, not the number of new ones, so callers pass the
        // count taken beforehand plus one. A failed assertion here ends this helper but not the
        // test that called it.
        ASSERT_TRUE(eventloop::runEventsUntil([this, requests] { return server.requests().size() >= requests; }));
        // The result is ignored on purpose: an alert may also come after the clock is moved on,
        // and the caller checks for it.
        eventloop::runEventsUntil([&alerts] { return !alerts.shown().isEmpty(); }, 1500);
        advanceClock(kInterfaceDelayMs);
    }

    LoopbackFeedServer server;
    QList<QUrl> opened;
    QString m_version;
};

// Each answer starts from a blank set of preferences. "Later" keeps a daily check and stores no
// time, "never" stores a frequency of 0, and "check now" makes one request and stores the current
// time.
TEST_F(UpdateFeedWindowTest, WithAFeedTheFirstStartAsksAndEachAnswerDoesWhatItSays)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("3.0.5"));
    server.respond("/feed", {200, kMinorFeed});
    const struct {
        const char *name;
        int answer;
        int requests;
        qint64 frequency;
        double lastChecked;
    } cases[] = {
        {"later", Alert::ThirdButton, 0, 1, 0.0},
        {"never", Alert::SecondButton, 0, 0, 0.0},
        {"check now", Alert::FirstButton, 1, 1, kNow},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without these keys the next launch counts as a first start again, in spite of what the
        // round before it saved.
        for (const char *key : {"New Preferences", "Update Frequency", "Last Checked For Updates", "Second Launch"})
            defaults().removeObjectForKey(QLatin1String(key));
        const qsizetype before = server.requests().size();
        ScriptedAlerts alerts;
        // Queued before launch() because the question comes up during the start.
        alerts.answer(c.answer);
        alerts.answer(Alert::SecondButton);  // the offer that may follow: "Later"
        launch();
        ASSERT_GE(alerts.shown().size(), 1);
        EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("Do you want to check for an updated version?"));
        if (c.requests) {
            ASSERT_TRUE(eventloop::runEventsUntil([&] { return alerts.shown().size() == 2; }));
        } else {
            // The condition can't become true, so this waits the full 300 ms and gives an unwanted
            // request time to arrive before the count is taken.
            eventloop::runEventsUntil([] { return false; }, 300);
        }
        EXPECT_EQ(server.requests().size() - before, c.requests);
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("Update Frequency")), c.frequency);
        // An exact comparison works because the clock stands still at kNow.
        EXPECT_EQ(defaults().doubleForKey(QStringLiteral("Last Checked For Updates")), c.lastChecked);
        EXPECT_FALSE(defaults().boolForKey(QStringLiteral("New Preferences")));
        if (c.requests) {
            // The automatic check speaks only of the newer version.
            EXPECT_TRUE(alerts.shown().at(1).messageText.contains(QStringLiteral("3.1.2")));
        }
        quit();
        SoftwareUpdater::setShared(nullptr);
        MajorUpdateCheck::setSharedInstance(nullptr);
    }
}

// The period must be exceeded, not just reached. With kNow at 8,640,000, a last check at 8,035,200
// is exactly 604,800 seconds old and makes no request; one at 8,035,199 makes one.
TEST_F(UpdateFeedWindowTest, ACheckDueAfterSevenDaysIsNotMadeAtSevenDaysToTheSecond)
{
    server.respond("/feed", {200, kMinorFeed});
    for (const double ago : {7 * kDay, 7 * kDay + 1}) {
        SCOPED_TRACE(ago);
        const qsizetype before = server.requests().size();
        laterLaunch(7, kNow - ago);
        ScriptedAlerts alerts;
        alerts.answer(Alert::SecondButton);  // the offer of the newer version: "Later"
        launch();
        // Ends early when a request comes and otherwise waits the full 500 ms; the comparison
        // below decides, so the result is not needed.
        eventloop::runEventsUntil([this, before] { return server.requests().size() > before; }, 500);
        EXPECT_EQ(server.requests().size() - before, ago > 7 * kDay ? 1 : 0);
        quit();
        SoftwareUpdater::setShared(nullptr);
    }
}

TEST_F(UpdateFeedWindowTest, FromTheMenuAMinorVersionIsOfferedByTheUpdaterAndAMajorOneByTheMakersCheck)
{
    const struct {
        const char *name;
        const char *own;
        QByteArray feed;
        const char *offered;
        const char *page;
    } cases[] = {
        {"3.1.2 on 3.0.5", "3.0.5", kMinorFeed, "3.1.2", "https://example.test/get"},
        {"4.0 on 3.9", "3.9", kMajorFeed, "4.0", "https://example.test/four"},
    };
    // Frequency 0 keeps the launch from checking by itself, so the request counted below is the
    // menu command's.
    laterLaunch(0, 0.0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QCoreApplication::setApplicationVersion(QLatin1String(c.own));
        server.respond("/feed", {200, c.feed});
        opened.clear();
        launch();
        ScriptedAlerts alerts;
        alerts.answer(Alert::FirstButton);  // "Open Download Page"
        const qsizetype before = server.requests().size();
        checkFromTheMenu();
        settle(alerts, before + 1);
        // settle() tolerates a missing alert, so it is required here before first() is called on
        // the list.
        ASSERT_TRUE(eventloop::runEventsUntil([&alerts] { return !alerts.shown().isEmpty(); }));
        const Alert &offer = alerts.shown().first();
        EXPECT_TRUE(offer.messageText.contains(QLatin1String(c.offered))) << offer.messageText.toStdString();
        EXPECT_TRUE(offer.plainText);
        // Exactly one page may be opened. For 4.0 it must be the one ending in /four, from the
        // "major" part, not the ordinary /get page.
        EXPECT_EQ(opened, QList<QUrl>{QUrl(QLatin1String(c.page))});
        quit();
        SoftwareUpdater::setShared(nullptr);
        MajorUpdateCheck::setSharedInstance(nullptr);
    }
}

// All three feeds must lead to the same message for someone who used the menu, and to silence for
// a check without a sender.
TEST_F(UpdateFeedWindowTest, ABadFeedIsToldToTheMenuCommandAndNeverOpensOrDownloadsAnything)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("3.0.5"));
    const struct {
        const char *name;
        // The 404 response carries a valid feed, so its status alone must cause the refusal. The
        // large one is a single byte over the limit.
        LoopbackFeedServer::Response response;
    } cases[] = {
        {"malformed", {200, "{\"version\": "}},
        {"not found", {404, kMinorFeed}},
        {"too large", {200, QByteArray(UpdateFeed::MaxBytes + 1, ' ')}},
    };
    laterLaunch(0, 0.0);
    launch();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.respond("/feed", c.response);
        ScriptedAlerts alerts;
        const qsizetype before = server.requests().size();
        checkFromTheMenu();
        ASSERT_TRUE(eventloop::runEventsUntil([this, before] { return server.requests().size() > before; }));
        // The interactive check reads the feed again after the answer.
        ASSERT_TRUE(eventloop::runEventsUntil([&alerts] { return !alerts.shown().isEmpty(); }));
        EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("The update information could not be read."));
        {
            ScriptedAlerts silent;
            // The same failing feed, but with no menu item as sender, which makes it a background
            // check. The waits after it give a wrongly shown alert time to appear.
            m_app->checkForAppUpdates(nullptr);
            eventloop::runEventsUntil([] { return false; }, 300);
            advanceClock(kInterfaceDelayMs);
            EXPECT_TRUE(silent.shown().isEmpty());
        }
    }
    EXPECT_TRUE(opened.isEmpty());
    // Only the feed was ever asked for, with nothing of the user in the request.
    const QByteArray person = defaults().stringForKey(QStringLiteral("My Person ID")).toUtf8();
    // The server's list was not cleared, so this covers the requests of all the cases, silent
    // checks included.
    for (const LoopbackFeedServer::Request &request : server.requests()) {
        EXPECT_EQ(request.target, QByteArray("/feed"));
        EXPECT_TRUE(request.header("cookie").isEmpty());
        for (const auto &header : request.headers) {
            // An empty array counts as contained in any other, so without this guard the check
            // would fail whenever no ID is stored.
            if (!person.isEmpty()) {
                EXPECT_FALSE(header.second.contains(person));
            }
        }
    }
}

}  // namespace
