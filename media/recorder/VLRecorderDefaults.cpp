/*
 * Defines the key strings under which the recorder's settings are kept. Changing a string cuts off
 * the values already stored under it, which then read as absent.
 */
#include "VLRecorderDefaults.h"

const QString VLRecorderDefaults::Mode = QStringLiteral("RecorderMode");
const QString VLRecorderDefaults::VideoCodec = QStringLiteral("RecorderVideoCodec");
const QString VLRecorderDefaults::VideoAudioCodec = QStringLiteral("RecorderVideoAudioCodec");
const QString VLRecorderDefaults::AudioCodec = QStringLiteral("RecorderAudioCodec");
const QString VLRecorderDefaults::PictureExportFormat = QStringLiteral("RecorderPictureExportFormat");
const QString VLRecorderDefaults::JPEGExportQuality = QStringLiteral("RecorderJPEGExportQuality");
// This key and the next are negative, so with nothing stored the countdown runs and the meter
// shows.
const QString VLRecorderDefaults::Skip321Countdown = QStringLiteral("RecorderSkip321Countdown");
const QString VLRecorderDefaults::HideAudioMeter = QStringLiteral("RecorderHideAudioMeter");
const QString VLRecorderDefaults::SuppressTrimClipPrompt = QStringLiteral("RecorderSuppressTrimClipPrompt");
