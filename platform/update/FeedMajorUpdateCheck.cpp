/*
 * Offers the feed's major entry, or its main entry when there is none, by handing the shared
 * updater a callback that compares versions and picks one of its static alerts.
 */
#include "FeedMajorUpdateCheck.h"

#include "FeedSoftwareUpdater.h"

FeedMajorUpdateCheck::FeedMajorUpdateCheck(FeedSoftwareUpdater *updater) : m_updater(updater)
{
}

bool FeedMajorUpdateCheck::isConfigured() const
{
    return m_updater && m_updater->isConfigured();
}

void FeedMajorUpdateCheck::checkForUpdateUsingVersion(const QString &version)
{
    // The flags and version are copied because the answer may come long after this call returns;
    // the callback holds no pointer to this check, which may be gone by then.
    const bool tellIfUpToDate = this->tellIfUpToDate();
    const bool displayErrors = this->displayErrors();
    auto answer = [version, tellIfUpToDate, displayErrors](const FeedSoftwareUpdater::Result &result) {
        if (!result.feed) {
            if (displayErrors)
                FeedSoftwareUpdater::tellFailure(result.error);
            return;
        }
        const UpdateFeedEntry &entry = result.feed->major ? *result.feed->major : result.feed->current;
        if (compareVersions(entry.version, version) > 0)
            FeedSoftwareUpdater::offerUpdate(entry, version);
        else if (tellIfUpToDate)
            FeedSoftwareUpdater::tellUpToDate(version);
    };
    if (!m_updater) {
        if (displayErrors)
            FeedSoftwareUpdater::tellFailure(QStringLiteral("no update feed is set up"));
        return;
    }
    m_updater->fetchUnlessRecent(answer);
}
