/*
 * Encodes pictures and sound into one movie file on a thread of its own. The append calls put
 * items into a queue under m_mutex, and run() takes them out in order and hands them to an
 * Encoder, which wraps the FFmpeg objects. The file is opened late: its streams depend on the
 * first picture and the first sound, so items wait in a list until both are known or one kind has
 * gone on too long alone. finish() and the destructor queue a last item, after which run() flushes
 * the encoders, closes the file and reports the result. m_wake tells the thread of new items,
 * m_room tells waiting feeders that some were taken.
 */
#include "VLMovieWriter.h"

#include "LocalizedString.h"
#include "VLFFmpegLog.h"

#include <QFile>
#include <QSize>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <vector>

namespace {

// The pictures' time scale: the one movies of this platform count in.
constexpr int VideoTimeScale = 600;
// Serves as the encoder's frame rate, the key picture distance and the length of a picture whose
// packet has none; the pictures themselves keep the times they came with.
constexpr int NominalFramesPerSecond = 30;
// Half a second of one kind without the other: the other is not coming.
constexpr qint64 WaitForOtherUs = 500000;
// Beyond a minute of waiting sound, further buffers are left out, which bounds the memory when the
// feeder does not wait.
constexpr qint64 MaxQueuedAudioUs = 60 * 1000000LL;
// What a writer fed from files lets wait before the feeder waits in turn.
constexpr qint64 MaxWaitingAudioUs = 2 * 1000000LL;

QString text(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("AV Recorder"));
}

QString ffmpegError(int code)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

}  // namespace

// The FFmpeg side of one file, used on the writer's thread only.
class VLMovieWriter::Encoder
{
public:
    Encoder(const QString &path, const VLMovieEncoding &encoding) : m_path(path), m_encoding(encoding) {}
    ~Encoder() { close(); }

    // Sets up the container, then the streams, then the file, then the header, in that order: the
    // header describes the streams, so they must all exist before it is written. An invalid size
    // or a channel count of 0 leaves that stream out. After a failure what was made so far stays
    // until close().
    bool open(const QSize &videoSize, int audioChannels, int audioRate, QString *error)
    {
        const QByteArray file = QFile::encodeName(m_path);
        int result = -1;
        if (!m_encoding.container.isEmpty()) {
            const QByteArray container = m_encoding.container.toLatin1();
            result = avformat_alloc_output_context2(&m_format, nullptr, container.constData(), file.constData());
        } else {
            // With no container named, FFmpeg guesses one from the file name; a name it does not
            // know falls back to QuickTime.
            result = avformat_alloc_output_context2(&m_format, nullptr, nullptr, file.constData());
            if (result < 0 || !m_format)
                result = avformat_alloc_output_context2(&m_format, nullptr, "mov", file.constData());
        }
        if (result < 0 || !m_format)
            return fail(error, text("The movie file could not be created."), result);
        if (videoSize.isValid() && !openVideo(videoSize, error))
            return false;
        if (audioChannels > 0 && !openAudio(audioChannels, audioRate, error))
            return false;
        // Formats with this flag do their own input and output, so there is no file to open for
        // them.
        if (!(m_format->oformat->flags & AVFMT_NOFILE)) {
            result = avio_open(&m_format->pb, file.constData(), AVIO_FLAG_WRITE);
            if (result < 0)
                return fail(error, text("The movie file could not be created."), result);
            // Two marks, because close() clears the first while the second must outlast it: run()
            // asks after closing whether the file is this encoder's to remove. If avio_open()
            // fails, neither is set.
            m_fileOpened = true;
            m_createdFile = true;
        }
        result = avformat_write_header(m_format, nullptr);
        if (result < 0)
            return fail(error, text("The movie file could not be written."), result);
        m_headerWritten = true;
        return true;
    }

