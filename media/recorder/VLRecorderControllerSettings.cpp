// VLRecorderController: applying the compression settings, the settings panel's controls, showing
// and hiding the panel, and the compression help windows.
#include "VLRecorderController.h"

#include "LocalizedString.h"
#include "UserDefaults.h"
#include "VLCaptureConnection.h"
#include "VLCaptureMovieFileOutput.h"
#include "VLFrameAnimation.h"
#include "VLRecorderAudioMeter.h"
#include "VLRecorderCodecs.h"
#include "VLRecorderView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace {

QString text(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("AV Recorder"));
}

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

// Selects by an item's tag, not by its position. A tag that no item has leaves the popup as it
// was, and the blocked signals keep a loaded value from looking like a new choice.
void selectTag(QComboBox *popup, int tag)
{
    const int index = VLRecorderView::indexOfTag(popup, tag);
    if (index >= 0) {
        const QSignalBlocker quiet(popup);
        popup->setCurrentIndex(index);
    }
}

void setChecked(QCheckBox *box, bool checked)
{
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

}  // namespace

// ---- compression

void VLRecorderController::applyVideoCodecSetting()
{
    // Both are null before a setup stores them and after a cleanup. The preference is then applied
    // by the next setup.
    if (!m_captureMovieFileOutput || !m_videoConnection)
        return;
    // A stored number without matching options leaves the output's compression as it is.
    if (const auto options = VLRecorderCodecs::videoCodec(defaults().integerForKey(VLRecorderDefaults::VideoCodec)))
        m_captureMovieFileOutput->setCompressionOptions(*options, *m_videoConnection);
}

// For the sound track of a movie. Plain sound recordings have their own preference, in
// applyAudioCodecSetting().
void VLRecorderController::applyVideoAudioCodecSetting()
{
    if (!m_captureMovieFileOutput || !m_audioConnection)
        return;
    if (const auto options =
            VLRecorderCodecs::videoAudioCodec(defaults().integerForKey(VLRecorderDefaults::VideoAudioCodec)))
        m_captureMovieFileOutput->setCompressionOptions(*options, *m_audioConnection);
}

void VLRecorderController::applyAudioCodecSetting()
{
    if (!m_captureMovieFileOutput || !m_audioConnection)
        return;
    if (const auto options = VLRecorderCodecs::audioCodec(defaults().integerForKey(VLRecorderDefaults::AudioCodec)))
        m_captureMovieFileOutput->setCompressionOptions(*options, *m_audioConnection);
}

// ---- the panel's controls

void VLRecorderController::connectSettingsControls()
{
    const VLRecorderOutlets &o = outlets();
    // clicked() and activated() are emitted for user actions only, so a box or popup set in code
    // does not come back through settingsAction().
    for (QCheckBox *box : {o.countdownButtonInVideo, o.countdownButtonInAudio, o.countdownButtonInPicture,
                           o.audioMeterButtonInVideo, o.audioMeterButtonInAudio})
        connect(box, &QCheckBox::clicked, this, [this, box] { settingsAction(box); });
    for (QComboBox *popup : {o.videoDevicePopupInVideo, o.videoDevicePopupInPicture, o.audioDevicePopupInVideo,
                             o.audioDevicePopupInAudio, o.videoCodecPopup, o.videoAudioCodecPopup, o.audioCodecPopup,
                             o.imageFormatPopup})
        connect(popup, &QComboBox::activated, this, [this, popup] { settingsAction(popup); });
    // The sliders are also set by the controller, always with their signals blocked.
    for (QSlider *slider : {o.volumeSliderInVideo, o.volumeSliderInAudio, o.jpegSlider})
        connect(slider, &QSlider::valueChanged, this, [this, slider] { settingsAction(slider); });
}

