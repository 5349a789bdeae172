// The update feed and the updater that reads it, against a server on 127.0.0.1 that the test
// starts: what the feed must look like, how versions compare, which addresses are looked up at all,
// that every bad answer ends as "no newer version" (and is told only to a check the user asked
// for), what the request carries, and the offers the user sees.
#include "Alert.h"
#include "EventLoop.h"
#include "FeedMajorUpdateCheck.h"
#include "FeedSoftwareUpdater.h"
#include "LoopbackFeedServer.h"
#include "RunLoop.h"
#include "UpdateFeed.h"
#include "Workspace.h"

#include <QHostInfo>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// ---- The feed

TEST(UpdateFeed, ReadsAWellFormedFeedWithAndWithoutItsMajorEntry)
{
    const auto plain = UpdateFeed::parse(R"({"version": "3.1.2", "releaseNotes": "Fixes.", "downloadPage": "https://example.test/get", "later": 1})");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->current.version, QStringLiteral("3.1.2"));
    EXPECT_EQ(plain->current.releaseNotes, QStringLiteral("Fixes."));
    EXPECT_EQ(plain->current.downloadPage, QUrl(QStringLiteral("https://example.test/get")));
    EXPECT_FALSE(plain->major);
    const auto withMajor = UpdateFeed::parse(
        R"({"version": "3.1.2", "downloadPage": "https://example.test/get", "major": {"version": "4.0", "downloadPage": "https://example.test/four"}})");
    ASSERT_TRUE(withMajor);
    ASSERT_TRUE(withMajor->major);
    EXPECT_EQ(withMajor->major->version, QStringLiteral("4.0"));
    EXPECT_TRUE(withMajor->current.releaseNotes.isEmpty());
}

TEST(UpdateFeed, RefusesWholeAFeedThatBreaksItsForm)
{
    const QByteArray tooLarge = R"({"version": "3.1.2", "downloadPage": "https://example.test/get", "releaseNotes": ")"
                                + QByteArray(UpdateFeed::MaxBytes, 'a') + "\"}";
    const struct {
        const char *name;
        QByteArray body;
    } cases[] = {
        {"not JSON", "<html>moved</html>"},
        {"two documents", R"({"version": "3.1.2", "downloadPage": "https://example.test/get"} {})"},
        {"an array", R"([{"version": "3.1.2", "downloadPage": "https://example.test/get"}])"},
        {"no version", R"({"downloadPage": "https://example.test/get"})"},
        {"a version of words", R"({"version": "3.x", "downloadPage": "https://example.test/get"})"},
        {"a version as a number", R"({"version": 3.1, "downloadPage": "https://example.test/get"})"},
        {"five version parts", R"({"version": "1.2.3.4.5", "downloadPage": "https://example.test/get"})"},
        {"a page over plain http", R"({"version": "3.1.2", "downloadPage": "http://example.test/get"})"},
        {"a page that is a script", R"({"version": "3.1.2", "downloadPage": "javascript:alert"})"},
        {"notes that are not text", R"({"version": "3.1.2", "downloadPage": "https://example.test/get", "releaseNotes": 7})"},
        {"a major entry that is not an object", R"({"version": "3.1.2", "downloadPage": "https://example.test/get", "major": "4.0"})"},
        {"a major entry without a page", R"({"version": "3.1.2", "downloadPage": "https://example.test/get", "major": {"version": "4.0"}})"},
        {"larger than the limit", tooLarge},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(UpdateFeed::parse(c.body, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(UpdateFeed, VersionsCompareByTheirNumericParts)
{
    const struct {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"3.1.2", "3.0.5", 1}, {"4.0", "3.9", 1},  {"3.10", "3.9", 1}, {"4", "4.0", 0},
        {"3.0.5", "3.0.5", 0}, {"2.9.9", "3", -1}, {"", "1", -1},      {"1", "garbage", 1},
    };
    for (const auto &c : cases) {
        const int result = compareVersions(QLatin1String(c.a), QLatin1String(c.b));
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " against " << c.b;
    }
}

TEST(FeedSoftwareUpdater, LooksUpOnlyHttpsAddressesAndPlainHttpOnlyOnThisComputersTestAddress)
{
    const struct {
        const char *address;
        bool allowed;
    } cases[] = {
        {"https://updates.example.test/albumora.json", true}, {"http://127.0.0.1:8080/feed", true},
        {"http://updates.example.test/feed", false},           {"http://localhost/feed", false},
        {"ftp://updates.example.test/feed", false},            {"file:///etc/passwd", false},
        {"https://user:secret@updates.example.test/", false},  {"", false},
    };
    for (const auto &c : cases) {
        FeedSoftwareUpdater updater(QUrl(QLatin1String(c.address)), QStringLiteral("3.0.5"));
        EXPECT_EQ(updater.isConfigured(), c.allowed) << c.address;
    }
}

// ---- Against the loopback server

class RecordingDelegate : public SoftwareUpdaterDelegate
{
public:
    void updaterDidFindValidUpdate(const QString &version) override { answers.append(version); }
    void updaterDidNotFindUpdate() override { answers.append(QStringLiteral("none")); }
    QStringList answers;
};

const QByteArray kNewerFeed =
    R"({"version": "3.1.2", "releaseNotes": "<b>Faster</b> pages.", "downloadPage": "https://example.test/get",
        "major": {"version": "4.0", "releaseNotes": "All new.", "downloadPage": "https://example.test/four"}})";

class FeedUpdaterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        Workspace::setURLOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override { Workspace::setURLOpener({}); }

    std::unique_ptr<FeedSoftwareUpdater> updater(const QByteArray &path, const char *ownVersion = "3.0.5")
    {
        auto made = std::make_unique<FeedSoftwareUpdater>(server.url(QString::fromLatin1(path)), QLatin1String(ownVersion));
        made->setDelegate(&delegate);
        return made;
    }
    // Asks for the update information and waits for the answer.
    QStringList answersOf(FeedSoftwareUpdater &feed)
    {
        feed.checkForUpdateInformation();
        EXPECT_TRUE(eventloop::runEventsUntil([this] { return !delegate.answers.isEmpty(); }));
        return delegate.answers;
    }

    RunLoop::ManualClock clock;
    LoopbackFeedServer server;
    RecordingDelegate delegate;
    QList<QUrl> opened;
};

TEST_F(FeedUpdaterTest, ANewerVersionIsReportedAndTheSameOrAnOlderOneIsNot)
{
    const struct {
        const char *own;
        const char *answer;
    } cases[] = {{"3.0.5", "3.1.2"}, {"3.1.2", "none"}, {"3.2", "none"}};
    server.respond("/feed", {200, kNewerFeed});
    for (const auto &c : cases) {
        delegate.answers.clear();
        auto feed = updater("/feed", c.own);
        EXPECT_EQ(answersOf(*feed), QStringList{QLatin1String(c.answer)}) << c.own;
    }
}

TEST_F(FeedUpdaterTest, EveryBadAnswerEndsAsNoUpdateAndIsToldOnlyToTheInteractiveCheck)
{
    LoopbackFeedServer::Response tooLongUnannounced{200, QByteArray(UpdateFeed::MaxBytes + 10, ' ') + kNewerFeed};
    tooLongUnannounced.withLength = false;
    LoopbackFeedServer::Response slow;
    slow.silent = true;
    LoopbackFeedServer::Response toPlainHttp{302, {}, {{"Location", server.url(QStringLiteral("/feed")).toEncoded()}}};
    server.respond("/feed", {200, kNewerFeed});
    const struct {
        const char *name;
        LoopbackFeedServer::Response response;
        int clockMs;  // how far the clock moves while waiting
    } cases[] = {
        {"malformed", {200, "{\"version\": \"3.1.2\","}, 0},
        {"too large, announced", {200, QByteArray(UpdateFeed::MaxBytes + 1, ' ')}, 0},
        {"too large, unannounced", tooLongUnannounced, 0},
        {"not found", {404, kNewerFeed}, 0},
        {"redirected to plain http", toPlainHttp, 0},
        {"slow", slow, FeedSoftwareUpdater::DefaultTimeoutMs + 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.respond("/bad", c.response);
        delegate.answers.clear();
        auto feed = updater("/bad");
        feed->checkForUpdateInformation();
        if (c.clockMs) {
            ASSERT_TRUE(eventloop::runEventsUntil([this] { return !server.requests().isEmpty(); }));
            eventloop::advanceClock(c.clockMs);
        }
        ASSERT_TRUE(eventloop::runEventsUntil([this] { return !delegate.answers.isEmpty(); }));
        EXPECT_EQ(delegate.answers, QStringList{QStringLiteral("none")});
        ASSERT_TRUE(feed->lastResult());
        EXPECT_FALSE(feed->lastResult()->feed);
        {
            ScriptedAlerts alerts;
            feed->checkForUpdatesInBackground();
            if (c.clockMs)
                eventloop::advanceClock(c.clockMs);
            eventloop::runEventsUntil([] { return false; }, 300);
            EXPECT_TRUE(alerts.shown().isEmpty());
        }
        {
            ScriptedAlerts alerts;
            feed->checkForUpdates();
            if (c.clockMs) {
                eventloop::runEventsUntil([] { return false; }, 200);
                eventloop::advanceClock(c.clockMs);
            }
            ASSERT_TRUE(eventloop::runEventsUntil([&alerts] { return !alerts.shown().isEmpty(); }));
            EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("The update information could not be read."));
            EXPECT_TRUE(alerts.shown().first().plainText);
        }
        EXPECT_TRUE(opened.isEmpty());
    }
    // The plain-http target of the redirect was never asked for.
    for (const LoopbackFeedServer::Request &request : server.requests())
        EXPECT_EQ(request.target, QByteArray("/bad"));
}

TEST_F(FeedUpdaterTest, TheRequestSaysNothingAboutTheUserAndKeepsNoCookie)
{
    server.respond("/feed", {200, kNewerFeed, {{"Set-Cookie", "visitor=42; Path=/"}}});
    auto feed = updater("/feed");
    answersOf(*feed);
    delegate.answers.clear();
    answersOf(*feed);
    ASSERT_EQ(server.requests().size(), 2);
    const QByteArrayList allowed{"host",       "connection",    "accept", "accept-encoding", "accept-language",
                                 "user-agent", "cache-control", "pragma"};
    const QByteArray user = qgetenv("USER").toLower();
    const QByteArray machine = QHostInfo::localHostName().toUtf8().toLower();
    for (const LoopbackFeedServer::Request &request : server.requests()) {
        EXPECT_EQ(request.method, QByteArray("GET"));
        EXPECT_EQ(request.target, QByteArray("/feed"));  // no query
        for (const auto &[name, value] : request.headers) {
            EXPECT_TRUE(allowed.contains(name)) << name.constData() << ": " << value.constData();
            if (user.size() > 2) {
                EXPECT_FALSE(value.toLower().contains(user)) << name.constData();
            }
            if (machine.size() > 2) {
                EXPECT_FALSE(value.toLower().contains(machine)) << name.constData();
            }
        }
        EXPECT_EQ(request.header("user-agent"), QByteArray("Albumora"));
        EXPECT_EQ(request.header("accept-language"), QByteArray("en"));
        EXPECT_EQ(request.header("accept-encoding"), QByteArray("identity"));
        EXPECT_TRUE(request.header("cookie").isEmpty());
    }
}

TEST_F(FeedUpdaterTest, TheInteractiveCheckOffersTheNewerVersionWithItsNotesAsPlainText)
{
    server.respond("/feed", {200, kNewerFeed});
    const struct {
        const char *name;
        int answer;
        bool opens;
    } cases[] = {{"open the page", Alert::FirstButton, true}, {"later", Alert::SecondButton, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        auto feed = updater("/feed");
        ScriptedAlerts alerts;
        alerts.answer(c.answer);
        feed->checkForUpdates();
        ASSERT_TRUE(eventloop::runEventsUntil([&alerts] { return !alerts.shown().isEmpty(); }));
        const Alert &offer = alerts.shown().first();
        EXPECT_TRUE(offer.messageText.contains(QStringLiteral("3.1.2")));
        EXPECT_TRUE(offer.informativeText.contains(QStringLiteral("<b>Faster</b> pages.")));
        EXPECT_TRUE(offer.plainText);
        EXPECT_EQ(opened, c.opens ? QList<QUrl>{QUrl(QStringLiteral("https://example.test/get"))} : QList<QUrl>{});
    }
}

TEST_F(FeedUpdaterTest, UpToDateTheInteractiveCheckSaysSoAndTheBackgroundOneSaysNothing)
{
    server.respond("/feed", {200, kNewerFeed});
    auto feed = updater("/feed", "3.1.2");
    {
        ScriptedAlerts alerts;
        feed->checkForUpdates();
        ASSERT_TRUE(eventloop::runEventsUntil([&alerts] { return !alerts.shown().isEmpty(); }));
        EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("You have the newest version."));
    }
    ScriptedAlerts alerts;
    feed->checkForUpdatesInBackground();
    eventloop::runEventsUntil([] { return false; }, 300);
    EXPECT_TRUE(alerts.shown().isEmpty());
    // The background check that follows the interactive one shows its answer, not a second reading.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(FeedUpdaterTest, TheMajorCheckOffersTheFeedsMajorEntryOrItsMainOne)
{
    const QByteArray withoutMajor = R"({"version": "4.1", "downloadPage": "https://example.test/main"})";
    server.respond("/with", {200, kNewerFeed});
    server.respond("/without", {200, withoutMajor});
    const struct {
        const char *name;
        const char *path;
        const char *own;
        bool tellIfUpToDate;
        const char *message;  // empty: nothing shown
        const char *page;
    } cases[] = {
        {"the major entry", "/with", "3.9", false, "4.0", "https://example.test/four"},
        {"the main entry", "/without", "3.9", false, "4.1", "https://example.test/main"},
        {"up to date, told", "/with", "4.0", true, "You have the newest version.", ""},
        {"up to date, silent", "/with", "4.0", false, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        auto feed = updater(c.path, c.own);
        FeedMajorUpdateCheck check(feed.get());
        check.setTellIfUpToDate(c.tellIfUpToDate);
        ScriptedAlerts alerts;
        check.checkForUpdateUsingVersion(QLatin1String(c.own));
        ASSERT_TRUE(eventloop::runEventsUntil([&feed] { return feed->lastResult().has_value(); }));
        eventloop::runPendingEvents();
        eventloop::runPendingEvents();
        if (!*c.message) {
            EXPECT_TRUE(alerts.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_TRUE(alerts.shown().first().messageText.contains(QLatin1String(c.message)));
        if (*c.page) {
            EXPECT_EQ(opened, QList<QUrl>{QUrl(QLatin1String(c.page))});
        }
    }
}

TEST_F(FeedUpdaterTest, TheMajorCheckReportsAFailureOnlyWhenToldTo)
{
    for (const bool display : {false, true}) {
        SCOPED_TRACE(display ? "displayed" : "silent");
        auto feed = updater("/missing");
        FeedMajorUpdateCheck check(feed.get());
        check.setDisplayErrors(display);
        ScriptedAlerts alerts;
        check.checkForUpdateUsingVersion(QStringLiteral("3.9"));
        ASSERT_TRUE(eventloop::runEventsUntil([&feed] { return feed->lastResult().has_value(); }));
        EXPECT_EQ(alerts.shown().size(), display ? 1 : 0);
    }
}

TEST(Alert, PlainTextShowsBothTextsAsTheyStand)
{
    QWidget window;
    window.show();
    Alert alert;
    alert.plainText = true;
    alert.messageText = QStringLiteral("<b>new</b>");
    alert.informativeText = QStringLiteral("<img src=x>");
    alert.beginSheet(&window, [](Alert::Answer) {});
    auto *box = window.findChild<QMessageBox *>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    auto *informative = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(informative, nullptr);
    EXPECT_EQ(informative->textFormat(), Qt::PlainText);
    box->reject();
    eventloop::runPendingEvents();
}

}  // namespace