    bool writeVideo(const QImage &picture, qint64 offsetUs, QString *error)
    {
        if (!m_video)
            return true;
        // Both formats store a pixel as a 32-bit word in the machine's byte order, which is what
        // AV_PIX_FMT_RGB32 means to the scaler. Others are converted first.
        const QImage image = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                                 ? picture
                                 : picture.convertToFormat(QImage::Format_RGB32);
        // The cached context is kept while the sizes stay the same and replaced when they change,
        // so a later picture of another size is scaled to the stream's fixed size.
        m_scaler = sws_getCachedContext(m_scaler, image.width(), image.height(), AV_PIX_FMT_RGB32, m_video->width,
                                        m_video->height, m_video->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_scaler)
            return fail(error, text("The movie file could not be written."), 0);
        // The encoder may still hold a reference to the last picture's buffer; this gives the
        // frame a buffer of its own before the pixels are overwritten.
        if (av_frame_make_writable(m_videoFrame) < 0)
            return fail(error, text("The movie file could not be written."), 0);
        const uint8_t *source[1] = {image.constBits()};
        const int stride[1] = {int(image.bytesPerLine())};
        sws_scale(m_scaler, source, stride, 0, image.height(), m_videoFrame->data, m_videoFrame->linesize);
        // Microseconds to 1/600 s, rounded to the nearest: 33333 µs gives (19999800 + 500000) /
        // 1000000 = 20. Two pictures that round to the same tick are moved apart by one, as
        // encoders and containers need rising times.
        qint64 pts = (offsetUs * VideoTimeScale + 500000) / 1000000;
        if (pts <= m_lastVideoPts)
            pts = m_lastVideoPts + 1;
        m_lastVideoPts = pts;
        m_videoFrame->pts = pts;
        if (!encode(m_video, m_videoStream, m_videoFrame, error))
            return false;
        ++m_videoFramesWritten;
        return true;
    }

    // Silence first, when the sound began after the take did.
    bool writeSilence(qint64 frames, QString *error)
    {
        if (!m_audio || frames <= 0)
            return true;
        // One pointer per channel, enough for planar formats; packed ones use the first only. The
        // samples share one allocation that starts at planes[0], so freeing that one frees them
        // all.
        std::vector<uint8_t *> planes(size_t(m_audioChannels), nullptr);
        if (av_samples_alloc(planes.data(), nullptr, m_audioChannels, int(frames), m_audio->sample_fmt, 0) < 0)
            return fail(error, text("The movie file could not be written."), 0);
        av_samples_set_silence(planes.data(), 0, int(frames), m_audioChannels, m_audio->sample_fmt);
        const int written = av_audio_fifo_write(m_fifo, reinterpret_cast<void **>(planes.data()), int(frames));
        av_freep(&planes[0]);
        if (written < frames)
            return fail(error, text("The movie file could not be written."), 0);
        return drainFifo(false, error);
    }

    // Converts a buffer to the encoder's sample format and rate and adds it to the FIFO. The
    // resampler is made at the first buffer and made again when the incoming rate or channel count
    // changes, so the source may switch format in the middle of a take.
    bool writeAudio(const VLAudioBuffer &buffer, QString *error)
    {
        if (!m_audio || buffer.frameCount() == 0)
            return true;
        if (!m_resampler || buffer.sampleRate != m_inRate || buffer.channelCount != m_inChannels) {
            // The old resampler can still hold the last few samples; they go out before it is
            // freed, or they would be missing at the change.
            if (m_resampler && !flushResampler(error))
                return false;
            swr_free(&m_resampler);
            AVChannelLayout inLayout;
            av_channel_layout_default(&inLayout, buffer.channelCount);
            const int result = swr_alloc_set_opts2(&m_resampler, &m_audio->ch_layout, m_audio->sample_fmt,
                                                   m_audio->sample_rate, &inLayout, AV_SAMPLE_FMT_FLT,
                                                   buffer.sampleRate, 0, nullptr);
            av_channel_layout_uninit(&inLayout);
            if (result < 0 || swr_init(m_resampler) < 0)
                return fail(error, text("The sound could not be converted."), result);
            // Noted only once the resampler works, so these two describe the one in use.
            m_inRate = buffer.sampleRate;
            m_inChannels = buffer.channelCount;
        }
        // The incoming floats are interleaved, so there is a single input plane whatever the
        // channel count.
        const uint8_t *input[1] = {reinterpret_cast<const uint8_t *>(buffer.samples.data())};
        return convert(input, int(buffer.frameCount()), error);
    }