// One handler for the controls of all three modes, told apart by the sender's address. A codec is
// stored first and applied second, because the apply methods read the preference back. An unknown
// sender changes nothing.
void VLRecorderController::settingsAction(QObject *sender)
{
    const VLRecorderOutlets &o = outlets();
    UserDefaults &prefs = defaults();
    // The cast is unchecked, so this may be called only in the check box branches.
    auto checked = [sender] { return static_cast<QCheckBox *>(sender)->isChecked(); };
    if (sender == o.countdownButtonInVideo || sender == o.countdownButtonInAudio || sender == o.countdownButtonInPicture) {
        // The box says "count down"; the preference says "skip it".
        prefs.setBool(!checked(), VLRecorderDefaults::Skip321Countdown);
    } else if (sender == o.audioMeterButtonInVideo || sender == o.audioMeterButtonInAudio) {
        const bool on = checked();
        prefs.setBool(!on, VLRecorderDefaults::HideAudioMeter);
        // The meter needs a sound connection. Without one only the preference is stored.
        if (on && m_audioConnection) {
            createAudioMeterWindow();
            startAudioMeterTimer();
        } else if (!on) {
            stopAudioMeterTimer();
            closeChildWindow(m_audioMeterWindow);
        }
    } else if (sender == o.videoDevicePopupInVideo || sender == o.videoDevicePopupInPicture) {
        const int index = static_cast<QComboBox *>(sender)->currentIndex();
        // Item 0 is not a device, so item n stands for list entry n - 1: item 2 picks
        // m_videoDevices[1]. Item 0, no selection (-1) and an index past the list all give a null
        // device.
        setSelectedVideoDevice(index > 0 && index - 1 < m_videoDevices.size() ? m_videoDevices.at(index - 1)
                                                                              : VLCaptureDevice());
    } else if (sender == o.audioDevicePopupInVideo || sender == o.audioDevicePopupInAudio) {
        const int index = static_cast<QComboBox *>(sender)->currentIndex();
        setSelectedAudioDevice(index > 0 && index - 1 < m_audioDevices.size() ? m_audioDevices.at(index - 1)
                                                                              : VLCaptureDevice());
    } else if (sender == o.volumeSliderInVideo || sender == o.volumeSliderInAudio) {
        // The volume goes straight to the connection and is not kept as a preference, which is why
        // the setups read the slider's value from the new connection.
        if (m_audioConnection)
            m_audioConnection->setMasterVolume(float(static_cast<QSlider *>(sender)->value()) / VLRecorderView::SliderSteps);
    } else if (sender == o.videoCodecPopup) {
        prefs.setInteger(VLRecorderView::tagOf(o.videoCodecPopup), VLRecorderDefaults::VideoCodec);
        applyVideoCodecSetting();
    } else if (sender == o.videoAudioCodecPopup) {
        prefs.setInteger(VLRecorderView::tagOf(o.videoAudioCodecPopup), VLRecorderDefaults::VideoAudioCodec);
        applyVideoAudioCodecSetting();
    } else if (sender == o.audioCodecPopup) {
        prefs.setInteger(VLRecorderView::tagOf(o.audioCodecPopup), VLRecorderDefaults::AudioCodec);
        applyAudioCodecSetting();
    } else if (sender == o.imageFormatPopup) {
        const int tag = VLRecorderView::tagOf(o.imageFormatPopup);
        prefs.setInteger(tag, VLRecorderDefaults::PictureExportFormat);
        // Tag 1 is JPEG, as in the export format table; the quality slider is hidden for the other
        // formats.
        o.jpegSliderView->setVisible(tag == 1);
    } else if (sender == o.jpegSlider) {
        // Stored as a fraction: a slider half way along gives 0.5. loadSettingsControls() reverses
        // this.
        prefs.setFloat(float(o.jpegSlider->value()) / VLRecorderView::SliderSteps, VLRecorderDefaults::JPEGExportQuality);
    }
}

// Fills the current mode's controls from the preferences. It runs before the panel opens, so a
// countdown or meter choice made in another mode is picked up here.
void VLRecorderController::loadSettingsControls()
{
    const VLRecorderOutlets &o = outlets();
    const UserDefaults &prefs = defaults();
    // Both preferences are negative, so an absent key, which reads false, ticks the box.
    const bool meter = !prefs.boolForKey(VLRecorderDefaults::HideAudioMeter);
    const bool countdown = !prefs.boolForKey(VLRecorderDefaults::Skip321Countdown);
    switch (m_mode) {
    case MovieMode:
        setChecked(o.audioMeterButtonInVideo, meter);
        setChecked(o.countdownButtonInVideo, countdown);
        selectTag(o.videoCodecPopup, prefs.integerForKey(VLRecorderDefaults::VideoCodec));
        selectTag(o.videoAudioCodecPopup, prefs.integerForKey(VLRecorderDefaults::VideoAudioCodec));
        break;
    case AudioMode:
        setChecked(o.audioMeterButtonInAudio, meter);
        setChecked(o.countdownButtonInAudio, countdown);
        selectTag(o.audioCodecPopup, prefs.integerForKey(VLRecorderDefaults::AudioCodec));
        break;
    case PictureMode: {
        setChecked(o.countdownButtonInPicture, countdown);
        const int format = prefs.integerForKey(VLRecorderDefaults::PictureExportFormat);
        o.jpegSliderView->setVisible(format == 1);
        selectTag(o.imageFormatPopup, format);
        // The slider shows the quality that a JPEG will be written with.
        const QSignalBlocker quiet(o.jpegSlider);
        // Clamped first, since a stored number could lie outside 0 to 1: 1.7 counts as 1.0 and
        // puts the slider at SliderSteps.
        o.jpegSlider->setValue(int(std::lround(
            qBound(0.0f, prefs.floatForKey(VLRecorderDefaults::JPEGExportQuality), 1.0f) * VLRecorderView::SliderSteps)));
        break;
    }
    default:
        break;
    }
}

