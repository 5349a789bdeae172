/*
 * Pulls pictures and sound out of a movie file with FFmpeg, using one private Stream per kind,
 * which has its own demuxer, decoder and read position, so a jump in one leaves the other where it
 * was. The outer class checks arguments, turns times into microseconds and passes the call to the
 * Stream concerned. Inside it, decodeNext() leaves one decoded frame in m_frame, which
 * convertPicture() or appendConverted() must take before the next call overwrites it. What was
 * decoded beyond a request (one picture, or a run of samples) is kept for the next one, and seek()
 * resets the decoder when a request does not follow on.
 */
#include "VLMovieDecoder.h"

#include "LocalizedString.h"
#include "VLFFmpegLog.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <vector>

namespace {

// Up to this gap pictureAt() decodes its way forward; beyond it, it seeks. With the newest decoded
// picture at 66666 us, a request for 2066666 still decodes on and 2066667 seeks. Sound does not
// use it: there, a request that does not continue the last one seeks, however small the gap.
constexpr qint64 FarAheadUs = 2000000;
constexpr int MaxPictureSide = 8192;

// An invalid time counts as the start of the file.
qint64 toMicroseconds(const MediaTime &time)
{
    if (!time.isValid())
        return 0;
    return time.convertedToScale(1000000).timeValue;
}

}  // namespace

