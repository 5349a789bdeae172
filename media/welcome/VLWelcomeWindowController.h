#pragma once
// The welcome window: a large picture that can give way to a movie, a sidebar of three sections, a
// check box that decides whether the window comes back at the next start, and a close button; on
// request an offer to download the free artwork, as a sheet over the window.
//
// - The constructor shows the window, and the offer when asked for, before it returns. The offer
//   is window-modal and does not block, so the host sets the delegate, the pictures and the movie
//   path afterwards, and the offer's answer reaches the delegate set by then.
// - Once shown, section 1 is the user-guide section ("User Guide", the framework's picture) and the
//   separate user-guide button is hidden. The buttons report numbers (VLWelcomeWindowDelegate);
//   the controller decides nothing about what they open.
// - "SkipWelcomeWindow" sets the check box when the window loads and is written when it closes,
//   only then: YES when the box is off. "SkipWelcomeDownloadSheet" is written only as YES, when the
//   offer's suppression box was ticked.
// - Texts are looked up in the host's "Welcome Window" strings table; a missing entry shows its key.
// - Closing, from the close button or the window manager alike, writes the choice, closes the
//   window and then tells the delegate, as the controller's last act. The controller is not reused.
//
// Main thread only.
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class ImageView;
class QLabel;
class QWidget;
class VLAudioOutput;
class VLMovieView;
class VLWelcomeWindow;
class VLWelcomeWindowDelegate;

class VLWelcomeWindowController : public QObject
{
    Q_OBJECT
public:
    // The preference keys; neither has a registered default, so an absent key reads NO.
    static const QString SkipWelcomeWindowKey;        // "SkipWelcomeWindow"
    static const QString SkipWelcomeDownloadSheetKey;  // "SkipWelcomeDownloadSheet"
    static constexpr int DownloadNowButton = 3;

    // Loads the window and shows it at once, with the download offer over it when asked for.
    explicit VLWelcomeWindowController(bool showDownloadSheet, QObject *parent = nullptr);
    ~VLWelcomeWindowController() override;

    QWidget *window() const;
    VLWelcomeWindow *interface() const { return m_window.get(); }

    ImageView *welcomeImageView() const;
    QLabel *sidebarTitle1() const;
    QLabel *sidebarBody1() const;
    ImageView *sidebarImageView2() const;
    QLabel *sidebarTitle2() const;
    QLabel *sidebarBody2() const;
    ImageView *sidebarImageView3() const;
    QLabel *sidebarTitle3() const;
    QLabel *sidebarBody3() const;

    // Not owned.
    VLWelcomeWindowDelegate *delegate() const { return m_delegate; }
    void setDelegate(VLWelcomeWindowDelegate *delegate) { m_delegate = delegate; }
    // The movie played in place of the picture; empty when there is none, and then the movie
    // button is disabled and playing does nothing.
    QString moviePath() const { return m_moviePath; }
    void setMoviePath(const QString &path);
    // Null until the movie was first played.
    VLMovieView *movieView() const;

    // The window's actions.
    void section1Action();
    void section2Action();
    void section3Action();
    void openUserGuideAction();
    void playMovieAction();
    void closeWindowAction();

    void showDownloadSheet();
    // The offer's answer: the first button is "Download Now".
    void downloadSheetDidEnd(int button, bool suppressed);

private:
    void windowDidLoad();
    void report(int button);

    std::unique_ptr<VLWelcomeWindow> m_window;
    VLWelcomeWindowDelegate *m_delegate = nullptr;
    QString m_moviePath;
    QPointer<VLMovieView> m_movieView;
    std::unique_ptr<VLAudioOutput> m_audioOutput;
    bool m_showDownloadSheet = false;
    bool m_closed = false;
};
