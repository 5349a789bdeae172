#pragma once
// The software-update service the program's update policy talks to. The process has one that is not
// configured unless a packager or a test installs another: it looks nowhere, every request ends as
// "no newer version" at once, and it never downloads or runs anything. A configured updater reports a
// newer version to the delegate and shows its own interface only when asked to.
//
// Requests answer on the main thread, later or at once; the delegate relation lasts until the first
// answer, as the policy drops it there.
#include <QObject>
#include <QString>

#include <memory>

class SoftwareUpdaterDelegate
{
public:
    virtual ~SoftwareUpdaterDelegate() = default;
    // A newer version, named by its version string ("3.1.2").
    virtual void updaterDidFindValidUpdate(const QString &version) = 0;
    virtual void updaterDidNotFindUpdate() = 0;
};

class SoftwareUpdater
{
public:
    // Posted before the updater restarts the program into a new version (object: the updater).
    static const QString WillRestartNotification;  // "SoftwareUpdaterWillRestartNotification"

    virtual ~SoftwareUpdater() = default;

    // The process's updater: the one installed, else one that is not configured.
    static SoftwareUpdater &shared();
    // Installs an updater for the process (tests, packagers); null puts the unconfigured one back.
    static void setShared(std::unique_ptr<SoftwareUpdater> updater);

    virtual bool isConfigured() const { return false; }
    SoftwareUpdaterDelegate *delegate() const { return m_delegate; }
    void setDelegate(SoftwareUpdaterDelegate *delegate) { m_delegate = delegate; }

    // Asks for the update information only; the answer goes to the delegate.
    virtual void checkForUpdateInformation();
    // The package's own checks, which show their result to the user (interactive) or only when
    // there is something to show (background). Not configured, the interactive one says so and the
    // background one does nothing.
    virtual void checkForUpdates();
    virtual void checkForUpdatesInBackground() {}

private:
    SoftwareUpdaterDelegate *m_delegate = nullptr;
};
