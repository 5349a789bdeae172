#pragma once
// What the recorder's stored compression values select, written once for the settings panel (which
// applies them to the session's connections) and for export (which writes files with them):
//
//   "RecorderVideoCodec"       0 (also absent) H.264 640 × 480, 1 H.264 320 × 240, 2 H.264 160 × 120,
//                              3 MPEG-4 640 × 480, 4 MPEG-4 320 × 240, 5 MPEG-4 160 × 120,
//                              6 lossless, 7 uncompressed
//   "RecorderVideoAudioCodec"  0 AAC voice, 1 AAC high, 2 ALAC
//   "RecorderAudioCodec"       0 AAC voice, 1 AAC high (both mov), 2 AAC voice, 3 AAC high (both m4a),
//                              4 ALAC (mov), 5 uncompressed (aif)
//
// Each answers the VLCompressionOptions of the value (see there for the encoders), the uncompressed
// options where the table says none, and nothing for a value outside the table, which leaves a
// connection as it is.
#include "VLCompressionOptions.h"

#include <optional>

namespace VLRecorderCodecs {
std::optional<VLCompressionOptions> videoCodec(int value);
std::optional<VLCompressionOptions> videoAudioCodec(int value);
std::optional<VLCompressionOptions> audioCodec(int value);
}  // namespace VLRecorderCodecs
