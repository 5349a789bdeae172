#pragma once
// How a movie file is written: the container and the FFmpeg encoders for pictures and sound with
// their few settings. The standard encoding writes a mov of H.264 pictures (MPEG-4 video where this
// FFmpeg has no H.264 encoder) at the camera's size and AAC sound; the recorder's compression choices
// (VLCompressionOptions) and its export formats change the parts they name.
#include <QSize>
#include <QString>

struct VLMovieEncoding {
    // An FFmpeg muxer name ("mov", "mp4", "ipod", "aiff"); empty: the file's extension decides, mov
    // when it names none.
    QString container;
    QString videoEncoder = QStringLiteral("libx264");
    QString fallbackVideoEncoder = QStringLiteral("mpeg4");
    // Pictures are scaled to fit inside this size, keeping their proportions; empty: their own size.
    QSize videoSize;
    // An FFmpeg pixel format name; empty: the encoder's first.
    QString videoPixelFormat;
    // H.264's constant quality (lower is better); other lossy encoders take a bit rate from it.
    int videoQuality = 23;
    QString audioEncoder = QStringLiteral("aac");
    int audioSampleRate = 48000;  // 0: the sound's own
    int audioChannelCount = 0;    // 0: the sound's own
    int audioBitRate = 128000;    // 0: the encoder's own

    static VLMovieEncoding standard() { return VLMovieEncoding(); }

    // The encoder names this FFmpeg has: the video encoder or its fallback, and the audio encoder.
    // Empty when neither video encoder (or the audio encoder) is there; the reason in words then.
    QString usableVideoEncoder(QString *error = nullptr) const;
    QString usableAudioEncoder(QString *error = nullptr) const;
    bool isUsable(QString *error = nullptr) const;
    // The size pictures of the given size are written at: fitted into videoSize, even sides.
    QSize pictureSizeFor(const QSize &source) const;
};
