#pragma once
// The animation the recorder shows while it records sound only: soft rings spreading from the middle
// of a dark ground, drawn for each moment rather than read from a file. Four seconds long; the
// recorder plays it back and forth without end. Pictures are drawn 30 times a second of its time line
// at most: asking twice within one thirtieth of a second gives the same picture.
#include "VLMovieSource.h"

class VLGeneratedAnimation : public VLMovieSource
{
public:
    static constexpr qint64 DurationMs = 4000;
    static constexpr int FramesPerSecond = 30;

    explicit VLGeneratedAnimation(const QSize &size = QSize(320, 240));

    MediaTime duration() const override { return MediaTime::fromMilliseconds(DurationMs); }
    QSize naturalSize() const override { return m_size; }
    bool hasVideo() const override { return true; }
    bool hasAudio() const override { return false; }
    QImage pictureAt(const MediaTime &time) override;

    static QImage drawFrame(int frameIndex, const QSize &size);

private:
    QSize m_size;
    int m_lastIndex = -1;
    QImage m_last;
};