    // Empties the stages in the order the data passes them: resampler, FIFO, encoders, file. A
    // null frame tells an encoder that no more will come and makes it give up the packets it held
    // back. The trailer comes last, after the final packet.
    bool finish(QString *error)
    {
        if (!m_headerWritten)
            return fail(error, text("The movie file could not be written."), 0);
        if (m_audio) {
            if (m_resampler && !flushResampler(error))
                return false;
            if (!drainFifo(true, error) || !encode(m_audio, m_audioStream, nullptr, error))
                return false;
        }
        if (m_video && !encode(m_video, m_videoStream, nullptr, error))
            return false;
        const int result = av_write_trailer(m_format);
        if (result < 0)
            return fail(error, text("The movie file could not be written."), result);
        close();
        return true;
    }

    // May be called more than once: after finish(), from run() and from the destructor. The
    // pointers are cleared as their objects go. The written counts are left alone, so they can be
    // read afterwards.
    void close()
    {
        avcodec_free_context(&m_video);
        avcodec_free_context(&m_audio);
        av_frame_free(&m_videoFrame);
        av_frame_free(&m_audioFrame);
        if (m_fifo) {
            av_audio_fifo_free(m_fifo);
            m_fifo = nullptr;
        }
        swr_free(&m_resampler);
        sws_freeContext(m_scaler);
        m_scaler = nullptr;
        if (m_format) {
            if (m_fileOpened)
                avio_closep(&m_format->pb);
            avformat_free_context(m_format);
            m_format = nullptr;
        }
        m_fileOpened = false;
    }

    // Whether this encoder made the file (so a failed take may remove it).
    bool createdFile() const { return m_createdFile; }
    // Pictures given to the encoder, not packets that came out of it.
    qint64 videoFramesWritten() const { return m_videoFramesWritten; }
    // Samples per channel, with the silence put in at the start but without the padding of a short
    // last run.
    qint64 audioSamplesWritten() const { return m_audioSamplesWritten; }
    int audioSampleRate() const { return m_audio ? m_audio->sample_rate : 0; }

private:
    QString m_path;
    VLMovieEncoding m_encoding;
    AVFormatContext *m_format = nullptr;
    bool m_fileOpened = false;
    bool m_createdFile = false;
    bool m_headerWritten = false;
    AVCodecContext *m_video = nullptr;
    AVStream *m_videoStream = nullptr;
    AVFrame *m_videoFrame = nullptr;
    SwsContext *m_scaler = nullptr;
    // Starts below 0 so that the first picture may have time 0.
    qint64 m_lastVideoPts = -1;
    qint64 m_videoFramesWritten = 0;
    AVCodecContext *m_audio = nullptr;
    AVStream *m_audioStream = nullptr;
    AVFrame *m_audioFrame = nullptr;
    AVAudioFifo *m_fifo = nullptr;
    SwrContext *m_resampler = nullptr;
    int m_inRate = 0;
    int m_inChannels = 0;
    int m_audioChannels = 0;
    int m_audioFrameSize = 1024;
    qint64 m_audioSamplesWritten = 0;

    // Returns false in every case, so a caller can report and leave in one statement. A negative
    // code adds FFmpeg's own text in brackets; 0 means there is none to add.
    bool fail(QString *error, const QString &message, int code)
    {
        if (error)
            *error = code < 0 ? message + QStringLiteral(" (") + ffmpegError(code) + QLatin1Char(')') : message;
        return false;
    }

