#pragma once
// The interface "Recorder": the recorder's view and the parts its controller drives (its outlets).
//
// Layout, from the top: the display area (the movie view, or in picture mode the picture view in its
// place), then a strip of kPreviewBottomMargin points with the time bar, the settings button, the
// record button and the trim pull-down, and, while the settings panel is shown, the panel: its top
// edge 10 points into the strip, its bottom 10 points above the view's bottom edge. So the display
// is the view's height less kPreviewBottomMargin and the panel's height. While the window is growing
// or shrinking for the panel (setKeepsDisplayHeight), the display keeps its height and the strip
// stays right below it, as parts anchored to the top do.
//
// The live preview and the level meter are not laid out here: they float in the recorder's overlay
// windows (VLOverlayWindow), and until one holds them they wait in a hidden keeper (viewKeeper()).
//
// The settings panels hold their controls: the device pop-ups, the compression
// pop-ups whose items carry their values as tags (item data), the help buttons beside them, the
// volume sliders (0 to 100 for 0.0 to 1.0), the meter and countdown check boxes, the picture format
// pop-up and the JPEG quality slider (0 to 100 for 0.0 to 1.0) in its own view.
#include "VLRecorderOutlets.h"

#include <QPointer>
#include <QWidget>

class VLClock;
class QComboBox;

// Sizes hosts place the recorder's parts by.
inline constexpr float kPreviewBottomMargin = 92;
inline constexpr float kAudioMeterWindowWidth = 101;
inline constexpr float kAudioMeterWindowHeight = 10;

class VLRecorderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SliderSteps = 100;
    // The settings panel's top edge lies this far into the bottom strip.
    static constexpr int PanelOverlap = 10;

    explicit VLRecorderView(VLClock *clock, QWidget *parent = nullptr);

    const VLRecorderOutlets &outlets() const { return m_outlets; }
    // The display area, above the bottom strip (and the panel while it is shown).
    QRect displayRect() const;
    QSize sizeHint() const override { return QSize(480, 400); }

    // The panel shown below the strip (none: no panel).
    void setSettingsPanel(QWidget *panel);
    QWidget *settingsPanel() const { return m_panel; }
    int settingsPanelHeight() const;
    void setKeepsDisplayHeight(bool keeps);
    bool keepsDisplayHeight() const { return m_keepsDisplayHeight; }

    QWidget *viewKeeper() const { return m_keeper; }

    // The item of a pop-up whose tag is value; -1 when none is.
    static int indexOfTag(const QComboBox *popup, int tag);
    static int tagOf(const QComboBox *popup);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    VLRecorderOutlets m_outlets;
    QWidget *m_keeper;
    QPointer<QWidget> m_panel;
    bool m_keepsDisplayHeight = false;
    int m_keptDisplayHeight = 0;

    void layoutParts();
    QWidget *makeVideoSettings();
    QWidget *makeAudioSettings();
    QWidget *makePictureSettings();
    QWidget *makeHelpWindow(const char *title, const char *body);
};
