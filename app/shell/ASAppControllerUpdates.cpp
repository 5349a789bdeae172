// The application controller's software-update policy: the first launch's question, the periodic
// check, the menu command, and what happens with the updater's answer.
#include "ASAppController.h"

#include "ASShellContext.h"
#include "ASWindowController.h"
#include "Alert.h"
#include "FeedMajorUpdateCheck.h"
#include "FeedSoftwareUpdater.h"
#include "LocalizedString.h"
#include "MajorUpdateCheck.h"
#include "RunLoop.h"
#include "SoftwareUpdater.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QWidget>

namespace {
UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

QString dialogString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("DialogStrings"));
}

// These strings are the stored keys, so changing one cuts the program off from values saved under
// the old spelling.
const QString kNewPreferences = QStringLiteral("New Preferences");
const QString kSecondLaunch = QStringLiteral("Second Launch");
const QString kUpdateFrequency = QStringLiteral("Update Frequency");
const QString kLastChecked = QStringLiteral("Last Checked For Updates");
constexpr double kSecondsPerDay = 86400.0;
// The package's own interface follows its answer after a short pause, as the policy asks.
constexpr int kInterfaceDelayMs = 100;

}  // namespace

// Returns seconds since the start of 2001 in UTC, so 2 January 2001 at midnight gives 86400.0. A
// clock set through setClock must count on the same scale, because the policy stores this value
// and later subtracts it.
double ASAppController::currentTime()
{
    if (const Clock &clock = ASShellContext::current().clock)
        return clock();
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return double(reference.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
}

// An empty clock brings system time back, since currentTime tests it before calling.
void ASAppController::setClock(Clock clockFunction)
{
    ASShellContext::current().clock = std::move(clockFunction);
}

// Text after the leading digits is ignored: "10.4.2" gives 10 and "3b2.1" gives 3. With no digits,
// or a number too large for int, toInt fails and the result is 0.
int ASAppController::majorVersion(const QString &version)
{
    // The leading integer of the text before the first ".", as intValue reads it.
    const QString head = version.section(QLatin1Char('.'), 0, 0).trimmed();
    qsizetype end = 0;
    if (end < head.size() && (head.at(end) == QLatin1Char('-') || head.at(end) == QLatin1Char('+')))
        ++end;
    while (end < head.size() && head.at(end).isDigit())
        ++end;
    bool ok = false;
    const int value = head.left(end).toInt(&ok);
    return ok ? value : 0;
}

QString ASAppController::bundleVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(ALBUMORA_VERSION) : version;
}

QString ASAppController::updateFeedAddress()
{
    const QString &chosen = ASShellContext::current().updateFeedAddress;
    return chosen.isEmpty() ? QStringLiteral(ALBUMORA_UPDATE_FEED) : chosen;
}

void ASAppController::setUpdateFeedAddress(const QString &address)
{
    ASShellContext::current().updateFeedAddress = address;
}

// Returns true only when this call installed both the updater and the major-version check that
// relies on it.
bool ASAppController::installFeedUpdater()
{
    const QString address = updateFeedAddress();
    // An updater a packager or a test installed stays; without an address nothing is looked up.
    if (address.isEmpty() || SoftwareUpdater::shared().isConfigured())
        return false;
    // Strict parsing leaves a malformed address invalid instead of repairing it.
    const QUrl url(address, QUrl::StrictMode);
    if (!FeedSoftwareUpdater::isAllowedFeedAddress(url)) {
        qWarning("The update feed address is not an https address; updates are not looked for.");
        return false;
    }
    auto updater = std::make_unique<FeedSoftwareUpdater>(url, bundleVersion());
    // The plain pointer is taken before the move, which leaves the unique_ptr null. It carries no
    // ownership; the updater itself is handed to setShared.
    FeedSoftwareUpdater *feed = updater.get();
    SoftwareUpdater::setShared(std::move(updater));
    MajorUpdateCheck::setSharedInstance(std::make_unique<FeedMajorUpdateCheck>(feed));
    return true;
}