    // Opens the encoder before the stream is described, because the stream's parameters are copied
    // from the opened encoder, including the header data it produced.
    bool openVideo(const QSize &size, QString *error)
    {
        const QString name = m_encoding.usableVideoEncoder(error);
        if (name.isEmpty())
            return false;
        const AVCodec *codec = avcodec_find_encoder_by_name(name.toUtf8().constData());
        m_video = avcodec_alloc_context3(codec);
        if (!m_video)
            return fail(error, text("The movie file could not be created."), 0);
        const QSize written = m_encoding.pictureSizeFor(size);
        m_video->width = written.width();
        m_video->height = written.height();
        m_video->pix_fmt = pixelFormatFor(codec);
        m_video->time_base = AVRational{1, VideoTimeScale};
        m_video->framerate = AVRational{NominalFramesPerSecond, 1};
        m_video->gop_size = NominalFramesPerSecond;
        m_video->thread_count = 2;
        if (name == QLatin1String("libx264") || name == QLatin1String("libx264rgb")) {
            // Real time on a modest machine: the fastest preset, no look-ahead.
            av_opt_set(m_video->priv_data, "preset", "ultrafast", 0);
            av_opt_set(m_video->priv_data, "tune", "zerolatency", 0);
            av_opt_set_int(m_video->priv_data, "crf", m_encoding.videoQuality, 0);
        } else {
            // Encoders without x264's quality scale get a bit rate that rises as the quality
            // number falls. At 640 × 480, a value of 51 gives 1228800 bits a second and 17 gives
            // three times that, 3686400. The qMax keeps a value of 0 from dividing by zero.
            m_video->bit_rate = qint64(m_video->width) * m_video->height * 4 * 51 / qMax(1, m_encoding.videoQuality);
            m_video->max_b_frames = 0;
        }
        // These containers keep the codec's header data in the file header rather than in the
        // packets. The encoder must know before it is opened.
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            m_video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int result = avcodec_open2(m_video, codec, nullptr);
        if (result < 0)
            return fail(error, text("The picture encoder could not be started."), result);
        m_videoStream = avformat_new_stream(m_format, nullptr);
        if (!m_videoStream)
            return fail(error, text("The movie file could not be created."), 0);
        m_videoStream->time_base = m_video->time_base;
        result = avcodec_parameters_from_context(m_videoStream->codecpar, m_video);
        if (result < 0)
            return fail(error, text("The movie file could not be created."), result);
        // One frame is used for all pictures; its buffer is allocated here at the written size.
        m_videoFrame = av_frame_alloc();
        m_videoFrame->format = m_video->pix_fmt;
        m_videoFrame->width = m_video->width;
        m_videoFrame->height = m_video->height;
        result = av_frame_get_buffer(m_videoFrame, 0);
        if (result < 0)
            return fail(error, text("The movie file could not be created."), result);
        return true;
    }

    // The encoding's pixel format when the encoder takes it, else the encoder's first.
    AVPixelFormat pixelFormatFor(const AVCodec *codec) const
    {
        const AVPixelFormat wanted = m_encoding.videoPixelFormat.isEmpty()
                                         ? AV_PIX_FMT_NONE
                                         : av_get_pix_fmt(m_encoding.videoPixelFormat.toLatin1().constData());
        // An encoder that lists no formats is given the wanted one, or YUV 4:2:0 when none was
        // named or the name is unknown. In the list below the end mark is AV_PIX_FMT_NONE itself,
        // so an unknown name never matches and the first entry is taken.
        if (!codec->pix_fmts)
            return wanted != AV_PIX_FMT_NONE ? wanted : AV_PIX_FMT_YUV420P;
        for (const AVPixelFormat *format = codec->pix_fmts; *format != AV_PIX_FMT_NONE; ++format)
            if (*format == wanted)
                return wanted;
        return codec->pix_fmts[0];
    }

