/*
 * Reads the update feed with a single network request and hands the outcome to every callback
 * waiting for it. A check queues its callback through fetch() or fetchUnlessRecent(); start()
 * sends the request, and a refused redirect, an oversized body or the timeout goes through fail(),
 * which aborts the reply. Good or bad, a sent request ends in finished(), which builds the Result,
 * remembers it with its age and empties the queue. m_reply doubles as the mark that a request is
 * running, so it is cleared before callbacks run.
 */
#include "FeedSoftwareUpdater.h"

#include "Alert.h"
#include "Workspace.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// Keeps no cookie and gives none, whatever a server sets.
class RefusingCookieJar : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

bool isLoopbackTestAddress(const QUrl &address)
{
    // Compares the literal host only: "localhost" does not match, so plain http to it is refused.
    // The port is not looked at.
    return address.host() == QLatin1String("127.0.0.1");
}

QString programName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("This program") : name;
}

}  // namespace

FeedSoftwareUpdater::FeedSoftwareUpdater(const QUrl &feedAddress, const QString &ownVersion, QObject *parent)
    : QObject(parent), m_feedAddress(feedAddress), m_ownVersion(ownVersion), m_manager(new QNetworkAccessManager(this))
{
    m_manager->setCookieJar(new RefusingCookieJar(m_manager));
    // A test's server on this computer is reached directly, not through a proxy the desktop names.
    if (isLoopbackTestAddress(feedAddress))
        m_manager->setProxy(QNetworkProxy::NoProxy);
    m_timeout.setSingleShot(true);
    // A timeout with no request running does nothing, since fail() returns when m_reply is null.
    connect(&m_timeout, &RunLoop::Timer::timeout, this, [this] { fail(QStringLiteral("the feed did not answer in time")); });
}

FeedSoftwareUpdater::~FeedSoftwareUpdater()
{
    // abort() emits finished at once, so the reply is disconnected first; otherwise finished()
    // would run callbacks on an updater being destroyed. Callbacks still waiting are dropped
    // without an answer.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool FeedSoftwareUpdater::isAllowedFeedAddress(const QUrl &address)
{
    if (!address.isValid() || address.host().isEmpty() || !address.userInfo().isEmpty())
        return false;
    const QString scheme = address.scheme();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopbackTestAddress(address));
}

bool FeedSoftwareUpdater::isConfigured() const
{
    return isAllowedFeedAddress(m_feedAddress);
}

void FeedSoftwareUpdater::fetch(std::function<void(const Result &)> done)
{
    // Queued before the check for a running request, so that a late caller shares its answer.
    m_waiting.append(std::move(done));
    if (m_reply)
        return;  // answered with the request already running
    if (!isConfigured()) {
        Result result;
        result.error = QStringLiteral("no update feed is set up");
        m_lastResult = result;
        m_lastResultAge.start();
        // The queue is taken out before the loop because a callback may call fetch() again, which
        // would otherwise change the list being walked. On this path the callbacks run before
        // fetch() returns.
        const auto waiting = std::exchange(m_waiting, {});
        for (const auto &callback : waiting)
            if (callback)
                callback(result);
        return;
    }
    start();
}

std::optional<FeedSoftwareUpdater::Result> FeedSoftwareUpdater::recentResult() const
{
    // Failures count as recent too: a feed that failed 30 seconds ago is reported as failed again
    // without a new request. An age of exactly 60000 ms is still recent.
    if (!m_lastResult || !m_lastResultAge.isValid() || m_lastResultAge.elapsed() > RecentResultMs)
        return std::nullopt;
    return m_lastResult;
}

void FeedSoftwareUpdater::fetchUnlessRecent(std::function<void(const Result &)> done)
{
    // A running request goes before a remembered outcome, because its answer will be newer.
    if (m_reply) {
        fetch(std::move(done));  // answered with the request already running
        return;
    }
    if (const std::optional<Result> recent = recentResult()) {
        // From the event loop, as a fetch answers.
        RunLoop::perform(this, [done = std::move(done), result = *recent] {
            if (done)
                done(result);
        });
        return;
    }
    fetch(std::move(done));
}

