/*
 * Builds the recorder's whole interface in code and places its parts by hand. The constructor
 * fills one struct of outlets with the display views, the strip's controls, three settings panels
 * and the help windows; no signals are connected here, so the controls do nothing by themselves.
 * The geometry starts from displayRect(): layoutParts() puts the strip and the panel relative to
 * its bottom edge. Construction, a resize, a change of panel and a change of the kept height all
 * end in layoutParts(), so the state it reads must be set before it runs.
 */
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
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Some titles hold characters outside ASCII, such as ×, so the key is decoded as UTF-8 before the
// lookup.
QString text(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("AV Recorder"));
}

constexpr int ButtonSide = 48;

struct Choice {
    int tag;
    const char *title;
};

// The compression and format choices; the tags are the values stored in the preferences.
const Choice VideoCodecs[] = {
    {0, "H.264, 640 × 480"},   {1, "H.264, 320 × 240"},   {2, "H.264, 160 × 120"},
    {3, "MPEG-4, 640 × 480"},  {4, "MPEG-4, 320 × 240"},  {5, "MPEG-4, 160 × 120"},
    {6, "Lossless"},           {7, "Uncompressed"},
};
const Choice VideoAudioCodecs[] = {
    {0, "AAC, voice quality"}, {1, "AAC, high quality"}, {2, "ALAC, lossless"},
};
// The tags are numbered apart from VideoAudioCodecs: ALAC is 2 there and 4 here, so a tag from one
// list must not be looked up in the other.
const Choice AudioCodecs[] = {
    {0, "AAC, voice quality (mov)"}, {1, "AAC, high quality (mov)"}, {2, "AAC, voice quality (m4a)"},
    {3, "AAC, high quality (m4a)"},  {4, "ALAC, lossless (mov)"},    {5, "Uncompressed (aif)"},
};
const Choice PictureFormats[] = {{0, "PNG"}, {1, "JPEG"}, {2, "TIFF"}};

// N is deduced from the array, so a list can grow with no count to keep in step. The tag goes in
// as item data, which indexOfTag() searches and tagOf() returns. Qt makes the first item added to
// an empty pop-up current, so a new one stands on the first choice of its list.
template <size_t N>
QComboBox *makePopup(QWidget *parent, const Choice (&choices)[N])
{
    auto *popup = new QComboBox(parent);
    for (const Choice &choice : choices)
        popup->addItem(text(choice.title), choice.tag);
    return popup;
}

// Positions are whole hundredths: a value of 0.75 belongs at position 75.
QSlider *makeSlider(QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, VLRecorderView::SliderSteps);
    return slider;
}

// A compression pop-up with its help button beside it.
QWidget *withHelp(QWidget *parent, QComboBox *popup, QToolButton **button, int tag)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the pop-up to this layout moves it from the panel to the row, which then owns it.
    layout->addWidget(popup, 1);
    *button = new QToolButton(row);
    (*button)->setText(QStringLiteral("?"));
    (*button)->setProperty("tag", tag);
    (*button)->setToolTip(text("About these choices"));
    layout->addWidget(*button);
    return row;
}

}  // namespace

VLRecorderView::VLRecorderView(VLClock *clock, QWidget *parent) : QWidget(parent)
{
    VLQTKit::initializeResources();
    setObjectName(QStringLiteral("Recorder"));
    setMinimumSize(320, 240);
    // A child widget does not fill its own background by default; without this the dark Window
    // colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(48, 50, 54));
    setPalette(ground);

    // A reference, so each assignment below lands in the member that outlets() hands out.
    VLRecorderOutlets &o = m_outlets;
    o.movieView = new VLMovieView(this, clock);
    o.movieView->setObjectName(QStringLiteral("movieView"));
    o.imageView = new VLRecorderImageView(this);
    o.imageView->setObjectName(QStringLiteral("imageView"));
    o.imageView->hide();  // in the view only while picture mode runs
    // The preview and the meter wait here until an overlay window holds them.
    m_keeper = new QWidget(this);
    m_keeper->setObjectName(QStringLiteral("viewKeeper"));
    m_keeper->hide();
    o.previewView = new VLRecorderPreview(m_keeper);
    o.previewView->setObjectName(QStringLiteral("previewView"));
    o.audioMeterView = new VLRecorderAudioMeter(m_keeper, clock);
    o.audioMeterView->setObjectName(QStringLiteral("audioMeterView"));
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
    // setMenu() does not take ownership, so the button is made the menu's parent. The menu starts
    // empty.
    o.trimPopup->setMenu(new QMenu(o.trimPopup));
    // They act once a session can use them; the controller enables them.
    o.recordButton->setEnabled(false);
    o.settingsButton->setEnabled(false);
    o.trimPopup->setEnabled(false);

    // The panel makers also store their controls in m_outlets. The panels are created after the
    // strip's controls and so stack above them, which setSettingsPanel() reverses with lower().
    o.videoSettingsView = makeVideoSettings();
    o.audioSettingsView = makeAudioSettings();
    o.pictureSettingsView = makePictureSettings();
    o.videoCodecHelpWindow = makeHelpWindow(
        "Video Compression",
        "<p><b>H.264</b> gives small files of good quality, at 640 × 480, 320 × 240 or 160 × 120.</p>"
        "<p><b>MPEG-4</b> plays almost anywhere and is saved as an mp4 file, at the same sizes.</p>"
        "<p><b>Lossless</b> keeps every picture exactly as the camera took it, at its own size; the "
        "files are large.</p>"
        "<p><b>Uncompressed</b> stores the camera's pictures as they are; the files are very large.</p>");
    o.videoAudioCodecHelpWindow = makeHelpWindow(
        "Audio Compression",
        "<p><b>AAC, voice quality</b> suits speech: one channel, small files.</p>"
        "<p><b>AAC, high quality</b> suits music: up to two channels.</p>"
        "<p><b>ALAC, lossless</b> keeps the sound exactly as the microphone gave it.</p>");
    o.audioCodecHelpWindow = makeHelpWindow(
        "Audio Compression",
        "<p><b>AAC</b> in voice or high quality, saved as a mov or an m4a file.</p>"
        "<p><b>ALAC, lossless</b> keeps the sound exactly, in a mov file.</p>"
        "<p><b>Uncompressed</b> sound is saved as an aif file.</p>");
    // Must stay last: layoutParts() uses the outlets without null checks.
    layoutParts();
}

