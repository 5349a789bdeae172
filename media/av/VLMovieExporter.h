#pragma once
// Writes a recording (an editable movie of stretches of take files) into one movie file of its own:
// what the recording plays is decoded and encoded anew with the given encoding (its container, its
// compressors), so trims fall exactly where they were made and the file needs none of the takes.
//
// Pictures are written FramesPerSecond times a second of the recording (the last one lasting to its
// end), sound at the rate and channel count of the first take that has sound (at most two channels;
// the encoding may change both), silence where a stretch has none. A recording without pictures
// writes sound only, one without sound pictures only.
//
// The file is written beside the target under a hidden temporary name, made exclusively, and renamed
// over the target only once it is complete: a failure (a folder that cannot be written, an encoder
// that refuses, a recording with nothing in it) leaves no partial file and whatever was at the path
// before, and answers false with the reason. The written file can be read by its owner and read by
// others. Runs on the calling thread, which decodes while the writer's own thread encodes; progress,
// when given, is told the share done (0 to 1) after each picture.
#include "VLEditableMovie.h"
#include "VLMovieEncoding.h"

#include <functional>

class VLMovieExporter
{
public:
    static constexpr int FramesPerSecond = 30;

    static bool write(const VLEditableMovie &movie, const QString &path, const VLMovieEncoding &encoding,
                      QString *error = nullptr, const std::function<void(double)> &progress = {});
};
