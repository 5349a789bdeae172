/*
 * Keeps the compression choices in one constant table and merges a chosen one into a movie
 * encoding. Lookup by name and the list of names both read that table, so a choice added there
 * shows up in both. The uncompressed settings are built apart from it, with the same two helpers.
 * A picture choice and a sound choice can be applied one after the other, in either order, because
 * each touches only its own half.
 */
#include "VLCompressionOptions.h"

namespace {

// Leaves the sound fields at zero; appliedTo() does not read them for a picture choice.
VLCompressionOptions video(const char *identifier, const char *encoder, const char *fallback, QSize size,
                           const char *pixelFormat = "")
{
    VLCompressionOptions options;
    options.identifier = QString::fromLatin1(identifier);
    options.mediaType = VLMediaType::Video;
    options.encoder = QString::fromLatin1(encoder);
    options.fallbackEncoder = QString::fromLatin1(fallback);
    options.pictureSize = size;
    options.pixelFormat = QString::fromLatin1(pixelFormat);
    return options;
}

VLCompressionOptions sound(const char *identifier, const char *encoder, int sampleRate, int channels, int bitRate)
{
    VLCompressionOptions options;
    options.identifier = QString::fromLatin1(identifier);
    options.mediaType = VLMediaType::Sound;
    options.encoder = QString::fromLatin1(encoder);
    options.sampleRate = sampleRate;
    options.channelCount = channels;
    options.bitRate = bitRate;
    return options;
}

// Every choice, written once.
const QList<VLCompressionOptions> &table()
{
    // Built on the first call and shared from then on. The sound columns are rate, channels and
    // bit rate: "VoiceQualityAACAudio" gets 22050, 1 and 32000.
    static const QList<VLCompressionOptions> choices = {
        video("SD480SizeH264Video", "libx264", "mpeg4", QSize(640, 480)),
        video("240SizeH264Video", "libx264", "mpeg4", QSize(320, 240)),
        video("120SizeH264Video", "libx264", "mpeg4", QSize(160, 120)),
        video("SD480SizeMPEG4Video", "mpeg4", "", QSize(640, 480)),
        video("240SizeMPEG4Video", "mpeg4", "", QSize(320, 240)),
        video("120SizeMPEG4Video", "mpeg4", "", QSize(160, 120)),
        video("LosslessVideo", "utvideo", "", QSize(), "gbrp"),
        sound("VoiceQualityAACAudio", "aac", 22050, 1, 32000),
        sound("HighQualityAACAudio", "aac", 48000, 2, 128000),
        sound("LosslessALACAudio", "alac", 0, 0, 0),
    };
    return choices;
}

}  // namespace

std::optional<VLCompressionOptions> VLCompressionOptions::compressionOptionsWithIdentifier(const QString &identifier)
{
    // The name must match exactly, case included. The caller gets a copy, so changing it leaves
    // the table as it was.
    for (const VLCompressionOptions &options : table())
        if (options.identifier == identifier)
            return options;
    return std::nullopt;
}

VLCompressionOptions VLCompressionOptions::uncompressed(VLMediaType mediaType)
{
    if (mediaType == VLMediaType::Video)
        return video("", "rawvideo", "", QSize(), "rgb24");
    return sound("", "pcm_s16be", 0, 0, 0);
}

QStringList VLCompressionOptions::identifiers()
{
    QStringList names;
    // The names come in table order, pictures before sound.
    for (const VLCompressionOptions &options : table())
        names.append(options.identifier);
    return names;
}

VLMovieEncoding VLCompressionOptions::appliedTo(const VLMovieEncoding &encoding) const
{
    VLMovieEncoding applied = encoding;
    if (isVideo()) {
        // All four picture fields are overwritten, unset ones too, so nothing of an earlier choice
        // stays: "LosslessVideo" applied after "240SizeH264Video" drops both the 320 × 240 size
        // and the mpeg4 fallback.
        applied.videoEncoder = encoder;
        applied.fallbackVideoEncoder = fallbackEncoder;
        applied.videoSize = pictureSize;
        applied.videoPixelFormat = pixelFormat;
    } else {
        applied.audioEncoder = encoder;
        applied.audioSampleRate = sampleRate;
        applied.audioChannelCount = channelCount;
        applied.audioBitRate = bitRate;
    }
    return applied;
}