// The window has this view as its parent and is deleted with it, though Qt::Tool makes it a
// separate window. The whole body, tags included, is the lookup key, so rewording a text above
// also changes the key its translation is found by.
QWidget *VLRecorderView::makeHelpWindow(const char *title, const char *body)
{
    auto *window = new QWidget(this, Qt::Tool);
    window->setWindowTitle(text(title));
    auto *layout = new QVBoxLayout(window);
    auto *label = new QLabel(text(body), window);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    layout->addWidget(label);
    window->resize(360, 200);
    window->hide();
    return window;
}

// Builds the form for recording video. The device pop-ups are left empty, while the compression
// pop-ups are filled from the lists above. The last argument of withHelp() numbers the help
// buttons across the panels: 1 and 2 here, 3 in the audio panel.
QWidget *VLRecorderView::makeVideoSettings()
{
    VLRecorderOutlets &o = m_outlets;
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("videoSettingsView"));
    auto *form = new QFormLayout(panel);
    o.videoDevicePopupInVideo = new QComboBox(panel);
    o.audioDevicePopupInVideo = new QComboBox(panel);
    o.videoCodecPopup = makePopup(panel, VideoCodecs);
    o.videoAudioCodecPopup = makePopup(panel, VideoAudioCodecs);
    o.volumeSliderInVideo = makeSlider(panel);
    o.audioMeterButtonInVideo = new QCheckBox(text("Show audio meter"), panel);
    o.countdownButtonInVideo = new QCheckBox(text("3-2-1 countdown"), panel);
    form->addRow(text("Camera:"), o.videoDevicePopupInVideo);
    form->addRow(text("Microphone:"), o.audioDevicePopupInVideo);
    form->addRow(text("Video compression:"), withHelp(panel, o.videoCodecPopup, &o.videoCodecHelpButton, 1));
    form->addRow(text("Audio compression:"),
                 withHelp(panel, o.videoAudioCodecPopup, &o.videoAudioCodecHelpButton, 2));
    form->addRow(text("Volume:"), o.volumeSliderInVideo);
    form->addRow(o.audioMeterButtonInVideo);
    form->addRow(o.countdownButtonInVideo);
    // Hidden explicitly, or the panel would appear together with the view; setSettingsPanel()
    // shows the one that is wanted.
    panel->hide();
    return panel;
}

