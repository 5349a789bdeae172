#include "VLRecorderView.h"

#include "ImageButton.h"
#include "LocalizedString.h"
#include "VLMovieView.h"
#include "VLQTKit.h"
#include "VLRecorderAudioMeter.h"
#include "VLRecorderImageView.h"
#include "VLRecorderPreview.h"
#include "VLRecorderTimeBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

QString text(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("AV Recorder"));
}

constexpr int ButtonSide = 48;

}  // namespace

VLRecorderView::VLRecorderView(VLClock *clock, QWidget *parent) : QWidget(parent)
{
    VLQTKit::initializeResources();
    setObjectName(QStringLiteral("Recorder"));
    setMinimumSize(320, 240);
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(48, 50, 54));
    setPalette(ground);

    VLRecorderOutlets &o = m_outlets;
    o.movieView = new VLMovieView(this, clock);
    o.movieView->setObjectName(QStringLiteral("movieView"));
    o.imageView = new VLRecorderImageView(this);
    o.imageView->setObjectName(QStringLiteral("imageView"));
    o.imageView->hide();  // in the view only while picture mode runs
    o.previewView = new VLRecorderPreview(this);
    o.previewView->setObjectName(QStringLiteral("previewView"));
    o.previewView->hide();
    o.audioMeterView = new VLRecorderAudioMeter(this, clock);
    o.audioMeterView->setObjectName(QStringLiteral("audioMeterView"));
    o.audioMeterView->hide();
    o.timeBar = new VLRecorderTimeBar(this);
    o.timeBar->setObjectName(QStringLiteral("timeBar"));

    o.recordButton = new ImageButton(this);
    o.recordButton->setObjectName(QStringLiteral("recordButton"));
    o.recordButton->setToolTip(text("Record"));
    o.settingsButton = new QPushButton(text("Show Settings"), this);
    o.settingsButton->setObjectName(QStringLiteral("settingsButton"));
    o.trimPopup = new QToolButton(this);
    o.trimPopup->setObjectName(QStringLiteral("trimPopup"));
    o.trimPopup->setText(text("Trim"));
    o.trimPopup->setPopupMode(QToolButton::InstantPopup);
    o.trimPopup->setMenu(new QMenu(o.trimPopup));
    // Taking takes and pictures, the settings panel and trimming come later; until they act, their
    // controls are shown but cannot be pressed.
    o.recordButton->setEnabled(false);
    o.settingsButton->setEnabled(false);
    o.trimPopup->setEnabled(false);

    o.videoSettingsView = makeVideoSettings();
    o.audioSettingsView = makeAudioSettings();
    o.pictureSettingsView = makePictureSettings();
    layoutParts();
}

QWidget *VLRecorderView::makeVideoSettings()
{
    VLRecorderOutlets &o = m_outlets;
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("videoSettingsView"));
    auto *form = new QFormLayout(panel);
    o.videoDevicePopupInVideo = new QComboBox(panel);
    o.audioDevicePopupInVideo = new QComboBox(panel);
    o.videoCodecPopup = new QComboBox(panel);
    o.videoAudioCodecPopup = new QComboBox(panel);
    o.volumeSliderInVideo = new QSlider(Qt::Horizontal, panel);
    o.volumeSliderInVideo->setRange(0, 100);
    o.audioMeterButtonInVideo = new QCheckBox(text("Show audio meter"), panel);
    o.countdownButtonInVideo = new QCheckBox(text("3-2-1 countdown"), panel);
    form->addRow(text("Camera:"), o.videoDevicePopupInVideo);
    form->addRow(text("Microphone:"), o.audioDevicePopupInVideo);
    form->addRow(text("Video compression:"), o.videoCodecPopup);
    form->addRow(text("Audio compression:"), o.videoAudioCodecPopup);
    form->addRow(text("Volume:"), o.volumeSliderInVideo);
    form->addRow(o.audioMeterButtonInVideo);
    form->addRow(o.countdownButtonInVideo);
    panel->hide();
    return panel;
}

QWidget *VLRecorderView::makeAudioSettings()
{
    VLRecorderOutlets &o = m_outlets;
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("audioSettingsView"));
    auto *form = new QFormLayout(panel);
    o.audioDevicePopupInAudio = new QComboBox(panel);
    o.audioCodecPopup = new QComboBox(panel);
    o.volumeSliderInAudio = new QSlider(Qt::Horizontal, panel);
    o.volumeSliderInAudio->setRange(0, 100);
    o.audioMeterButtonInAudio = new QCheckBox(text("Show audio meter"), panel);
    o.countdownButtonInAudio = new QCheckBox(text("3-2-1 countdown"), panel);
    form->addRow(text("Microphone:"), o.audioDevicePopupInAudio);
    form->addRow(text("Audio compression:"), o.audioCodecPopup);
    form->addRow(text("Volume:"), o.volumeSliderInAudio);
    form->addRow(o.audioMeterButtonInAudio);
    form->addRow(o.countdownButtonInAudio);
    panel->hide();
    return panel;
}

QWidget *VLRecorderView::makePictureSettings()
{
    VLRecorderOutlets &o = m_outlets;
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pictureSettingsView"));
    auto *form = new QFormLayout(panel);
    o.videoDevicePopupInPicture = new QComboBox(panel);
    o.imageFormatPopup = new QComboBox(panel);
    o.jpegSliderView = new QWidget(panel);
    o.jpegSlider = new QSlider(Qt::Horizontal, o.jpegSliderView);
    o.countdownButtonInPicture = new QCheckBox(text("3-2-1 countdown"), panel);
    form->addRow(text("Camera:"), o.videoDevicePopupInPicture);
    form->addRow(text("Format:"), o.imageFormatPopup);
    form->addRow(text("Quality:"), o.jpegSliderView);
    form->addRow(o.countdownButtonInPicture);
    panel->hide();
    return panel;
}

QRect VLRecorderView::displayRect() const
{
    return QRect(0, 0, width(), qMax(0, height() - int(kPreviewBottomMargin)));
}

QRect VLRecorderView::meterRect() const
{
    const QRect display = displayRect();
    return QRect((width() - int(kAudioMeterWindowWidth)) / 2, display.bottom() + 1 - 6 - int(kAudioMeterWindowHeight),
                 int(kAudioMeterWindowWidth), int(kAudioMeterWindowHeight));
}

void VLRecorderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void VLRecorderView::layoutParts()
{
    const VLRecorderOutlets &o = m_outlets;
    const QRect display = displayRect();
    o.movieView->setGeometry(display);
    if (!o.imageView->isHidden())
        o.imageView->setGeometry(display);
    o.previewView->setGeometry(display);
    o.audioMeterView->setGeometry(meterRect());
    const int strip = display.bottom() + 1;
    o.timeBar->setGeometry(0, strip + 6, width(), VLRecorderTimeBar::BarHeight);
    o.recordButton->setGeometry((width() - ButtonSide) / 2, height() - ButtonSide - 4, ButtonSide, ButtonSide);
    o.settingsButton->setGeometry(8, height() - 34, 120, 26);
    o.trimPopup->setGeometry(width() - 8 - 90, height() - 34, 90, 26);
}
