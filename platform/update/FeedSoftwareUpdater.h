#pragma once
// The updater that looks at an update feed (UpdateFeed) over HTTPS. It only reads: nothing is
// downloaded but the feed and nothing is run; a newer version is shown to the user with its notes
// and a button that opens its download page in the browser, where the user takes it from there.
//
// What a request may do, since the feed address and whatever answers it are outside the program:
// - the address is https, or plain http to 127.0.0.1 only (a test's own server); anything else
//   leaves the updater unconfigured, and nothing is looked up;
// - a redirect is followed only to an https address, at most three times;
// - the answer must come within the timeout (on the run loop's clock), be status 200 and at most
//   UpdateFeed::MaxBytes long, refused as soon as it grows past that;
// - the request says nothing about the user: no cookies are sent or kept, no cache, no query, and
//   fixed headers (a plain user agent, English, no compression) in place of the ones that would
//   tell the locale or the library version.
// Every failure ends as "no newer version"; only the interactive check tells the user why.
//
// The information check always reads the feed; the interactive and background checks that follow
// it show its answer while it is recent. Main thread only; one request at a time (a fetch asked for
// while one runs gets its answer).
#include "RunLoop.h"
#include "SoftwareUpdater.h"
#include "UpdateFeed.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

class FeedSoftwareUpdater : public QObject, public SoftwareUpdater
{
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 15000;
    static constexpr int MaxRedirects = 3;

    // ownVersion: the program's version, which the feed's is compared with.
    FeedSoftwareUpdater(const QUrl &feedAddress, const QString &ownVersion, QObject *parent = nullptr);
    ~FeedSoftwareUpdater() override;

    static bool isAllowedFeedAddress(const QUrl &address);

    QUrl feedAddress() const { return m_feedAddress; }
    QString ownVersion() const { return m_ownVersion; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    bool isConfigured() const override;
    void checkForUpdateInformation() override;
    void checkForUpdates() override;
    void checkForUpdatesInBackground() override;

    struct Result {
        std::optional<UpdateFeed> feed;  // none: the feed could not be had
        QString error;
    };
    // Reads the feed; done runs from the event loop (or at once when unconfigured).
    void fetch(std::function<void(const Result &)> done);
    // The outcome of the last fetch that ended, if any.
    const std::optional<Result> &lastResult() const { return m_lastResult; }
    // The last outcome while it is recent (RecentResultMs): the user interface that follows an
    // information check shows that answer instead of reading the feed a second time.
    static constexpr int RecentResultMs = 60000;
    std::optional<Result> recentResult() const;
    // Reads the feed unless a recent outcome can answer at once.
    void fetchUnlessRecent(std::function<void(const Result &)> done);

    // The user interface of the checks: the offer of a newer entry (its notes shown as plain text,
    // a button that opens its download page), "up to date", and the failure.
    static void offerUpdate(const UpdateFeedEntry &entry, const QString &ownVersion);
    static void tellUpToDate(const QString &ownVersion);
    static void tellFailure(const QString &reason);

private:
    void start();
    void fail(const QString &reason);
    void finished();

    QUrl m_feedAddress;
    QString m_ownVersion;
    int m_timeoutMs = DefaultTimeoutMs;
    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    QString m_failure;
    RunLoop::Timer m_timeout;
    QList<std::function<void(const Result &)>> m_waiting;
    std::optional<Result> m_lastResult;
    QElapsedTimer m_lastResultAge;
};