// One stream of the file with its own reader, so pictures and sound move forward independently.
class VLMovieDecoder::Stream
{
public:
    // These calls accept null pointers, so a Stream whose open() stopped halfway can be destroyed
    // like a complete one.
    ~Stream()
    {
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_codec);
        avformat_close_input(&m_format);
        sws_freeContext(m_scaler);
        swr_free(&m_resampler);
    }

    // Returns at the first step that fails and leaves the cleaning up to the destructor; a Stream
    // that answered false is to be dropped, not used.
    bool open(const QByteArray &file, AVMediaType type)
    {
        if (avformat_open_input(&m_format, file.constData(), nullptr, nullptr) < 0)
            return false;
        if (avformat_find_stream_info(m_format, nullptr) < 0)
            return false;
        const AVCodec *decoder = nullptr;
        m_index = av_find_best_stream(m_format, type, -1, -1, &decoder, 0);
        if (m_index < 0 || !decoder)
            return false;
        AVStream *stream = m_format->streams[m_index];
        if (type == AVMEDIA_TYPE_VIDEO
            && (stream->codecpar->width <= 0 || stream->codecpar->height <= 0
                || stream->codecpar->width > MaxPictureSide || stream->codecpar->height > MaxPictureSide))
            return false;
        m_codec = avcodec_alloc_context3(decoder);
        if (!m_codec || avcodec_parameters_to_context(m_codec, stream->codecpar) < 0)
            return false;
        m_codec->thread_count = 1;
        if (avcodec_open2(m_codec, decoder, nullptr) < 0)
            return false;
        // Only the chosen stream is read.
        for (unsigned i = 0; i < m_format->nb_streams; ++i)
            if (int(i) != m_index)
                m_format->streams[i]->discard = AVDISCARD_ALL;
        m_timeBase = stream->time_base;
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
        return m_packet && m_frame;
    }

    // --- pictures

    QImage pictureAt(qint64 timeUs)
    {
        // Decoding only runs forward, so a time before the shown picture needs a seek. The last
        // case covers a stream that was read before but has neither a shown nor a waiting picture,
        // where m_decodedUs alone tells how far it got.
        if ((m_hasShown && timeUs < m_shownUs) || (m_hasShown && timeUs > m_decodedUs + FarAheadUs)
            || (!m_hasShown && !m_hasNext && m_started && timeUs > m_decodedUs + FarAheadUs))
            seek(timeUs);
        m_started = true;
        // Moves pictures from m_next to m_shown until the waiting one starts after the time asked
        // for. With pictures at 0, 33333 and 66666, a request for 50000 shows 0, then 33333, and
        // stops with 66666 in m_next, ready for the next call without decoding it again.
        for (;;) {
            if (!m_hasNext) {
                // At the end of the stream the last shown picture remains the answer for later
                // times.
                if (m_eof || !decodeNext())
                    break;
                m_nextUs = frameTimeUs();
                // Advances even when the conversion below fails, so the distance to a later
                // request is measured from where the decoder really stands.
                m_decodedUs = m_nextUs;
                m_next = convertPicture();
                m_hasNext = !m_next.isNull();
                if (!m_hasNext)
                    continue;
            }
            // The first picture stands for the time before it too.
            if (m_nextUs <= timeUs || !m_hasShown) {
                m_shown = m_next;
                m_shownUs = m_nextUs;
                m_hasShown = true;
                m_hasNext = false;
                // The first picture already starts after the time asked for, so decoding further
                // could not bring a better one.
                if (m_shownUs > timeUs)
                    break;
                continue;
            }
            break;
        }
        return m_shown;
    }

    int seeks() const { return m_seeks; }

    // --- sound

    int readAudio(qint64 fromUs, int frames, int rate, int channels, float *out)
    {
        // Silence first: the places that no decoded sound reaches below stay at zero, whichever
        // way the method returns.
        std::fill(out, out + qsizetype(frames) * channels, 0.0f);
        // Samples waiting in the old format cannot be joined to new ones. Dropping the resampler
        // makes appendConverted() build another, and the -1 forces the seek below.
        if (rate != m_outRate || channels != m_outChannels) {
            swr_free(&m_resampler);
            m_outRate = rate;
            m_outChannels = channels;
            m_pending.clear();
            m_expectedIndex = -1;
        }
        // Rounding absorbs the fraction lost in going through microseconds: frame 1600 at 48000 Hz
        // is 33333 us, which gives 1599.98 and rounds back to 1600. Cutting it off would make an
        // in-order read look like a jump and seek on each such call.
        const qint64 fromIndex = qint64(std::llround(double(fromUs) * rate / 1e6));
        if (fromIndex != m_expectedIndex) {
            seek(fromUs);
            m_pending.clear();
            m_pendingStartIndex = -1;
        }
        // Set to the end of the request even if the file delivers less, so the next read in order
        // still counts as a continuation.
        m_expectedIndex = fromIndex + frames;
        // The queue must cover the request and also whatever lies before it. For 1600 frames from
        // 48000 with the queue starting at 47104, 896 + 1600 = 2496 are needed; blocks of 1024
        // bring 3072, of which 896 are dropped, 1600 copied and 576 kept, the queue then starting
        // at 49600.
        while (pendingFrames() < frames + (m_pendingStartIndex < 0 ? 0 : qMax<qint64>(0, fromIndex - m_pendingStartIndex))) {
            if (m_eof || !decodeNext())
                break;
            appendConverted();
        }
        if (m_pendingStartIndex < 0)
            return 0;
        // Sound before the time asked for (a seek lands early) is dropped.
        if (m_pendingStartIndex < fromIndex) {
            const qint64 drop = qMin<qint64>(fromIndex - m_pendingStartIndex, pendingFrames());
            m_pending.erase(m_pending.begin(), m_pending.begin() + drop * channels);
            m_pendingStartIndex += drop;
        }
        // Sound that begins after the time asked for is placed further into the buffer, leaving
        // silence before it. If it begins past the end of the buffer, it stays queued for a later
        // read.
        qint64 offset = qMax<qint64>(0, m_pendingStartIndex - fromIndex);
        if (offset >= frames)
            return 0;
        const qint64 copied = qMin<qint64>(pendingFrames(), frames - offset);
        std::copy(m_pending.begin(), m_pending.begin() + copied * channels, out + offset * channels);
        m_pending.erase(m_pending.begin(), m_pending.begin() + copied * channels);
        m_pendingStartIndex += copied;
        // Counts frames taken from the file; silence put before or after them is not included.
        return int(copied);
    }

