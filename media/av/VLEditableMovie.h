#pragma once
// The recording: an editable movie held in memory as a list of segments, each a stretch of a take
// file, played one after the other. Appending a take adds its stretch at the end; deleting a range
// cuts the segments it covers, splitting those it starts or ends inside. No pictures are copied: the
// take files stay where they are and the segments point into them.
//
// Times are on the movie's time scale (600 unless made with another); a segment keeps where in its
// file it starts and how long it lasts. Ranges are clipped to the movie; an empty or outside range
// changes nothing. Every change emits didChange(). A copy (copy()) shares no state with the original.
// Main thread only.
#include "MediaTime.h"

#include <QList>
#include <QObject>
#include <QSize>

#include <memory>

class VLEditableMovie : public QObject
{
    Q_OBJECT
public:
    struct Segment {
        QString filePath;
        MediaTime fileStart;
        MediaTime duration;
        bool hasVideo = false;
        bool hasAudio = false;
        QSize naturalSize;
        bool operator==(const Segment &) const = default;
    };

    explicit VLEditableMovie(qint32 timeScale = MediaTime::DefaultTimeScale, QObject *parent = nullptr);

    // The whole of a movie file as a one-segment movie; null and the reason when it cannot be read.
    static std::shared_ptr<VLEditableMovie> movieWithFile(const QString &path, QString *error = nullptr);
    std::shared_ptr<VLEditableMovie> copy() const;

    qint32 timeScale() const { return m_timeScale; }
    MediaTime duration() const;
    QList<Segment> segments() const { return m_segments; }
    bool hasVideo() const;
    bool hasAudio() const;
    // The picture size of the first segment with pictures; empty without pictures.
    QSize naturalSize() const;

    // Appends the part of other inside range (other's time line).
    void appendSelection(const VLEditableMovie &other, const MediaTimeRange &range);
    void appendSegment(const Segment &segment);
    void deleteSegment(const MediaTimeRange &range);

    // The segment playing at time and where in it: the index and the time within the segment; -1 past
    // the end (or for an empty movie).
    int segmentIndexAt(const MediaTime &time, MediaTime *withinSegment = nullptr) const;
    // When segment index starts on the movie's time line.
    MediaTime startOfSegment(int index) const;

signals:
    void didChange();

private:
    qint32 m_timeScale;
    QList<Segment> m_segments;

    MediaTime inScale(const MediaTime &time) const { return time.convertedToScale(m_timeScale); }
    // The part of the movie inside range, as segments.
    QList<Segment> segmentsIn(const MediaTimeRange &range) const;
};
