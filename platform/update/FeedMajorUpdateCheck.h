#pragma once
// The maker's offer of a new major version, read from the same update feed as the updater: the
// feed's "major" entry, or its main entry when it has none. When that entry is newer than the
// version asked about, the user sees it with its notes and a button that opens its download page;
// nothing is downloaded or run. Up to date, it says so only when told to (setTellIfUpToDate); a
// feed that cannot be had is reported only when told to (setDisplayErrors).
//
// It uses the updater's answer while it is recent, else asks the updater to read the feed.
#include "MajorUpdateCheck.h"

#include <QPointer>

class FeedSoftwareUpdater;

class FeedMajorUpdateCheck : public MajorUpdateCheck
{
public:
    // Not owned; a check whose updater has gone finds nothing.
    explicit FeedMajorUpdateCheck(FeedSoftwareUpdater *updater);

    bool isConfigured() const override;
    void checkForUpdateUsingVersion(const QString &version) override;

private:
    QPointer<FeedSoftwareUpdater> m_updater;
};
