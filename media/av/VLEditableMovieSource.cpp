/*
 * Answers picture and sound requests by asking the movie which segment plays at a time, then
 * decoding that segment's file at its file start plus the time within it. The segment list is read
 * afresh for each request, while decoders are cached by path. The last decoded picture is kept to
 * cover stretches without video.
 */
#include "VLEditableMovieSource.h"

VLEditableMovieSource::VLEditableMovieSource(std::shared_ptr<VLEditableMovie> movie)
    : m_movie(movie ? std::move(movie) : std::make_shared<VLEditableMovie>())
{
}

VLEditableMovieSource::~VLEditableMovieSource() = default;

VLMovieDecoder *VLEditableMovieSource::decoderFor(const QString &path)
{
    auto found = m_decoders.constFind(path);
    if (found == m_decoders.constEnd()) {
        auto decoder = std::make_shared<VLMovieDecoder>();
        if (!decoder->open(path))
            decoder.reset();
        // A failed open is stored as null too, so the file is not tried again by this source.
        found = m_decoders.insert(path, decoder);
    }
    return found->get();
}

QImage VLEditableMovieSource::pictureAt(const MediaTime &time)
{
    const QList<VLEditableMovie::Segment> segments = m_movie->segments();
    if (segments.isEmpty())
        return {};
    MediaTime within;
    int index = m_movie->segmentIndexAt(time, &within);
    if (index < 0) {
        // Before the start or past the end: the nearest end's picture.
        if (time.isValid() && time.timeValue < 0) {
            index = 0;
            within = MediaTime::zero(m_movie->timeScale());
        } else {
            index = int(segments.size()) - 1;
            // One unit before the end, since the end itself is outside the segment: a duration of
            // 1200 gives 1199.
            const MediaTime last = segments.at(index).duration - MediaTime(1, m_movie->timeScale());
            within = maxMediaTime(last, MediaTime::zero(m_movie->timeScale()));
        }
    }
    const VLEditableMovie::Segment &segment = segments.at(index);
    // A stretch with sound only holds the picture decoded last, which is null if there was none
    // yet.
    if (!segment.hasVideo)
        return m_lastPicture;
    VLMovieDecoder *decoder = decoderFor(segment.filePath);
    if (!decoder)
        return {};
    m_lastPicture = decoder->pictureAt(segment.fileStart + within);
    return m_lastPicture;
}

int VLEditableMovieSource::readAudio(const MediaTime &from, int frames, int sampleRate, int channelCount, float *out)
{
    // Silence is written first, so stretches without sound and the part past the movie's end need
    // no further work.
    std::fill(out, out + qsizetype(frames) * channelCount, 0.0f);
    if (frames <= 0 || sampleRate <= 0 || channelCount <= 0)
        return 0;
    int given = 0;
    int done = 0;
    MediaTime at = from;
    // The run may cross from one segment into the next.
    while (done < frames) {
        MediaTime within;
        const int index = m_movie->segmentIndexAt(at, &within);
        if (index < 0)
            break;
        const VLEditableMovie::Segment segment = m_movie->segments().at(index);
        const double left = (segment.duration - within).seconds();
        // At least one frame, so the loop moves on even when the rest of a segment rounds to none.
        // With 0.01 s left at 48000 Hz, a request for 1024 frames takes 480 here and 544 from what
        // follows.
        const int count = qBound(1, int(left * sampleRate + 0.5), frames - done);
        if (segment.hasAudio) {
            if (VLMovieDecoder *decoder = decoderFor(segment.filePath))
                given += decoder->readAudio(segment.fileStart + within, count, sampleRate, channelCount,
                                            out + qsizetype(done) * channelCount);
        }
        done += count;
        // Counted from the start of the request rather than added up step by step, so rounding
        // does not build up.
        at = from + MediaTime(done, sampleRate);
    }
    // Counts only frames the decoders gave; silent stretches are left out.
    return given;
}
