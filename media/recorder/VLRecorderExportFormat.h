#pragma once
// The files the recorder writes, by mode and setting, written once for the default name and
// extension and for the writing itself:
//
//   mode 1 movie    "RecorderVideoCodec"           3, 4, 5        "mp4"   MPEG-4 export
//                                                  any other      "mov"   flattened movie
//   mode 2 audio    "RecorderAudioCodec"           0, 1           "mov"   flattened movie
//                                                  2, 3           "m4a"   MPEG-4 export
//                                                  4              "mov"   flattened movie
//                                                  5              "aif"   AIFF export
//                                                  any other      none    flattened movie
//   mode 3 picture  "RecorderPictureExportFormat"  0 "png" PNG, 1 "jpg" JPEG, 2 "tif" TIFF (LZW),
//                                                  any other      none    plain TIFF
//
// Absent preferences read 0. The base names are "Recording" (movie and audio) and "Picture", not
// localised. Another mode has no format.
//
// The movie kinds as FFmpeg writes them (encoding()): a flattened movie is a mov holding the
// recording compressed as the settings compress takes (a value outside the table: the standard
// H.264 and AAC); an MPEG-4 export is an mp4 (movie) or m4a (audio) file of the MPEG-4 video the
// setting names and AAC sound (high quality unless the sound setting asks for voice quality); the
// AIFF export is 16-bit big-endian PCM.
#include "VLMovieEncoding.h"

#include <QString>

#include <optional>

struct VLRecorderExportFormat {
    enum Kind { FlattenedMovie, MPEG4Export, AIFFExport, PNG, JPEG, LZWTIFF, PlainTIFF };

    QString baseName;
    QString extension;  // empty: none
    Kind kind = FlattenedMovie;

    bool isPicture() const { return kind == PNG || kind == JPEG || kind == LZWTIFF || kind == PlainTIFF; }

    // The format for a mode under the stored settings; none for a mode other than 1 to 3.
    static std::optional<VLRecorderExportFormat> forMode(int mode);
    // The same for a given value of the mode's setting.
    static std::optional<VLRecorderExportFormat> forSetting(int mode, int setting);
    // How a movie of this format is written, with the stored settings (mode 1 or 2).
    VLMovieEncoding encoding(int mode) const;
};
