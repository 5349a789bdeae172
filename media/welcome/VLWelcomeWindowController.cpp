#include "VLWelcomeWindowController.h"

#include "Alert.h"
#include "ImageView.h"
#include "LocalizedString.h"
#include "UserDefaults.h"
#include "VLEditableMovie.h"
#include "VLEditableMovieSource.h"
#include "VLMediaEnvironment.h"
#include "VLMoviePlayer.h"
#include "VLMovieView.h"
#include "VLQTKit.h"
#include "VLQtAudioOutput.h"
#include "VLWelcomeWindow.h"
#include "VLWelcomeWindowDelegate.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

const QString VLWelcomeWindowController::SkipWelcomeWindowKey = QStringLiteral("SkipWelcomeWindow");
const QString VLWelcomeWindowController::SkipWelcomeDownloadSheetKey = QStringLiteral("SkipWelcomeDownloadSheet");

namespace {
QString welcomeString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("Welcome Window"));
}

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}
}  // namespace

VLWelcomeWindowController::VLWelcomeWindowController(bool showDownloadSheet, QObject *parent)
    : QObject(parent), m_window(std::make_unique<VLWelcomeWindow>()), m_showDownloadSheet(showDownloadSheet)
{
    VLQTKit::initializeResources();
    VLWelcomeWindow *w = m_window.get();
    connect(w->sidebarButton1, &QPushButton::clicked, this, [this] { section1Action(); });
    connect(w->sidebarButton2, &QPushButton::clicked, this, [this] { section2Action(); });
    connect(w->sidebarButton3, &QPushButton::clicked, this, [this] { section3Action(); });
    connect(w->userGuideButton, &QPushButton::clicked, this, [this] { openUserGuideAction(); });
    connect(w->playMovieButton, &QPushButton::clicked, this, [this] { playMovieAction(); });
    // Queued: the delegate may destroy the controller, and with it the window and the button, when
    // told of the close; that must not happen inside the button's own signal or the window's event.
    connect(w->closeButton, &QPushButton::clicked, this, [this] { closeWindowAction(); }, Qt::QueuedConnection);
    connect(w, &VLWelcomeWindow::closeRequested, this, [this] { closeWindowAction(); }, Qt::QueuedConnection);
    w->playMovieButton->setEnabled(false);
    // showWindow: loads the window, then shows it.
    windowDidLoad();
    w->show();
    w->raise();
    w->activateWindow();
}

VLWelcomeWindowController::~VLWelcomeWindowController()
{
    // The movie view goes with the window it lies in; the sound output after it.
    m_window.reset();
}

void VLWelcomeWindowController::windowDidLoad()
{
    VLWelcomeWindow *w = m_window.get();
    w->suppressionCheckbox->setChecked(!defaults().boolForKey(SkipWelcomeWindowKey));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = w->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        w->move(frame.topLeft());
    }
    if (m_showDownloadSheet)
        showDownloadSheet();
    // Section 1 becomes the user guide, so the separate button would only repeat it.
    w->sidebarTitle1->setText(welcomeString("User Guide"));
    w->sidebarBody1->setText(welcomeString("Need help? Check the User Guide under the Help menu."));
    // The framework's own picture, not one of the host's that might share its name.
    w->sidebarButton1->setIcon(QIcon(QPixmap::fromImage(QImage(QStringLiteral(":/VLQTKit/images/WelcomeUserGuide.png")))));
    w->userGuideButton->hide();
}

QWidget *VLWelcomeWindowController::window() const
{
    return m_window.get();
}

