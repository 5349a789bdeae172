#pragma once
// How a take is compressed: the FFmpeg encoders for pictures and sound and their few settings. The
// standard encoding writes H.264 pictures (MPEG-4 video where this FFmpeg has no H.264 encoder) and
// AAC sound; the settings panel's codec choices will pick others.
#include <QString>

struct VLMovieEncoding {
    QString videoEncoder = QStringLiteral("libx264");
    QString fallbackVideoEncoder = QStringLiteral("mpeg4");
    QString audioEncoder = QStringLiteral("aac");
    int audioSampleRate = 48000;
    int audioBitRate = 128000;
    // H.264's constant quality (lower is better); other encoders take a bit rate from it.
    int videoQuality = 23;

    static VLMovieEncoding standard() { return VLMovieEncoding(); }

    // The encoder names this FFmpeg has: the video encoder or its fallback, and the audio encoder.
    // Empty when neither video encoder (or the audio encoder) is there; the reason in words then.
    QString usableVideoEncoder(QString *error = nullptr) const;
    QString usableAudioEncoder(QString *error = nullptr) const;
    bool isUsable(QString *error = nullptr) const;
};
