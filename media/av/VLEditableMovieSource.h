#pragma once
// Plays an editable movie: maps a time of the movie to its segment and the time in that segment's
// file, and decodes there, with one decoder per take file kept open while the source lives. Edits of
// the movie show at the next picture asked for. A take file that cannot be decoded shows no picture
// and gives silence for its stretch.
#include "VLEditableMovie.h"
#include "VLMovieDecoder.h"
#include "VLMovieSource.h"

#include <QHash>

#include <memory>

class VLEditableMovieSource : public VLMovieSource
{
public:
    explicit VLEditableMovieSource(std::shared_ptr<VLEditableMovie> movie);
    ~VLEditableMovieSource() override;

    std::shared_ptr<VLEditableMovie> movie() const { return m_movie; }

    MediaTime duration() const override { return m_movie->duration(); }
    QSize naturalSize() const override { return m_movie->naturalSize(); }
    bool hasVideo() const override { return m_movie->hasVideo(); }
    bool hasAudio() const override { return m_movie->hasAudio(); }
    QImage pictureAt(const MediaTime &time) override;
    int readAudio(const MediaTime &from, int frames, int sampleRate, int channelCount, float *out) override;

private:
    std::shared_ptr<VLEditableMovie> m_movie;
    QHash<QString, std::shared_ptr<VLMovieDecoder>> m_decoders;  // null: the file failed to open
    QImage m_lastPicture;

    VLMovieDecoder *decoderFor(const QString &path);
};
