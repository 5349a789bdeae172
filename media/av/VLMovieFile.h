#pragma once
// What a movie file holds, read through the FFmpeg libraries without decoding it: its length on the
// movie time scale, whether it has pictures and sound, the picture size and the sound's format. Files
// are outside input: a file that does not parse, has neither pictures nor sound, or claims a picture
// larger than 8192 × 8192 is refused with a reason.
#include "MediaTime.h"

#include <QSize>
#include <QString>

#include <optional>

struct VLMovieFile {
    static constexpr int MaxPictureSide = 8192;

    QString path;
    MediaTime duration;
    bool hasVideo = false;
    bool hasAudio = false;
    QSize naturalSize;
    double framesPerSecond = 0;
    int sampleRate = 0;
    int channelCount = 0;
    QString videoCodec;
    QString audioCodec;

    static std::optional<VLMovieFile> read(const QString &path, QString *error = nullptr,
                                           qint32 timeScale = MediaTime::DefaultTimeScale);
};