void FeedSoftwareUpdater::start()
{
    m_body.clear();
    // finished() leaves the last reason in place, and a stale one here would make the next good
    // answer count as a failure.
    m_failure.clear();
    QNetworkRequest request(m_feedAddress);
    // With this policy each redirect waits until redirectAllowed is emitted, which the redirected
    // handler below does only for https targets.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Fixed values: left out, the library would send the desktop's languages and its own name and
    // version, and would ask for compressed answers that it then inflates past any size check.
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Albumora"));
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Accept-Language", "en");
    request.setRawHeader("Accept-Encoding", "identity");

    QNetworkReply *reply = m_manager->get(request);
    m_reply = reply;
    // A relative target is resolved first so that it has a scheme and host to check. Plain http is
    // refused here even for the loopback test server.
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl &target) {
        const QUrl resolved = reply->url().resolved(target);
        if (resolved.scheme() == QLatin1String("https") && !resolved.host().isEmpty())
            emit reply->redirectAllowed();
        else
            fail(QStringLiteral("the feed was redirected to an address that is not https"));
    });
    // A declared length over the limit ends the request before the body is read; a missing length
    // is left to the readyRead handler.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > UpdateFeed::MaxBytes)
            fail(QStringLiteral("the feed is larger than %1 bytes").arg(UpdateFeed::MaxBytes));
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // Read as it comes, so a body without a length is refused once it grows too long.
        m_body += reply->read(UpdateFeed::MaxBytes + 1 - m_body.size());
        if (m_body.size() > UpdateFeed::MaxBytes)
            fail(QStringLiteral("the feed is larger than %1 bytes").arg(UpdateFeed::MaxBytes));
    });
    connect(reply, &QNetworkReply::finished, this, [this] { finished(); });
    // Started once per request, so the limit covers redirects and the whole body together. A
    // changed setTimeout() value counts from the next request.
    m_timeout.start(m_timeoutMs);
}

void FeedSoftwareUpdater::fail(const QString &reason)
{
    if (!m_reply)
        return;
    // The first reason is kept, and it must be set before abort(): finished() runs inside that
    // call and would otherwise report the library's text for a cancelled request.
    if (m_failure.isEmpty())
        m_failure = reason;
    m_reply->abort();  // ends in finished()
}

void FeedSoftwareUpdater::finished()
{
    QNetworkReply *reply = m_reply.data();
    if (!reply)
        return;
    // Cleared before the callbacks run, so that one calling fetch() starts a new request instead
    // of queueing behind this ended one. The reply is deleted later because this runs inside its
    // own signal.
    m_reply = nullptr;
    m_timeout.stop();
    reply->deleteLater();
    Result result;
    if (m_failure.isEmpty() && reply->error() == QNetworkReply::NoError) {
        // Takes what arrived since the last readyRead, under the same cap. A body one byte over is
        // refused by UpdateFeed::parse().
        m_body += reply->read(UpdateFeed::MaxBytes + 1 - m_body.size());
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Looks at the address that finally answered, after any redirects, not the one asked for.
        if (reply->url().scheme() != QLatin1String("https") && !isLoopbackTestAddress(reply->url()))
            m_failure = QStringLiteral("the feed was answered from an address that is not https");
        else if (status != 200)
            m_failure = QStringLiteral("the feed answered with status %1").arg(status);
        else
            result.feed = UpdateFeed::parse(m_body, &m_failure);
    } else if (m_failure.isEmpty()) {
        m_failure = reply->errorString();
    }
    // Keeps the rule callers rely on: a Result without a feed has a reason to show.
    if (!result.feed)
        result.error = m_failure.isEmpty() ? QStringLiteral("the feed could not be read") : m_failure;
    m_body.clear();
    // Stored before the callbacks run, so recentResult() already gives this outcome inside them.
    m_lastResult = result;
    m_lastResultAge.start();
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &callback : waiting)
        if (callback)
            callback(result);
}

