#pragma once
// The parts of the interface "Recorder" that its controller drives, by the names the controller
// knows them by: the display's views, the time bar and meter, the buttons, and the three settings
// panels with their controls. Made and owned by VLRecorderView.
class QWidget;
class ImageButton;
class QCheckBox;
class QComboBox;
class QSlider;
class QToolButton;
class QPushButton;
class VLMovieView;
class VLRecorderAudioMeter;
class VLRecorderImageView;
class VLRecorderPreview;
class VLRecorderTimeBar;

struct VLRecorderOutlets {
    VLMovieView *movieView = nullptr;
    VLRecorderPreview *previewView = nullptr;
    VLRecorderImageView *imageView = nullptr;
    VLRecorderTimeBar *timeBar = nullptr;
    VLRecorderAudioMeter *audioMeterView = nullptr;
    ImageButton *recordButton = nullptr;
    QToolButton *trimPopup = nullptr;
    QPushButton *settingsButton = nullptr;

    QWidget *videoSettingsView = nullptr;
    QWidget *audioSettingsView = nullptr;
    QWidget *pictureSettingsView = nullptr;

    // The help buttons beside the compression pop-ups (tags 1, 2, 3) and the windows they open.
    QToolButton *videoCodecHelpButton = nullptr;
    QToolButton *videoAudioCodecHelpButton = nullptr;
    QToolButton *audioCodecHelpButton = nullptr;
    QWidget *videoCodecHelpWindow = nullptr;
    QWidget *videoAudioCodecHelpWindow = nullptr;
    QWidget *audioCodecHelpWindow = nullptr;

    QComboBox *videoDevicePopupInVideo = nullptr;
    QComboBox *audioDevicePopupInVideo = nullptr;
    QComboBox *videoCodecPopup = nullptr;
    QComboBox *videoAudioCodecPopup = nullptr;
    QSlider *volumeSliderInVideo = nullptr;
    QCheckBox *audioMeterButtonInVideo = nullptr;
    QCheckBox *countdownButtonInVideo = nullptr;

    QComboBox *audioDevicePopupInAudio = nullptr;
    QComboBox *audioCodecPopup = nullptr;
    QSlider *volumeSliderInAudio = nullptr;
    QCheckBox *audioMeterButtonInAudio = nullptr;
    QCheckBox *countdownButtonInAudio = nullptr;

    QComboBox *videoDevicePopupInPicture = nullptr;
    QComboBox *imageFormatPopup = nullptr;
    QSlider *jpegSlider = nullptr;
    QWidget *jpegSliderView = nullptr;
    QCheckBox *countdownButtonInPicture = nullptr;
};
