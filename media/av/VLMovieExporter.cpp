/*
 * Plays a recording from start to end into a movie writer and puts the finished file in the
 * target's place. Each turn of the main loop hands over one picture and then the sound up to the
 * next picture's time, so both kinds advance together. Pictures come from an editable movie
 * source, while SoundReader fetches sound from the take files and fills gaps with silence. Once
 * the writer has finished, the partial file is either renamed over the target or removed.
 */
#include "VLMovieExporter.h"

#include "LocalizedString.h"
#include "VLEditableMovieSource.h"
#include "VLMovieDecoder.h"
#include "VLMovieFile.h"
#include "VLMovieWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

QString text(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("AV Recorder"));
}

// Returns false so that a caller can give the reason and leave in one statement.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

constexpr int DefaultSampleRate = 48000;

// The sound of the recording, read stretch by stretch straight from the take files, one sample after
// the other: each take's decoder then reads on without seeking.
class SoundReader
{
public:
    // Each end is rounded from the running total, not from the stretch's own length, so roundings
    // do not pile up. Two stretches of 0.0101 s at 44100 Hz end at 445 and 891; rounding them
    // singly would end at 890.
    SoundReader(const VLEditableMovie &movie, int rate, int channels)
        : m_segments(movie.segments()), m_rate(rate), m_channels(channels)
    {
        qint64 position = 0;
        MediaTime start = MediaTime::zero(movie.timeScale());
        for (const VLEditableMovie::Segment &segment : m_segments) {
            start = start + segment.duration;
            const qint64 end = std::llround(start.seconds() * rate);
            m_ends.append(end);
            position = end;
        }
        m_total = position;
    }

    qint64 totalFrames() const { return m_total; }

    // Sound frames [from, to) of the recording's time line into out (interleaved).
    void read(qint64 from, qint64 to, float *out)
    {
        std::fill(out, out + (to - from) * m_channels, 0.0f);
        qint64 at = from;
        // Walks the stretches that overlap the range. With ends at 1000 and 3000, reading [800,
        // 1600) takes 200 frames from position 800 of the first, then 600 from the start of the
        // second, written 200 frames into the buffer.
        for (int i = 0; i < m_segments.size() && at < to; ++i) {
            const qint64 segmentStart = i == 0 ? 0 : m_ends.at(i - 1);
            const qint64 segmentEnd = m_ends.at(i);
            if (at >= segmentEnd)
                continue;
            const qint64 until = qMin(to, segmentEnd);
            const VLEditableMovie::Segment &segment = m_segments.at(i);
            if (segment.hasAudio) {
                if (VLMovieDecoder *decoder = decoderFor(segment.filePath)) {
                    // In the rate's own scale, so one run follows the other exactly.
                    const MediaTime fileTime = segment.fileStart + MediaTime(at - segmentStart, m_rate);
                    decoder->readAudio(fileTime, int(until - at), m_rate, m_channels, out + (at - from) * m_channels);
                }
            }
            // Moves on even when the stretch has no sound or its file did not open, which leaves
            // that part silent.
            at = until;
        }
    }

private:
    QList<VLEditableMovie::Segment> m_segments;
    QList<qint64> m_ends;  // where each stretch ends, in sound frames
    qint64 m_total = 0;
    int m_rate;
    int m_channels;
    // One decoder per file, shared by its stretches. The failed ones are remembered too, so a bad
    // file is not opened again for each block of sound.
    QHash<QString, std::shared_ptr<VLMovieDecoder>> m_decoders;  // null: the file failed to open

    VLMovieDecoder *decoderFor(const QString &path)
    {
        auto found = m_decoders.constFind(path);
        if (found == m_decoders.constEnd()) {
            auto decoder = std::make_shared<VLMovieDecoder>();
            if (!decoder->open(path))
                decoder.reset();
            found = m_decoders.insert(path, decoder);
        }
        return found->get();
    }
};