    // Chooses the written format: the encoding's channel count can lower the source's count but
    // not raise it, and its sample rate, when set, replaces the source's. The resampler later
    // bridges the difference.
    bool openAudio(int channels, int sourceRate, QString *error)
    {
        const QString name = m_encoding.usableAudioEncoder(error);
        if (name.isEmpty())
            return false;
        const AVCodec *codec = avcodec_find_encoder_by_name(name.toUtf8().constData());
        m_audio = avcodec_alloc_context3(codec);
        if (!m_audio)
            return fail(error, text("The movie file could not be created."), 0);
        m_audioChannels = qBound(1, channels, 8);
        if (m_encoding.audioChannelCount > 0)
            m_audioChannels = qMin(m_audioChannels, m_encoding.audioChannelCount);
        av_channel_layout_default(&m_audio->ch_layout, m_audioChannels);
        m_audio->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
        int rate = qBound(8000, m_encoding.audioSampleRate > 0 ? m_encoding.audioSampleRate : sourceRate, 192000);
        // The encoder's list ends with 0. The nearest rate wins: for 46000 with 48000, 44100 and
        // 32000 on offer, 44100 is 1900 away and 48000 is 2000 away, so 44100 is taken.
        if (codec->supported_samplerates) {
            int best = codec->supported_samplerates[0];
            for (const int *r = codec->supported_samplerates; *r; ++r)
                if (std::abs(*r - rate) < std::abs(best - rate))
                    best = *r;
            rate = best;
        }
        m_audio->sample_rate = rate;
        m_audio->time_base = AVRational{1, rate};
        if (m_encoding.audioBitRate > 0)
            m_audio->bit_rate = m_encoding.audioBitRate;
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            m_audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int result = avcodec_open2(m_audio, codec, nullptr);
        if (result < 0)
            return fail(error, text("The sound encoder could not be started."), result);
        // The run length an encoder demands is known only after it was opened. One that takes runs
        // of varying length, or states none, is fed 1024 samples at a time.
        m_audioFrameSize = (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) || m_audio->frame_size <= 0
                               ? 1024
                               : m_audio->frame_size;
        m_audioStream = avformat_new_stream(m_format, nullptr);
        if (!m_audioStream)
            return fail(error, text("The movie file could not be created."), 0);
        m_audioStream->time_base = m_audio->time_base;
        result = avcodec_parameters_from_context(m_audioStream->codecpar, m_audio);
        if (result < 0)
            return fail(error, text("The movie file could not be created."), result);
        // The size is only a start; the FIFO grows when more is written to it.
        m_fifo = av_audio_fifo_alloc(m_audio->sample_fmt, m_audioChannels, m_audioFrameSize);
        m_audioFrame = av_frame_alloc();
        if (!m_fifo || !m_audioFrame)
            return fail(error, text("The movie file could not be created."), 0);
        return true;
    }

    // Passes samples through the resampler into the FIFO, then encodes the whole runs that have
    // gathered. With a null input and 0 frames it brings out what the resampler still holds.
    bool convert(const uint8_t **input, int frames, QString *error)
    {
        // An upper bound that counts the samples held back from earlier calls, so the output
        // buffer can take everything this call produces.
        const int capacity = swr_get_out_samples(m_resampler, frames);
        if (capacity <= 0)
            return true;
        std::vector<uint8_t *> planes(size_t(m_audioChannels), nullptr);
        if (av_samples_alloc(planes.data(), nullptr, m_audioChannels, capacity, m_audio->sample_fmt, 0) < 0)
            return fail(error, text("The sound could not be converted."), 0);
        const int converted = swr_convert(m_resampler, planes.data(), capacity, input, frames);
        bool ok = converted >= 0;
        if (ok && converted > 0)
            ok = av_audio_fifo_write(m_fifo, reinterpret_cast<void **>(planes.data()), converted) >= converted;
        av_freep(&planes[0]);
        if (!ok)
            return fail(error, text("The sound could not be converted."), converted < 0 ? converted : 0);
        return drainFifo(false, error);
    }

    bool flushResampler(QString *error) { return convert(nullptr, 0, error); }

