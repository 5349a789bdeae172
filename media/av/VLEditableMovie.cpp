/*
 * Edits a movie by rebuilding a list of file stretches. A segment does not store its place on the
 * time line: it is the sum of the durations before it, so each lookup walks the list from the
 * start. Selecting and deleting both go through segmentsIn(), which clips a range to the movie and
 * trims the segments at its edges. Times are brought to the movie's scale before they are stored,
 * and segments without a positive duration are kept out.
 */
#include "VLEditableMovie.h"

#include "VLMovieFile.h"

VLEditableMovie::VLEditableMovie(qint32 timeScale, QObject *parent)
    : QObject(parent), m_timeScale(timeScale > 0 ? timeScale : MediaTime::DefaultTimeScale)
{
}

std::shared_ptr<VLEditableMovie> VLEditableMovie::movieWithFile(const QString &path, QString *error)
{
    const std::optional<VLMovieFile> file = VLMovieFile::read(path, error);
    if (!file)
        return nullptr;
    auto movie = std::make_shared<VLEditableMovie>();
    // A readable file without a duration gives an empty movie, not null; null means that reading
    // failed.
    if (file->duration.timeValue > 0)
        movie->m_segments.append({path, MediaTime::zero(movie->m_timeScale),
                                  file->duration.convertedToScale(movie->m_timeScale), file->hasVideo,
                                  file->hasAudio, file->naturalSize});
    return movie;
}

std::shared_ptr<VLEditableMovie> VLEditableMovie::copy() const
{
    // A new object is made, so connections to the original's didChange() do not carry over.
    auto movie = std::make_shared<VLEditableMovie>(m_timeScale);
    movie->m_segments = m_segments;
    return movie;
}

MediaTime VLEditableMovie::duration() const
{
    MediaTime total = MediaTime::zero(m_timeScale);
    for (const Segment &segment : m_segments)
        total = total + segment.duration;
    return inScale(total);
}

bool VLEditableMovie::hasVideo() const
{
    return std::any_of(m_segments.begin(), m_segments.end(), [](const Segment &s) { return s.hasVideo; });
}

bool VLEditableMovie::hasAudio() const
{
    return std::any_of(m_segments.begin(), m_segments.end(), [](const Segment &s) { return s.hasAudio; });
}

QSize VLEditableMovie::naturalSize() const
{
    // A segment with pictures but an empty size is passed over for the next one.
    for (const Segment &segment : m_segments)
        if (segment.hasVideo && !segment.naturalSize.isEmpty())
            return segment.naturalSize;
    return {};
}

QList<VLEditableMovie::Segment> VLEditableMovie::segmentsIn(const MediaTimeRange &range) const
{
    QList<Segment> inside;
    if (!range.start.isValid() || !range.duration.isValid() || range.duration.timeValue <= 0)
        return inside;
    const MediaTime from = maxMediaTime(inScale(range.start), MediaTime::zero(m_timeScale));
    const MediaTime to = minMediaTime(inScale(range.end()), duration());
    MediaTime position = MediaTime::zero(m_timeScale);
    // With two segments of 600 units each, the range 300 to 900 gives two parts of 300: the first
    // starts 300 units further into its file, the second at its own file start.
    for (const Segment &segment : m_segments) {
        const MediaTime segmentEnd = position + segment.duration;
        const MediaTime start = maxMediaTime(from, position);
        const MediaTime end = minMediaTime(to, segmentEnd);
        // False for a segment that lies outside the range or only touches its edge.
        if (start < end) {
            Segment part = segment;
            part.fileStart = inScale(segment.fileStart + (start - position));
            part.duration = inScale(end - start);
            inside.append(part);
        }
        position = segmentEnd;
    }
    return inside;
}

void VLEditableMovie::appendSelection(const VLEditableMovie &other, const MediaTimeRange &range)
{
    // Taken as a separate list before anything is appended, so other may be this same movie.
    const QList<Segment> added = other.segmentsIn(range);
    if (added.isEmpty())
        return;
    for (Segment segment : added) {
        // The parts come in other's time scale and must be converted to this movie's; one that
        // shrinks to nothing there is dropped.
        segment.fileStart = inScale(segment.fileStart);
        segment.duration = inScale(segment.duration);
        if (segment.duration.timeValue > 0)
            m_segments.append(segment);
    }
    emit didChange();
}

void VLEditableMovie::appendSegment(const Segment &segment)
{
    if (!segment.duration.isValid() || segment.duration.timeValue <= 0 || !segment.fileStart.isValid())
        return;
    Segment added = segment;
    added.fileStart = inScale(segment.fileStart);
    added.duration = inScale(segment.duration);
    // Checked again because a positive duration can become zero on a coarser scale.
    if (added.duration.timeValue <= 0)
        return;
    m_segments.append(added);
    emit didChange();
}

void VLEditableMovie::deleteSegment(const MediaTimeRange &range)
{
    if (!range.start.isValid() || !range.duration.isValid() || range.duration.timeValue <= 0)
        return;
    const MediaTime total = duration();
    const MediaTime from = maxMediaTime(inScale(range.start), MediaTime::zero(m_timeScale));
    const MediaTime to = minMediaTime(inScale(range.end()), total);
    if (!(from < to))
        return;
    // Keeps what lies before and after the range. Deleting 300 to 900 from two segments of 600
    // leaves the first 300 units of one and the last 300 of the other. A range that reaches an end
    // of the movie makes that side's duration zero, for which segmentsIn() gives nothing.
    QList<Segment> kept = segmentsIn({MediaTime::zero(m_timeScale), from});
    kept += segmentsIn({to, total - to});
    m_segments = kept;
    emit didChange();
}

int VLEditableMovie::segmentIndexAt(const MediaTime &time, MediaTime *withinSegment) const
{
    if (!time.isValid())
        return -1;
    const MediaTime at = maxMediaTime(inScale(time), MediaTime::zero(m_timeScale));
    MediaTime position = MediaTime::zero(m_timeScale);
    for (int i = 0; i < m_segments.size(); ++i) {
        const MediaTime end = position + m_segments.at(i).duration;
        // A segment's end belongs to the next one: with two segments of 600, time 600 is index 1
        // at 0, and 1200 gives -1. Times before the start count as 0. When -1 is returned,
        // withinSegment is left untouched.
        if (at < end) {
            if (withinSegment)
                *withinSegment = at - position;
            return i;
        }
        position = end;
    }
    return -1;
}

MediaTime VLEditableMovie::startOfSegment(int index) const
{
    MediaTime position = MediaTime::zero(m_timeScale);
    // An index past the last segment gives the movie's whole duration.
    for (int i = 0; i < index && i < m_segments.size(); ++i)
        position = position + m_segments.at(i).duration;
    return position;
}
