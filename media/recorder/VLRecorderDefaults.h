#pragma once
// The recorder's preference keys, written once. Nothing registers defaults for them: an absent key
// reads 0, NO or 0.0.
#include <QString>

struct VLRecorderDefaults {
    static const QString Mode;                  // "RecorderMode"
    static const QString VideoCodec;            // "RecorderVideoCodec"
    static const QString VideoAudioCodec;       // "RecorderVideoAudioCodec"
    static const QString AudioCodec;            // "RecorderAudioCodec"
    static const QString PictureExportFormat;   // "RecorderPictureExportFormat"
    static const QString JPEGExportQuality;     // "RecorderJPEGExportQuality"
    static const QString Skip321Countdown;      // "RecorderSkip321Countdown"
    static const QString HideAudioMeter;        // "RecorderHideAudioMeter"
    static const QString SuppressTrimClipPrompt;  // "RecorderSuppressTrimClipPrompt"
};