ImageView *VLWelcomeWindowController::welcomeImageView() const { return m_window->welcomeImageView; }
QLabel *VLWelcomeWindowController::sidebarTitle1() const { return m_window->sidebarTitle1; }
QLabel *VLWelcomeWindowController::sidebarBody1() const { return m_window->sidebarBody1; }
ImageView *VLWelcomeWindowController::sidebarImageView2() const { return m_window->sidebarImageView2; }
QLabel *VLWelcomeWindowController::sidebarTitle2() const { return m_window->sidebarTitle2; }
QLabel *VLWelcomeWindowController::sidebarBody2() const { return m_window->sidebarBody2; }
ImageView *VLWelcomeWindowController::sidebarImageView3() const { return m_window->sidebarImageView3; }
QLabel *VLWelcomeWindowController::sidebarTitle3() const { return m_window->sidebarTitle3; }
QLabel *VLWelcomeWindowController::sidebarBody3() const { return m_window->sidebarBody3; }

VLMovieView *VLWelcomeWindowController::movieView() const
{
    return m_movieView.data();
}

void VLWelcomeWindowController::setMoviePath(const QString &path)
{
    m_moviePath = path;
    m_window->playMovieButton->setEnabled(!m_moviePath.isEmpty());
}

void VLWelcomeWindowController::report(int button)
{
    if (m_delegate)
        m_delegate->welcomeWindowButtonClicked(this, button);
}

void VLWelcomeWindowController::section1Action() { report(1); }
void VLWelcomeWindowController::section2Action() { report(2); }
void VLWelcomeWindowController::section3Action() { report(3); }
void VLWelcomeWindowController::openUserGuideAction() { report(4); }

void VLWelcomeWindowController::playMovieAction()
{
    if (m_moviePath.isEmpty())
        return;
    VLWelcomeWindow *w = m_window.get();
    if (!m_movieView) {
        m_movieView = new VLMovieView(w->pictureArea, VLMediaEnvironment::current().clock);
        m_movieView->setGeometry(VLWelcomeWindow::movieFrame());
        if (!m_audioOutput)
            m_audioOutput = std::make_unique<VLQtAudioOutput>();
        m_movieView->player()->setAudioOutput(m_audioOutput.get());
    }
    m_movieView->show();
    w->welcomeImageView->hide();
    w->userGuideButton->hide();
    // A file that cannot be opened leaves the view empty in the picture's place; nothing is said.
    if (std::shared_ptr<VLEditableMovie> movie = VLEditableMovie::movieWithFile(m_moviePath))
        m_movieView->setMovie(std::make_shared<VLEditableMovieSource>(std::move(movie)));
    m_movieView->player()->play();
    m_movieView->setFocus(Qt::OtherFocusReason);
}

void VLWelcomeWindowController::closeWindowAction()
{
    if (m_closed)
        return;  // a second request queued before the first ran
    m_closed = true;
    defaults().setBool(!m_window->suppressionCheckbox->isChecked(), SkipWelcomeWindowKey);
    if (m_movieView)
        m_movieView->player()->stop();
    m_window->setCloseAllowed(true);
    m_window->close();
    // The last act: the delegate may destroy this controller.
    if (VLWelcomeWindowDelegate *delegate = m_delegate)
        delegate->welcomeWindowDidClose(this);
}

void VLWelcomeWindowController::showDownloadSheet()
{
    Alert alert;
    alert.style = Alert::Informational;
    alert.messageText = welcomeString("Would you like to download your free Albumora Artwork & Templates now?");
    alert.informativeText = welcomeString(
        "Be sure to follow ALL of the instructions on the download web page to learn how to import your new Artwork & "
        "Templates into Albumora.");
    alert.buttons = {welcomeString("Download Now"), welcomeString("Later")};
    alert.showsSuppressionButton = true;
    QPointer<VLWelcomeWindowController> self(this);
    alert.beginSheet(m_window.get(), [self](Alert::Answer answer) {
        if (self)
            self->downloadSheetDidEnd(answer.button, answer.suppressed);
    });
}

void VLWelcomeWindowController::downloadSheetDidEnd(int button, bool suppressed)
{
    if (button == Alert::FirstButton)
        report(DownloadNowButton);
    // Written whatever the button, and only ever as YES; the delegate may have destroyed the
    // controller by now, so nothing of it is touched.
    if (suppressed)
        defaults().setBool(true, SkipWelcomeDownloadSheetKey);
}
