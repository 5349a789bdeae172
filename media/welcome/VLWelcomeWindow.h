#pragma once
// The welcome window's interface, built in code with its controls as typed outlets: the welcome
// picture at the left above a strip with the start-up check box and the movie and user-guide
// buttons, and a sidebar of three sections at the right with the close button at its foot.
//
// The welcome picture lies 864 × 540 points at (0, 52) of its superview counted from the bottom
// left, which is where a movie takes its place (movieFrame()). The window closes only when its
// controller allows it: a close asked by the window manager is refused and reported as
// closeRequested(), so that it goes the same way as the close button.
#include <QWidget>

class ImageView;
class QCheckBox;
class QLabel;
class QPushButton;

class VLWelcomeWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PictureWidth = 864;
    static constexpr int PictureHeight = 540;
    static constexpr int StripHeight = 52;
    static constexpr int SidebarWidth = 300;

    VLWelcomeWindow();

    // The superview of the welcome picture, and the movie's frame in it (y down, as widgets count).
    QWidget *pictureArea = nullptr;
    static QRect movieFrame();

    ImageView *welcomeImageView = nullptr;
    QCheckBox *suppressionCheckbox = nullptr;
    QPushButton *playMovieButton = nullptr;
    QPushButton *userGuideButton = nullptr;
    QPushButton *closeButton = nullptr;

    QPushButton *sidebarButton1 = nullptr;
    QLabel *sidebarTitle1 = nullptr;
    QLabel *sidebarBody1 = nullptr;
    ImageView *sidebarImageView2 = nullptr;
    QLabel *sidebarTitle2 = nullptr;
    QLabel *sidebarBody2 = nullptr;
    QPushButton *sidebarButton2 = nullptr;
    ImageView *sidebarImageView3 = nullptr;
    QLabel *sidebarTitle3 = nullptr;
    QLabel *sidebarBody3 = nullptr;
    QPushButton *sidebarButton3 = nullptr;

    void setCloseAllowed(bool allowed) { m_closeAllowed = allowed; }

signals:
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closeAllowed = false;
};
