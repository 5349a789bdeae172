#pragma once
// How one kind of media of a take is compressed: a named choice of the recorder's settings panel, on
// the FFmpeg encoders. Pictures have a size they are fitted into (keeping their proportions) and a
// pixel format; sound a sample rate, a channel count and a bit rate. A zero or an empty value keeps
// what the camera or microphone gives.
//
// The choices (identifier: what a take gets):
//   "SD480SizeH264Video"    H.264 (libx264, else the mpeg4 encoder), fitted into 640 × 480
//   "240SizeH264Video"      H.264, 320 × 240          "120SizeH264Video"    H.264, 160 × 120
//   "SD480SizeMPEG4Video"   MPEG-4 video (mpeg4), 640 × 480
//   "240SizeMPEG4Video"     MPEG-4 video, 320 × 240   "120SizeMPEG4Video"   MPEG-4 video, 160 × 120
//   "LosslessVideo"         Ut Video in RGB (lossless, carried by mov), the camera's size
//   "VoiceQualityAACAudio"  AAC, one channel, 22 050 Hz, 32 kbit/s
//   "HighQualityAACAudio"   AAC, up to two channels, 48 000 Hz, 128 kbit/s
//   "LosslessALACAudio"     ALAC, the microphone's rate and channels
// and uncompressed(): pictures as 24-bit RGB at the camera's size, sound as 16-bit big-endian PCM at
// the microphone's rate: what a connection records without compression options.
#include "VLMediaType.h"
#include "VLMovieEncoding.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

struct VLCompressionOptions {
    QString identifier;  // empty: no compression
    VLMediaType mediaType = VLMediaType::Video;
    QString encoder;
    QString fallbackEncoder;
    QSize pictureSize;
    QString pixelFormat;
    int sampleRate = 0;
    int channelCount = 0;
    int bitRate = 0;

    bool isUncompressed() const { return identifier.isEmpty(); }
    bool isVideo() const { return mediaType == VLMediaType::Video; }

    // The choice of that name; none for a name that is not one.
    static std::optional<VLCompressionOptions> compressionOptionsWithIdentifier(const QString &identifier);
    static VLCompressionOptions uncompressed(VLMediaType mediaType);
    static QStringList identifiers();

    // The encoding with this choice's half (pictures or sound) replaced by it.
    VLMovieEncoding appliedTo(const VLMovieEncoding &encoding) const;
    bool operator==(const VLCompressionOptions &) const = default;
};