    // Cuts the FIFO into runs of m_audioFrameSize and encodes them. Without `all` a shorter rest
    // stays for the next call; with it the rest is written too, which is meant for the end of the
    // sound only, since it may be padded.
    bool drainFifo(bool all, QString *error)
    {
        while (av_audio_fifo_size(m_fifo) >= m_audioFrameSize || (all && av_audio_fifo_size(m_fifo) > 0)) {
            const int available = av_audio_fifo_size(m_fifo);
            const int count = qMin(available, m_audioFrameSize);
            // The encoder may keep a reference to the previous run, so a new buffer is taken each
            // time. Unreferencing also resets the frame's fields, and the format, sample count and
            // layout must be set again before av_frame_get_buffer() can work out the size.
            av_frame_unref(m_audioFrame);
            m_audioFrame->format = m_audio->sample_fmt;
            m_audioFrame->sample_rate = m_audio->sample_rate;
            m_audioFrame->nb_samples = m_audioFrameSize;
            av_channel_layout_copy(&m_audioFrame->ch_layout, &m_audio->ch_layout);
            if (av_frame_get_buffer(m_audioFrame, 0) < 0)
                return fail(error, text("The movie file could not be written."), 0);
            // A short last run is padded with silence for encoders that take whole runs only.
            av_samples_set_silence(m_audioFrame->data, 0, m_audioFrameSize, m_audioChannels, m_audio->sample_fmt);
            if (av_audio_fifo_read(m_fifo, reinterpret_cast<void **>(m_audioFrame->data), count) < count)
                return fail(error, text("The movie file could not be written."), 0);
            // With 300 samples left of 1024, an encoder that accepts a short last run gets just
            // the 300; another gets all 1024, of which 724 are silence.
            if (count < m_audioFrameSize && (m_audio->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME))
                m_audioFrame->nb_samples = count;
            // The time base is one sample, so the count of samples before this run is also its
            // time.
            m_audioFrame->pts = m_audioSamplesWritten;
            m_audioSamplesWritten += count;
            if (!encode(m_audio, m_audioStream, m_audioFrame, error))
                return false;
        }
        return true;
    }

    // Sends one frame and writes out the packets that are ready, which may be none or several. A
    // null frame starts the final flush. Emptying the encoder after each frame leaves it ready to
    // accept the next.
    bool encode(AVCodecContext *context, AVStream *stream, AVFrame *frame, QString *error)
    {
        int result = avcodec_send_frame(context, frame);
        if (result < 0 && result != AVERROR_EOF)
            return fail(error, text("The movie file could not be written."), result);
        AVPacket *packet = av_packet_alloc();
        for (;;) {
            // EAGAIN means the encoder wants more input first, AVERROR_EOF that the flush is
            // complete; both are the normal end of this loop.
            result = avcodec_receive_packet(context, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                break;
            if (result < 0) {
                av_packet_free(&packet);
                return fail(error, text("The movie file could not be written."), result);
            }
            // Encoders leave a picture's duration open; without it the last picture would last
            // nothing and the movie would end one picture early.
            if (context == m_video && packet->duration <= 0)
                packet->duration = VideoTimeScale / NominalFramesPerSecond;
            // Done after the duration was filled in, since that counts in the encoder's time base.
            // The stream's may differ from it, as writing the header lets the container choose its
            // own.
            av_packet_rescale_ts(packet, context->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, so the same one can
            // receive again. It also holds packets back as needed to store pictures and sound in
            // order of time.
            result = av_interleaved_write_frame(m_format, packet);
            if (result < 0) {
                av_packet_free(&packet);
                return fail(error, text("The movie file could not be written."), result);
            }
        }
        av_packet_free(&packet);
        return true;
    }
};

VLMovieWriter::VLMovieWriter(const QString &path, const VLMovieEncoding &encoding, bool withVideo, bool withAudio)
    : m_path(path), m_encoding(encoding), m_withVideo(withVideo), m_withAudio(withAudio)
{
    VLFFmpegLog::keepToErrors();
    // Started in the body, when the members already exist, because run() uses the queue and its
    // lock from the start.
    m_thread = std::thread([this] { run(); });
}

// Without an earlier finish() the queued items are still written and the file completed, but
// nobody is told the result. The join is needed because the thread works on this object's members.
VLMovieWriter::~VLMovieWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_finishing) {
            m_finishing = true;
            m_queue.push_back({nullptr, nullptr, true});
        }
    }
    m_wake.notify_all();
    m_room.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

// Queues a picture for the writer's thread. When the queue is full, a writer that drops late
// frames counts the picture as dropped and returns, while one that does not makes the caller wait
// for room.
void VLMovieWriter::appendVideoFrame(const VLVideoFramePtr &frame)
{
    if (!frame || frame->image.isNull() || !m_withVideo)
        return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Finishing also ends the wait, so a feeder is not left hanging when the take ends.
        if (!m_dropsLateFrames)
            m_room.wait(lock, [this] { return m_finishing || m_queuedFrames < MaxQueuedFrames; });
        if (m_finishing)
            return;
        if (m_queuedFrames >= MaxQueuedFrames) {
            ++m_dropped;
            return;
        }
        ++m_queuedFrames;
        m_queue.push_back({frame, nullptr, false});
    }
    m_wake.notify_one();
}

