#pragma once
// The kinds of media a capture device delivers and a capture connection carries: pictures, sound, or
// pictures and sound together from one device (a camera with its own microphone).
#include <QString>

enum class VLMediaType { Video, Sound, Muxed };

// "Video", "Sound", "Muxed": for messages and test names.
QString mediaTypeName(VLMediaType type);
