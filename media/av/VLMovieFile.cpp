/*
 * Reads what a movie file says about itself (size, frame rate, codecs, sound format, length) from
 * its stream headers and FFmpeg's probing, without producing pictures or sound for the caller. The
 * best picture stream and the best sound stream are looked at, and the later of their ends gives
 * the length.
 */
#include "VLMovieFile.h"

#include "LocalizedString.h"
#include "VLFFmpegLog.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

QString text(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("AV Recorder"));
}

// The end of a stream in microseconds, or -1 when the stream does not say.
qint64 streamEndUs(const AVStream *stream)
{
    // Start plus length, not length alone: a stream starting at 1024 and lasting 96000 at 1/48000
    // ends at 97024/48000 s, or 2021333 us.
    if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
        return -1;
    const qint64 start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    return av_rescale_q(start + stream->duration, stream->time_base, AVRational{1, 1000000});
}

}  // namespace

std::optional<VLMovieFile> VLMovieFile::read(const QString &path, QString *error, qint32 timeScale)
{
    auto fail = [error](const QString &reason) -> std::optional<VLMovieFile> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (timeScale <= 0)
        timeScale = MediaTime::DefaultTimeScale;
    VLFFmpegLog::keepToErrors();
    AVFormatContext *format = nullptr;
    const QByteArray file = QFile::encodeName(path);
    // A failed open frees the context itself, so there is nothing to close here; once it has
    // succeeded, each way out must close it.
    if (avformat_open_input(&format, file.constData(), nullptr, nullptr) < 0)
        return fail(text("The file is not a movie that can be opened."));
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return fail(text("The file is not a movie that can be opened."));
    }
    VLMovieFile movie;
    movie.path = path;
    qint64 endUs = -1;
    // Noted now and reported after the context is closed, so that one closing call serves both
    // outcomes.
    bool tooLarge = false;
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (video >= 0) {
        const AVStream *stream = format->streams[video];
        const AVCodecParameters *parameters = stream->codecpar;
        if (parameters->width > MaxPictureSide || parameters->height > MaxPictureSide)
            tooLarge = true;
        // A picture stream without a usable size does not count as having pictures, though its
        // size and codec name are still filled in.
        movie.hasVideo = parameters->width > 0 && parameters->height > 0;
        movie.naturalSize = QSize(parameters->width, parameters->height);
        if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
            movie.framesPerSecond = av_q2d(stream->avg_frame_rate);
        movie.videoCodec = QString::fromUtf8(avcodec_get_name(parameters->codec_id));
        endUs = qMax(endUs, streamEndUs(stream));
    }
    if (audio >= 0) {
        const AVStream *stream = format->streams[audio];
        movie.hasAudio = stream->codecpar->sample_rate > 0;
        movie.sampleRate = stream->codecpar->sample_rate;
        movie.channelCount = stream->codecpar->ch_layout.nb_channels;
        movie.audioCodec = QString::fromUtf8(avcodec_get_name(stream->codecpar->codec_id));
        endUs = qMax(endUs, streamEndUs(stream));
    }
    // Asked only when neither stream tells its end. The container's duration is already in
    // microseconds, FFmpeg's own time base, so it needs no rescaling.
    if (endUs < 0 && format->duration != AV_NOPTS_VALUE && format->duration > 0)
        endUs = format->duration;
    avformat_close_input(&format);
    if (tooLarge)
        return fail(text("The movie's pictures are too large."));
    if (!movie.hasVideo && !movie.hasAudio)
        return fail(text("The file holds neither pictures nor sound."));
    // If no length was found, endUs is still -1 and the movie gets a duration of zero instead of
    // failing.
    movie.duration = MediaTime::fromSeconds(qMax<qint64>(0, endUs) / 1e6, timeScale);
    return movie;
}