// ---- showing and hiding the panel

void VLRecorderController::settingsButtonAction()
{
    // There is nothing to open. A panel that is showing can still be closed, since that branch
    // does not use m_settingsView.
    if (!m_settingsView && !m_settingsShowing)
        return;
    // One change at a time: a running one ends first.
    if (m_togglingSettings && m_windowAnimation)
        m_windowAnimation->finish();
    VLRecorderView *view = recorderView();
    QWidget *host = window();
    // Stays true until finishToggling() runs at the end of the window's animation.
    m_togglingSettings = true;
    if (!m_settingsShowing) {
        loadSettingsControls();
        // While the window grows the display and the strip keep their places; the panel goes into
        // the room that opens below them once it is there.
        view->setKeepsDisplayHeight(true);
        // Flipped at the start of the animation, not at its end, so a call that comes meanwhile
        // takes the opposite branch.
        m_settingsShowing = true;
        QWidget *panel = m_settingsView;
        // The panel is not in the view yet, so its size hint has to tell how much room it will
        // need.
        const int height = panel->sizeHint().height();
        // The panel is captured by value, because m_settingsView may point to another mode's panel
        // by the time the animation ends.
        setWindowHeight(host->height() + height, [this, view, panel] {
            view->setSettingsPanel(panel);
            view->setKeepsDisplayHeight(false);
            outlets().settingsButton->setText(text("Hide Settings"));
            finishToggling();
        });
    } else {
        view->setKeepsDisplayHeight(true);
        // Read while the panel is still in the view, as the next line takes it out. A window 600
        // high with a panel of 120 goes back to 480.
        const int height = view->settingsPanelHeight();
        view->setSettingsPanel(nullptr);
        m_settingsShowing = false;
        setWindowHeight(host->height() - height, [this, view] {
            view->setKeepsDisplayHeight(false);
            outlets().settingsButton->setText(text("Show Settings"));
            finishToggling();
        });
    }
}

// Both directions of settingsButtonAction() come through here, and done holds the work that must
// wait for the final size. The animation is bound to one widget, so it is reused while the window
// stays the same and replaced when the window changes.
void VLRecorderController::setWindowHeight(int height, std::function<void()> done)
{
    QWidget *host = window();
    if (!m_windowAnimation || m_windowAnimationTarget != host) {
        delete m_windowAnimation;
        // "size" keeps the window's top edge where it is: it grows and shrinks at the bottom.
        m_windowAnimation = new VLFrameAnimation(host, "size", m_environment.clock, this);
        m_windowAnimationTarget = host;
    }
    // The width is the one at the start of the animation, and the height is kept at 1 or more.
    m_windowAnimation->animateTo(QSize(host->width(), qMax(1, height)), true, std::move(done));
}

void VLRecorderController::finishToggling()
{
    m_togglingSettings = false;
    // Where the window could not change by the whole panel, the floating parts settle now.
    windowDidResize();
}

// ---- help

void VLRecorderController::openCodecHelpWindow(int tag)
{
    const VLRecorderOutlets &o = outlets();
    // Any tag other than 1 to 3 leaves help null and opens nothing.
    QWidget *help = tag == 1 ? o.videoCodecHelpWindow
                  : tag == 2 ? o.videoAudioCodecHelpWindow
                  : tag == 3 ? o.audioCodecHelpWindow
                             : nullptr;
    if (!help)
        return;
    // Centred over the recorder's window.
    const QRect over = window()->frameGeometry();
    // Frames are used for both windows because move() places a top-level window by its frame,
    // title bar included. With the recorder centred at (500, 400), a help window of 300 by 200
    // gets its corner at about (350, 300).
    QRect frame = help->frameGeometry();
    frame.moveCenter(over.center());
    help->move(frame.topLeft());
    help->show();
    // The help window may already be open behind others, where show() alone would not bring it
    // forward.
    help->raise();
}
