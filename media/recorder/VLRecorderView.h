#pragma once
// The interface "Recorder": the recorder's view and the parts its controller drives (its outlets).
// The display area fills the view above a strip of kPreviewBottomMargin points that holds the time
// bar, the settings button, the record button and the trim pull-down. In the display area: the movie
// view (the recording, or the audio mode's animation), the picture view of picture mode in its place
// while that mode runs, the live preview over it, and the level meter centred six points above the
// strip. The three settings panels are made here; showing them is the settings button's work.
#include "VLRecorderOutlets.h"

#include <QWidget>

class VLClock;

// Sizes hosts place the recorder's parts by.
inline constexpr float kPreviewBottomMargin = 92;
inline constexpr float kAudioMeterWindowWidth = 101;
inline constexpr float kAudioMeterWindowHeight = 10;

class VLRecorderView : public QWidget
{
    Q_OBJECT
public:
    explicit VLRecorderView(VLClock *clock, QWidget *parent = nullptr);

    const VLRecorderOutlets &outlets() const { return m_outlets; }
    // The display area, above the bottom strip.
    QRect displayRect() const;
    QRect meterRect() const;
    QSize sizeHint() const override { return QSize(480, 400); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    VLRecorderOutlets m_outlets;

    void layoutParts();
    QWidget *makeVideoSettings();
    QWidget *makeAudioSettings();
    QWidget *makePictureSettings();
};
