#pragma once
// Decodes one movie file through the FFmpeg libraries: the picture shown at a time, and the sound
// from a time on. Pictures and sound are read from the file independently, each moving forward from
// where it last stopped, so playing in order decodes every frame once; asking for a time before the
// last one, or more than two seconds ahead of it, seeks first. Main thread (or any one thread).
//
// pictureAt(t) is the last frame that starts at or before t (the first frame before the first
// start), as 32-bit RGB at the file's picture size; a null image when the file has no pictures or
// they cannot be decoded. readAudio() fills `frames` interleaved floats at the rate and channel count
// asked for, silence where the file has no sound, and answers how many frames came from the file.
#include "MediaTime.h"

#include <QImage>
#include <QString>

#include <memory>

class VLMovieDecoder
{
public:
    VLMovieDecoder();
    ~VLMovieDecoder();
    VLMovieDecoder(const VLMovieDecoder &) = delete;
    VLMovieDecoder &operator=(const VLMovieDecoder &) = delete;

    bool open(const QString &path, QString *error = nullptr);
    bool isOpen() const;
    QString path() const { return m_path; }

    QImage pictureAt(const MediaTime &time);
    int readAudio(const MediaTime &from, int frames, int sampleRate, int channelCount, float *out);
    // How many times the pictures had to seek: playing in order seeks only at the start.
    int pictureSeeks() const;

private:
    class Stream;
    QString m_path;
    std::unique_ptr<Stream> m_video;
    std::unique_ptr<Stream> m_audio;
};
