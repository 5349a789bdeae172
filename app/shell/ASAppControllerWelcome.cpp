// The application controller's outward-facing help: the welcome window at start-up and from the
// Help menu, what its buttons open, the user guide and the support page.
#include "ASAppController.h"

#include "ASShellContext.h"
#include "ASWindowController.h"
#include "Alert.h"
#include "ImageView.h"
#include "LocalizedString.h"
#include "NamedImage.h"
#include "UserDefaults.h"
#include "VLWelcomeWindowController.h"
#include "Workspace.h"


namespace {

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

// The maker's web pages. Each is a setting: the strings table "Miscellaneous" may give another
// address for its key; the support page's key is its default address itself.
struct WebPage {
    const char *key;
    const char *defaultAddress;
};
constexpr WebPage kSupportPage{"https://support.veltrane.example/albumora", "https://support.veltrane.example/albumora"};
constexpr WebPage kVideosPage{"Albumora Videos Address", "https://www.veltrane.example/albumora/videos"};
constexpr WebPage kArtworkPage{"Albumora Artwork Address", "https://www.veltrane.example/albumora/free-artwork"};

QUrl addressOf(const WebPage &page)
{
    const QString key = QString::fromLatin1(page.key);
    const QString address = LocalizedString(key, QStringLiteral("Miscellaneous"));
    // A missing entry shows its key; for a page whose key is no address, the default stands in.
    const QUrl url(address == key ? QString::fromLatin1(page.defaultAddress) : address);
    return url;
}

}  // namespace

QUrl ASAppController::supportPageAddress() { return addressOf(kSupportPage); }
QUrl ASAppController::videosPageAddress() { return addressOf(kVideosPage); }
QUrl ASAppController::artworkPageAddress() { return addressOf(kArtworkPage); }

QString ASAppController::userGuidePath()
{
    return bundleResourcePath(QStringLiteral("Albumora.pdf"));
}

void ASAppController::myShowHelp(int tag)
{
    if (tag == SupportHelpTag) {
        Workspace::openURL(supportPageAddress());
        return;
    }
    const QString guide = userGuidePath();
    // Only the guide among the program's own installed files is handed to the desktop's viewer.
    if (guide.isEmpty() || !Workspace::openInstalledFile(guide, bundleResourceFolder())) {
        Alert alert;
        alert.messageText = LocalizedString(QStringLiteral("The user guide could not be opened."), QStringLiteral("DialogStrings"));
        alert.informativeText = guide.isEmpty()
                                    ? LocalizedString(QStringLiteral("It is not installed with this copy of the program."), QStringLiteral("DialogStrings"))
                                    : LocalizedString(QStringLiteral("No program on this computer opens PDF documents."), QStringLiteral("DialogStrings"));
        alert.runModal(m_windowController ? m_windowController->window() : nullptr);
    }
}

bool ASAppController::openWelcomeWindowAction(QObject *sender)
{
    const bool offer = !sender && !defaults().boolForKey(VLWelcomeWindowController::SkipWelcomeDownloadSheetKey);
    if (VLWelcomeWindowController *previous = m_welcomeWindowController.data()) {
        previous->setDelegate(nullptr);
        previous->window()->hide();
        previous->deleteLater();
    }
    auto *welcome = new VLWelcomeWindowController(offer, this);
    m_welcomeWindowController = welcome;
    welcome->setDelegate(this);
    welcome->welcomeImageView()->setImage(NamedImage::image(QStringLiteral("AOWelcome")));
    welcome->sidebarImageView2()->setImage(NamedImage::image(QStringLiteral("AOWelcome1")));
    welcome->sidebarImageView3()->setImage(NamedImage::image(QStringLiteral("AOWelcome2")));
    // No welcome movie is shipped yet: the path stays empty and the window keeps its picture.
    welcome->setMoviePath(bundleResourcePath(QStringLiteral("Welcome.mov")));
    return true;
}

VLWelcomeWindowController *ASAppController::welcomeWindowController() const
{
    return m_welcomeWindowController.data();
}

void ASAppController::welcomeWindowButtonClicked(VLWelcomeWindowController *, int button)
{
    switch (button) {
    case 1:
    case 4:
        myShowHelp(0);
        break;
    case 2:
        Workspace::openURL(videosPageAddress());
        break;
    case 3:
        Workspace::openURL(artworkPageAddress());
        break;
    default:
        break;
    }
}

void ASAppController::welcomeWindowDidClose(VLWelcomeWindowController *controller)
{
    if (controller && controller == m_welcomeWindowController.data()) {
        m_welcomeWindowController = nullptr;
        controller->deleteLater();
    }
    // Only the window of the launch holds it up; one opened from the menu changes nothing else.
    if (!m_applicationDidFinishLaunching && m_state == Welcome)
        applicationDidFinishLaunching();
}