// The sound format of the first take with sound.
void soundFormatOf(const VLEditableMovie &movie, int *rate, int *channels)
{
    *rate = DefaultSampleRate;
    *channels = 1;
    for (const VLEditableMovie::Segment &segment : movie.segments()) {
        if (!segment.hasAudio)
            continue;
        // A take that cannot be read is passed over and the next one with sound decides; if none
        // can be read, 48000 Hz mono stays.
        if (const std::optional<VLMovieFile> file = VLMovieFile::read(segment.filePath)) {
            if (file->sampleRate > 0)
                *rate = qBound(8000, file->sampleRate, 192000);
            if (file->channelCount > 0)
                *channels = qMin(file->channelCount, 2);
            return;
        }
    }
}

}  // namespace

bool VLMovieExporter::write(const VLEditableMovie &movie, const QString &path, const VLMovieEncoding &encoding,
                            QString *error, const std::function<void(double)> &progress)
{
    const QFileInfo target(path);
    const MediaTime duration = movie.duration();
    // These checks come before the temporary file is made, so failing here leaves nothing to
    // remove.
    if (path.isEmpty() || target.isDir())
        return fail(error, text("The movie file could not be created."));
    if (duration.timeValue <= 0)
        return fail(error, text("Nothing was recorded."));

    // Beside the target, so the rename that replaces it stays within one file system.
    QTemporaryFile partial(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral("-XXXXXX"));
    // The writer works on the file by its name, and from here on the failure branches below remove
    // it themselves.
    partial.setAutoRemove(false);
    if (!partial.open())
        return fail(error, text("The movie file could not be created.") + QStringLiteral(" (") + partial.errorString()
                               + QLatin1Char(')'));
    const QString partialPath = partial.fileName();
    partial.close();

    const bool withVideo = movie.hasVideo();
    const bool withAudio = movie.hasAudio();
    int rate = DefaultSampleRate;
    int channels = 1;
    soundFormatOf(movie, &rate, &channels);

    VLMovieEncoding written = encoding;
    if (written.container.isEmpty())
        written.container = QStringLiteral("mov");  // the hidden name says nothing of the kind
    VLMovieWriter writer(partialPath, written, withVideo, withAudio);
    writer.setDropsLateFrames(false);

    VLEditableMovieSource pictures(movie.copy());
    SoundReader sound(movie, rate, channels);
    const qint64 totalSound = withAudio ? sound.totalFrames() : 0;
    // The nearest whole number of pictures: 1.01 s gives 30. At least one is written, however
    // short the recording is.
    const qint64 frameCount = qMax<qint64>(1, std::llround(duration.seconds() * FramesPerSecond));
    qint64 soundAt = 0;
    std::vector<float> samples;
    for (qint64 n = 0; n < frameCount; ++n) {
        if (withVideo) {
            auto frame = std::make_shared<VLVideoFrame>();
            frame->frameNumber = n;
            // Worked out from n each time (0, 33333, 66666, 100000) instead of adding up a rounded
            // step, which would drift.
            frame->timestampUs = n * 1000000 / FramesPerSecond;
            frame->image = pictures.pictureAt(MediaTime(n, FramesPerSecond));
            writer.appendVideoFrame(frame);
        }
        // The sound up to the next picture's time.
        const qint64 soundUntil = n + 1 == frameCount ? totalSound
                                                      : qMin(totalSound, (n + 1) * qint64(rate) / FramesPerSecond);
        if (soundUntil > soundAt) {
            samples.resize(size_t((soundUntil - soundAt) * channels));
            sound.read(soundAt, soundUntil, samples.data());
            auto buffer = std::make_shared<VLAudioBuffer>();
            buffer->sampleRate = rate;
            buffer->channelCount = channels;
            buffer->timestampUs = soundAt * 1000000 / rate;
            buffer->samples = samples;
            writer.appendAudio(buffer);
            soundAt = soundUntil;
        }
        if (progress)
            progress(double(n + 1) / double(frameCount));
    }
    const VLMovieWriter::Result result = writer.finishAndWait();
    if (!result.ok) {
        QFile::remove(partialPath);
        return fail(error, result.error);
    }
    // QTemporaryFile makes its file accessible to the owner alone. The rights are widened before
    // the rename, so the target does not appear with the narrower ones.
    QFile::setPermissions(partialPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // rename(2) replaces the target in one step: readers see the old file or the new one, never a part.
    if (std::rename(QFile::encodeName(partialPath).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partialPath);
        return fail(error, text("The movie file could not be written."));
    }
    return true;
}