// The microphone, volume, meter and countdown controls are separate widgets from those of the
// video panel, as a widget can lie in one parent only. Nothing here carries a value from one panel
// to the other.
QWidget *VLRecorderView::makeAudioSettings()
{
    VLRecorderOutlets &o = m_outlets;
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("audioSettingsView"));
    auto *form = new QFormLayout(panel);
    o.audioDevicePopupInAudio = new QComboBox(panel);
    o.audioCodecPopup = makePopup(panel, AudioCodecs);
    o.volumeSliderInAudio = makeSlider(panel);
    o.audioMeterButtonInAudio = new QCheckBox(text("Show audio meter"), panel);
    o.countdownButtonInAudio = new QCheckBox(text("3-2-1 countdown"), panel);
    form->addRow(text("Microphone:"), o.audioDevicePopupInAudio);
    form->addRow(text("Audio compression:"), withHelp(panel, o.audioCodecPopup, &o.audioCodecHelpButton, 3));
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
    o.imageFormatPopup = makePopup(panel, PictureFormats);
    // The label and the slider share one container, so the quality row can be shown or hidden
    // through a single widget.
    o.jpegSliderView = new QWidget(panel);
    auto *sliderRow = new QHBoxLayout(o.jpegSliderView);
    sliderRow->setContentsMargins(0, 0, 0, 0);
    sliderRow->addWidget(new QLabel(text("Quality:"), o.jpegSliderView));
    o.jpegSlider = makeSlider(o.jpegSliderView);
    sliderRow->addWidget(o.jpegSlider, 1);
    o.countdownButtonInPicture = new QCheckBox(text("3-2-1 countdown"), panel);
    form->addRow(text("Camera:"), o.videoDevicePopupInPicture);
    form->addRow(text("Format:"), o.imageFormatPopup);
    form->addRow(o.jpegSliderView);
    form->addRow(o.countdownButtonInPicture);
    panel->hide();
    return panel;
}

// A null pop-up gives -1, the same answer findData() gives for a tag that is not in the list.
int VLRecorderView::indexOfTag(const QComboBox *popup, int tag)
{
    return popup ? popup->findData(tag) : -1;
}

// Gives -1 for a null pop-up or one with no current item. Tag 0 is a real choice, so callers must
// test for a negative value, not for zero.
int VLRecorderView::tagOf(const QComboBox *popup)
{
    return popup && popup->currentIndex() >= 0 ? popup->currentData().toInt() : -1;
}

// With no panel, a view 400 high gives 400 - 92 = 308 for the display; a panel 150 high leaves
// 158. At the minimum height of 240 the same panel would give -2, which is raised to 0.
QRect VLRecorderView::displayRect() const
{
    const int display = m_keepsDisplayHeight
                            ? m_keptDisplayHeight
                            : qMax(0, height() - int(kPreviewBottomMargin) - settingsPanelHeight());
    return QRect(0, 0, width(), display);
}

// Swaps the panel shown; null takes it away and returns its room to the display. The old panel is
// hidden, not deleted. The new one should be a child of this view, since it is not reparented and
// is placed in the view's coordinates.
void VLRecorderView::setSettingsPanel(QWidget *panel)
{
    if (m_panel == panel)
        return;
    if (m_panel)
        m_panel->hide();
    m_panel = panel;
    if (m_panel) {
        m_panel->show();
        // The strip's controls stay above the panel's top edge where the two meet.
        m_panel->lower();
    }
    layoutParts();
}

// Taken from the size hint, not the current geometry, so the height is right before the panel has
// been laid out. m_panel turns null if the panel is deleted, and the height is then 0.
int VLRecorderView::settingsPanelHeight() const
{
    return m_panel ? m_panel->sizeHint().height() : 0;
}

// Turn it on before the panel or the window's height changes, and off once both are final. Growing
// from 400 to 550 for a panel 150 high keeps 308 throughout, and 550 - 92 - 150 is 308 again, so
// the release moves nothing.
void VLRecorderView::setKeepsDisplayHeight(bool keeps)
{
    if (keeps == m_keepsDisplayHeight)
        return;
    // Measured before the flag is set; afterwards displayRect() would only return the old kept
    // height.
    if (keeps)
        m_keptDisplayHeight = displayRect().height();
    m_keepsDisplayHeight = keeps;
    layoutParts();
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
    // isHidden() tells of an explicit hide, so a picture view in use is placed even while the
    // window itself is not on screen.
    if (!o.imageView->isHidden())
        o.imageView->setGeometry(display);
    // QRect::bottom() is the last row inside the rectangle, so one more is the strip's first row;
    // an empty display gives 0.
    const int strip = display.bottom() + 1;
    o.timeBar->setGeometry(0, strip + 2, width(), VLRecorderTimeBar::BarHeight);
    // The button ends at strip + 82, exactly where the panel's top edge lies (92 - 10), so the two
    // touch without overlapping.
    o.recordButton->setGeometry((width() - ButtonSide) / 2, strip + 34, ButtonSide, ButtonSide);
    o.settingsButton->setGeometry(8, strip + 46, 120, 26);
    o.trimPopup->setGeometry(width() - 8 - 90, strip + 46, 90, 26);
    // In a view 400 high with a panel 150 high, the strip starts at 158 and the panel runs from
    // 240 to 390.
    if (m_panel) {
        // Its top edge PanelOverlap into the strip, so its bottom edge is that far above the view's.
        m_panel->setGeometry(0, strip + int(kPreviewBottomMargin) - PanelOverlap, width(), settingsPanelHeight());
    }
}
