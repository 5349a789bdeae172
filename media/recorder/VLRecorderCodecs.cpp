/*
 * Turns stored compression numbers into compression options. Each public function pairs one table
 * with its media type and leaves the rest to a shared lookup, where the number is the array index,
 * so reordering a table changes what already stored numbers select.
 */
#include "VLRecorderCodecs.h"

#include <iterator>

namespace {

// nullptr: no compression options.
const char *const VideoCodecs[] = {
    "SD480SizeH264Video",  "240SizeH264Video",  "120SizeH264Video", "SD480SizeMPEG4Video",
    "240SizeMPEG4Video",   "120SizeMPEG4Video", "LosslessVideo",    nullptr,
};
const char *const VideoAudioCodecs[] = {"VoiceQualityAACAudio", "HighQualityAACAudio", "LosslessALACAudio"};
const char *const AudioCodecs[] = {
    "VoiceQualityAACAudio", "HighQualityAACAudio", "VoiceQualityAACAudio",
    "HighQualityAACAudio",  "LosslessALACAudio",   nullptr,
};

template <size_t N>
std::optional<VLCompressionOptions> lookUp(const char *const (&table)[N], int value, VLMediaType type)
{
    // N comes from the table itself, so the bound follows its length: 3 in the three-entry
    // VideoAudioCodecs answers nothing, while 7 in VideoCodecs reaches the nullptr entry and
    // answers uncompressed video.
    if (value < 0 || value >= int(N))
        return std::nullopt;
    const char *identifier = table[value];
    if (!identifier)
        return VLCompressionOptions::uncompressed(type);
    return VLCompressionOptions::compressionOptionsWithIdentifier(QString::fromLatin1(identifier));
}

}  // namespace

namespace VLRecorderCodecs {

std::optional<VLCompressionOptions> videoCodec(int value)
{
    return lookUp(VideoCodecs, value, VLMediaType::Video);
}

std::optional<VLCompressionOptions> videoAudioCodec(int value)
{
    return lookUp(VideoAudioCodecs, value, VLMediaType::Sound);
}

std::optional<VLCompressionOptions> audioCodec(int value)
{
    return lookUp(AudioCodecs, value, VLMediaType::Sound);
}

}  // namespace VLRecorderCodecs
