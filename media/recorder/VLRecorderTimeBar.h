#pragma once
// The strip along the recorder that shows time as a device display would: two groups of six lit
// digits (hours, minutes, seconds, two digits each), group 0 headed "TimeSegment" (or "TimeCurrent"
// while a recorded movie plays) and group 1 headed "TimeTotal"; a blinking status icon at the left
// (record, microphone, play, pause); and, during the countdown before a take, a red bar with three
// lights and a mode icon in place of the time. Everything is drawn from the framework's pictures.
//
// Places, in the bar's own units with y up, W × H its size, M = W / 2 its middle (the middle of its
// bounds, so the bar's place in its window does not move its drawing):
//   group-0 title at x T0 = min(M − 105.5, W − 324), y 10; its first digit at T0 + 57;
//   group-1 title at W − 151, y 10; its first digit at W − 117;
//   digits of a group at its first digit plus 0, 14, 34, 48, 68, 82 (an index above 5 counts as 5),
//   y 7, the lit digit one point inside its unlit cell; separators at first digit + 32 and + 66, y 12;
//   countdown: "RedBar"'s leftmost column stretched over (0, 0, W, 31), then from x = (W − 156) / 2
//   light 3, at + 44 light 2, at + 85 light 1, at + 124 the mode icon (lit by redIconOn, else
//   unlit by redIconOff; 1 camcorder, 2 microphone, 3 camera);
//   the status icon at (20, 0), 29 × 31, keeping its distance to the left and bottom edges.
//
// Digits: a value 0 to 9 shows that digit, a negative value the unlit cell only. setDigits() marks for
// redrawing only the cells whose value changed (each widened by one point), so the clock's ten
// refreshes a second cost a few cells each; with both groups hidden it marks nothing. The hide flags
// take effect at the next drawing; setPlayingMovie() and setDrawRedBar() redraw the whole bar.
#include "View.h"

#include <QImage>

#include <array>

class VLRecorderStatusIcon;

class VLRecorderTimeBar : public View
{
    Q_OBJECT
public:
    using Digits = std::array<int, 6>;
    enum StatusIcon { NoIcon = 0, RecordIcon = 1, MicrophoneIcon = 2, PlayIcon = 3, PauseIcon = 4 };
    static constexpr int BarHeight = 31;

    explicit VLRecorderTimeBar(QWidget *parent = nullptr);
    ~VLRecorderTimeBar() override;

    void setDigits(const Digits &digits, int group);
    void drawDigitInGroup(int group, int digitIndex, int digitValue);
    Digits digits(int group) const { return group == 0 ? m_digits0 : m_digits1; }

    void setStatusIcon(int icon);
    // The icon last set with setStatusIcon (NoIcon at first).
    int statusIcon() const { return m_statusIcon; }
    VLRecorderStatusIcon *statusView() const { return m_statusView; }
    void setPlayingMovie(bool playing);
    void setHideGroup0(bool hideGroup0, bool hideGroup0Title, bool hideGroup1);
    bool hidesGroup0() const { return m_hideGroup0; }
    bool hidesGroup0Title() const { return m_hideGroup0Title; }
    bool hidesGroup1() const { return m_hideGroup1; }
    // The picture heading group 0: "TimeSegment" or "TimeCurrent".
    QString group0TitleName() const { return m_group0TitleName; }
    void setDrawRedBar(bool drawRedBar, bool red1On, bool red2On, bool red3On, int redIconOn, int redIconOff);
    bool drawsRedBar() const { return m_drawRedBar; }
    // The countdown display as last set, in the order of setDrawRedBar's arguments.
    struct RedLights {
        bool drawRedBar = false;
        bool red1On = false;
        bool red2On = false;
        bool red3On = false;
        int redIconOn = 0;
        int redIconOff = 0;
        bool operator==(const RedLights &) const = default;
    };
    RedLights redLights() const { return {m_drawRedBar, m_red1On, m_red2On, m_red3On, m_redIconOn, m_redIconOff}; }

    // The places above for a bar of width W, in its units.
    static double group0TitleX(double width);
    static double group0NumLoc(double width) { return group0TitleX(width) + 57; }
    static double group1TitleX(double width) { return width - 151; }
    static double group1NumLoc(double width) { return width - 117; }
    static double digitOffset(int digitIndex);
    static double countdownX(double width) { return (width - 156) * 0.5; }
    // The cell of a digit (the unlit cell's rectangle), y up.
    QRectF digitCellRect(int group, int digitIndex) const;
    // The first-digit places of the last full drawing.
    double lastGroup0NumLoc() const { return m_group0NumLoc; }
    double lastGroup1NumLoc() const { return m_group1NumLoc; }

    bool isFlipped() const override { return false; }
    QSize sizeHint() const override { return QSize(480, BarHeight); }

protected:
    void drawRect(QPainter *painter, const QRectF &dirty) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    VLRecorderStatusIcon *m_statusView;
    QImage m_barImage;
    QImage m_segmentImage;
    QImage m_totalImage;
    QImage m_currentImage;
    QString m_group0TitleName;
    QImage m_timeSeparatorImage;
    QImage m_digitOffImage;
    QImage m_recordBitmap;
    QImage m_microphoneBitmap;
    QImage m_playBitmap;
    QImage m_pauseBitmap;
    std::array<QImage, 10> m_digitImages;
    Digits m_digits0{};
    Digits m_digits1{};
    double m_group0NumLoc = 0;
    double m_group1NumLoc = 0;
    bool m_hideGroup0 = false;
    bool m_hideGroup0Title = false;
    bool m_hideGroup1 = true;
    bool m_drawRedBar = false;
    bool m_red1On = false;
    bool m_red2On = false;
    bool m_red3On = false;
    int m_redIconOn = 0;
    int m_redIconOff = 0;
    int m_statusIcon = NoIcon;

    // Composites a picture with its lower-left corner at (x, y), the bar's units.
    void drawPicture(QPainter *painter, const QImage &image, double x, double y) const;
    void drawDigit(QPainter *painter, int group, int digitIndex, int value) const;
    void drawTimeDisplay(QPainter *painter, const QRectF &dirty);
    void drawCountdown(QPainter *painter);
    double numLoc(int group) const;
};