private:
    AVFormatContext *m_format = nullptr;
    AVCodecContext *m_codec = nullptr;
    AVPacket *m_packet = nullptr;
    AVFrame *m_frame = nullptr;
    int m_index = -1;
    AVRational m_timeBase{1, 1};
    // No more frames will come until seek() clears this, whether the stream ended or the decoder
    // failed.
    bool m_eof = false;
    // The decoder has been given the empty packet that makes it hand out its remaining frames, and
    // takes no more packets until it is flushed by seek().
    bool m_flushed = false;
    int m_seeks = 0;

    SwsContext *m_scaler = nullptr;
    bool m_started = false;
    bool m_hasShown = false;
    bool m_hasNext = false;
    QImage m_shown;
    QImage m_next;
    qint64 m_shownUs = 0;
    qint64 m_nextUs = 0;
    qint64 m_decodedUs = 0;

    SwrContext *m_resampler = nullptr;
    int m_outRate = 0;
    int m_outChannels = 0;
    // The input format the resampler was built for; a decoded frame that differs makes
    // appendConverted() build a new one.
    int m_inRate = 0;
    int m_inChannels = 0;
    int m_inFormat = -1;
    // Converted, interleaved samples not yet handed out. The first belongs to frame
    // m_pendingStartIndex of the time line at the output rate; -1 there means that no block has
    // been placed since the last seek.
    std::vector<float> m_pending;
    qint64 m_pendingStartIndex = -1;
    // The frame at which a read in order would begin; -1 matches no request from zero on, so the
    // next read seeks.
    qint64 m_expectedIndex = -1;

    qint64 pendingFrames() const { return m_outChannels > 0 ? qint64(m_pending.size()) / m_outChannels : 0; }

    // Goes to a point at or before the time, from which callers decode forward to the exact place.
    // Clears the shown and waiting pictures, but not the queued sound, which readAudio() clears
    // itself.
    void seek(qint64 timeUs)
    {
        const qint64 target = av_rescale_q(qMax<qint64>(0, timeUs), AVRational{1, 1000000}, m_timeBase);
        av_seek_frame(m_format, m_index, target, AVSEEK_FLAG_BACKWARD);
        // Without this the decoder would mix frames from the old position into the new one, and
        // after the end of the file it would accept no packets at all.
        avcodec_flush_buffers(m_codec);
        m_eof = false;
        m_flushed = false;
        m_hasShown = false;
        m_hasNext = false;
        m_shown = QImage();
        ++m_seeks;
    }

    // The next decoded frame into m_frame.
    bool decodeNext()
    {
        for (;;) {
            // Frames are taken out before another packet goes in, because one packet may yield
            // several frames or none. EAGAIN means that the decoder wants more input.
            const int received = avcodec_receive_frame(m_codec, m_frame);
            if (received == 0)
                return true;
            if (received == AVERROR_EOF) {
                m_eof = true;
                return false;
            }
            if (received != AVERROR(EAGAIN)) {
                m_eof = true;
                return false;
            }
            // After the empty packet there is no more input to give, so a decoder still asking for
            // some is treated as finished; otherwise this loop would not end.
            if (m_flushed) {
                m_eof = true;
                return false;
            }
            const int read = av_read_frame(m_format, m_packet);
            if (read < 0) {
                // The end of the file: what the decoder still holds comes out after an empty packet.
                avcodec_send_packet(m_codec, nullptr);
                m_flushed = true;
                continue;
            }
            // The result of sending is not checked: a packet the decoder refuses is passed over
            // and reading goes on with the next.
            if (m_packet->stream_index == m_index)
                avcodec_send_packet(m_codec, m_packet);
            av_packet_unref(m_packet);
        }
    }

    // Time of the frame in m_frame, counted from the stream's own start: with a time base of
    // 1/48000, a start of 1024 and a timestamp of 2048, the answer is 1024/48000 s, or 21333 us.
    qint64 frameTimeUs() const
    {
        qint64 pts = m_frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE)
            pts = m_frame->pts;
        if (pts == AV_NOPTS_VALUE)
            return m_decodedUs;
        const qint64 start = m_format->streams[m_index]->start_time;
        if (start != AV_NOPTS_VALUE)
            pts -= start;
        return av_rescale_q(pts, m_timeBase, AVRational{1, 1000000});
    }

    QImage convertPicture()
    {
        const int width = m_frame->width;
        const int height = m_frame->height;
        // Checked again per frame, since the picture size can change within a stream after open()
        // has looked at it.
        if (width <= 0 || height <= 0 || width > MaxPictureSide || height > MaxPictureSide)
            return {};
        // Reuses the scaler as long as size and pixel format stay the same. The size is not
        // changed here, only the pixel format.
        m_scaler = sws_getCachedContext(m_scaler, width, height, AVPixelFormat(m_frame->format), width, height,
                                        AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!m_scaler)
            return {};
        QImage image(width, height, QImage::Format_RGB32);
        uint8_t *target[1] = {image.bits()};
        const int stride[1] = {int(image.bytesPerLine())};
        sws_scale(m_scaler, m_frame->data, m_frame->linesize, 0, height, target, stride);
        return image;
    }

    // Converts the sound in m_frame to the output format and adds it to the queue. If no resampler
    // can be made, the frame is left out.
    void appendConverted()
    {
        const int inChannels = m_frame->ch_layout.nb_channels;
        if (!m_resampler || m_frame->sample_rate != m_inRate || inChannels != m_inChannels
            || m_frame->format != m_inFormat) {
            swr_free(&m_resampler);
            AVChannelLayout outLayout;
            av_channel_layout_default(&outLayout, m_outChannels);
            const int made = swr_alloc_set_opts2(&m_resampler, &outLayout, AV_SAMPLE_FMT_FLT, m_outRate,
                                                 &m_frame->ch_layout, AVSampleFormat(m_frame->format),
                                                 m_frame->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&outLayout);
            if (made < 0 || swr_init(m_resampler) < 0) {
                swr_free(&m_resampler);
                return;
            }
            m_inRate = m_frame->sample_rate;
            m_inChannels = inChannels;
            m_inFormat = m_frame->format;
        }
        // The first block after a seek is placed by its timestamp; the following ones are taken to
        // join on directly, whatever their own timestamps say.
        if (m_pendingStartIndex < 0)
            m_pendingStartIndex = qint64(std::llround(double(frameTimeUs()) * m_outRate / 1e6));
        // An upper bound, so the queue is enlarged by this much, then cut back to what the
        // conversion really delivered, or to its old size if that failed.
        const int capacity = swr_get_out_samples(m_resampler, m_frame->nb_samples);
        if (capacity <= 0)
            return;
        const size_t before = m_pending.size();
        m_pending.resize(before + size_t(capacity) * m_outChannels);
        uint8_t *target[1] = {reinterpret_cast<uint8_t *>(m_pending.data() + before)};
        const int converted = swr_convert(m_resampler, target, capacity,
                                          const_cast<const uint8_t **>(m_frame->extended_data), m_frame->nb_samples);
        m_pending.resize(before + size_t(qMax(0, converted)) * m_outChannels);
    }
};