// Like the pictures, but measured in time rather than in items, as buffers can differ in length.
// The caller waits at two seconds of queued sound, unless late frames are dropped; then only the
// one-minute limit applies.
void VLMovieWriter::appendAudio(const VLAudioBufferPtr &buffer)
{
    if (!buffer || buffer->frameCount() == 0 || !m_withAudio)
        return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_dropsLateFrames)
            m_room.wait(lock, [this] { return m_finishing || m_queuedAudioUs < MaxWaitingAudioUs; });
        if (m_finishing || m_queuedAudioUs >= MaxQueuedAudioUs)
            return;
        m_queuedAudioUs += buffer->durationUs();
        m_queue.push_back({nullptr, buffer, false});
    }
    m_wake.notify_one();
}

// Returns at once; `done` is called later on the writer's thread. The end item goes behind what is
// already queued, so that is still written, and m_finishing keeps later items out.
void VLMovieWriter::finish(std::function<void(const Result &)> done)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_finishing)
            return;
        m_finishing = true;
        m_done = std::move(done);
        m_queue.push_back({nullptr, nullptr, true});
    }
    m_wake.notify_all();
    m_room.notify_all();
}

// Blocks the caller until the file is complete. The callback works on local variables of this
// function through references.
VLMovieWriter::Result VLMovieWriter::finishAndWait()
{
    std::mutex doneMutex;
    std::condition_variable doneWake;
    bool finished = false;
    Result outcome;
    finish([&](const Result &result) {
        std::lock_guard<std::mutex> lock(doneMutex);
        outcome = result;
        finished = true;
        doneWake.notify_all();
    });
    std::unique_lock<std::mutex> lock(doneMutex);
    doneWake.wait(lock, [&] { return finished; });
    lock.unlock();
    // Joined before returning, so the callback has left the local mutex and condition before they
    // are destroyed.
    if (m_thread.joinable())
        m_thread.join();
    return outcome;
}