void FeedSoftwareUpdater::checkForUpdateInformation()
{
    // Callbacks run one after another, and an earlier one may have destroyed the updater; the
    // guarded pointer is then null.
    QPointer<FeedSoftwareUpdater> self(this);
    fetch([self](const Result &result) {
        if (!self)
            return;
        // The delegate is looked up when the answer comes, so one set or removed meanwhile is
        // respected. A failed fetch reaches it as "not found", without the reason.
        SoftwareUpdaterDelegate *delegate = self->delegate();
        if (!delegate)
            return;
        if (result.feed && compareVersions(result.feed->current.version, self->m_ownVersion) > 0)
            delegate->updaterDidFindValidUpdate(result.feed->current.version);
        else
            delegate->updaterDidNotFindUpdate();
    });
}

void FeedSoftwareUpdater::checkForUpdates()
{
    // Looks only at the feed's main entry; a "major" entry is left to FeedMajorUpdateCheck.
    QPointer<FeedSoftwareUpdater> self(this);
    fetchUnlessRecent([self](const Result &result) {
        if (!self)
            return;
        if (!result.feed)
            tellFailure(result.error);
        else if (compareVersions(result.feed->current.version, self->m_ownVersion) > 0)
            offerUpdate(result.feed->current, self->m_ownVersion);
        else
            tellUpToDate(self->m_ownVersion);
    });
}

void FeedSoftwareUpdater::checkForUpdatesInBackground()
{
    QPointer<FeedSoftwareUpdater> self(this);
    fetchUnlessRecent([self](const Result &result) {
        // A check the user did not ask for speaks only of a newer version.
        if (self && result.feed && compareVersions(result.feed->current.version, self->m_ownVersion) > 0)
            offerUpdate(result.feed->current, self->m_ownVersion);
    });
}

// Static, so that FeedMajorUpdateCheck can show the same alert with the version it was asked
// about.
void FeedSoftwareUpdater::offerUpdate(const UpdateFeedEntry &entry, const QString &ownVersion)
{
    Alert alert;
    alert.style = Alert::Informational;
    alert.plainText = true;  // the notes come from the feed
    alert.messageText = QStringLiteral("%1 %2 is available.").arg(programName(), entry.version);
    alert.informativeText = QStringLiteral("You have version %1.").arg(ownVersion);
    if (!entry.releaseNotes.isEmpty())
        alert.informativeText += QStringLiteral("\n\n") + entry.releaseNotes;
    // The order matters: the page opens only when the answer is FirstButton, and any other answer
    // leaves things as they are.
    alert.buttons = {QStringLiteral("Open Download Page"), QStringLiteral("Later")};
    if (alert.runModal().button == Alert::FirstButton)
        Workspace::openURL(entry.downloadPage);
}

void FeedSoftwareUpdater::tellUpToDate(const QString &ownVersion)
{
    Alert alert;
    alert.style = Alert::Informational;
    alert.messageText = QStringLiteral("You have the newest version.");
    alert.informativeText = QStringLiteral("%1 %2 is the newest version available.").arg(programName(), ownVersion);
    alert.runModal();
}

void FeedSoftwareUpdater::tellFailure(const QString &reason)
{
    Alert alert;
    alert.style = Alert::Warning;
    alert.plainText = true;
    alert.messageText = QStringLiteral("The update information could not be read.");
    // Turns a reason into a sentence: "no update feed is set up" becomes "No update feed is set
    // up." The empty case is kept apart because at(0) needs a character.
    alert.informativeText = reason.isEmpty() ? QString() : reason.at(0).toUpper() + reason.mid(1) + QLatin1Char('.');
    alert.runModal();
}