VLMovieDecoder::VLMovieDecoder() = default;
VLMovieDecoder::~VLMovieDecoder() = default;

// Opens the file once per kind. Either kind is enough for success; a Stream that could not open is
// dropped, and its kind then gives null pictures or silence.
bool VLMovieDecoder::open(const QString &path, QString *error)
{
    VLFFmpegLog::keepToErrors();
    m_path = path;
    const QByteArray file = QFile::encodeName(path);
    auto video = std::make_unique<Stream>();
    if (video->open(file, AVMEDIA_TYPE_VIDEO))
        m_video = std::move(video);
    auto audio = std::make_unique<Stream>();
    if (audio->open(file, AVMEDIA_TYPE_AUDIO))
        m_audio = std::move(audio);
    if (!m_video && !m_audio) {
        if (error)
            *error = LocalizedString(QStringLiteral("The movie file cannot be decoded."), QStringLiteral("AV Recorder"));
        return false;
    }
    return true;
}

bool VLMovieDecoder::isOpen() const
{
    return m_video || m_audio;
}

QImage VLMovieDecoder::pictureAt(const MediaTime &time)
{
    return m_video ? m_video->pictureAt(toMicroseconds(time)) : QImage();
}

int VLMovieDecoder::readAudio(const MediaTime &from, int frames, int sampleRate, int channelCount, float *out)
{
    // With such arguments the buffer is left untouched, not filled with silence.
    if (frames <= 0 || sampleRate <= 0 || channelCount <= 0 || !out)
        return 0;
    if (!m_audio) {
        std::fill(out, out + qsizetype(frames) * channelCount, 0.0f);
        return 0;
    }
    return m_audio->readAudio(toMicroseconds(from), frames, sampleRate, channelCount, out);
}

int VLMovieDecoder::pictureSeeks() const
{
    return m_video ? m_video->seeks() : 0;
}