// The writer's thread from start to end. Times arrive in microseconds on the feeder's clock, and
// startUs, the earlier of the first picture and the first sound, becomes time 0 of the movie. A
// first time of -1 means that nothing of that kind has come yet.
void VLMovieWriter::run()
{
    Encoder encoder(m_path, m_encoding);
    bool opened = false;
    bool failed = false;
    QString error;
    // Until the file's streams are made, what comes waits here.
    std::deque<Item> early;
    qint64 startUs = 0;
    qint64 firstVideoUs = -1;
    qint64 firstAudioUs = -1;
    qint64 lastVideoUs = -1;
    qint64 earlyVideoUs = 0;
    qint64 earlyAudioUs = 0;
    QSize videoSize;
    int audioChannels = 0;
    int audioRate = 0;
    bool videoStream = false;
    bool audioStream = false;

    auto writeItem = [&](const Item &item) {
        // After a failure the loop goes on taking items and throws them away, so feeders waiting
        // for room are released and the first error is the one reported.
        if (failed)
            return;
        if (item.frame) {
            // Skipped rather than failed: a picture without a stream to go to, or one that is too
            // large.
            if (!videoStream || item.frame->image.width() > MaxPictureSide || item.frame->image.height() > MaxPictureSide)
                return;
            failed = !encoder.writeVideo(item.frame->image, item.frame->timestampUs - startUs, &error);
        } else if (item.sound) {
            if (!audioStream)
                return;
            failed = !encoder.writeAudio(*item.sound, &error);
        }
    };
    // Fixes which streams the file has. A kind that has not shown up by now gets no stream, and
    // its later items are passed over by writeItem().
    auto openFile = [&] {
        videoStream = videoSize.isValid();
        audioStream = audioChannels > 0;
        startUs = firstVideoUs < 0 ? firstAudioUs : (firstAudioUs < 0 ? firstVideoUs : qMin(firstVideoUs, firstAudioUs));
        opened = true;
        if (!encoder.open(videoStream ? videoSize : QSize(), audioStream ? audioChannels : 0, audioRate, &error)) {
            failed = true;
            return;
        }
        // Sound is written by sample count, not by timestamp, so a late start has to be filled.
        // With the first picture at 1000000 µs and the first sound at 1200000 µs, 200000 µs of
        // silence at 48000 Hz is 9600 samples. Pictures need no filling, as they carry their own
        // times.
        if (audioStream && firstAudioUs > startUs) {
            const qint64 silence = (firstAudioUs - startUs) * encoder.audioSampleRate() / 1000000;
            failed = !encoder.writeSilence(silence, &error);
        }
        for (const Item &item : early)
            writeItem(item);
        early.clear();
    };

    for (;;) {
        Item item;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_queue.empty(); });
            item = m_queue.front();
            m_queue.pop_front();
            // Given back when an item is taken, not when it is encoded, so the limits cover the
            // queue but not the item in work.
            if (item.frame)
                --m_queuedFrames;
            else if (item.sound)
                m_queuedAudioUs -= item.sound->durationUs();
        }
        // Wakes all waiting feeders, since pictures and sound wait on the same condition with
        // different limits.
        m_room.notify_all();
        if (item.finish)
            break;
        if (!opened) {
            if (item.frame) {
                const QSize size = item.frame->image.size();
                // Left out before it can set the stream's size or count as the first picture.
                if (size.width() > MaxPictureSide || size.height() > MaxPictureSide)
                    continue;
                if (firstVideoUs < 0) {
                    firstVideoUs = item.frame->timestampUs;
                    videoSize = size;
                }
                // Pictures are measured from the first one's time, sound by adding up the buffers'
                // lengths.
                earlyVideoUs = item.frame->timestampUs - firstVideoUs;
            } else if (item.sound) {
                if (firstAudioUs < 0) {
                    firstAudioUs = item.sound->timestampUs;
                    audioChannels = item.sound->channelCount;
                    audioRate = item.sound->sampleRate;
                }
                earlyAudioUs += item.sound->durationUs();
            }
            early.push_back(item);
            // A kind the writer was not asked for counts as ready. Otherwise a picture 500000 µs
            // after the first, or as much sound, opens the file without the missing kind.
            const bool videoReady = !m_withVideo || firstVideoUs >= 0;
            const bool audioReady = !m_withAudio || firstAudioUs >= 0;
            if ((videoReady && audioReady) || earlyVideoUs >= WaitForOtherUs || earlyAudioUs >= WaitForOtherUs)
                openFile();
            continue;
        }
        // A picture older than the last one is left out. One with the same time passes, and
        // writeVideo() moves it on by a tick.
        if (item.frame && item.frame->timestampUs < lastVideoUs)
            continue;
        if (item.frame)
            lastVideoUs = item.frame->timestampUs;
        writeItem(item);
    }

    Result result;
    // Nothing usable came at all, so no file is made. A take that ended while still waiting for
    // the other kind is opened now with what it has.
    if (!opened && early.empty()) {
        error = text("Nothing was recorded.");
        failed = true;
    } else if (!opened) {
        openFile();
    }
    if (!failed)
        failed = !encoder.finish(&error);
    // Needed after a failure, when finish() did not get to its own close(); the file must be
    // closed before it is removed below.
    encoder.close();
    result.ok = !failed;
    result.error = failed ? error : QString();
    result.videoFramesWritten = encoder.videoFramesWritten();
    result.audioSamplesWritten = encoder.audioSamplesWritten();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        result.videoFramesDropped = m_dropped;
    }
    // A file that could not be opened for writing is not this writer's to delete, so it stays.
    if (failed && encoder.createdFile())
        QFile::remove(m_path);
    // Moved out under the lock but called without it, so the callback may use the writer's lock
    // itself. It is empty when the destructor ended the take.
    std::function<void(const Result &)> done;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        done = std::move(m_done);
    }
    if (done)
        done(result);
}
