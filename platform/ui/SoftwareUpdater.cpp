/*
 * Provides the process-wide updater and answers update checks without contacting any feed. A
 * silent check reports no update to the delegate, while the other check tells the user in a modal
 * alert.
 */
#include "SoftwareUpdater.h"

#include "Alert.h"

const QString SoftwareUpdater::WillRestartNotification = QStringLiteral("SoftwareUpdaterWillRestartNotification");

namespace {
std::unique_ptr<SoftwareUpdater> &installed()
{
    static std::unique_ptr<SoftwareUpdater> updater;
    return updater;
}
}  // namespace

SoftwareUpdater &SoftwareUpdater::shared()
{
    static SoftwareUpdater unconfigured;
    // Passing null to setShared brings this fallback back. Replacing the updater destroys the old
    // one, so references from earlier calls must not be kept.
    return installed() ? *installed() : unconfigured;
}

void SoftwareUpdater::setShared(std::unique_ptr<SoftwareUpdater> updater)
{
    installed() = std::move(updater);
}

void SoftwareUpdater::checkForUpdateInformation()
{
    // Without a feed there is nothing to look at: no newer version.
    if (SoftwareUpdaterDelegate *delegate = m_delegate)
        delegate->updaterDidNotFindUpdate();
}

void SoftwareUpdater::checkForUpdates()
{
    Alert alert;
    alert.style = Alert::Informational;
    alert.messageText = QStringLiteral("Updates are not set up for this copy.");
    alert.informativeText = QStringLiteral("No update source was given to this installation, so there is nothing to check.");
    alert.runModal();
}