// One call either handles the first launch or considers the periodic check, never both.
void ASAppController::runUpdatePolicy()
{
    SoftwareUpdater &updater = SoftwareUpdater::shared();
    if (defaults().boolForKey(kNewPreferences)) {
        defaults().setBool(true, kSecondLaunch);
        // Without a configured updater there is nothing the question could switch on.
        if (updater.isConfigured()) {
            Alert alert;
            alert.messageText = dialogString("Do you want to check for an updated version?");
            alert.informativeText = dialogString(
                "To ensure that you are using the latest version, this software can automatically check for updates. You "
                "can change the update setting in the Preferences window.\r\rNo personal information will be transmitted.");
            alert.buttons = {dialogString("Check Now"), dialogString("Never Check"), dialogString("Later")};
            const int answer = alert.runModal(m_windowController ? m_windowController->window() : nullptr).button;
            // "Check Now" passes no sender, so it runs as an automatic check. "Later" matches
            // neither branch and leaves the frequency and last-check time as they were.
            if (answer == Alert::FirstButton) {
                checkForAppUpdates(nullptr);
                defaults().setDouble(currentTime(), kLastChecked);
            } else if (answer == Alert::SecondButton) {
                defaults().setInteger(0, kUpdateFrequency);
            }
        }
        // Cleared whatever the answer, and also when no updater was configured, so the next call
        // goes on to the periodic check.
        defaults().setBool(false, kNewPreferences);
        return;
    }
    if (!updater.isConfigured())
        return;
    const int frequency = defaults().integerForKey(kUpdateFrequency);
    const double now = currentTime();
    // The frequency is in days and zero or less turns checking off. With 7, more than 604800
    // seconds must have passed; exactly 604800 is not enough.
    if (frequency > 0 && now - defaults().doubleForKey(kLastChecked) > frequency * kSecondsPerDay) {
        checkForAppUpdates(nullptr);
        // Records the start of the check, not its success, so a check that finds nothing still
        // waits out the full interval.
        defaults().setDouble(now, kLastChecked);
    }
}

// A null sender marks the check as automatic. The flag is kept in a member because the updater's
// answer arrives in the delegate methods, which choose between visible and quiet behaviour by it.
void ASAppController::checkForAppUpdates(QObject *sender)
{
    m_manualUpdateCheck = sender != nullptr;
    SoftwareUpdater &updater = SoftwareUpdater::shared();
    updater.setDelegate(this);
    updater.checkForUpdateInformation();
}

void ASAppController::updaterDidFindValidUpdate(const QString &version)
{
    SoftwareUpdater &updater = SoftwareUpdater::shared();
    if (m_windowController && m_windowController->window()) {
        m_windowController->window()->raise();
        m_windowController->window()->activateWindow();
    }
    // Detached before any follow-up, so the package's own check does not report back here and
    // start another round.
    updater.setDelegate(nullptr);
    // Only leading numbers count: from 2.9, version 3.0 takes this branch, while 2.10 compares 2
    // with 2 and goes to the package.
    if (majorVersion(version) > majorVersion(bundleVersion())) {
        // A new major version is offered by the maker's own check, not installed by the package.
        MajorUpdateCheck &check = MajorUpdateCheck::sharedInstance();
        check.setTellIfUpToDate(m_manualUpdateCheck);
        check.setDisplayErrors(m_manualUpdateCheck);
        check.setLoadInBackground(!m_manualUpdateCheck);
        check.checkForUpdateUsingVersion(bundleVersion());
        return;
    }
    // Copied by value so that another check started during the delay cannot change how this one
    // continues.
    const bool manual = m_manualUpdateCheck;
    RunLoop::performAfterDelay(this, [manual] {
        if (manual)
            SoftwareUpdater::shared().checkForUpdates();
        else
            SoftwareUpdater::shared().checkForUpdatesInBackground();
    }, kInterfaceDelayMs);
}

void ASAppController::updaterDidNotFindUpdate()
{
    SoftwareUpdater::shared().setDelegate(nullptr);
    // The package's interactive check tells the user; an automatic check ends without a word.
    if (m_manualUpdateCheck)
        RunLoop::performAfterDelay(this, [] { SoftwareUpdater::shared().checkForUpdates(); }, kInterfaceDelayMs);
}
