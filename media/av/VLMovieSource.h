#pragma once
// What a movie player plays and a movie view shows: a time line of pictures and sound. The recording
// plays through VLEditableMovieSource, the audio mode's animation through VLGeneratedAnimation. Main
// thread only.
//
// pictureAt(t) is the picture shown at t (times before 0 or past the end show the first or last);
// null when there are no pictures. readAudio() fills `frames` interleaved floats from `from` on at
// the rate and channel count asked for, silence where there is no sound, and answers how many frames
// of real sound it gave.
#include "MediaTime.h"

#include <QImage>
#include <QSize>

class VLMovieSource
{
public:
    virtual ~VLMovieSource() = default;

    virtual MediaTime duration() const = 0;
    virtual QSize naturalSize() const = 0;
    virtual bool hasVideo() const = 0;
    virtual bool hasAudio() const = 0;
    virtual QImage pictureAt(const MediaTime &time) = 0;
    virtual int readAudio(const MediaTime &from, int frames, int sampleRate, int channelCount, float *out)
    {
        std::fill(out, out + qsizetype(frames) * channelCount, 0.0f);
        Q_UNUSED(from);
        Q_UNUSED(sampleRate);
        return 0;
    }
};
